// The connection check: why a port will not open, and what to do about it. It reads the
// machine (sysfs, /proc, /dev, the group file, lock files, udev rules) and changes nothing:
// it never runs a command, it only names the one that helps.
#pragma once
#include "core/diag/roots.h"
#include "platform/systypes.h"
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

namespace diag {

// The name the program's udev rule is installed under.
inline const QString UdevRuleName = QStringLiteral("60-qrdcontroller.rules");

// A USB device with a serial port, or a serial chip the program knows that has none.
struct UsbDevice {
    QString node;                // its port ("/dev/ttyUSB0"); empty when it has none
    QString vendorId, productId; // "0403", "6001"
    QString manufacturer, product, serial;
    QString driver;             // the kernel driver of its port or interfaces; empty: none bound
    QString chip;               // what the program knows it as ("FTDI FT232R"), else its product string
    QString module;             // the kernel module that drives the chip ("ftdi_sio")
    QString busId;              // its name on the USB bus ("1-2")
    bool inBrlttyRules = false; // brltty's udev rules claim it
    QString driverVersion;      // Windows: the installed driver's version ("3.8.39.0")
    int problemCode = 0;        // Windows: the device's problem code in Device Manager; 0: none
    QString id() const { return vendorId + QLatin1Char(':') + productId; }
};

// A process that has a port open.
struct Holder {
    qint64 pid = 0;
    QString command;            // its name (/proc/<pid>/comm)
    bool self = false;          // this program
    bool otherEnd = false;      // it has the pseudo-terminal's master open as well: the far end of the line
    bool locked = false;        // it holds a lock on the device, as this program's own connection does
    QString lockFile;           // seen by its lock file rather than by an open descriptor
    bool othersProcess = false; // belongs to another user
};

// A UUCP lock file of a port ("/var/lock/LCK..ttyUSB0").
struct LockFile {
    QString path;
    qint64 pid = 0; // 0: none could be read
    bool alive = false;
    bool removable = true; // this user may delete it
};

// What one device node is like.
struct NodeState {
    QString path;
    bool exists = false;
    bool serial = false;        // a character device
    QString owner, group, mode; // "root", "dialout", "crw-rw----"
    gid_t gid = 0;
    uint permissions = 0;    // the mode's permission bits (0660)
    bool accessible = false; // this user may read and write it (access(2), access lists included)
    QList<Holder> holders;
    QList<LockFile> locks;
};

// One finding: a stable code, the values its texts are filled with, and whether it keeps
// the port from being used.
struct Finding {
    QString code; // "ok", "no-port", "not-in-group", "held-by", ...
    bool blocking = true;
    QStringList args;     // for the conclusion's %1, %2, ...
    QStringList fixArgs;  // for the fix's %1, %2, ...
    QString text() const; // the conclusion in English
    QString fix() const;  // what to do, in English; empty when nothing is to be done
};

struct Report {
    QString port;              // the port that was asked about; empty: every adapter
    bool usable = false;       // that port, or at least one adapter, can be used
    QList<Finding> findings;   // the conclusion first
    QList<UsbDevice> adapters; // USB serial devices with a port
    QList<UsbDevice> portless; // serial chips the program knows, plugged in without a port
    QList<NodeState> nodes;    // the ports checked
    QString user;
    QStringList sessionGroups;  // the groups of this login
    QStringList databaseGroups; // the groups the group file gives the user
    QString groupFile;
    bool brlttyInstalled = false, brlttyRunning = false, modemManagerRunning = false;
    QString udevRule; // where the program's rule is installed; empty: it is not

    const Finding &conclusion() const { return findings.front(); }
    // What was found, in English, a line each.
    QStringList facts() const;
    // The conclusion, its fix, the other findings, then the facts.
    QString text() const;
    QJsonObject toJson() const;
};

// Checks the port (a name from /dev or a path), or every USB serial adapter when it is empty.
Report diagnose(const QString &port = {}, const Roots &roots = {});

// The processes that have the device open (this program's own descriptors marked `self`).
QList<Holder> scanHolders(const QString &devicePath, const QString &procDir = QStringLiteral("/proc"));
// The processes other than this one that have the device open, as "name (PID n)".
QStringList portHolders(const QString &devicePath, const QString &procDir = QStringLiteral("/proc"));

// The group file, parsed as text.
struct GroupEntry {
    QString name;
    gid_t gid = 0;
    QStringList members;
};
QList<GroupEntry> readGroupFile(const QString &path);
// The groups of this login (getgroups and the effective group).
std::vector<gid_t> sessionGroupIds();
// This user's name.
QString userName();
// The groups the group file lists the user in, with the user's primary group.
QList<gid_t> databaseGroupIds(const QList<GroupEntry> &groups, const QString &user);
// A group's name: from the group file, else the system's group database, else its number.
QString groupName(const QList<GroupEntry> &groups, gid_t gid);
// A group's number by its name, as groupName finds it; -1 when there is none.
qint64 groupId(const QList<GroupEntry> &groups, const QString &name);
// Where the program's udev rule is installed; empty when it is not.
QString installedUdevRule(const Roots &roots);

} // namespace diag
