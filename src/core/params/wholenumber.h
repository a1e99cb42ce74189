// Whole-number text as the program reads it everywhere (fields, parameter files, language.txt):
// optional leading blanks, optional sign, decimal digits or hex digits after "$", "x" or "0x".
#pragma once
#include <QString>
#include <optional>
#include <stdexcept>

std::optional<qint32> parseWholeNumber(const QString &text, bool allowHex = true);

// The errors of the core carry their facts, and an English message made of them; each face
// (the window, qrdctl) words them for its user.

// A text that is no number where one is needed.
class ConvertError : public std::runtime_error
{
public:
    explicit ConvertError(const QString &text);
    QString text; // the text as it was given
};

// A file that cannot be read or written where the program needs it.
class InOutError : public std::runtime_error
{
public:
    enum class Action { Read, Write, Other };
    // The core's: what it did, to which file, and the system's own words, where known.
    InOutError(Action action, const QString &path, const QString &reason);
    // A message of a face's own; reason: the system's own words, where known.
    explicit InOutError(const QString &message, const QString &reason = {});
    Action action = Action::Other;
    QString path;
    QString reason;
};

// parseWholeNumber, raising ConvertError for text that is no number.
qint32 toWholeNumber(const QString &text, bool allowHex = true);
