// An error as the window's standard error report words it, and the reasons the serial line
// gives in its own (English) words, said in the user's language.
#pragma once
#include <QString>
#include <exception>

QString errorText(const std::exception &e);

// The window's own error texts (in German, as the standard error report words them): a file
// that could not be made, and a file that could not be written into.
QString createFailedText(const QString &path, const QString &reason);
QString writeIntoFailedText(const QString &path);

// The window's text (a key of the language pack) for a reason the serial line reports, such
// as "read error on the line"; nullptr for a reason it does not know (the system's own words).
const char *lineReasonKey(const QString &reason);
// Every key lineReasonKey() gives.
extern const char *const LineReasonKeys[5];
