// What the Win32 serial calls' failures mean for the line, in English with the system's own
// words (FormatMessage, in the user's language where Windows has it): mapped here once, for
// the pump and for its tests.
#pragma once
#include "platform/windows/winerror.h"
#include <QString>
#include <QStringList>
#include <windows.h>

namespace linefaults {

// A read or a write that ended with this error code: the adapter gone (removed, pulled,
// its driver's request aborted) or a plain read or write error.
inline QString failure(bool reading, DWORD code)
{
    switch (code) {
    case ERROR_DEVICE_REMOVED:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_BAD_COMMAND:
    case ERROR_ACCESS_DENIED:
    case ERROR_OPERATION_ABORTED:
    case ERROR_GEN_FAILURE:
    case ERROR_INVALID_HANDLE:
    case ERROR_FILE_NOT_FOUND:
    case ERROR_NOT_READY:
    case ERROR_BROKEN_PIPE:
    case ERROR_HANDLE_EOF: return QStringLiteral("the device went away: %1").arg(winerror::text(code));
    default: break;
    }
    return (reading ? QStringLiteral("read error on the line: %1") : QStringLiteral("write error on the line: %1"))
        .arg(winerror::text(code));
}

// The line errors ClearCommError found (CE_*), in English; empty when there were none.
inline QString lineErrors(DWORD errors)
{
    static const struct {
        DWORD flag;
        const char *text;
    } kinds[] = {
        {CE_FRAME, "framing error"},
        {CE_RXPARITY, "parity error"},
        {CE_OVERRUN, "overrun: bytes lost in the adapter"},
        {CE_RXOVER, "receive buffer full: bytes lost"},
        {CE_BREAK, "break on the line"},
    };
    QStringList found;
    for (const auto &k : kinds) {
        if (errors & k.flag)
            found << QString::fromLatin1(k.text);
    }
    return found.join(QStringLiteral(", "));
}

} // namespace linefaults
