#include "platform/console.h"
#include <QFile>
#include <QIODevice>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <io.h>
#include <windows.h>

bool platform::stderrIsTerminal() { return ::_isatty(::_fileno(stderr)) != 0; }

namespace {
// A console window: the text goes as UTF-16 through WriteConsoleW, whatever the console's
// code page (cmd.exe and PowerShell start with 850 or 437 on most Western machines, and a
// program's UTF-8 bytes would show garbled). Terminal sequences ("\r\033[K" of the progress
// line) are turned on for it while the program runs.
class ConsoleDevice : public QIODevice
{
public:
    explicit ConsoleDevice(HANDLE handle) : handle_(handle)
    {
        DWORD mode = 0;
        if (::GetConsoleMode(handle_, &mode) && !(mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING)
            && ::SetConsoleMode(handle_, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING)) {
            savedMode_ = mode;
            restoreMode_ = true;
        }
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    ~ConsoleDevice() override
    {
        if (restoreMode_)
            ::SetConsoleMode(handle_, savedMode_);
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        // A character's bytes may be split between two writes: the incomplete tail waits.
        pending_.append(data, size);
        int whole = pending_.size();
        int back = 0;
        while (back < 4 && back < whole && (static_cast<unsigned char>(pending_[whole - 1 - back]) & 0xC0) == 0x80)
            ++back;
        if (back < whole) {
            const unsigned char lead = static_cast<unsigned char>(pending_[whole - 1 - back]);
            const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
            if (length > back + 1)
                whole -= back + 1;
        }
        const QString text = QString::fromUtf8(pending_.constData(), whole);
        pending_.remove(0, whole);
        const auto *chars = reinterpret_cast<const wchar_t *>(text.utf16());
        qsizetype left = text.size();
        while (left > 0) {
            DWORD written = 0;
            const DWORD chunk = static_cast<DWORD>(std::min<qsizetype>(left, 8192));
            if (!::WriteConsoleW(handle_, chars, chunk, &written, nullptr) || written == 0)
                return -1;
            chars += written;
            left -= written;
        }
        return size;
    }

private:
    HANDLE handle_;
    QByteArray pending_;
    DWORD savedMode_ = 0;
    bool restoreMode_ = false;
};

QIODevice &opened(DWORD which, FILE *stream)
{
    const HANDLE handle = ::GetStdHandle(which);
    DWORD mode = 0;
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode))
        return *new ConsoleDevice(handle); // lives as long as the program, as the console does
    // A file or a pipe: the UTF-8 bytes, through the C library as before.
    auto *file = new QFile;
    file->open(stream, QIODevice::WriteOnly | QIODevice::Unbuffered);
    return *file;
}
} // namespace

QIODevice &platform::standardOutput()
{
    static QIODevice &device = opened(STD_OUTPUT_HANDLE, stdout);
    return device;
}

QIODevice &platform::standardError()
{
    static QIODevice &device = opened(STD_ERROR_HANDLE, stderr);
    return device;
}
