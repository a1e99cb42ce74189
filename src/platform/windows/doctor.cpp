// The connection check on Windows: the adapters as SetupAPI and the configuration manager
// see them (USB IDs, driver and its version, the device's problem code), the port itself
// (there, a serial port, held by another program), and the driver and chip combinations
// that are known not to work. It changes nothing; the only thing it opens is the port, and
// only for a moment.
#include "core/diag/findings.h"
#include "core/link/comm.h"
#include "core/link/ports.h"
#include "platform/windows/portclaim.h"
#include "platform/windows/winerror.h"
#include <QJsonArray>
#include <QRegularExpression>
#include <windows.h>

// windows.h first: the SetupAPI headers need its types; initguid.h before devguid.h, so that
// the device class GUIDs are defined here and not only declared.
#include <initguid.h>

#include <cfgmgr32.h>
#include <devguid.h>
#include <setupapi.h>

namespace diag {

namespace {

// The texts of the findings only this check makes.
constexpr FindingText FindingTexts[] = {
    {"win-no-port", "The port %1 does not exist.",
     "Plug in the adapter and choose the port it gets (COM3, COM4, ...): Device Manager lists it under \"Ports (COM & "
     "LPT)\"."},
    {"not-serial", "%1 is not a serial port.", "Choose the adapter's port (COM3, COM4, ...)."},
    {"win-held", "%1 is in use by another program.",
     "Close the other program that uses the port (a terminal program, another configuration tool, a second copy of "
     "this "
     "program), then connect again."},
    {"win-no-driver", "The adapter %1 (%2) is plugged in, but no driver is installed for it: it gets no port.",
     "Install the driver of the adapter's maker for %1, then unplug the adapter and plug it in again."},
    {"win-pl2303-refused",
     "The adapter %1 (%2) is refused by its Prolific driver %3 (problem code %4): current drivers "
     "turn away older PL2303 chips and copies of them.",
     "Use an adapter with an FTDI, CP210x or genuine recent Prolific chip, or install an older Prolific driver (3.3.x) "
     "and keep "
     "Windows Update from replacing it."},
    {"win-ch340-driver",
     "The adapter %1 (%2) does not work with its driver %3 (problem code %4): some driver versions fail "
     "with copies of the CH340 chip.",
     "Install the current CH341SER driver from WCH (the chip's maker), or another version than %1; then unplug the "
     "adapter and "
     "plug it in again."},
    {"win-device-problem", "The adapter %1 (%2) has a problem in Windows (problem code %3): %4",
     "Open Device Manager, look at the adapter under \"Ports (COM & LPT)\", and reinstall or update its driver; unplug "
     "it "
     "and plug it in again."},
};

// What the configuration manager's problem codes mean, for those an adapter shows.
QString problemMeaning(int code)
{
    // The text completes the "win-device-problem" finding as its %4. Codes 10 and 43 get here only
    // for adapters other than the two chips adapterFinding() treats apart. A code not listed still
    // gives a whole sentence: 12 reads "(problem code 12): see Device Manager".
    switch (code) {
    case 1: return QStringLiteral("the device is not configured correctly");
    case 10: return QStringLiteral("the device cannot start");
    case 18: return QStringLiteral("its driver must be reinstalled");
    case 22: return QStringLiteral("the device is disabled");
    case 24: return QStringLiteral("the device is not present or not working");
    case 28: return QStringLiteral("no driver is installed");
    case 31: return QStringLiteral("Windows cannot load the driver");
    case 39: return QStringLiteral("the driver is missing or damaged");
    case 43: return QStringLiteral("Windows stopped the device because it reported problems");
    case 45: return QStringLiteral("the device is not connected");
    case 52: return QStringLiteral("the driver's signature cannot be verified");
    default: return QStringLiteral("see Device Manager");
    }
}

// Reads one text property of a device. The call may fill 2046 bytes, that is 1023 characters, so
// the last element is left for the closing zero. A property that is not set, or does not fit,
// gives an empty string, which findAdapters() uses to fall back to another one.
QString property(HDEVINFO set, SP_DEVINFO_DATA &info, DWORD which)
{
    wchar_t buffer[1024];
    DWORD type = 0;
    if (!::SetupDiGetDeviceRegistryPropertyW(set, &info, which, &type, reinterpret_cast<BYTE *>(buffer),
                                             sizeof buffer - 2, nullptr))
        return {};
    buffer[1023] = 0;
    return QString::fromWCharArray(buffer); // a multi-string gives its first
}

// Reads a plain string value from an open key; any other type gives an empty string. The registry
// may hold a string without its closing zero, so one is written behind the bytes received: "COM3"
// stored as 8 bytes puts it at index 4. The size limit of 1022 bytes keeps that index at 511 or
// below, inside the buffer.
QString keyValue(HKEY key, const wchar_t *name)
{
    wchar_t buffer[512];
    DWORD size = sizeof buffer - 2;
    DWORD type = 0;
    if (::RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE *>(buffer), &size) != ERROR_SUCCESS
        || type != REG_SZ)
        return {};
    buffer[size / sizeof(wchar_t)] = 0;
    return QString::fromWCharArray(buffer);
}

// Reads a value from one of the two registry keys a device has: DIREG_DEV is the device's own key,
// DIREG_DRV that of its driver. A failed open is told by INVALID_HANDLE_VALUE, not by null as with
// most registry calls.
QString deviceKey(HDEVINFO set, SP_DEVINFO_DATA &info, DWORD which, const wchar_t *name)
{
    const HKEY key = ::SetupDiOpenDevRegKey(set, &info, DICS_FLAG_GLOBAL, 0, which, KEY_READ);
    if (key == INVALID_HANDLE_VALUE)
        return {};
    const QString value = keyValue(key, name);
    ::RegCloseKey(key);
    return value;
}

// Every present device with USB IDs that is a serial port or a serial chip the program knows.
QList<UsbDevice> findAdapters()
{
    QList<UsbDevice> out;
    // All device classes are listed, not only the ports: an adapter without a driver is not in the
    // ports class, and it is one of the cases to be found.
    const HDEVINFO set = ::SetupDiGetClassDevsW(nullptr, nullptr, nullptr, DIGCF_ALLCLASSES | DIGCF_PRESENT);
    if (set == INVALID_HANDLE_VALUE)
        return out;
    static const QRegularExpression ids(QStringLiteral("VID_([0-9A-Fa-f]{4})&PID_([0-9A-Fa-f]{4})"));
    // SetupAPI checks cbSize and refuses the structure when it is not set before the first call.
    SP_DEVINFO_DATA info{};
    info.cbSize = sizeof info;
    for (DWORD i = 0; ::SetupDiEnumDeviceInfo(set, i, &info); ++i) {
        // A device has several hardware IDs, the most specific first, and property() gives that
        // one. "USB\VID_1A86&PID_7523&REV_0264" yields vendor "1a86" and product "7523"; the lower
        // case matters, since adapterFinding() compares with lower-case IDs.
        const QString hardware = property(set, info, SPDRP_HARDWAREID);
        const auto m = ids.match(hardware);
        if (!m.hasMatch())
            continue;
        UsbDevice d;
        d.vendorId = m.captured(1).toLower();
        d.productId = m.captured(2).toLower();
        // Either sign is enough: the ports class lets in adapters with a chip the program does not
        // know, and a known chip lets in an adapter that has no port. Other USB devices, such as a
        // mouse, fail both and are left out.
        const bool port = info.ClassGuid == GUID_DEVCLASS_PORTS;
        const Chip *chip = knownChip(d.vendorId, d.productId);
        if (!port && !chip)
            continue;
        // The port name stays empty for a known chip outside the ports class; diagnose() sorts
        // such devices into the portless list by that.
        if (port)
            d.node = deviceKey(set, info, DIREG_DEV, L"PortName");
        // The friendly name usually carries the port as well; a device that has none, as before
        // its driver is installed, still has a description.
        d.product = property(set, info, SPDRP_FRIENDLYNAME);
        if (d.product.isEmpty())
            d.product = property(set, info, SPDRP_DEVICEDESC);
        d.manufacturer = property(set, info, SPDRP_MFG);
        // This is the name of the driver's service. Empty means that no driver serves the device,
        // and adapterFinding() relies on that.
        d.driver = property(set, info, SPDRP_SERVICE);
        d.driverVersion = deviceKey(set, info, DIREG_DRV, L"DriverVersion");
        // An unknown chip goes by its product name, so the product must be filled in before this.
        d.chip = chip ? QLatin1String(chip->name) : d.product;
        d.busId = property(set, info, SPDRP_LOCATION_INFORMATION);
        // The problem number has a meaning only while DN_HAS_PROBLEM is set in the status, so both
        // are checked before it is taken over.
        ULONG status = 0, problem = 0;
        if (::CM_Get_DevNode_Status(&status, &problem, info.DevInst, 0) == CR_SUCCESS && (status & DN_HAS_PROBLEM))
            d.problemCode = int(problem);
        out << d;
    }
    ::SetupDiDestroyDeviceInfoList(set);
    return out;
}

// What is wrong with an adapter, when something is.
std::optional<Finding> adapterFinding(const UsbDevice &d)
{
    // An adapter is in order only with no problem code and a driver at once: a device without a
    // driver service is reported even when its code is 0.
    if (d.problemCode == 0 && !d.driver.isEmpty())
        return std::nullopt;
    const QString name = d.chip;
    const QString version = d.driverVersion.isEmpty() ? QStringLiteral("(version unknown)") : d.driverVersion;
    // The missing driver comes before the chip cases below, whose texts name a driver and its
    // version. A PL2303 with code 28 is therefore "win-no-driver", not "win-pl2303-refused".
    if (d.problemCode == 28 || d.driver.isEmpty())
        return finding("win-no-driver", {name, d.id()}, {name});
    const QString code = QString::number(d.problemCode);
    // Only the start failures 10 and 43 point to a driver turning the chip away. The same chip
    // with code 22, a disabled device, falls through to the general finding at the end.
    if (d.vendorId == QLatin1String("067b") && d.productId == QLatin1String("2303")
        && (d.problemCode == 10 || d.problemCode == 43))
        return finding("win-pl2303-refused", {name, d.id(), version, code});
    if (d.vendorId == QLatin1String("1a86") && d.productId == QLatin1String("7523")
        && (d.problemCode == 10 || d.problemCode == 43))
        return finding("win-ch340-driver", {name, d.id(), version, code}, {version});
    return finding("win-device-problem", {name, d.id(), code, problemMeaning(d.problemCode)});
}

QString portName(const QString &port)
{
    // Brings a port to its short form for display and for the lookups: " \\.\COM12 " becomes
    // "COM12". The case of the letters is kept; portclaim folds it for itself when it compares.
    QString n = port.trimmed();
    if (n.startsWith(QLatin1String("\\\\.\\")))
        n = n.mid(4);
    return n;
}

// Opens the port for a moment, exclusively as the program does: that tells a missing port,
// one held by another program and a device that is no serial port apart.
NodeState inspect(const QString &port)
{
    NodeState n;
    n.path = portName(port);
    // This has to come before the open below: the program's own connection would refuse a second,
    // exclusive open, and the port would then be reported as held by another program.
    if (portclaim::heldHere(n.path)) {
        // This program's own connection: the port is there and serves it.
        Holder self;
        self.self = true;
        self.command = QStringLiteral("this program");
        n.exists = n.serial = n.accessible = true;
        n.holders << self;
        return n;
    }
    // The share mode 0 asks for the port alone, and OPEN_EXISTING creates nothing when the name is
    // missing.
    const QString device = portDevicePath(n.path);
    const HANDLE h = ::CreateFileW(reinterpret_cast<const wchar_t *>(device.utf16()), GENERIC_READ | GENERIC_WRITE, 0,
                                   nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        // The error code is fetched at once, as a later system call may overwrite it. Only the two
        // "not found" codes mean that the port is missing; with any other one the name led to
        // something.
        const DWORD err = ::GetLastError();
        n.exists = err != ERROR_FILE_NOT_FOUND && err != ERROR_PATH_NOT_FOUND;
        n.serial = n.exists;
        // On Windows the mode field carries the system's error text: facts() prints it in brackets
        // as the reason, and toJson() gives it as "system".
        n.mode = winerror::text(err);
        // Both codes are taken as a port that is open elsewhere. Windows does not say by whom, so
        // the holder gets a general name and is not marked as this program.
        if (err == ERROR_ACCESS_DENIED || err == ERROR_SHARING_VIOLATION) {
            Holder other;
            other.command = QStringLiteral("another program");
            n.holders << other;
        }
        return n;
    }
    n.exists = true;
    // Something other than a serial port may open under the given name too. GetCommState()
    // succeeds only on a communications device, so its result decides between the two.
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    n.serial = ::GetCommState(h, &dcb);
    n.accessible = n.serial;
    ::CloseHandle(h);
    return n;
}

// The first matching case wins, so a port gives one finding at most. A port held elsewhere is
// reported before its type is looked at, and one held by this program passes as in order.
QList<Finding> nodeFindings(const NodeState &n)
{
    if (!n.exists)
        return {finding("win-no-port", {n.path})};
    if (!n.holders.isEmpty() && !n.holders.front().self)
        return {finding("win-held", {n.path})};
    if (!n.serial)
        return {finding("not-serial", {n.path})};
    return {};
}

} // namespace

