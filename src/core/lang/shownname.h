// A name that comes from outside the program (another user's process name, a group name, a
// device's maker string, a file name) as a person may read it: every character that would
// act rather than show (control characters, which break lines or drive a terminal, and the
// invisible format characters, which turn text around) is written out as an escape.
#pragma once
#include <QString>

namespace lang {

// "\n" for a line feed, "\t", "\r", "\e" for ESC, "\xNN" for the other C0 and C1 controls and
// DEL, "\u{XXXX}" for format characters and line separators; a backslash is doubled, so that
// the shown text can be told from the escape of a name. Everything else stays as it is.
QString shownName(const QString &name);

} // namespace lang
