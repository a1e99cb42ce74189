/*
 * Words errors for the user: exceptions and failed file operations become German sentences, and
 * the serial line's English reasons become keys of the language pack. One table pairs each reason
 * with its key, and both the lookup and the exported key list draw on it, so they cannot disagree.
 * The functions keep no state and can be called in any order.
 */
#include "window/app/errortext.h"
#include "core/errors.h"
#include <QDir>
#include <iterator>

namespace {
// The serial line's words for why it was lost, and the texts that say them in the language.
struct LineReason {
    const char *line;
    const char *key;
};
constexpr LineReason LineReasons[] = {
    {"read error on the line", "ui_reason_read"},   {"the device went away", "ui_reason_gone"},
    {"the line was hung up", "ui_reason_hungup"},   {"end of file on the line", "ui_reason_eof"},
    {"write error on the line", "ui_reason_write"},
};
} // namespace

const char *const LineReasonKeys[5] = {LineReasons[0].key, LineReasons[1].key, LineReasons[2].key, LineReasons[3].key,
                                       LineReasons[4].key};
// A sixth row in the table stops the build here until the list above, and its size in the header,
// grow with it.
static_assert(std::size(LineReasons) == std::size(LineReasonKeys));

const char *lineReasonKey(const QString &reason)
{
    // The whole string must match, case included; "Read error on the line" would give nullptr.
    for (const LineReason &r : LineReasons)
        if (reason == QLatin1String(r.line))
            return r.key;
    return nullptr;
}

QString createFailedText(const QString &path, const QString &reason)
{
    // Both values go in with one arg() call, so a "%2" inside the path stays as it is and is not
    // taken for the reason's place.
    return QStringLiteral("Datei \"%1\" kann nicht erstellt werden. %2").arg(QDir::toNativeSeparators(path), reason);
}

QString writeIntoFailedText(const QString &path)
{
    return QStringLiteral("In %1 kann nicht geschrieben werden").arg(QDir::toNativeSeparators(path));
}

QString errorText(const std::exception &e)
{
    if (const auto *convert = dynamic_cast<const ConvertError *>(&e))
        return QStringLiteral("'%1' ist kein gültiger Integerwert").arg(convert->text);
    if (const auto *io = dynamic_cast<const InOutError *>(&e)) {
        switch (io->action) {
        case InOutError::Action::Read:
            return QStringLiteral("E/A-Fehler: %1 kann nicht gelesen werden (%2)")
                .arg(QDir::toNativeSeparators(io->path), io->reason);
        case InOutError::Action::Write:
            return QStringLiteral("E/A-Fehler: %1 kann nicht geschrieben werden (%2)")
                .arg(QDir::toNativeSeparators(io->path), io->reason);
        // Leaves the switch for the last line, which reports the exception's own text.
        case InOutError::Action::Other: break;
        }
    }
    return QString::fromUtf8(e.what());
}