// The span only points at the array, which may be handed out because it lives as long as the
// program.
std::span<const FindingText> systemFindingTexts() { return FindingTexts; }

// Windows has no serial group, no lock files and no udev: these find nothing there.
QList<GroupEntry> readGroupFile(const QString &) { return {}; }
std::vector<gid_t> sessionGroupIds() { return {}; }
QList<gid_t> databaseGroupIds(const QList<GroupEntry> &, const QString &) { return {}; }
QString groupName(const QList<GroupEntry> &, gid_t gid) { return QString::number(gid); }
qint64 groupId(const QList<GroupEntry> &, const QString &) { return -1; }
QString installedUdevRule(const Roots &) { return {}; }
// Which program holds a port is not told to ordinary programs on Windows.
QList<Holder> scanHolders(const QString &, const QString &) { return {}; }
QStringList portHolders(const QString &, const QString &) { return {}; }

// On success the size counts the closing zero: "guest" gives 6, so 5 characters are taken. If the
// call fails, the environment variable has to do.
QString userName()
{
    wchar_t buffer[256];
    DWORD size = 256;
    if (::GetUserNameW(buffer, &size) && size > 0)
        return QString::fromWCharArray(buffer, int(size - 1));
    return qEnvironmentVariable("USERNAME");
}

// Runs the whole check in a fixed order: adapters first, since without a given port their port
// names are the ones to try, then each port, then the findings put together from both. Roots has
// no use here, as nothing is read from system files.
Report diagnose(const QString &port, const Roots &)
{
    Report r;
    r.port = port.isEmpty() ? QString() : portName(port);
    r.user = userName();
    r.adapters = findAdapters();
    QList<Finding> adapterTrouble;
    QList<UsbDevice> withPort;
    // Trouble is collected from every adapter before the list is split, so a portless one is still
    // reported although it leaves r.adapters afterwards.
    for (const UsbDevice &d : std::as_const(r.adapters)) {
        if (const auto f = adapterFinding(d))
            adapterTrouble << *f;
        if (d.node.isEmpty())
            r.portless << d;
        else
            withPort << d;
    }
    r.adapters = withPort;

    QStringList targets;
    // A given port is the only one tried, even when no adapter has it; otherwise each adapter's
    // port is tried in turn.
    if (!r.port.isEmpty())
        targets << r.port;
    else
        for (const UsbDevice &a : std::as_const(r.adapters))
            targets << a.node;
    QList<Finding> blocking;
    QString usableNode;
    for (const QString &t : targets) {
        const NodeState n = inspect(t);
        r.nodes << n;
        const QList<Finding> found = nodeFindings(n);
        // The first port without a finding is the one named by "ok". The others are still
        // inspected, so that the report shows the state of each.
        if (found.isEmpty() && usableNode.isEmpty())
            usableNode = n.path;
        blocking += found;
    }
    // The adapter of the port asked about, when its driver reports trouble, says more than
    // the port alone does.
    r.usable = !usableNode.isEmpty();
    // Once a port can be used, trouble with an adapter is only a remark: the findings are copied
    // and marked as not blocking, and "ok" stands in front of them.
    if (r.usable) {
        r.findings << finding("ok", {usableNode}, {}, false);
        for (Finding f : std::as_const(adapterTrouble)) {
            f.blocking = false;
            r.findings << f;
        }
        // With a single port this adds nothing, as its list was empty. With several, it tells what
        // is wrong with the rest.
        r.findings += blocking;
    } else {
        r.findings += adapterTrouble;
        r.findings += blocking;
        // Each port that fails leaves a finding, so an empty list here means that there was no
        // port to try and no adapter in trouble.
        if (r.findings.isEmpty())
            r.findings << finding("no-adapter", {});
    }
    return r;
}

