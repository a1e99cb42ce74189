#include "core/diag/rights.h"
#include "core/diag/findings.h"
#include <algorithm>

namespace diag {

namespace {
// Groups that hold the system's keys: administrators, the disks and memory, the password
// file, the consoles and their logs, the container and machine managers (each a way to
// become root).
constexpr const char *PrivilegedGroups[] = {"root",    "wheel",  "sudo",   "admin",    "adm",    "staff",
                                            "disk",    "kmem",   "mem",    "shadow",   "tty",    "utmp",
                                            "console", "docker", "lxd",    "libvirt",  "kvm",    "systemd-journal",
                                            "sys",     "bin",    "daemon", "operator", "lpadmin"};

constexpr uint GroupReadWrite = 0060;
} // namespace

bool privilegedGroup(uint gid, const QString &name)
{
    if (gid == 0 || name.isEmpty())
        return true;
    return std::any_of(std::begin(PrivilegedGroups), std::end(PrivilegedGroups),
                       [&](const char *g) { return name == QLatin1String(g); });
}

bool groupHelps(uint gid, const QString &name, uint permissions)
{
    return (permissions & GroupReadWrite) == GroupReadWrite && !privilegedGroup(gid, name);
}

Finding rightsFinding(const NodeRights &n)
{
    if (groupHelps(n.gid, n.group, n.permissions) && !n.inSession) {
        if (n.inDatabase)
            return finding("group-not-in-session", {n.path, n.group});
        return finding("not-in-group", {n.path, n.group}, {QStringLiteral("sudo usermod -aG %1 $USER").arg(n.group)});
    }
    return finding("denied", {n.path, n.owner, n.group, n.mode},
                   {QStringLiteral("sudo setfacl -m u:%1:rw %2").arg(n.user, n.path)});
}

} // namespace diag
