#include "core/files/safefile.h"
#include "core/logging.h"
#include "platform/files.h"
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <algorithm>
#include <atomic>

namespace safefile {

namespace {
// Write and flush must both be checked: a buffered write that fails (a full disk) is
// only seen by flush(), and commit() alone may still rename the short file into place.
bool writeAll(QFileDevice &out, const QByteArray &bytes) { return out.write(bytes) == bytes.size() && out.flush(); }
} // namespace

static QString replaceUnlogged(const QString &path, const QByteArray &bytes)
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

QString syncFolder(const QString &folder) { return platform::syncFolder(folder); }

static QString createUnlogged(const QString &path, const QByteArray &bytes, bool *nameTaken)
{
    if (nameTaken)
        *nameTaken = false;
    // Written under a temporary name first, then linked to its name only if that is free:
    // a second writer of the same name can neither be overwritten nor see a partial file.
    const QFileInfo info(path);
    QTemporaryFile tmp(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    if (!tmp.open())
        return tmp.errorString();
    if (!writeAll(tmp, bytes))
        return tmp.errorString();
    if (QString failed = platform::syncToDisk(tmp); !failed.isEmpty())
        return failed;
    if (QString failed = platform::linkIfFree(tmp.fileName(), path, nameTaken); !failed.isEmpty())
        return failed;
    return syncFolder(info.absolutePath());
}

static ReadResult readUnlogged(const QString &path, qint64 maxBytes)
{
    ReadResult r;
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return r;
    QFile f;
    QString error;
    switch (platform::openRegularFile(path, f, &error)) {
    case platform::OpenStatus::Ok: break;
    case platform::OpenStatus::NotRegular: return r;
    case platform::OpenStatus::Missing: r.error = error; return r;
    case platform::OpenStatus::Unreadable:
        r.status = ReadStatus::Unreadable;
        r.error = error;
        return r;
    }
    // Read as it comes, in pieces, never more than one byte past the limit: no buffer of the
    // limit's size is reserved for a small file, and a file that grows while it is read is
    // still told apart from one that fits.
    constexpr qint64 Piece = qint64(64) * 1024;
    QByteArray piece;
    r.bytes.reserve(qsizetype(std::min<qint64>(std::max<qint64>(f.size(), 0), maxBytes) + 1));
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

QString replaceFile(const QString &path, const QByteArray &bytes)
{
    QString failure = replaceUnlogged(path, bytes);
    qCDebug(logging::files) << "replace" << path << bytes.size()
                            << "bytes:" << (failure.isEmpty() ? QStringLiteral("done") : failure);
    return failure;
}

QString createNewFile(const QString &path, const QByteArray &bytes, bool *nameTaken)
{
    QString failure = createUnlogged(path, bytes, nameTaken);
    qCDebug(logging::files) << "create" << path << bytes.size()
                            << "bytes:" << (failure.isEmpty() ? QStringLiteral("done") : failure);
    return failure;
}

namespace {
std::atomic<qint64> opened{0};
}

qint64 filesRead() { return opened.load(); }

ReadResult readRegularFile(const QString &path, qint64 maxBytes)
{
    ReadResult r = readUnlogged(path, maxBytes);
    if (r.status != ReadStatus::Missing)
        ++opened;
    qCDebug(logging::files) << "read" << path << r.bytes.size() << "bytes, status" << int(r.status) << r.error;
    return r;
}

} // namespace safefile
