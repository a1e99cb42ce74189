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
    const uid_t uid = ::geteuid();
    std::vector<gid_t> mine(std::max(0, ::getgroups(0, nullptr)));
    mine.resize(std::max(0, ::getgroups(int(mine.size()), mine.data())));
    mine.push_back(::getegid());

    // USB adapters first: they are what a rider plugs in.
    QStringList devices = QDir(devDir).entryList({QStringLiteral("ttyUSB*"), QStringLiteral("ttyACM*")},
                                                 QDir::System | QDir::Files, QDir::Name);
    devices << QStringLiteral("ttyS0");
    int found = 0;
    for (const QString &name : devices) {
        struct stat st {};
        if (::stat(QFile::encodeName(devDir + QLatin1Char('/') + name).constData(), &st) != 0
            || !S_ISCHR(st.st_mode))
            continue;
        ++found;
        // Joining root is no advice: a device that only root's group may use names none.
        if (rights.group.isEmpty() && st.st_gid != 0) {
            const struct group *g = ::getgrgid(st.st_gid);
            rights.group = g ? QString::fromLocal8Bit(g->gr_name) : QString::number(st.st_gid);
        }
        const bool readWrite = uid == st.st_uid ? (st.st_mode & S_IRUSR) && (st.st_mode & S_IWUSR)
                               : std::find(mine.begin(), mine.end(), st.st_gid) != mine.end()
                                   ? (st.st_mode & S_IRGRP) && (st.st_mode & S_IWGRP)
                                   : (st.st_mode & S_IROTH) && (st.st_mode & S_IWOTH);
        if (readWrite)
            rights.allowed = true;
    }
    if (rights.group.isEmpty())
        rights.group = QStringLiteral("dialout");
    if (uid == 0)
        rights.allowed = true;
    if (!rights.allowed && found == 0) {
        // No serial device at all: a member of the usual group may use the adapter once it
        // is plugged in.
        if (const struct group *g = ::getgrnam(QFile::encodeName(rights.group).constData()))
            rights.allowed = std::find(mine.begin(), mine.end(), g->gr_gid) != mine.end();
    }
    return rights;
}
