/*
 * Finds out why a serial adapter's port can or cannot be used on Linux, from sysfs, /proc, lock
 * files, udev rules and the user and group databases. diagnose() first gathers what it needs of
 * the machine in a Machine, then lists the USB adapters with a port and the serial chips without
 * one, inspects the named port or else each adapter's, and turns what it saw into ordered
 * findings. Report::facts() and Report::toJson() only write down the finished report. The
 * functions outside the anonymous namespaces that read rights, groups and holders need no Machine
 * and can be called alone.
 */
#include "core/diag/findings.h"
#include "core/lang/shownname.h"
#include "noderights.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <grp.h>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace diag {

namespace {

// The texts of the findings only this check makes.
constexpr FindingText FindingTexts[] = {
    {"no-port", "The port %1 does not exist.",
     "Plug in the adapter and choose the port it gets, usually ttyUSB0 or ttyACM0."},
    {"not-serial", "%1 is not a serial port.", "Choose the adapter's port, usually ttyUSB0 or ttyACM0."},
    {"no-driver", "The adapter %1 (%2) is plugged in, but no driver has taken it: it gets no port.",
     "Load its driver with the command: %1 - then unplug the adapter and plug it in again."},
    {"no-tty", "The adapter %1 (%2) is plugged in, but it has no port (driver: %3).",
     "Unplug the adapter and plug it in again. If it still gets no port, the kernel's messages say why: %1"},
    {"brltty-claims", "brltty, the service for Braille displays, takes the adapter %1 (%2) for itself.",
     "If you use no Braille display, remove brltty with the command: %1 - then unplug the adapter and plug it in "
     "again."},
    {"not-in-group", "You may not open %1: it belongs to the group \"%2\", and you are not in it.",
     "Add yourself to the group with the command: %1 - then log out and log in again."},
    {"group-not-in-session",
     "You may not open %1 yet: you are in the group \"%2\", but this login began before you were added.",
     "Log out and log in again, or restart the computer."},
    {"denied", "You may not open %1 (owner %2, group %3, %4).",
     "Give yourself access with the command: %1 - it lasts until the adapter is plugged in again; the program's udev "
     "rule "
     "(60-qrdcontroller.rules) gives it for good."},
    {"held-by", "%1 is in use by %2 (PID %3).", "Close that program, or end it with the command: %1"},
    {"modemmanager", "ModemManager has %1 open: it tries every new serial adapter as a modem.",
     "Stop it with the command: %1 - the program's udev rule (60-qrdcontroller.rules) keeps it away from the adapter "
     "for good."},
    {"stale-lock", "The lock file %1 is left over from a program that has ended (PID %2).",
     "Remove it with the command: %1"},
};

// Processes that have a terminal open for their user: the ones a rider may have left running.
const char *const TerminalPrograms[] = {"minicom", "picocom", "screen",   "cu",       "tio",   "putty",
                                        "gtkterm", "cutecom", "moserial", "microcom", "socat", "tmux"};

// A small file, read only when it is a regular file: a FIFO in place of a lock file must not
// hold the check up.
QByteArray readSmall(const QString &path, qint64 max = qint64(64) * 1024)
{
    // A missing, special or unreadable file gives empty bytes, the same as an empty file, so
    // callers take all of these as "nothing known". What lies beyond max is cut off without a
    // sign: a caller's limit has to cover the part it needs.
    if (!QFileInfo(path).isFile())
        return {};
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(max) : QByteArray();
}

// For files that hold one value, as in sysfs. The line end is trimmed off so that the word can be
// compared directly, as with "02" for an interface class; a missing file reads as an empty word.
QString readWord(const QString &path) { return QString::fromUtf8(readSmall(path, 4096)).trimmed(); }

// A process's name (its comm), as a person may read it: any user can name a process, a line
// feed or a terminal's escape sequence included.
QString processName(const QString &commPath)
{
    // Only one line feed is taken off, and nothing is trimmed: further line feeds and blanks are
    // part of the name the process chose, and shownName() has to see them.
    QByteArray bytes = readSmall(commPath, 4096);
    if (bytes.endsWith('\n'))
        bytes.chop(1); // the line end the kernel adds
    return lang::shownName(QString::fromUtf8(bytes));
}

QString baseName(const QString &path) { return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1); }

// "crw-rw----"
QString modeText(mode_t mode)
{
    // bits and letters run in step, entry i of one belonging to letter i of the other. The set-ID
    // and sticky bits do not show in this text; the permissions fields keep them.
    QString s = S_ISCHR(mode) ? QStringLiteral("c") : S_ISDIR(mode) ? QStringLiteral("d") : QStringLiteral("-");
    const mode_t bits[] = {S_IRUSR, S_IWUSR, S_IXUSR, S_IRGRP, S_IWGRP, S_IXGRP, S_IROTH, S_IWOTH, S_IXOTH};
    const char letters[] = "rwxrwxrwx";
    for (int i = 0; i < 9; ++i)
        s += (mode & bits[i]) ? QLatin1Char(letters[i]) : QLatin1Char('-');
    return s;
}

