#include "core/link/ports.h"
#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

QStringList systemSerialPorts()
{
    // Serial devices are the ttys backed by a driver; the legacy UART driver also lists
    // ports without hardware, which report the type 0 (unknown).
    const QString root = QStringLiteral("/sys/class/tty/");
    QStringList names;
    const QStringList entries = QDir(root).entryList(QDir::Dirs | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : entries) {
        if (!QFileInfo::exists(root + name + QStringLiteral("/device/driver")))
            continue;
        QFile type(root + name + QStringLiteral("/type"));
        if (type.open(QIODevice::ReadOnly) && type.readAll().trimmed() == "0")
            continue;
        names << name;
    }
    QCollator order;
    order.setNumericMode(true);
    std::sort(names.begin(), names.end(), order);
    return names;
}


SerialRights serialPortRights(const QString &devDir)
{
    SerialRights rights;
    std::vector<gid_t> mine(std::max(0, ::getgroups(0, nullptr)));
    mine.resize(std::max(0, ::getgroups(int(mine.size()), mine.data())));
    mine.push_back(::getegid());
    const auto member = [&](gid_t gid) { return std::find(mine.begin(), mine.end(), gid) != mine.end(); };

    // USB adapters first: they are what a rider plugs in. ttyS0 counts only without them: with a
    // console on it, it belongs to the group "tty", which is no serial group.
    QStringList devices = QDir(devDir).entryList({QStringLiteral("ttyUSB*"), QStringLiteral("ttyACM*")},
                                                 QDir::System | QDir::Files, QDir::Name);
    if (devices.isEmpty())
        devices << QStringLiteral("ttyS0");
    int found = 0;
    for (const QString &name : devices) {
        const QByteArray path = QFile::encodeName(devDir + QLatin1Char('/') + name);
        struct stat st {};
        if (::stat(path.constData(), &st) != 0 || !S_ISCHR(st.st_mode))
            continue;
        ++found;
        const struct group *g = ::getgrgid(st.st_gid);
        const QString groupName = g ? QString::fromLocal8Bit(g->gr_name) : QString::number(st.st_gid);
        // Joining root's group or the consoles' is no advice.
        if (rights.group.isEmpty() && st.st_gid != 0 && groupName != QLatin1String("tty"))
            rights.group = groupName;
        // What the system itself says, access lists included.
        if (::access(path.constData(), R_OK | W_OK) == 0)
            rights.allowed = true;
    }
    if (rights.group.isEmpty())
        rights.group = ::getgrnam("dialout") || !::getgrnam("uucp") ? QStringLiteral("dialout") : QStringLiteral("uucp");
    if (::geteuid() == 0)
        rights.allowed = true;
    if (!rights.allowed && found == 0) {
        // No serial device at all: a member of the usual group may use the adapter once it
        // is plugged in.
        if (const struct group *g = ::getgrnam(QFile::encodeName(rights.group).constData()))
            rights.allowed = member(g->gr_gid);
    }
    return rights;
}
