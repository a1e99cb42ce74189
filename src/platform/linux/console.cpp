#include "platform/console.h"
#include <QFile>
#include <cstdio>
#include <unistd.h>

bool platform::stderrIsTerminal() { return ::isatty(STDERR_FILENO) != 0; }

namespace {
// A terminal here shows the bytes in the locale's encoding: UTF-8 goes out as it is.
QIODevice &opened(FILE *stream)
{
    auto *file = new QFile; // lives as long as the program, as stdout does
    file->open(stream, QIODevice::WriteOnly | QIODevice::Unbuffered);
    return *file;
}
} // namespace

QIODevice &platform::standardOutput()
{
    static QIODevice &device = opened(stdout);
    return device;
}

QIODevice &platform::standardError()
{
    static QIODevice &device = opened(stderr);
    return device;
}