// The user and group databases through their reentrant calls: the check runs beside the GUI
// thread, which asks them too.
template <typename Entry, typename Key, typename Call>
std::optional<Entry> lookUp(Call call, Key key, std::vector<char> &buffer)
{
    // The strings of the returned entry point into buffer. That is why the caller owns it, and
    // must keep it unchanged for as long as it reads the entry.
    buffer.resize(4096);
    for (;;) {
        Entry entry{};
        Entry *found = nullptr;
        const int error = call(key, &entry, buffer.data(), buffer.size(), &found);
        // ERANGE means the buffer was too small: it doubles from 4096 bytes up to 16 MiB, and
        // after that ERANGE counts as a failure like any other. A name or ID without an entry
        // comes back as error 0 with found still null.
        if (error == ERANGE && buffer.size() < (1u << 24)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (error != 0 || !found)
            return std::nullopt;
        return entry;
    }
}

QString ownerName(uid_t uid)
{
    // A file can belong to a user ID that has no entry any more; its number is shown then.
    std::vector<char> buffer;
    const auto pw = lookUp<struct passwd>(::getpwuid_r, uid, buffer);
    return pw ? QString::fromLocal8Bit(pw->pw_name) : QString::number(uid);
}

bool sameFile(const struct stat &a, const struct stat &b)
{
    // Device nodes are compared by the device they stand for, so a second node for the same
    // adapter matches too. Other files are the same only with the same file system and inode.
    if (S_ISCHR(a.st_mode) && S_ISCHR(b.st_mode))
        return a.st_rdev == b.st_rdev;
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The number of the pseudo-terminal a device is (/dev/pts/N), or -1.
int ptyIndex(const struct stat &st)
{
    // Linux gives the pseudo-terminals the major numbers 136 to 143 with 256 minors each. Major
    // 137 with minor 5 is (137 - 136) * 256 + 5 = 261, so /dev/pts/261.
    if (!S_ISCHR(st.st_mode) || major(st.st_rdev) < 136 || major(st.st_rdev) > 143)
        return -1;
    return int((major(st.st_rdev) - 136) * 256 + minor(st.st_rdev));
}

bool isPtyMaster(const struct stat &st)
{
    // Device 5:2 is ptmx, a number the masters of different pseudo-terminals share. stat therefore
    // cannot tell which terminal a master belongs to, and masterIndex() has to ask fdinfo.
    return S_ISCHR(st.st_mode) && major(st.st_rdev) == 5 && minor(st.st_rdev) == 2;
}

// The pseudo-terminal a master descriptor belongs to, from its fdinfo; -1 when not said.
int masterIndex(const QString &fdinfo)
{
    // The number follows the ten characters of the label: "tty-index:", a tab and "3" give 3.
    const QList<QByteArray> lines = readSmall(fdinfo).split('\n');
    for (const QByteArray &line : lines)
        if (line.startsWith("tty-index:"))
            return line.mid(10).trimmed().toInt();
    return -1;
}

// The processes that hold a lock (flock, fcntl) on the file, from <proc>/locks.
QSet<qint64> lockingPids(const QString &procDir, const struct stat &node)
{
    QSet<qint64> pids;
    const QList<QByteArray> lines = readSmall(procDir + QStringLiteral("/locks"), qint64(1024) * 1024).split('\n');
    for (const QByteArray &line : lines) {
        const QList<QByteArray> f = line.simplified().split(' ');
        // "1: FLOCK  ADVISORY  WRITE 4242 00:05:89 0 EOF"; a waiter has "->" after the number.
        if (f.size() < 6 || f[1] == "->")
            continue;
        // In the line shown above, f[4] is the PID 4242 and f[5] is "00:05:89": major 0 and minor
        // 5 in hexadecimal, inode 89 in decimal. They name the file system and inode where the
        // node lies, so they are compared with st_dev and st_ino, not with the device number in
        // st_rdev.
        const QList<QByteArray> where = f[5].split(':');
        if (where.size() != 3)
            continue;
        bool a = false, b = false, c = false;
        const uint maj = where[0].toUInt(&a, 16), min = where[1].toUInt(&b, 16);
        const qulonglong ino = where[2].toULongLong(&c);
        if (a && b && c && maj == major(node.st_dev) && min == minor(node.st_dev) && ino == node.st_ino)
            pids.insert(f[4].toLongLong());
    }
    return pids;
}

QStringList numericEntries(const QString &dir)
{
    // In /proc the folders named by a number are the processes; "sys", "bus" and the like are
    // passed over.
    QStringList out;
    const QStringList entries = QDir(dir).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &e : entries) {
        bool number = false;
        e.toLongLong(&number);
        if (number)
            out << e;
    }
    return out;
}

// The command names of the running processes, by PID.
QList<std::pair<qint64, QString>> processes(const QString &procDir)
{
    // A process may end between the listing and the reading of its name. It then stays in the list
    // with an empty name, which matches no command asked for.
    QList<std::pair<qint64, QString>> out;
    for (const QString &pid : numericEntries(procDir))
        out.append({pid.toLongLong(), processName(procDir + QLatin1Char('/') + pid + QStringLiteral("/comm"))});
    return out;
}

// The USB device a sysfs folder belongs to: the nearest folder upwards with an idVendor.
QString usbDeviceOf(const QString &path, const QString &sysfs)
{
    // The entries of class/tty and bus/usb/devices are links, so both paths are resolved before
    // they are compared. From ".../1-2/1-2:1.0/ttyUSB0" the walk passes ttyUSB0 and the interface
    // 1-2:1.0, which have no idVendor, and ends at ".../1-2". A device that is not on USB reaches
    // the top of sysfs and gives an empty path.
    const QString top = QFileInfo(sysfs).canonicalFilePath();
    for (QString p = QFileInfo(path).canonicalFilePath(); p.size() > top.size() && p.startsWith(top);
         p = QFileInfo(p).path())
        if (QFileInfo::exists(p + QStringLiteral("/idVendor")))
            return p;
    return {};
}

QString driverOf(const QString &folder)
{
    // "driver" is a link to the driver's own folder, whose last part is the name, such as
    // "ftdi_sio". Without the link no driver has bound the device, and the name is empty.
    const QString link = folder + QStringLiteral("/driver");
    return QFileInfo::exists(link) ? baseName(QFileInfo(link).canonicalFilePath()) : QString();
}

UsbDevice describeUsb(const QString &usbDir)
{
    UsbDevice d;
    // The IDs are brought to lower case before they are looked up or compared. Maker, product and
    // serial number are texts the device itself supplies, so they go through shownName() before
    // they get into a report.
    d.vendorId = readWord(usbDir + QStringLiteral("/idVendor")).toLower();
    d.productId = readWord(usbDir + QStringLiteral("/idProduct")).toLower();
    d.manufacturer = lang::shownName(readWord(usbDir + QStringLiteral("/manufacturer")));
    d.product = lang::shownName(readWord(usbDir + QStringLiteral("/product")));
    d.serial = lang::shownName(readWord(usbDir + QStringLiteral("/serial")));
    d.busId = baseName(usbDir);
    // Only a known chip gets a module here. findPortless() reads an empty module as "not a known
    // serial chip", so the other branch must leave it empty.
    if (const Chip *c = knownChip(d.vendorId, d.productId)) {
        d.chip = QLatin1String(c->name);
        d.module = QLatin1String(c->module);
    } else {
        d.chip = d.product.isEmpty() ? QStringLiteral("USB device") : d.product;
    }
    return d;
}

// The interfaces of a USB device: its sub-folders named "<device>:<configuration>.<interface>".
QStringList interfacesOf(const QString &usbDir)
{
    QStringList out;
    // The colon matters: the folder of a hub "1-2" also holds the devices behind it, such as
    // "1-2.3", which are no interfaces of its own; "1-2:1.0" is one.
    const QString prefix = baseName(usbDir) + QLatin1Char(':');
    const QStringList entries = QDir(usbDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &e : entries)
        if (e.startsWith(prefix))
            out << usbDir + QLatin1Char('/') + e;
    return out;
}

// Whether a udev rules file of brltty's claims the USB device: a rule line (not a comment)
// that names its vendor and product, as brltty's rules do (ENV{PRODUCT}=="403/6001/*", or
// ATTRS{idVendor}=="0403", ATTRS{idProduct}=="6001").
bool rulesClaim(const QByteArray &rules, const QString &vendor, const QString &product)
{
    // The kernel writes the IDs in PRODUCT without leading zeros, so 0403 and 6001 are sought as
    // "403/6001/ with the opening quote, which keeps a vendor 1403 from matching. At least one
    // digit stays: "0000" becomes "0". The idVendor and idProduct forms keep all four digits.
    const auto trimmedHex = [](const QString &hex) {
        QString h = hex.toLower();
        while (h.size() > 1 && h.startsWith(QLatin1Char('0')))
            h.remove(0, 1);
        return h;
    };
    const QString product1 = QStringLiteral("\"%1/%2/").arg(trimmedHex(vendor), trimmedHex(product));
    const QString attrVendor = QStringLiteral("idvendor}==\"%1\"").arg(vendor.toLower());
    const QString attrProduct = QStringLiteral("idproduct}==\"%1\"").arg(product.toLower());
    const QList<QByteArray> lines = rules.split('\n');
    for (const QByteArray &raw : lines) {
        // The whole line is lowered, so the texts it is searched for have to be in lower case as
        // well. Vendor and product must stand on the same line; two halves in two rules claim
        // nothing.
        const QString line = QString::fromUtf8(raw).trimmed().toLower();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if ((line.contains(QLatin1String("env{product}")) && line.contains(product1))
            || (line.contains(attrVendor) && line.contains(attrProduct)))
            return true;
    }
    return false;
}

// The lock file names a port may have: "LCK..ttyUSB0", "LCK..pts_3".
QStringList lockNames(const QString &node, const QString &devRoot)
{
    QStringList names;
    // Another program may have locked the port under either name. A link /dev/serial/by-id/x to
    // ttyUSB0 gives "LCK..serial_by-id_x" and "LCK..ttyUSB0"; a plain node gives one name, as
    // duplicates are dropped. The resolved path is empty when the node does not exist.
    for (const QString &path : {node, QFileInfo(node).canonicalFilePath()}) {
        if (path.isEmpty())
            continue;
        QString name;
        for (const QString &dev : {devRoot, QStringLiteral("/dev")})
            if (name.isEmpty() && path.startsWith(dev + QLatin1Char('/')))
                name = path.mid(dev.size() + 1);
        if (name.isEmpty())
            name = baseName(path);
        name = QStringLiteral("LCK..") + name.replace(QLatin1Char('/'), QLatin1Char('_'));
        if (!names.contains(name))
            names << name;
    }
    return names;
}

// The PID a lock file names: ASCII (HDB style, or a line of Qt's), or four binary bytes.
qint64 lockPid(const QByteArray &bytes)
{
    // Four bytes can be either form: "4242" and "123" with a line feed are text, anything with
    // another character is a binary PID in the machine's own byte order.
    if (bytes.size() == 4) {
        bool text = true;
        for (char c : bytes)
            text = text && ((c >= '0' && c <= '9') || c == ' ' || c == '\n');
        if (!text) {
            qint32 pid = 0;
            std::memcpy(&pid, bytes.constData(), 4);
            return pid;
        }
    }
    // Only the first line counts, as Qt writes more lines after the PID. Text that is no number
    // gives 0, which Machine::alive() takes for no process.
    return bytes.split('\n').value(0).trimmed().toLongLong();
}

bool mayRemove(const QString &file)
{
    // Removing a file needs rights on its folder, not on the file. The answer decides whether the
    // advice says "rm" or "sudo rm", and whether a stale lock blocks the port.
    if (::geteuid() == 0)
        return true;
    const QByteArray dir = QFile::encodeName(QFileInfo(file).absolutePath());
    struct stat d {
    }, f{};
    if (::access(dir.constData(), W_OK | X_OK) != 0 || ::stat(dir.constData(), &d) != 0)
        return false;
    // In a sticky folder (as /var/lock and /run/lock are) only the file's owner may.
    return !(d.st_mode & S_ISVTX) || (::stat(QFile::encodeName(file).constData(), &f) == 0 && f.st_uid == ::geteuid());
}

QString pidText(qint64 pid) { return QString::number(pid); }

QString holderKind(const QString &command)
{
    // The answers begin with a comma because facts() puts them straight after "name (PID n)"; a
    // command not known here adds nothing.
    if (command == QLatin1String("ModemManager"))
        return QStringLiteral(", the modem manager");
    if (command == QLatin1String("brltty"))
        return QStringLiteral(", the service for Braille displays");
    if (command == QLatin1String("qrdcontroller") || command == QLatin1String("qrdctl"))
        return QStringLiteral(", this program in another window or shell");
    for (const char *t : TerminalPrograms)
        if (command == QLatin1String(t))
            return QStringLiteral(", a terminal program");
    return {};
}

// What the check knows of the machine while it runs.
class Machine
{
public:
    // Members are set up in the order they are declared below, whatever the order here. database_
    // is worked out from groups_ and user_, so both must stay declared before it. The process
    // names are read once, so running() answers for this moment, while alive() and command() look
    // into the proc folder anew.
    explicit Machine(const Roots &roots)
        : roots_(roots)
        , groups_(readGroupFile(roots.groupFile))
        , user_(userName())
        , session_(sessionGroupIds())
        , database_(databaseGroupIds(groups_, user_))
        , processes_(processes(roots.proc))
    {}

    const Roots &roots() const { return roots_; }
    const QList<GroupEntry> &groups() const { return groups_; }
    const QString &user() const { return user_; }
    // The session's groups are those the login was given, the database's those the user is entered
    // in now. They differ after the user was added to a group without logging in again, so
    // findings need both answers.
    bool inSession(gid_t gid) const { return std::find(session_.begin(), session_.end(), gid) != session_.end(); }
    bool inDatabase(gid_t gid) const { return database_.contains(gid); }
    const std::vector<gid_t> &session() const { return session_; }
    const QList<gid_t> &database() const { return database_; }
    bool running(const QString &command) const
    {
        return std::any_of(processes_.begin(), processes_.end(), [&](const auto &p) { return p.second == command; });
    }
    // The test for a positive PID keeps out the 0 that lockPid() gives for a lock file without a
    // number.
    bool alive(qint64 pid) const { return pid > 0 && QFileInfo::exists(roots_.proc + QLatin1Char('/') + pidText(pid)); }
    QString command(qint64 pid) const
    {
        return processName(roots_.proc + QLatin1Char('/') + pidText(pid) + QStringLiteral("/comm"));
    }
    QString sys(const QString &relative) const { return roots_.sysfs + QLatin1Char('/') + relative; }

    // The device path of a port name: "ttyUSB0" is in the device folder; a name with a slash is
    // a path, relative to the working folder when it does not start with one.
    QString devicePath(const QString &name) const
    {
        return name.contains(QLatin1Char('/')) ? QFileInfo(name).absoluteFilePath()
                                               : roots_.dev + QLatin1Char('/') + name;
    }

    QStringList brlttyRules() const
    {
        QStringList files;
        for (const QString &dir : roots_.udevRuleDirs) {
            const QStringList found = QDir(dir).entryList({QStringLiteral("*brltty*.rules")}, QDir::Files);
            for (const QString &f : found)
                files << dir + QLatin1Char('/') + f;
        }
        return files;
    }

    bool brlttyInstalled() const
    {
        // A rules file is enough, even when the program itself lies in none of the searched
        // folders.
        if (!brlttyRules().isEmpty())
            return true;
        return std::any_of(roots_.programDirs.begin(), roots_.programDirs.end(),
                           [](const QString &dir) { return QFileInfo::exists(dir + QStringLiteral("/brltty")); });
    }

private:
    Roots roots_;
    QList<GroupEntry> groups_;
    QString user_;
    std::vector<gid_t> session_;
    QList<gid_t> database_;
    QList<std::pair<qint64, QString>> processes_;
};

QList<UsbDevice> findAdapters(const Machine &m)
{
    QList<UsbDevice> out;
    const QString ttys = m.sys(QStringLiteral("class/tty"));
    QStringList names = QDir(ttys).entryList(QDir::Dirs | QDir::System | QDir::NoDotAndDotDot);
    // Plain text order: ttyACM0 comes before ttyUSB0, and ttyUSB10 before ttyUSB2. diagnose()
    // inspects the ports in this order and names the first usable one.
    std::sort(names.begin(), names.end());
    for (const QString &name : names) {
        const QString device = ttys + QLatin1Char('/') + name + QStringLiteral("/device");
        // Virtual consoles have no "device" link. A built-in serial port may have one, but no USB
        // device above it, and drops out at the next test.
        if (!QFileInfo::exists(device))
            continue;
        const QString usb = usbDeviceOf(device, m.roots().sysfs);
        if (usb.isEmpty())
            continue;
        UsbDevice d = describeUsb(usb);
        d.node = m.roots().dev + QLatin1Char('/') + name;
        d.driver = driverOf(device);
        out << d;
    }
    return out;
}

QList<UsbDevice> findPortless(const Machine &m, const QList<UsbDevice> &adapters)
{
    // Devices are matched by their bus folder, such as "1-2". One port is enough to keep a device
    // off the list, even when another of its interfaces has none.
    QSet<QString> withPort;
    for (const UsbDevice &a : adapters)
        withPort.insert(a.busId);
    const QStringList ruleFiles = m.brlttyRules();
    QByteArray rules;
    // The added line feed keeps the last rule of a file without a line end from running into the
    // first line of the next file.
    for (const QString &f : ruleFiles)
        rules += readSmall(f, qint64(4) * 1024 * 1024) + '\n';

    QList<UsbDevice> out;
    const QString bus = m.sys(QStringLiteral("bus/usb/devices"));
    QStringList entries = QDir(bus).entryList(QDir::Dirs | QDir::System | QDir::NoDotAndDotDot);
    std::sort(entries.begin(), entries.end());
    for (const QString &e : entries) {
        const QString usb = QFileInfo(bus + QLatin1Char('/') + e).canonicalFilePath();
        // This folder lists interfaces ("1-2:1.0") beside devices ("1-2"); only the devices have
        // an idVendor.
        if (usb.isEmpty() || !QFileInfo::exists(usb + QStringLiteral("/idVendor")))
            continue;
        UsbDevice d = describeUsb(usb);
        if (withPort.contains(d.busId))
            continue;
        // Class 02 with subclass 02 is a CDC ACM interface, a serial port that needs no
        // chip-specific driver. Each driver is noted once, so a chip with two interfaces on
        // ftdi_sio gives "ftdi_sio", and a text of just "usbfs" means that no interface is bound
        // to anything else.
        bool acm = false;
        QStringList drivers;
        for (const QString &iface : interfacesOf(usb)) {
            if (readWord(iface + QStringLiteral("/bInterfaceClass")) == QLatin1String("02")
                && readWord(iface + QStringLiteral("/bInterfaceSubClass")) == QLatin1String("02"))
                acm = true;
            const QString driver = driverOf(iface);
            if (!driver.isEmpty() && !drivers.contains(driver))
                drivers << driver;
        }
        if (d.module.isEmpty() && !acm)
            continue; // no serial chip the program knows
        // The module has to be filled in for these devices too: the "no-driver" advice puts it
        // into its modprobe command.
        if (d.module.isEmpty()) {
            d.chip = (d.product.isEmpty() ? QStringLiteral("CDC ACM device") : d.product);
            d.module = QStringLiteral("cdc_acm");
        }
        d.driver = drivers.join(QStringLiteral(", "));
        d.inBrlttyRules = rulesClaim(rules, d.vendorId, d.productId);
        out << d;
    }
    return out;
}

QList<LockFile> findLocks(const Machine &m, const QString &node)
{
    QList<LockFile> out;
    const QStringList names = lockNames(node, m.roots().dev);
    for (const QString &dir : m.roots().lockDirs) {
        for (const QString &name : names) {
            const QString path = dir + QLatin1Char('/') + name;
            if (!QFileInfo(path).isFile())
                continue;
            // /var/lock is often a link to /run/lock: one file, reported once.
            const QString real = QFileInfo(path).canonicalFilePath();
            if (std::any_of(out.begin(), out.end(),
                            [&](const LockFile &l) { return QFileInfo(l.path).canonicalFilePath() == real; }))
                continue;
            // The PID stands at the very start, so 128 bytes are enough. A running PID makes the
            // lock a sign of a holder in inspect(), an ended one makes it stale in nodeFindings().
            LockFile l;
            l.path = path;
            l.pid = lockPid(readSmall(path, 128));
            l.alive = m.alive(l.pid);
            l.removable = mayRemove(path);
            out << l;
        }
    }
    return out;
}

NodeState inspect(const Machine &m, const QString &path)
{
    NodeState n;
    n.path = path;
    const QByteArray p = QFile::encodeName(path);
    struct stat st {};
    // For a missing node only the path is set. Whoever reads the state has to test exists first,
    // as nodeFindings() and facts() do.
    if (::stat(p.constData(), &st) != 0)
        return n;
    n.exists = true;
    n.serial = S_ISCHR(st.st_mode);
    n.owner = ownerName(st.st_uid);
    n.gid = st.st_gid;
    n.group = groupName(m.groups(), st.st_gid);
    n.mode = modeText(st.st_mode);
    n.permissions = st.st_mode & 07777;
    // The system is asked instead of working it out from the mode bits, because an access list can
    // grant more than "crw-rw----" shows.
    n.accessible = ::access(p.constData(), R_OK | W_OK) == 0;
    n.holders = scanHolders(path, m.roots().proc);
    n.locks = findLocks(m, path);
    // The descriptors of another user's process are hidden from an ordinary user, so scanHolders()
    // can miss it. A lock file with a running PID still gives it away, and it is added here unless
    // it was found already.
    for (const LockFile &l : std::as_const(n.locks)) {
        if (!l.alive
            || std::any_of(n.holders.begin(), n.holders.end(), [&](const Holder &h) { return h.pid == l.pid; }))
            continue;
        Holder h;
        h.pid = l.pid;
        h.command = m.command(l.pid);
        h.self = l.pid == ::getpid();
        h.lockFile = l.path;
        h.locked = true;
        n.holders << h;
    }
    return n;
}

} // namespace