QStringList Report::facts() const
{
    QStringList out;
    for (const NodeState &n : nodes) {
        if (!n.exists) {
            out << QStringLiteral("Port %1: does not exist (%2)").arg(n.path, n.mode);
            continue;
        }
        // The program's own connection is asked for first, since it too is entered as a holder and
        // would otherwise read as another program.
        if (!n.holders.isEmpty() && n.holders.front().self)
            out << QStringLiteral("Port %1: open in this program").arg(n.path);
        else if (!n.holders.isEmpty())
            out << QStringLiteral("Port %1: held by another program (%2)").arg(n.path, n.mode);
        else
            out << QStringLiteral("Port %1: %2")
                       .arg(n.path,
                            n.serial ? QStringLiteral("opens as a serial port") : QStringLiteral("not a serial port"));
    }
    out << (adapters.isEmpty() ? QStringLiteral("USB serial adapters: none") : QStringLiteral("USB serial adapters:"));
    // All six values go into one arg() call, which replaces them in a single pass: a "%1" inside a
    // product or maker name stays plain text.
    const auto describe = [](const UsbDevice &d) {
        return QStringLiteral("%1 %2 (%3), driver %4 %5, problem code %6")
            .arg(d.id(), d.product.isEmpty() ? d.chip : d.product,
                 d.manufacturer.isEmpty() ? QStringLiteral("no maker named") : d.manufacturer,
                 d.driver.isEmpty() ? QStringLiteral("none") : d.driver,
                 d.driverVersion.isEmpty() ? QStringLiteral("(version unknown)") : d.driverVersion,
                 d.problemCode ? QString::number(d.problemCode) : QStringLiteral("none"));
    };
    for (const UsbDevice &d : adapters)
        out << QStringLiteral("  %1: %2").arg(d.node, describe(d));
    if (!portless.isEmpty())
        out << QStringLiteral("USB serial chips without a port:");
    for (const UsbDevice &d : portless)
        out << QStringLiteral("  %1").arg(describe(d));
    // This list comes from the system's serial map, not from the USB search, so it also shows
    // built-in and virtual ports that have no USB IDs.
    const QStringList listed = systemSerialPorts();
    out << QStringLiteral("Serial ports of the system: %1")
               .arg(listed.isEmpty() ? QStringLiteral("none") : listed.join(QStringLiteral(", ")));
    out << QStringLiteral("User %1 (a COM port needs no administrator)").arg(user);
    return out;
}

QJsonObject Report::toJson() const
{
    // These are the adapter fields that only Windows fills this way; the location is the text
    // findAdapters() stored as busId.
    const auto more = [](const UsbDevice &d) {
        return QJsonObject{{"driverVersion", d.driverVersion}, {"problemCode", d.problemCode}, {"location", d.busId}};
    };
    QJsonArray ports;
    // At most one of "held" and "openHere" is true, as both look at the first holder; a free port
    // has neither. For the program's own connection "opens" is true without a trial.
    for (const NodeState &n : nodes)
        ports.append(QJsonObject{{"path", n.path},
                                 {"exists", n.exists},
                                 {"serial", n.serial},
                                 {"opens", n.accessible},
                                 {"held", !n.holders.isEmpty() && !n.holders.front().self},
                                 {"openHere", !n.holders.isEmpty() && n.holders.front().self},
                                 {"system", n.mode}});
    return reportJson(*this, more, {{"ports", ports}, {"user", QJsonObject{{"name", user}}}});
}

} // namespace diag
