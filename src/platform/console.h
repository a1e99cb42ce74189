// What the program's console is, and its standard output and error as devices.
#pragma once

class QIODevice;

namespace platform {
// Whether standard error goes to a terminal (progress lines are for people, not for files).
bool stderrIsTerminal();

// Standard output and standard error, for a QTextStream that writes UTF-8: into a file or a
// pipe the bytes go as they are; a console window that shows characters by a code page of its
// own is handed the characters (so that umlauts are not garbled), and understands the
// terminal sequences the progress line uses. The devices live as long as the program.
QIODevice &standardOutput();
QIODevice &standardError();
} // namespace platform