NodeRights readNodeRights(const QString &path, const QList<GroupEntry> &groups)
{
    // Gathered without a Machine, since the port code asks for this right after a failed open,
    // when no full check has run. If the node has gone in the meantime, only path and user are
    // filled.
    NodeRights r;
    r.path = path;
    r.user = userName();
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return r;
    r.owner = ownerName(st.st_uid);
    r.gid = st.st_gid;
    r.group = groupName(groups, st.st_gid);
    r.mode = modeText(st.st_mode);
    r.permissions = st.st_mode & 07777;
    const std::vector<gid_t> session = sessionGroupIds();
    r.inSession = std::find(session.begin(), session.end(), st.st_gid) != session.end();
    r.inDatabase = databaseGroupIds(groups, r.user).contains(st.st_gid);
    return r;
}

namespace {

// Why the node cannot be used, the likeliest cause first; non-blocking notes after.
QList<Finding> nodeFindings(const Machine &m, const NodeState &n)
{
    const gid_t gid = n.gid;
    QList<Finding> out;
    // Without a node, or with one that is no character device, rights and holders would explain
    // nothing, so this is the only finding.
    if (!n.exists)
        return {finding("no-port", {n.path})};
    if (!n.serial)
        return {finding("not-serial", {n.path})};
    // The values are given by position and must follow the order of the fields in NodeRights.
    if (!n.accessible)
        out << rightsFinding(NodeRights{n.path, n.owner, n.group, n.mode, gid, n.permissions, m.inSession(gid),
                                        m.inDatabase(gid), m.user()});
    for (const Holder &h : n.holders) {
        // The far end of a pseudo-terminal (the virtual controller) holds it open without
        // taking it; one that also locks it is using it.
        if (h.self || (h.otherEnd && !h.locked))
            continue;
        // The two services get advice that deals with the service, other programs a kill command.
        // The "brltty-claims" text was worded for an adapter's name and ID; here it gets the path
        // and the PID, as in "the adapter /dev/ttyUSB0 (PID 812)".
        if (h.command == QLatin1String("ModemManager"))
            out << finding("modemmanager", {n.path}, {QStringLiteral("sudo systemctl stop ModemManager")});
        else if (h.command == QLatin1String("brltty"))
            out << finding("brltty-claims", {n.path, QStringLiteral("PID %1").arg(h.pid)},
                           {QStringLiteral("sudo apt remove brltty")});
        else
            out << finding("held-by", {n.path, h.command.isEmpty() ? QStringLiteral("?") : h.command, pidText(h.pid)},
                           {QStringLiteral("%1kill %2")
                                .arg(h.othersProcess ? QStringLiteral("sudo ") : QString(), pidText(h.pid))});
    }
    // For a lock the user may remove, the advice is "rm /run/lock/LCK..ttyUSB0" and the finding is
    // only a note; otherwise it is "sudo rm ..." and the finding blocks.
    for (const LockFile &l : n.locks)
        if (!l.alive)
            out << finding("stale-lock", {l.path, pidText(l.pid)},
                           {QStringLiteral("%1rm %2").arg(l.removable ? QString() : QStringLiteral("sudo "), l.path)},
                           !l.removable); // Qt removes a stale lock itself when it may
    return out;
}

Finding portlessFinding(const UsbDevice &d, bool brlttyInstalled, bool brlttyRunning)
{
    const QString name = d.chip;
    // Tested before the driver, because a chip brltty has taken may show no kernel driver, and
    // loading one would not be the remedy. Two signs count: a rule that names the chip while
    // brltty is installed, or a running brltty while the chip is bound to usbfs alone, the way
    // programs drive USB devices without a kernel driver.
    if ((d.inBrlttyRules && brlttyInstalled) || (brlttyRunning && d.driver == QLatin1String("usbfs")))
        return finding("brltty-claims", {name, d.id()}, {QStringLiteral("sudo apt remove brltty")});
    if (d.driver.isEmpty())
        return finding("no-driver", {name, d.id()}, {QStringLiteral("sudo modprobe %1").arg(d.module)});
    // A driver is bound and still there is no port; only the kernel's messages can tell more.
    return finding("no-tty", {name, d.id(), d.driver}, {QStringLiteral("sudo dmesg")});
}

bool blocks(const QList<Finding> &findings)
{
    // An empty list blocks nothing: a port with no findings at all is usable.
    return std::any_of(findings.begin(), findings.end(), [](const Finding &f) { return f.blocking; });
}

QJsonArray strings(const QStringList &list) { return QJsonArray::fromStringList(list); }

} // namespace

