/*
 * Claims a port through a named event, which exists as long as some handle to it is open, and
 * notes the name in a set that heldHere() asks. A claim lasts until release() closes the handle
 * and drops the name. The mutex guards the set, and key() makes "\\.\com3" and "COM3" the same
 * port.
 */
#include "platform/windows/portclaim.h"
#include <QSet>
#include <mutex>
#include <windows.h>

namespace {
std::mutex lock;
QSet<QString> &heldSet()
{
    static QSet<QString> held;
    return held;
}
QString key(const QString &name)
{
    QString n = name.trimmed().toUpper();
    if (n.startsWith(QLatin1String("\\\\.\\")))
        n = n.mid(4);
    return n;
}
} // namespace

bool portclaim::claim(const QString &name, void **handle)
{
    const QString object =
        QStringLiteral("Local\\qrdcontroller-serial-") + key(name).replace(QLatin1Char('\\'), QLatin1Char('_'));
    const HANDLE h = ::CreateEventW(nullptr, TRUE, FALSE, reinterpret_cast<const wchar_t *>(object.utf16()));
    if (!h)
        return true; // no claim to be had: the driver's own exclusivity decides
    // CreateEventW also succeeds on an existing event; only the last error tells, so nothing may
    // be called in between.
    if (::GetLastError() == ERROR_ALREADY_EXISTS) {
        ::CloseHandle(h);
        return false;
    }
    *handle = h;
    const std::lock_guard<std::mutex> g(lock);
    heldSet().insert(key(name));
    return true;
}

void portclaim::release(const QString &name, void **handle)
{
    if (*handle)
        ::CloseHandle(static_cast<HANDLE>(*handle));
    *handle = nullptr;
    const std::lock_guard<std::mutex> g(lock);
    heldSet().remove(key(name));
}

bool portclaim::heldHere(const QString &name)
{
    const std::lock_guard<std::mutex> g(lock);
    return heldSet().contains(key(name));
}
