#include "core/link/ports.h"
#include "core/diag/doctor.h"
#include "core/diag/rights.h"
#include "noderights.h"
#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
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


SerialRights serialPortRights(const diag::Roots &roots)
{
    SerialRights rights;
    const QList<diag::GroupEntry> groups = diag::readGroupFile(roots.groupFile);
    const std::vector<gid_t> mine = diag::sessionGroupIds();
    const auto member = [&](gid_t gid) { return std::find(mine.begin(), mine.end(), gid) != mine.end(); };
    // Joining a privileged group, or one that may not read and write the node, is no advice.
    const auto serialGroup = [&](const struct stat &st) {
        const QString name = diag::groupName(groups, st.st_gid);
        return diag::groupHelps(st.st_gid, name, st.st_mode & 07777) ? name : QString();
    };
    QString adviceDevice; // the adapter whose group is named, else the first

    // USB adapters: they are what a rider plugs in, and what the system says of them decides.
    const QStringList devices = QDir(roots.dev).entryList({QStringLiteral("ttyUSB*"), QStringLiteral("ttyACM*")},
                                                          QDir::System | QDir::Files, QDir::Name);
    int found = 0;
    for (const QString &name : devices) {
        const QByteArray path = QFile::encodeName(roots.dev + QLatin1Char('/') + name);
        struct stat st {};
        if (::stat(path.constData(), &st) != 0 || !S_ISCHR(st.st_mode))
            continue;
        if (++found == 1)
            adviceDevice = QString::fromLocal8Bit(path);
        if (rights.group.isEmpty()) {
            rights.group = serialGroup(st);
            if (!rights.group.isEmpty())
                adviceDevice = QString::fromLocal8Bit(path);
        }
        // What the system itself says, access lists included.
        if (::access(path.constData(), R_OK | W_OK) == 0)
            rights.allowed = true;
    }
    // Without one, ttyS0 may name the serial group, and a user who may open it may open ports.
    // Denied, it says nothing about the adapter to come: in a container it is root's alone.
    struct stat s0 {};
    const QByteArray ttyS0 = QFile::encodeName(roots.dev + QStringLiteral("/ttyS0"));
    const bool uart = found == 0 && ::stat(ttyS0.constData(), &s0) == 0 && S_ISCHR(s0.st_mode);
    if (uart && rights.group.isEmpty())
        rights.group = serialGroup(s0);
    if (rights.group.isEmpty())
        rights.group =
            diag::groupId(groups, QStringLiteral("dialout")) >= 0 || diag::groupId(groups, QStringLiteral("uucp")) < 0
                ? QStringLiteral("dialout")
                : QStringLiteral("uucp");
    if (::geteuid() == 0)
        rights.allowed = true;
    if (!rights.allowed && found == 0) {
        // No adapter plugged in: the user may use it once it is when the serial group is theirs
        // (a group file that lists them counts: the port's own message then asks for a new
        // login), or when the program's udev rule will give it to them.
        const qint64 gid = diag::groupId(groups, rights.group);
        const bool serialMember =
            gid >= 0 && (member(gid_t(gid)) || diag::databaseGroupIds(groups, diag::userName()).contains(gid_t(gid)));
        rights.allowed = serialMember || !diag::installedUdevRule(roots).isEmpty()
                         || (uart && ::access(ttyS0.constData(), R_OK | W_OK) == 0);
    }
    if (!rights.allowed && found > 0) {
        // An adapter no group opens: what helps is an access list (or the program's udev rule).
        const diag::Finding advice = diag::rightsFinding(diag::readNodeRights(adviceDevice, groups));
        if (advice.code != QLatin1String("not-in-group"))
            rights.advice = advice;
    }
    return rights;
}