std::span<const FindingText> systemFindingTexts() { return FindingTexts; }

QList<GroupEntry> readGroupFile(const QString &path)
{
    // Names are kept as the file has them, so that they compare equal to the user's name and to a
    // name asked for; groupName() makes them presentable when they are shown. From
    // "dialout:x:20:rider" come the name dialout, the ID 20 and the member rider. A missing file
    // gives an empty list.
    QList<GroupEntry> out;
    const QList<QByteArray> lines = readSmall(path, qint64(16) * 1024 * 1024).split('\n');
    for (const QByteArray &line : lines) {
        // name:password:gid:member,member; NIS lines (+, -) and comments name no group.
        const QList<QByteArray> f = line.trimmed().split(':');
        if (f.size() < 4 || f[0].isEmpty() || f[0].startsWith('#') || f[0].startsWith('+') || f[0].startsWith('-'))
            continue;
        bool ok = false;
        const uint gid = f[2].toUInt(&ok);
        if (!ok)
            continue;
        GroupEntry g;
        g.name = QString::fromLocal8Bit(f[0]);
        g.gid = gid;
        for (const QByteArray &member : f[3].split(','))
            if (!member.trimmed().isEmpty())
                g.members << QString::fromLocal8Bit(member.trimmed());
        out << g;
    }
    return out;
}

