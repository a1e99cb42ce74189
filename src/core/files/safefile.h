// Every file the program writes goes through replaceFile; every file it reads by itself
// goes through readRegularFile.
#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

namespace safefile {

// Writes bytes to a new file beside path, checks that every byte reached it, then renames
// it over path. On any failure path is left exactly as it was and the system's reason is
// returned; an empty string means success.
QString replaceFile(const QString &path, const QByteArray &bytes);

// Creates path with bytes only when no file of that name exists (never replaces one);
// the same checks as replaceFile. Empty string on success.
// nameTaken, when given, tells whether it failed only because the name was taken.
QString createNewFile(const QString &path, const QByteArray &bytes, bool *nameTaken = nullptr);

// Makes a folder's entries (a file just created or renamed in it) durable: fsync of the folder.
// Empty string on success, else the system's reason.
QString syncFolder(const QString &folder);

// TooLarge: the file holds more than the reader takes; nothing of it is returned, so that
// no caller can ever take a cut file for the whole one.
enum class ReadStatus {
    Ok,
    Missing,
    Unreadable,
    TooLarge
};

struct ReadResult {
    ReadStatus status = ReadStatus::Missing;
    QByteArray bytes;
    QString error; // the system's reason when Unreadable
};

// Reads a regular file of at most maxBytes (TooLarge above), without reserving maxBytes. Anything that is not a regular
// file (a FIFO, a device, a socket, a folder) reads as Missing, so that it can never block the program.
ReadResult readRegularFile(const QString &path, qint64 maxBytes);

// How many files readRegularFile has opened in this process so far, for the benchmarks.
qint64 filesRead();

} // namespace safefile
