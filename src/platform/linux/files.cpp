/*
 * POSIX calls wrapped so that success gives an empty string and failure the system's text for
 * errno; opening a file gives a status instead. syncToDisk flushes a file's contents and
 * syncFolder the directory entry, so a name made by linkIfFree needs both to last through a crash.
 * errno must be read before another call can change it.
 */
#include "platform/files.h"
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {
QString systemReason() { return QString::fromLocal8Bit(std::strerror(errno)); }
} // namespace

QString syncToDisk(QFileDevice &file) { return ::fsync(file.handle()) == 0 ? QString() : systemReason(); }

QString linkIfFree(const QString &from, const QString &to, bool *nameTaken)
{
    // link() refuses an existing name instead of replacing it, in one step; `from` stays as a
    // second name for the file.
    if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return {};
    if (nameTaken)
        *nameTaken = errno == EEXIST;
    return systemReason();
}

OpenStatus openRegularFile(const QString &path, QFile &f, QString *error)
{
    // O_NONBLOCK: should the name have become a FIFO since the look above, open() still
    // returns at once; the check below then turns it away.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *error = systemReason();
        return errno == ENOENT ? OpenStatus::Missing : OpenStatus::Unreadable;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return OpenStatus::NotRegular;
    }
    // Once this succeeds f owns fd and closes it; until then each failure path must.
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        *error = f.errorString();
        return OpenStatus::Unreadable;
    }
    return OpenStatus::Ok;
}

QString syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return systemReason();
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL; // EINVAL: a file system that cannot sync folders
    // Kept because close() may overwrite errno.
    const int error = errno;
    ::close(fd);
    return synced ? QString() : QString::fromLocal8Bit(std::strerror(error));
}

QString makePrivateFolder(const QString &path)
{
    const QByteArray p = QFile::encodeName(path);
    struct stat st {};
    if (::stat(p.constData(), &st) == 0) {
        if (!S_ISDIR(st.st_mode))
            return QStringLiteral("%1 is not a folder").arg(path);
        return {};
    }
    // Creates only the last folder of the path, for its owner alone; a name that appeared since
    // stat() is no error.
    if (::mkdir(p.constData(), 0700) != 0 && errno != EEXIST)
        return QStringLiteral("%1: %2").arg(path, systemReason());
    return {};
}

bool pathsIgnoreCase() { return false; }

} // namespace platform