std::vector<gid_t> sessionGroupIds()
{
    // The first call asks only for the number of groups, the second fetches them. A failure
    // returns -1 and is taken as no groups. The effective group is added because getgroups() need
    // not include it, so an ID can appear twice.
    std::vector<gid_t> mine(std::max(0, ::getgroups(0, nullptr)));
    mine.resize(std::max(0, ::getgroups(int(mine.size()), mine.data())));
    mine.push_back(::getegid());
    return mine;
}

QString userName()
{
    // The user database is asked first, as USER is only a variable that anyone can set or leave
    // out. The number is the last resort, so the name is not empty.
    std::vector<char> buffer;
    if (const auto pw = lookUp<struct passwd>(::getpwuid_r, ::getuid(), buffer))
        return QString::fromLocal8Bit(pw->pw_name);
    const QString env = qEnvironmentVariable("USER");
    return env.isEmpty() ? QString::number(::getuid()) : env;
}

QList<gid_t> databaseGroupIds(const QList<GroupEntry> &groups, const QString &user)
{
    QList<gid_t> out;
    std::vector<char> buffer;
    const QByteArray name = QFile::encodeName(user);
    // The user's main group stands in the user's own entry, and the group file often does not list
    // the user as its member. It is therefore added first, and the loop skips it if it comes up
    // again.
    if (const auto pw = lookUp<struct passwd>(::getpwnam_r, name.constData(), buffer))
        out << pw->pw_gid;
    for (const GroupEntry &g : groups)
        if (g.members.contains(user) && !out.contains(g.gid))
            out << g.gid;
    return out;
}

