// Where the connection check and the rights test read the machine: the folders alone, so that
// what only hands them on (the window's surroundings, the port list) needs nothing of the check.
#pragma once
#include <QString>
#include <QStringList>

namespace diag {

// Where the check reads the machine. The defaults are the machine's own; a test points them
// at a fixture tree.
struct Roots {
    QString sysfs = QStringLiteral("/sys");
    QString proc = QStringLiteral("/proc");
    QString dev = QStringLiteral("/dev");
    QString groupFile = QStringLiteral("/etc/group");
    QStringList lockDirs{QStringLiteral("/var/lock"), QStringLiteral("/run/lock")};
    QStringList udevRuleDirs{QStringLiteral("/usr/lib/udev/rules.d"), QStringLiteral("/lib/udev/rules.d"),
                             QStringLiteral("/etc/udev/rules.d")};
    QStringList programDirs{QStringLiteral("/usr/bin"), QStringLiteral("/bin"), QStringLiteral("/usr/sbin"),
                            QStringLiteral("/sbin")};

    // The same folders below `top`, as a fixture tree lays them out (top + "/sys", ...).
    static Roots under(const QString &top);
};

} // namespace diag
