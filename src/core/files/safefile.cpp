#include "core/files/safefile.h"
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace safefile {

namespace {
// Write and flush must both be checked: a buffered write that fails (a full disk) is
// only seen by flush(), and commit() alone may still rename the short file into place.
bool writeAll(QFileDevice &out, const QByteArray &bytes)
{
    return out.write(bytes) == bytes.size() && out.flush();
}
} // namespace

QString replaceFile(const QString &path, const QByteArray &bytes)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return QStringLiteral("%1 is not a regular file").arg(path);
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return out.errorString();
    if (!writeAll(out, bytes)) {
        const QString reason = out.errorString();
        out.cancelWriting();
        return reason.isEmpty() ? QStringLiteral("write failed") : reason;
    }
    if (!out.commit())
        return out.errorString();
    // QSaveFile syncs the file before its rename; the rename itself is durable once the
    // folder is synced too.
    return syncFolder(info.absolutePath());
}

QString syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL; // EINVAL: a file system that cannot sync folders
    const int error = errno;
    ::close(fd);
    return synced ? QString() : QString::fromLocal8Bit(std::strerror(error));
}

QString createNewFile(const QString &path, const QByteArray &bytes, bool *nameTaken)
{
    if (nameTaken)
        *nameTaken = false;
    // Written under a temporary name first, then linked to its name only if that is free:
    // a second writer of the same name can neither be overwritten nor see a partial file.
    const QFileInfo info(path);
    QTemporaryFile tmp(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    if (!tmp.open())
        return tmp.errorString();
    if (!writeAll(tmp, bytes) || ::fsync(tmp.handle()) != 0)
        return tmp.errorString().isEmpty() ? QString::fromLocal8Bit(std::strerror(errno)) : tmp.errorString();
    if (::link(QFile::encodeName(tmp.fileName()).constData(), QFile::encodeName(path).constData()) != 0) {
        if (nameTaken)
            *nameTaken = errno == EEXIST;
        return QString::fromLocal8Bit(std::strerror(errno));
    }
    return syncFolder(info.absolutePath());
}

ReadResult readRegularFile(const QString &path, qint64 maxBytes)
{
    ReadResult r;
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return r;
    // O_NONBLOCK: should the name have become a FIFO since the look above, open() still
    // returns at once; the check below then turns it away.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        r.status = errno == ENOENT ? ReadStatus::Missing : ReadStatus::Unreadable;
        r.error = QString::fromLocal8Bit(std::strerror(errno));
        return r;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return r;
    }
    QFile f;
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        r.status = ReadStatus::Unreadable;
        r.error = f.errorString();
        return r;
    }
    // Read as it comes, in pieces, never more than one byte past the limit: no buffer of the
    // limit's size is reserved for a small file, and a file that grows while it is read is
    // still told apart from one that fits.
    constexpr qint64 Piece = 64 * 1024;
    QByteArray piece;
    r.bytes.reserve(qsizetype(std::min<qint64>(std::max<qint64>(st.st_size, 0), maxBytes) + 1));
    while (r.bytes.size() <= maxBytes) {
        piece = f.read(std::min<qint64>(Piece, maxBytes + 1 - r.bytes.size()));
        if (piece.isEmpty())
            break;
        r.bytes += piece;
    }
    if (r.bytes.size() > maxBytes) {
        r.status = ReadStatus::TooLarge;
        r.bytes = QByteArray();
        return r;
    }
    r.bytes.squeeze();
    if (f.error() != QFileDevice::NoError) {
        r.status = ReadStatus::Unreadable;
        r.error = f.errorString();
        r.bytes.clear();
        return r;
    }
    r.status = ReadStatus::Ok;
    return r;
}

} // namespace safefile
