// The errors of the core carry their facts, and an English message made of them; each face
// (the window, qrdctl) words them for its user.
#pragma once
#include <QDir>
#include <QString>
#include <stdexcept>

// A text that is no number where one is needed.
class ConvertError : public std::runtime_error
{
public:
    explicit ConvertError(const QString &text)
        : std::runtime_error(QStringLiteral("'%1' is not a whole number").arg(text).toStdString()), text(text)
    {}
    QString text; // the text as it was given
};

// A file that cannot be read or written where the program needs it.
class InOutError : public std::runtime_error
{
public:
    enum class Action {
        Read,
        Write,
        Other
    };
    // The core's: what it did, to which file, and the system's own words, where known.
    InOutError(Action action, const QString &path, const QString &reason)
        : std::runtime_error(
            (action == Action::Read ? QStringLiteral("cannot read %1 (%2)") : QStringLiteral("cannot write %1 (%2)"))
                .arg(QDir::toNativeSeparators(path), reason.isEmpty() ? QStringLiteral("unknown reason") : reason)
                .toStdString())
        , action(action)
        , path(path)
        , reason(reason)
    {}
    // A message of a face's own; reason: the system's own words, where known.
    explicit InOutError(const QString &message, const QString &reason = {})
        : std::runtime_error(message.toStdString()), reason(reason)
    {}
    Action action = Action::Other;
    QString path;
    QString reason;
};
