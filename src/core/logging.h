// The program's logging categories, for a developer or a support question: off below warnings
// by default; QT_LOGGING_RULES turns them on ("qrd.line.debug=true", "qrd.*.debug=true").
// The traffic log stays the user's own view of the line; this is the program's.
#pragma once
#include <QLoggingCategory>

namespace logging {

// The serial line: ports opened and closed, every frame sent and received, a line lost.
inline const QLoggingCategory &line()
{
    static const QLoggingCategory category("qrd.line", QtWarningMsg);
    return category;
}

// The files the safe writer writes and the regular files read through it.
inline const QLoggingCategory &files()
{
    static const QLoggingCategory category("qrd.files", QtWarningMsg);
    return category;
}

// The language pack: a text the program asks for that it does not know (a warning, shown by
// default: it is the program's own fault).
inline const QLoggingCategory &lang()
{
    static const QLoggingCategory category("qrd.lang", QtWarningMsg);
    return category;
}

} // namespace logging
