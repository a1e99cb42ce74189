#include "platform/files.h"
#include "platform/windows/winerror.h"
#include <QDir>
#include <QFileInfo>
#include <io.h>
#include <windows.h>

namespace platform {

namespace {
const wchar_t *wide(const QString &s) { return reinterpret_cast<const wchar_t *>(s.utf16()); }
} // namespace

QString syncToDisk(QFileDevice &file)
{
    const HANDLE h = reinterpret_cast<HANDLE>(::_get_osfhandle(file.handle()));
    if (h == INVALID_HANDLE_VALUE)
        return QStringLiteral("the file has no handle");
    return ::FlushFileBuffers(h) ? QString() : winerror::text(::GetLastError());
}

// NTFS journals its folder entries itself; a folder cannot be flushed without rights ordinary
// users lack, so there is nothing to do here.
QString syncFolder(const QString &) { return {}; }

QString linkIfFree(const QString &from, const QString &to, bool *nameTaken)
{
    // A hard link, as on Linux: the name is taken in one step or not at all, never replaced.
    const QString source = QDir::toNativeSeparators(from);
    const QString target = QDir::toNativeSeparators(to);
    if (::CreateHardLinkW(wide(target), wide(source), nullptr))
        return {};
    DWORD err = ::GetLastError();
    if (err != ERROR_INVALID_FUNCTION && err != ERROR_NOT_SUPPORTED) {
        if (nameTaken)
            *nameTaken = err == ERROR_FILE_EXISTS || err == ERROR_ALREADY_EXISTS;
        return winerror::text(err);
    }
    // A file system without links (FAT on a USB stick): a copy that refuses an existing
    // name, on the disk before it counts as written.
    if (!::CopyFileW(wide(source), wide(target), TRUE)) {
        err = ::GetLastError();
        if (nameTaken)
            *nameTaken = err == ERROR_FILE_EXISTS || err == ERROR_ALREADY_EXISTS;
        return winerror::text(err);
    }
    const HANDLE h =
        ::CreateFileW(wide(target), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    const bool flushed = h != INVALID_HANDLE_VALUE && ::FlushFileBuffers(h);
    err = ::GetLastError();
    if (h != INVALID_HANDLE_VALUE)
        ::CloseHandle(h);
    if (!flushed) {
        ::DeleteFileW(wide(target));
        return winerror::text(err);
    }
    return {};
}

OpenStatus openRegularFile(const QString &path, QFile &f, QString *error)
{
    // Windows puts no FIFO in a folder: a regular file is what QFileInfo says it is.
    const QFileInfo info(path);
    if (!info.exists())
        return OpenStatus::Missing;
    if (!info.isFile())
        return OpenStatus::NotRegular;
    f.setFileName(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = f.errorString();
        return OpenStatus::Unreadable;
    }
    return OpenStatus::Ok;
}

QString makePrivateFolder(const QString &path)
{
    // The user's own folders (application data) are the user's alone already.
    const QFileInfo info(path);
    if (info.exists())
        return info.isDir() ? QString() : QStringLiteral("%1 is not a folder").arg(path);
    if (!::CreateDirectoryW(wide(QDir::toNativeSeparators(path)), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS)
        return QStringLiteral("%1: %2").arg(path, winerror::text(::GetLastError()));
    return {};
}

bool pathsIgnoreCase() { return true; }

} // namespace platform