// As a person reads it: a group name is anyone's to choose, control characters included.
QString groupName(const QList<GroupEntry> &groups, gid_t gid)
{
    for (const GroupEntry &g : groups)
        if (g.gid == gid)
            return lang::shownName(g.name);
    // The file does not hold every group: the system may know more from a directory service. If it
    // knows none with this ID either, the number stands for the name.
    std::vector<char> buffer;
    if (const auto g = lookUp<struct group>(::getgrgid_r, gid, buffer))
        return lang::shownName(QString::fromLocal8Bit(g->gr_name));
    return QString::number(gid);
}

qint64 groupId(const QList<GroupEntry> &groups, const QString &name)
{
    // The name is compared as stored, not in the form groupName() returns. The wider return type
    // leaves room for -1 beside every possible group ID.
    for (const GroupEntry &g : groups)
        if (g.name == name)
            return g.gid;
    std::vector<char> buffer;
    const QByteArray encoded = QFile::encodeName(name);
    if (const auto g = lookUp<struct group>(::getgrnam_r, encoded.constData(), buffer))
        return g->gr_gid;
    return -1;
}

QString installedUdevRule(const Roots &roots)
{
    // The folders are searched in the order Roots gives them, and the first one with the rule is
    // reported.
    for (const QString &dir : roots.udevRuleDirs)
        if (QFileInfo(dir + QLatin1Char('/') + UdevRuleName).isFile())
            return dir + QLatin1Char('/') + UdevRuleName;
    return {};
}

