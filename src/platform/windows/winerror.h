// The system's words for a Win32 error code.
#pragma once
#include <QString>
#include <windows.h>

namespace winerror {
inline QString text(DWORD code)
{
    // The function allocates the text itself and stores its address here, hence the cast below and
    // LocalFree().
    wchar_t *buffer = nullptr;
    const DWORD n =
        ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                         nullptr, code, 0, reinterpret_cast<wchar_t *>(&buffer), 0, nullptr);
    // System messages end in a line break, which trimmed() removes; without a text the number is
    // named.
    QString out = n ? QString::fromWCharArray(buffer, int(n)).trimmed() : QString();
    if (buffer)
        ::LocalFree(buffer);
    if (out.isEmpty())
        out = QStringLiteral("system error %1").arg(code);
    return out;
}
} // namespace winerror
