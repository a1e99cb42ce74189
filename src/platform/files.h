// What files need of the system beyond Qt: a file on the disk before it gets its name, a
// name given only when it is free, a read that a FIFO cannot block, a folder of the user's
// own. Each platform implements it in src/platform/<system>/files.cpp.
#pragma once
#include <QFile>
#include <QString>

namespace platform {

// Every byte of the open file on the disk; empty, or the system's reason.
QString syncToDisk(QFileDevice &file);

// Gives the written file `from` the further name `to`, only while `to` is free (the caller
// removes `from`); empty, or the system's reason with *nameTaken set when `to` exists.
QString linkIfFree(const QString &from, const QString &to, bool *nameTaken);

// The folder's entries on the disk (a name just given is durable); empty, or the system's reason.
QString syncFolder(const QString &folder);

enum class OpenStatus {
    Ok,
    NotRegular,
    Missing,
    Unreadable
};
// Opens a regular file for reading without blocking on anything else put in its place.
OpenStatus openRegularFile(const QString &path, QFile &file, QString *error);

// One folder, readable by this user only where the system has such rights; an existing
// folder is fine. Empty, or what went wrong ("... is not a folder", the system's reason).
QString makePrivateFolder(const QString &path);

// Whether this system takes two paths that differ only in letter case for the same file.
bool pathsIgnoreCase();

} // namespace platform