QList<Holder> scanHolders(const QString &devicePath, const QString &procDir)
{
    struct stat node {};
    if (::stat(QFile::encodeName(devicePath).constData(), &node) != 0)
        return {};
    // pty is -1 for a real adapter, and then masters are not looked at. Both forms of the path are
    // kept for descriptors that can only be compared by name, and the locks are read once for all
    // processes.
    const int pty = ptyIndex(node);
    const QString absolute = QFileInfo(devicePath).absoluteFilePath();
    const QString canonical = QFileInfo(devicePath).canonicalFilePath();
    const QSet<qint64> locking = lockingPids(procDir, node);
    QList<Holder> out;
    for (const QString &pid : numericEntries(procDir)) {
        const QString dir = procDir + QLatin1Char('/') + pid;
        const QString fdDir = dir + QStringLiteral("/fd");
        bool holds = false, master = false;
        // A descriptor folder this user may not read lists nothing, so its process is passed over
        // here. QDir::System is needed to have links to device files listed.
        const QStringList fds = QDir(fdDir).entryList(QDir::System | QDir::NoDotAndDotDot);
        for (const QString &fd : fds) {
            const QString link = fdDir + QLatin1Char('/') + fd;
            struct stat st {};
            // stat follows the descriptor's link to the open file itself.
            if (::stat(QFile::encodeName(link).constData(), &st) == 0) {
                if (sameFile(st, node))
                    holds = true;
                else if (pty >= 0 && isPtyMaster(st) && masterIndex(dir + QStringLiteral("/fdinfo/") + fd) == pty)
                    master = true;
            } else {
                // Where stat fails, the text of the link is compared with the device's path
                // instead.
                const QString target = QFile::symLinkTarget(link);
                if (!target.isEmpty() && (target == absolute || target == canonical))
                    holds = true;
            }
        }
        // A process that has only the master open does not count as a holder; otherEnd marks one
        // that has the master beside the node itself.
        if (!holds)
            continue;
        Holder h;
        h.pid = pid.toLongLong();
        h.command = processName(dir + QStringLiteral("/comm"));
        h.self = h.pid == ::getpid();
        h.otherEnd = master;
        h.locked = locking.contains(h.pid);
        struct stat owner {};
        // The owner of the process's folder is the user it runs as. This decides whether the kill
        // command needs sudo, which root never does.
        h.othersProcess =
            ::stat(QFile::encodeName(dir).constData(), &owner) == 0 && owner.st_uid != ::getuid() && ::getuid() != 0;
        out << h;
    }
    return out;
}

QStringList portHolders(const QString &devicePath, const QString &procDir)
{
    // Gives texts such as "picocom (PID 4242)" for the message about a busy port. This process is
    // left out, since it is not "another program".
    QStringList out;
    for (const Holder &h : scanHolders(devicePath, procDir))
        if (!h.self)
            out << QStringLiteral("%1 (PID %2)")
                       .arg(h.command.isEmpty() ? QStringLiteral("?") : h.command, pidText(h.pid));
    return out;
}

Report diagnose(const QString &port, const Roots &roots)
{
    const Machine m(roots);
    Report r;
    r.port = port.isEmpty() ? QString() : m.devicePath(port);
    r.user = m.user();
    r.groupFile = roots.groupFile;
    // Two IDs can give the same name, and the effective group can be in the list twice, so a name
    // is added only once.
    for (gid_t g : m.session()) {
        const QString name = groupName(m.groups(), g);
        if (!r.sessionGroups.contains(name))
            r.sessionGroups << name;
    }
    for (gid_t g : m.database())
        r.databaseGroups << groupName(m.groups(), g);
    r.brlttyInstalled = m.brlttyInstalled();
    r.brlttyRunning = m.running(QStringLiteral("brltty"));
    r.modemManagerRunning = m.running(QStringLiteral("ModemManager"));
    r.udevRule = installedUdevRule(roots);
    r.adapters = findAdapters(m);
    r.portless = findPortless(m, r.adapters);

    QList<Finding> portless;
    for (const UsbDevice &d : std::as_const(r.portless))
        portless << portlessFinding(d, r.brlttyInstalled, r.brlttyRunning);

    // A named port is inspected alone. Without one every adapter with a port is a target, and with
    // no adapter the list stays empty, which the order of the findings below takes into account.
    QStringList targets;
    if (!r.port.isEmpty())
        targets << r.port;
    else
        for (const UsbDevice &a : std::as_const(r.adapters))
            targets << a.node;

    QList<Finding> blocking, notes;
    QString usableNode;
    for (const QString &t : targets) {
        const NodeState n = inspect(m, t);
        const QList<Finding> found = nodeFindings(m, n);
        r.nodes << n;
        // The first port without a blocking finding wins; the others are still inspected, so that
        // the report covers them.
        if (!blocks(found) && usableNode.isEmpty())
            usableNode = t;
        for (const Finding &f : found)
            (f.blocking ? blocking : notes) << f;
    }
    r.usable = !usableNode.isEmpty();
    // If ttyUSB0 has a blocking finding and ttyUSB1 has none, the list starts with "ok" for
    // ttyUSB1, and ttyUSB0's trouble follows. Chips without a port no longer block anything then,
    // so their mark is cleared before they are added.
    if (r.usable) {
        r.findings << finding("ok", {usableNode}, {}, false);
        r.findings += notes;
        r.findings += blocking; // other adapters' troubles
        for (Finding &f : portless)
            f.blocking = false;
        r.findings += portless;
    } else {
        // A port that is missing is most likely the adapter that got none.
        const bool missing = targets.isEmpty() || (!r.nodes.isEmpty() && !r.nodes.front().exists);
        if (missing)
            r.findings += portless;
        // When the port exists, its own troubles come first and the chips without a port after
        // them.
        r.findings += blocking;
        if (!missing)
            r.findings += portless;
        // Reached with an empty list only when there was neither a target nor a chip without a
        // port: a target that is not usable has at least one blocking finding.
        if (r.findings.isEmpty())
            r.findings << finding("no-adapter", {});
        r.findings += notes;
    }
    return r;
}

