/*
 * Turns an exception into the German sentence of the error report by testing its dynamic type;
 * other types, and an InOutError whose action is Other, fall through to what(), read as UTF-8.
 */
#include "window/app/errortext.h"
#include "core/params/wholenumber.h"

QString errorText(const std::exception &e)
{
    if (const auto *convert = dynamic_cast<const ConvertError *>(&e))
        return QStringLiteral("'%1' ist kein gültiger Integerwert").arg(convert->text);
    if (const auto *io = dynamic_cast<const InOutError *>(&e)) {
        switch (io->action) {
        case InOutError::Action::Read:
            return QStringLiteral("E/A-Fehler: %1 kann nicht gelesen werden (%2)").arg(io->path, io->reason);
        case InOutError::Action::Write:
            return QStringLiteral("E/A-Fehler: %1 kann nicht geschrieben werden (%2)").arg(io->path, io->reason);
        case InOutError::Action::Other: break;
        }
    }
    return QString::fromUtf8(e.what());
}