QStringList Report::facts() const
{
    QStringList out;
    for (const NodeState &n : nodes) {
        // Nothing else was read for a missing node, so its other fields would only show empty
        // values.
        if (!n.exists) {
            out << QStringLiteral("Port %1: does not exist").arg(n.path);
            continue;
        }
        out << QStringLiteral("Port %1: %2, owner %3, group %4, %5")
                   .arg(n.path,
                        n.serial ? QStringLiteral("a character device") : QStringLiteral("not a character device"),
                        n.owner, n.group, n.mode);
        out << QStringLiteral("  you (%1) may read and write it: %2")
                   .arg(user, n.accessible ? QStringLiteral("yes") : QStringLiteral("no"));
        QStringList holders;
        for (const Holder &h : n.holders) {
            // The values go into one arg() call, which replaces all places at once. With one call
            // after another, a process name that contains "%2" would be filled in as well.
            QString s = QStringLiteral("%1 (PID %2)%3")
                            .arg(h.command.isEmpty() ? QStringLiteral("?") : h.command, pidText(h.pid),
                                 h.self ? QStringLiteral(", this program") : holderKind(h.command));
            if (h.otherEnd)
                s += QStringLiteral(", the other end of this pseudo-terminal");
            if (h.locked)
                s += QStringLiteral(", locked");
            if (!h.lockFile.isEmpty())
                s += QStringLiteral(", by its lock file");
            holders << s;
        }
        // This program is listed among the holders, marked as such, so the line tells its own hold
        // from another's.
        out << QStringLiteral("  open in: %1")
                   .arg(holders.isEmpty() ? QStringLiteral("no other program") : holders.join(QStringLiteral("; ")));
        for (const LockFile &l : n.locks)
            out << QStringLiteral("  lock file %1: PID %2, %3")
                       .arg(l.path, pidText(l.pid),
                            l.alive ? QStringLiteral("running") : QStringLiteral("ended (stale)"));
    }
    out << (adapters.isEmpty() ? QStringLiteral("USB serial adapters: none") : QStringLiteral("USB serial adapters:"));
    for (const UsbDevice &d : adapters)
        out << QStringLiteral("  %1: %2 %3 (%4), serial number %5, driver %6")
                   .arg(d.node, d.id(), d.product.isEmpty() ? d.chip : d.product,
                        d.manufacturer.isEmpty() ? QStringLiteral("no maker named") : d.manufacturer,
                        d.serial.isEmpty() ? QStringLiteral("none") : d.serial,
                        d.driver.isEmpty() ? QStringLiteral("none") : d.driver);
    // This heading appears only when there is something under it, while the list of adapters above
    // always says "none" when it is empty.
    if (!portless.isEmpty())
        out << QStringLiteral("USB serial chips without a port:");
    for (const UsbDevice &d : portless)
        out << QStringLiteral("  %1 on USB %2: %3, driver %4%5")
                   .arg(d.id(), d.busId, d.chip, d.driver.isEmpty() ? QStringLiteral("none") : d.driver,
                        d.inBrlttyRules ? QStringLiteral(", claimed by brltty's udev rules") : QString());
    out << QStringLiteral("User %1:").arg(user);
    out << QStringLiteral("  groups of this login: %1").arg(sessionGroups.join(QStringLiteral(", ")));
    out << QStringLiteral("  groups in %1: %2").arg(groupFile, databaseGroups.join(QStringLiteral(", ")));
    out << QStringLiteral("brltty: %1, %2")
               .arg(brlttyInstalled ? QStringLiteral("installed") : QStringLiteral("not installed"),
                    brlttyRunning ? QStringLiteral("running") : QStringLiteral("not running"));
    out << QStringLiteral("ModemManager: %1")
               .arg(modemManagerRunning
                        ? QStringLiteral("running (it tries new adapters as modems unless a udev rule tells it not to)")
                        : QStringLiteral("not running"));
    out << QStringLiteral("udev rule %1: %2")
               .arg(UdevRuleName,
                    udevRule.isEmpty() ? QStringLiteral("not installed") : QStringLiteral("installed as ") + udevRule);
    return out;
}

QJsonObject Report::toJson() const
{
    // Handed to reportJson() as a function that gives the extra fields for one USB device.
    // "serial" is the serial number here, but in the ports below it says whether the node is a
    // character device.
    const auto more = [](const UsbDevice &d) {
        return QJsonObject{{"serial", d.serial}, {"busId", d.busId}, {"inBrlttyRules", d.inBrlttyRules}};
    };
    QJsonArray ports;
    for (const NodeState &n : nodes) {
        // The group ID, the numeric permissions and othersProcess are left out; a new field of
        // NodeState or Holder appears in the JSON only when it is added here. A missing node has
        // "exists" false and otherwise unset values.
        QJsonArray holders, locks;
        for (const Holder &h : n.holders)
            holders.append(QJsonObject{{"pid", h.pid},
                                       {"command", h.command},
                                       {"self", h.self},
                                       {"otherEnd", h.otherEnd},
                                       {"locked", h.locked},
                                       {"lockFile", h.lockFile}});
        for (const LockFile &l : n.locks)
            locks.append(QJsonObject{{"path", l.path}, {"pid", l.pid}, {"alive", l.alive}, {"removable", l.removable}});
        ports.append(QJsonObject{{"path", n.path},
                                 {"exists", n.exists},
                                 {"serial", n.serial},
                                 {"owner", n.owner},
                                 {"group", n.group},
                                 {"mode", n.mode},
                                 {"accessible", n.accessible},
                                 {"holders", holders},
                                 {"locks", locks}});
    }
    // reportJson() gets the report together with the parts gathered only here: the ports, the
    // user's groups and the services.
    return reportJson(*this, more,
                      {{"ports", ports},
                       {"user", QJsonObject{{"name", user},
                                            {"sessionGroups", strings(sessionGroups)},
                                            {"databaseGroups", strings(databaseGroups)}}},
                       {"services", QJsonObject{{"brlttyInstalled", brlttyInstalled},
                                                {"brlttyRunning", brlttyRunning},
                                                {"modemManagerRunning", modemManagerRunning},
                                                {"udevRule", udevRule}}}});
}

} // namespace diag
