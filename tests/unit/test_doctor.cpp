// The connection check on fixture trees of sysfs, /proc, /dev, the group file, lock folders and
// udev rules, and on a real pseudo-terminal that another process holds.
#include "asuser.h"
#include "controllerthread.h"
#include "core/diag/doctor.h"
#include "core/diag/listen.h"
#include "core/lang/shownname.h"
#include "putfile.h"
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// A machine of files: what the check reads, below one folder.
class Tree
{
public:
    // QTemporaryDir makes its folder for the owner alone. rights() runs the check as another user,
    // who could not enter the tree without these wider bits and would fail before reaching the
    // node.
    Tree() { ::chmod(QFile::encodeName(dir.path()).constData(), 0755); }

    // Every lookup that goes through these roots stays below the folder.
    // aChildHoldingAPseudoTerminal() passes no roots, because it wants the real /proc and /dev.
    diag::Roots roots() const { return diag::Roots::under(dir.path()); }
    QString path(const QString &relative) const { return dir.path() + '/' + relative; }
    void file(const QString &relative, const QByteArray &bytes) { put(path(relative), bytes); }
    // The target is stored as given, so callers pass absolute paths; it need not exist. A failed
    // QVERIFY here marks the test as failed but returns only from this helper, and the caller runs
    // on.
    void link(const QString &relative, const QString &target)
    {
        // QFile::link() creates no parent folders and refuses a name that already exists.
        QDir().mkpath(QFileInfo(path(relative)).absolutePath());
        QVERIFY(QFile::link(target, path(relative)));
    }

    // A USB device on the bus with one interface, its driver bound or not; its sysfs folder.
    QString usb(const QString &bus, const QByteArray &vendor, const QByteArray &product,
                const QByteArray &interfaceClass = "ff", const QString &driver = {})
    {
        // For bus "1-2" the device folder ends in usb1/1-2 and its interface in usb1/1-2/1-2:1.0.
        // The three strings below are the same for every device, so a CH340 built here also calls
        // itself an FTDI; tests that expect another chip name prove that it comes from the IDs.
        const QString device = QStringLiteral("sys/devices/pci0000:00/0000:00:14.0/usb1/") + bus;
        // Attributes end in a newline, as in the real sysfs; the tests expect the values without
        // it.
        file(device + "/idVendor", vendor + '\n');
        file(device + "/idProduct", product + '\n');
        file(device + "/manufacturer", "FTDI\n");
        file(device + "/product", "FT232R USB UART\n");
        file(device + "/serial", "A50285BI\n");
        const QString iface = device + '/' + bus + ":1.0";
        file(iface + "/bInterfaceClass", interfaceClass + '\n');
        // Class 02 with subclass 02 is a CDC ACM modem, the case that asks for cdc_acm. Any other
        // class gets the vendor's own subclass ff.
        file(iface + "/bInterfaceSubClass", interfaceClass == "02" ? "02\n" : "ff\n");
        // Without a driver the link is absent altogether, which is how sysfs shows an unbound
        // interface. With one, the driver's name stands only in the link's target.
        if (!driver.isEmpty()) {
            QDir().mkpath(path("sys/bus/usb/drivers/" + driver));
            link(iface + "/driver", path("sys/bus/usb/drivers/" + driver));
        }
        // The bus folder holds a link to the device alone; the interface is found only below the
        // device's own folder.
        link("sys/bus/usb/devices/" + bus, path(device));
        // The path is relative to the tree, ready to be passed to tty().
        return iface;
    }

    // A serial port of the device's interface, with its serial driver and its node in /dev (a
    // link to a real character device).
    void tty(const QString &name, const QString &iface, const QString &driver)
    {
        // The port's folder lies inside the interface's, so the USB device with its IDs and
        // strings is two folders above the target of sys/class/tty/<name>/device.
        const QString port = iface + '/' + name;
        QDir().mkpath(path(port));
        QDir().mkpath(path("sys/bus/usb-serial/drivers/" + driver));
        link(port + "/driver", path("sys/bus/usb-serial/drivers/" + driver));
        link("sys/class/tty/" + name + "/device", path(port));
        // /dev/null is a character device that any user may open and that exists everywhere, so
        // the node passes as a port without root rights or hardware.
        link("dev/" + name, QStringLiteral("/dev/null"));
    }

    // A process with its name and the files it has open.
    void process(int pid, const QByteArray &comm, const QStringList &open = {})
    {
        file(QStringLiteral("proc/%1/comm").arg(pid), comm + '\n');
        QDir().mkpath(path(QStringLiteral("proc/%1/fd").arg(pid)));
        // Numbers start at 3, after the three standard streams: with {"dev/tty0", "dev/ttyUSB0"},
        // fd/3 points to the first and fd/4 to the second. The targets are paths inside the tree,
        // matching the node by name rather than by what it links to.
        for (int fd = 0; fd < open.size(); ++fd)
            link(QStringLiteral("proc/%1/fd/%2").arg(pid).arg(fd + 3), path(open[fd]));
    }

    // Owns the whole tree and deletes it when the Tree goes out of scope, so a check must run
    // while its Tree is alive.
    QTemporaryDir dir;
};

// Keeps the report's order, so comparing the list checks three things at once: which findings
// there are, which comes first, and that there are no others.
QStringList codes(const diag::Report &r)
{
    QStringList out;
    for (const diag::Finding &f : r.findings)
        out << f.code;
    return out;
}

// The first finding with this code, or nullptr if there is none. It points into the report, so the
// report must outlive it.
const diag::Finding *findingOf(const diag::Report &r, const QString &code)
{
    for (const diag::Finding &f : r.findings)
        if (f.code == code)
            return &f;
    return nullptr;
}

} // namespace

// Nearly every test builds its own Tree, runs the check on it and compares the report, so tests
// share no state and can run in any order or alone. A slot ending in _data fills the rows for the
// slot of the same name without the suffix, which then runs once per row.
class TestDoctor : public QObject
{
    Q_OBJECT
private slots:
    // An adapter with its driver: named with its port, IDs, strings, serial number and driver,
    // and usable.
    void adapterWithItsDriver()
    {
        Tree t;
        // usb() runs first and returns the interface folder in which tty() then puts the port. The
        // driver is given twice because it is bound to both the interface and the port.
        t.tty("ttyUSB0", t.usb("1-2", "0403", "6001", "ff", "ftdi_sio"), "ftdi_sio");
        // Neither a mouse nor a UART on the main board is a USB serial adapter.
        t.usb("1-3", "046d", "c077", "03", "usbhid");
        QDir().mkpath(t.path("sys/devices/platform/serial8250/tty/ttyS0"));
        // No USB device lies above this target, which is what tells a port on the main board from
        // an adapter. The count of one adapter below shows that it was left out, and the empty
        // portless list shows the same of the mouse.
        t.link("sys/class/tty/ttyS0/device", t.path("sys/devices/platform/serial8250"));

        const diag::Report r = diag::diagnose({}, t.roots());
        QCOMPARE(codes(r), QStringList{"ok"});
        QVERIFY(r.usable);
        QCOMPARE(r.conclusion().text(), QStringLiteral("The port %1 can be used.").arg(t.path("dev/ttyUSB0")));
        QCOMPARE(r.adapters.size(), 1);
        QVERIFY(r.portless.isEmpty());
        // The match is against one whole entry of the facts, with its two leading spaces, not
        // against a part of the text.
        QVERIFY2(r.facts().contains(
                     QStringLiteral("  %1: 0403:6001 FT232R USB UART (FTDI), serial number A50285BI, driver ftdi_sio")
                         .arg(t.path("dev/ttyUSB0"))),
                 qPrintable(r.facts().join('\n')));
        // Asked for by its name, the same port.
        QCOMPARE(diag::diagnose(QStringLiteral("ttyUSB0"), t.roots()).conclusion().args,
                 QStringList{t.path("dev/ttyUSB0")});
    }

    // The check listens on the port it finds usable, asked for by name or found among the
    // adapters: a line where nothing answers is never called usable, one that answers is.
    void aPortIsListenedTo_data()
    {
        QTest::addColumn<bool>("silent");
        QTest::addColumn<QString>("port");
        // Compared as the beginning of the text: the silent message goes on after its colon, and
        // that remainder is left unchecked.
        QTest::addColumn<QString>("conclusion"); // %1: the port
        QTest::newRow("every adapter, silent") << true << QString() << "The port %1 opens, but nothing answers on it: ";
        QTest::newRow("by name, silent") << true << "ttyUSB0"
                                         << "The port %1 opens, but nothing answers on it: ";
        QTest::newRow("every adapter, answering") << false << QString() << "The port %1 can be used.";
    }
    void aPortIsListenedTo()
    {
        QFETCH(bool, silent);
        QFETCH(QString, port);
        QFETCH(QString, conclusion);
        VirtualControllerOptions o = unpaced();
        o.silent = silent;
        ControllerThread controller(o);
        // Checked before the path is used: without a working line the link below would lead
        // nowhere.
        QVERIFY(controller.ok);
        Tree t;
        t.tty("ttyUSB0", t.usb("1-2", "0403", "6001", "ff", "ftdi_sio"), "ftdi_sio");
        // tty() has already linked the node to /dev/null, and a link cannot be made over an
        // existing name.
        QVERIFY(QFile::remove(t.path("dev/ttyUSB0")));
        t.link("dev/ttyUSB0", controller.path); // the adapter's node is the controller's line
        // diagnose() alone finds a port usable once it can be opened, as the other tests show with
        // /dev/null. Only this variant also waits for an answer, so the silent rows would pass as
        // "ok" there.
        const diag::Report r = diag::diagnoseListening(port, t.roots(), 400);
        const QString text = r.conclusion().text();
        QVERIFY2(text.startsWith(conclusion.arg(t.path("dev/ttyUSB0"))), qPrintable(text));
        // The flag and the finding have to agree: on a silent line the report is unusable and
        // holds no "ok" at all, not even behind the conclusion.
        QCOMPARE(r.usable, !silent);
        QCOMPARE(findingOf(r, "ok") != nullptr, !silent);
        if (silent)
            QCOMPARE(r.conclusion().fix(),
                     QStringLiteral(
                         "Check that the controller is powered and its key switch is on, that the cable is plugged "
                         "in firmly at both ends, that %1 is the adapter's port, and that the line is neither "
                         "crossed nor loose (the adapter's TX to the controller's RX).")
                         .arg(t.path("dev/ttyUSB0")));
    }

    // The report in JSON: each adapter and chip with its IDs, strings, driver and place on the
    // bus, and each finding with its code, its texts and the values they are filled with.
    void reportInJson()
    {
        Tree t;
        t.tty("ttyUSB0", t.usb("1-2", "0403", "6001", "ff", "ftdi_sio"), "ftdi_sio");
        // This second chip has neither a driver nor a port, so the report has an entry in both
        // lists and two findings.
        t.usb("1-4", "1a86", "7523");
        const QString node = t.path("dev/ttyUSB0");

        const QJsonObject json = diag::diagnose({}, t.roots()).toJson();
        QCOMPARE(json.value("usable"), QJsonValue(true));
        QCOMPARE(json.value("conclusion"), QJsonValue(QStringLiteral("The port %1 can be used.").arg(node)));
        // The key is present with an empty string when nothing needs doing. A missing key would
        // give an undefined value and fail the comparison.
        QCOMPARE(json.value("fix"), QJsonValue(QString()));
        const QJsonArray adapters = json.value("adapters").toArray();
        QCOMPARE(adapters.size(), 1);
        // Whole objects are compared, so a key that is added, renamed or dropped fails here too.
        // The extra parentheses keep the commas inside the braces from being taken as further
        // arguments of the macro.
        QCOMPARE(adapters.first().toObject(), (QJsonObject{{"node", node},
                                                           {"vendorId", "0403"},
                                                           {"productId", "6001"},
                                                           {"manufacturer", "FTDI"},
                                                           {"product", "FT232R USB UART"},
                                                           {"serial", "A50285BI"},
                                                           {"driver", "ftdi_sio"},
                                                           {"chip", "FTDI FT232R"},
                                                           {"busId", "1-2"},
                                                           {"inBrlttyRules", false}}));
        const QJsonArray portless = json.value("portless").toArray();
        QCOMPARE(portless.size(), 1);
        // A chip without a port has the same keys as an adapter, with "node" and "driver" empty
        // rather than left out. Its chip name follows from 1a86:7523 although its strings name
        // another maker.
        QCOMPARE(portless.first().toObject(), (QJsonObject{{"node", ""},
                                                           {"vendorId", "1a86"},
                                                           {"productId", "7523"},
                                                           {"manufacturer", "FTDI"},
                                                           {"product", "FT232R USB UART"},
                                                           {"serial", "A50285BI"},
                                                           {"driver", ""},
                                                           {"chip", "WCH CH340"},
                                                           {"busId", "1-4"},
                                                           {"inBrlttyRules", false}}));
        const QJsonArray findings = json.value("findings").toArray();
        QCOMPARE(findings.size(), 2);
        // The usable port comes first and so is the conclusion. The chip without a driver is still
        // reported after it, but does not block, since another adapter works.
        QCOMPARE(findings.at(0).toObject(), (QJsonObject{{"code", "ok"},
                                                         {"blocking", false},
                                                         {"text", QStringLiteral("The port %1 can be used.").arg(node)},
                                                         {"fix", ""},
                                                         {"args", QJsonArray{node}},
                                                         {"fixArgs", QJsonArray{}}}));
        QCOMPARE(findings.at(1).toObject(),
                 (QJsonObject{
                     {"code", "no-driver"},
                     {"blocking", false},
                     {"text",
                      "The adapter WCH CH340 (1a86:7523) is plugged in, but no driver has taken it: it gets no port."},
                     {"fix", "Load its driver with the command: sudo modprobe ch341 - then unplug the adapter and plug "
                             "it in again."},
                     {"args", QJsonArray{"WCH CH340", "1a86:7523"}},
                     {"fixArgs", QJsonArray{"sudo modprobe ch341"}}}));
    }

    // A serial chip plugged in without a port: why, where it can be seen.
    void chipWithoutAPort_data()
    {
        QTest::addColumn<QByteArray>("vendor");
        QTest::addColumn<QByteArray>("product");
        QTest::addColumn<QByteArray>("interfaceClass");
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QByteArray>("brlttyRules"); // 85-brltty.rules; empty: brltty not installed
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("fixArgs");
        // udev's PRODUCT drops leading zeros: vendor 0403 stands as "403" in the rule, so the IDs
        // have to be brought to the same form before they can match. The padded form appears only
        // in the comment line.
        const QByteArray brltty =
            "# Device: 0403:6001\n"
            "ENV{PRODUCT}==\"403/6001/*\", ENV{BRLTTY_BRAILLE_DRIVER}=\"at,ce\", GOTO=\"brltty_usb_run\"\n"
            "ENV{PRODUCT}==\"10c4/ea60/*\", ENV{BRLTTY_BRAILLE_DRIVER}=\"sk\", GOTO=\"brltty_usb_run\"\n";
        const QStringList removeBrltty{"sudo apt remove brltty"};
        QTest::newRow("brltty's rules claim the FTDI")
            << QByteArray("0403") << QByteArray("6001") << QByteArray("ff") << "" << brltty << "brltty-claims"
            << QStringList{"FTDI FT232R", "0403:6001"} << removeBrltty;
        QTest::newRow("brltty's rules claim the CP210x, which sits in usbfs")
            << QByteArray("10c4") << QByteArray("ea60") << QByteArray("ff") << "usbfs" << brltty << "brltty-claims"
            << QStringList{"Silicon Labs CP210x", "10c4:ea60"} << removeBrltty;
        // The rules file is present but names other chips, so brltty is not blamed and the advice
        // is the driver that belongs to this chip.
        QTest::newRow("brltty's rules name another chip")
            << QByteArray("067b") << QByteArray("2303") << QByteArray("ff") << "" << brltty << "no-driver"
            << QStringList{"Prolific PL2303", "067b:2303"} << QStringList{"sudo modprobe pl2303"};
        // The rule would match this chip if the leading # were ignored; the expected "no-driver"
        // shows that commented lines do not count.
        QTest::newRow("a rule of brltty's commented out")
            << QByteArray("1a86") << QByteArray("7523") << QByteArray("ff") << ""
            << QByteArray("#ENV{PRODUCT}==\"1a86/7523/*\", GOTO=\"brltty_usb_run\"\n") << "no-driver"
            << QStringList{"WCH CH340", "1a86:7523"} << QStringList{"sudo modprobe ch341"};
        // The driver is bound, so loading it again would not help. The driver becomes a third
        // value of the finding, and the advice is to read the kernel's log.
        QTest::newRow("a driver bound, no port")
            << QByteArray("1a86") << QByteArray("55d4") << QByteArray("ff") << "ch343" << QByteArray() << "no-tty"
            << QStringList{"WCH CH9102", "1a86:55d4", "ch343"} << QStringList{"sudo dmesg"};
        // These IDs yield no chip name, so the device's own product string is shown instead. The
        // driver follows from interface class 02, not from the IDs.
        QTest::newRow("a CDC ACM device without a driver")
            << QByteArray("2e8a") << QByteArray("000a") << QByteArray("02") << "" << QByteArray() << "no-driver"
            << QStringList{"FT232R USB UART", "2e8a:000a"} << QStringList{"sudo modprobe cdc_acm"};
    }
    void chipWithoutAPort()
    {
        QFETCH(QByteArray, vendor);
        QFETCH(QByteArray, product);
        QFETCH(QByteArray, interfaceClass);
        QFETCH(QString, driver);
        QFETCH(QByteArray, brlttyRules);
        QFETCH(QString, code);
        QFETCH(QStringList, args);
        QFETCH(QStringList, fixArgs);
        Tree t;
        t.usb("3-1", vendor, product, interfaceClass, driver);
        if (!brlttyRules.isEmpty())
            t.file("usr/lib/udev/rules.d/85-brltty.rules", brlttyRules);
        // An interface bound to usbfs is held by a program in user space. The process makes brltty
        // a running one here, while in the first row only its rules speak against it.
        if (driver == "usbfs")
            t.process(812, "brltty");

        // Without a port named, the chip is the conclusion; with a port that is missing, the
        // chip comes first as its likeliest cause.
        for (const QString &port : {QString(), QStringLiteral("ttyUSB0")}) {
            // Both passes use the same tree: a named port that is missing adds "no-port" after the
            // chip's finding and changes neither the conclusion nor its values.
            const diag::Report r = diag::diagnose(port, t.roots());
            QVERIFY(!r.usable);
            QCOMPARE(r.conclusion().code, code);
            QCOMPARE(r.conclusion().args, args);
            QCOMPARE(r.conclusion().fixArgs, fixArgs);
            QCOMPARE(codes(r), port.isEmpty() ? QStringList{code} : QStringList({code, "no-port"}));
        }
    }

    void noAdapterAtAll()
    {
        Tree t;
        // The tree is empty, without even a sys folder: missing folders count as no devices and
        // not as an error.
        const diag::Report r = diag::diagnose({}, t.roots());
        QCOMPARE(codes(r), QStringList{"no-adapter"});
        QCOMPARE(r.conclusion().fix(),
                 QStringLiteral("Plug in the adapter. If it is plugged in, try another USB socket or another cable."));
        // A path that exists but is no character device gives "not-serial" alone; the lack of
        // adapters is not reported beside it.
        t.file("plain", "x");
        QCOMPARE(codes(diag::diagnose(t.path("plain"), t.roots())), QStringList{"not-serial"});
    }

    // The node's group against the groups of this login and those the group file lists the
    // user in; checked as an ordinary user, since root may open anything.
    void rights_data()
    {
        QTest::addColumn<uint>("gid");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QByteArray>("groupFile");
        QTest::addColumn<bool>("inSession"); // the device's group among the login's groups
        // For "denied" the values are owner, group and mode as ls shows it: "denied root serial
        // crw-r-----" is mode 0640 with group 4242.
        QTest::addColumn<QString>("seen");   // code, then the conclusion's values after the node
        const QByteArray listed = "root:x:0:\nserial:x:4242:lp,nobody\n";
        const QByteArray unlisted = "root:x:0:\nserial:x:4242:lp\n";
        // Membership in the group file takes effect at the next login, so this user needs no new
        // group, only a new session; hence a code of its own.
        QTest::newRow("in the group file, not in this login")
            << 4242u << 0660 << listed << false << "group-not-in-session serial";
        QTest::newRow("in neither") << 4242u << 0660 << unlisted << false << "not-in-group serial";
        // The login's groups decide, not the file: the user is not listed in it and the port is
        // usable all the same.
        QTest::newRow("in this login") << 4242u << 0660 << unlisted << true << "ok";
        // Using a port takes both reading and writing. With 0640 the group gives only reading, so
        // being a member does not help.
        QTest::newRow("in this login, the group may only read")
            << 4242u << 0640 << listed << true << "denied root serial crw-r-----";
        QTest::newRow("root's alone") << 0u << 0600 << listed << false << "denied root root crw-------";
        // Joining a group is advice only when the group may read and write the node and gives
        // nothing beyond it; otherwise an access list, whatever the group file says.
        const QByteArray privileged = "root:x:0:nobody\ntty:x:5:\ndisk:x:6:nobody\nshadow:x:42:\nsudo:x:27:\nadm:x:4:\n"
                                      "wheel:x:10:\nserial:x:4242:lp\n";
        // The file lists the user in root's group here and in the disks' group below. Neither row
        // may turn into "group-not-in-session", which would tell the user to make use of that
        // membership.
        QTest::newRow("root's group may read and write")
            << 0u << 0660 << privileged << false << "denied root root crw-rw----";
        QTest::newRow("the consoles' group") << 5u << 0620 << privileged << false << "denied root tty crw--w----";
        QTest::newRow("the disks' group, the file lists the user")
            << 6u << 0660 << privileged << false << "denied root disk crw-rw----";
        QTest::newRow("the password file's group")
            << 42u << 0660 << privileged << false << "denied root shadow crw-rw----";
        QTest::newRow("the administrators' group")
            << 27u << 0660 << privileged << false << "denied root sudo crw-rw----";
        QTest::newRow("the logs' group") << 4u << 0660 << privileged << false << "denied root adm crw-rw----";
        QTest::newRow("wheel") << 10u << 0660 << privileged << false << "denied root wheel crw-rw----";
        // This row and the next two differ in the mode alone: 0600 and 0640 end in "denied", and
        // only 0660 makes joining the group worth advising.
        QTest::newRow("a serial group with no rights on the node")
            << 4242u << 0600 << privileged << false << "denied root serial crw-------";
        QTest::newRow("a serial group that may only read")
            << 4242u << 0640 << privileged << false << "denied root serial crw-r-----";
        QTest::newRow("a serial group that may read and write")
            << 4242u << 0660 << privileged << false << "not-in-group serial";
    }
    void rights()
    {
        QFETCH(uint, gid);
        QFETCH(int, mode);
        QFETCH(QByteArray, groupFile);
        QFETCH(bool, inSession);
        QFETCH(QString, seen);
        if (::geteuid() != 0)
            QSKIP("needs root to make a device and change user");
        Tree t;
        t.file("etc/group", groupFile);
        // mknod() creates no folders, so dev has to exist first.
        QVERIFY(QDir().mkpath(t.path("dev")));
        const QByteArray node = QFile::encodeName(t.path("dev/ttyUSB0"));
        // Device 1, 3 is Linux's null device: it opens without hardware, so the outcome depends on
        // owner, group and mode alone.
        QVERIFY(::mknod(node.constData(), S_IFCHR | mode_t(mode), makedev(1, 3)) == 0);
        QVERIFY(::chown(node.constData(), 0, gid) == 0);
        // mknod() takes the umask's bits away from the mode: 0660 under umask 022 would become
        // 0640 and turn a "not-in-group" row into "denied". chmod() ignores the umask and sets the
        // exact mode.
        QVERIFY(::chmod(node.constData(), mode_t(mode)) == 0);
        // Only the check runs as the other user. Its outcome comes back as one line of bytes and
        // is compared afterwards, outside the changed rights.
        const QByteArray got =
            runAsUser(NobodyUid, NogroupGid, inSession ? std::vector<gid_t>{gid} : std::vector<gid_t>{}, [&] {
                const diag::Report r = diag::diagnose(QStringLiteral("ttyUSB0"), t.roots());
                QStringList words{r.conclusion().code};
                // The first value is the node's path, which differs on each run with the temporary
                // folder.
                words += r.conclusion().args.mid(1);
                return words.join(' ').toUtf8() + (r.usable ? "" : " (unusable)") + '|'
                       + r.conclusion().fixArgs.join(' ').toUtf8();
            });
        const bool usable = seen == "ok";
        // "group-not-in-session" matches neither prefix and so expects no command, as "ok" does.
        // The access list names the user outright, while the group command leaves $USER to the
        // shell.
        const QByteArray fix = seen.startsWith("not-in-group") ? "sudo usermod -aG serial $USER"
                               : seen.startsWith("denied")     ? "sudo setfacl -m u:nobody:rw " + node
                                                               : "";
        // A full line reads "not-in-group serial (unusable)|sudo usermod -aG serial $USER"; a
        // usable port gives just "ok|".
        QCOMPARE(got, seen.toUtf8() + (usable ? "" : " (unusable)") + '|' + fix);
    }

    // Another program has the port open (seen in a fixture /proc): named, with what to do.
    void holders_data()
    {
        QTest::addColumn<QByteArray>("comm");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("args"); // after the node
        QTest::addColumn<QStringList>("fixArgs");
        QTest::newRow("ModemManager") << QByteArray("ModemManager") << "modemmanager" << QStringList{}
                                      << QStringList{"sudo systemctl stop ModemManager"};
        // The code is the one for a chip that brltty's rules claim, but the values differ: here
        // the node and the PID, there the chip and its IDs.
        QTest::newRow("brltty") << QByteArray("brltty") << "brltty-claims" << QStringList{"PID 4242"}
                                << QStringList{"sudo apt remove brltty"};
        QTest::newRow("a terminal program")
            << QByteArray("minicom") << "held-by" << QStringList{"minicom", "4242"} << QStringList{"kill 4242"};
        // Another user's process name is shown, never obeyed: no line of its own, no escape
        // sequence for the terminal.
        QTest::newRow("a hostile name") << QByteArray("x\nrm -rf ~ #\x1b[2J") << "held-by"
                                        << QStringList{"x\\nrm -rf ~ #\\e[2J", "4242"} << QStringList{"kill 4242"};
    }
    void holders()
    {
        QFETCH(QByteArray, comm);
        QFETCH(QString, code);
        QFETCH(QStringList, args);
        QFETCH(QStringList, fixArgs);
        Tree t;
        t.tty("ttyUSB0", t.usb("1-2", "0403", "6001", "ff", "ftdi_sio"), "ftdi_sio");
        // A process that has only some other device open must not be named as a holder.
        t.process(1, "systemd", {"dev/console"});
        // The port is the second open file, so looking at a process's first descriptor alone would
        // miss it.
        t.process(4242, comm, {"dev/tty0", "dev/ttyUSB0"});
        const diag::Report r = diag::diagnose({}, t.roots());
        QVERIFY(!r.usable);
        // A held port yields the holder as the only finding, with no "ok" beside it.
        QCOMPARE(codes(r), QStringList{code});
        QCOMPARE(r.conclusion().args, QStringList{t.path("dev/ttyUSB0")} + args);
        QCOMPARE(r.conclusion().fixArgs, fixArgs);
        // Both flags follow from the names of running processes: for minicom and the hostile name
        // they stay false.
        QCOMPARE(r.modemManagerRunning, comm == "ModemManager");
        QCOMPARE(r.brlttyRunning, comm == "brltty");
        const QString text = r.text();
        // Checked on the full text, where a raw escape would reach the terminal and a raw newline
        // would start a line that looks like a command.
        QVERIFY2(!text.contains(QLatin1Char('\x1b')) && !text.contains(QStringLiteral("\nrm -rf")), qPrintable(text));
        if (code == "held-by") // the busy message names it as the report does
            QCOMPARE(diag::portHolders(t.path("dev/ttyUSB0"), t.path("proc")), QStringList{args[0] + " (PID 4242)"});
    }

    void namesFromOutsideAreShownEscaped()
    {
        QCOMPARE(lang::shownName(QStringLiteral("minicom")), QStringLiteral("minicom"));
        // Printable letters beyond ASCII stay as they are; only characters that could change the
        // display are escaped.
        QCOMPARE(lang::shownName(QStringLiteral("Grüße 日本")), QStringLiteral("Grüße 日本"));
        QCOMPARE(lang::shownName(QStringLiteral("a\nb\r\tc\x1b[2J")), QStringLiteral("a\\nb\\r\\tc\\e[2J"));
        // Control characters without a short form get two hex digits. 0x9b counts among them: on
        // some terminals it alone begins a control sequence, as ESC [ does.
        QCOMPARE(lang::shownName(QStringLiteral("\x01\x7f") + QChar(0x9b)), QStringLiteral("\\x01\\x7f\\x9b"));
        // U+202E reverses the direction of the text after it, so a name could be made to read as
        // another one.
        QCOMPARE(lang::shownName(QStringLiteral("a") + QChar(0x202e) + QStringLiteral("b")),
                 QStringLiteral("a\\u{202e}b"));
        // Doubling the backslash keeps the result unambiguous: a name with a typed \n shows as
        // \\n, one with a real line break as \n.
        QCOMPARE(lang::shownName(QStringLiteral("back\\slash")), QStringLiteral("back\\\\slash"));
    }

    // A real process holding a real pseudo-terminal, seen through the real /proc.
    void aChildHoldingAPseudoTerminal()
    {
        // O_NOCTTY keeps the new terminal from becoming this process's controlling terminal.
        const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
        QVERIFY(master >= 0);
        // The child must not inherit the master: with it, it would be the line's far end.
        ::fcntl(master, F_SETFD, FD_CLOEXEC);
        // The other end can be opened only after both calls, so they come before the check and the
        // child.
        QVERIFY(::grantpt(master) == 0 && ::unlockpt(master) == 0);
        // ptsname() returns a buffer that its next call overwrites, so the name is copied at once.
        const QString pts = QString::fromLocal8Bit(::ptsname(master));
        // Only this process has the master: the line is free.
        QCOMPARE(codes(diag::diagnose(pts)), QStringList{"ok"});

        QProcess sleeper;
        // As its standard input, the terminal stays open in the child for as long as it runs, and
        // sleep does not read from it.
        sleeper.setStandardInputFile(pts);
        sleeper.start(QStringLiteral("sleep"), {QStringLiteral("600")});
        // The PID compared below is valid only once the process has started.
        QVERIFY(sleeper.waitForStarted());
        const diag::Report r = diag::diagnose(pts);
        QVERIFY(!r.usable);
        QCOMPARE(r.conclusion().code, QStringLiteral("held-by"));
        QCOMPARE(r.conclusion().args, (QStringList{pts, "sleep", QString::number(sleeper.processId())}));
        QCOMPARE(diag::portHolders(pts), QStringList{QStringLiteral("sleep (PID %1)").arg(sleeper.processId())});
        sleeper.kill();
        // Waits until the child is gone, so that neither it nor its hold on the terminal outlasts
        // the test. If a check above fails first, QProcess's destructor ends the child.
        QVERIFY(sleeper.waitForFinished());
        ::close(master);
    }

    // UUCP lock files: the PID in ASCII or in four binary bytes, its process running or not.
    void lockFiles_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("running");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("pid");
        // The bytes are in the machine's own order: 31337 is 0x7a69, so 69 7a 00 00 on a
        // little-endian machine. The row below copies them, so the local may go out of scope.
        const qint32 binary = 31337;
        QTest::newRow("stale, ASCII") << "var/lock" << QByteArray("     31337\n") << false
                                      << QStringList{"ok", "stale-lock"} << "31337";
        QTest::newRow("stale, binary") << "run/lock" << QByteArray(reinterpret_cast<const char *>(&binary), 4) << false
                                       << QStringList{"ok", "stale-lock"} << "31337";
        // The PID is the first line only; the program's and the host's names after it must not
        // spoil the number.
        QTest::newRow("stale, as Qt writes it") << "var/lock" << QByteArray("31337\nqrdctl\nbike-pc\n") << false
                                                << QStringList{"ok", "stale-lock"} << "31337";
        // The same bytes as in the first row: whether a lock is stale depends only on whether its
        // process exists.
        QTest::newRow("held") << "var/lock" << QByteArray("     31337\n") << true << QStringList{"held-by"} << "31337";
    }
    void lockFiles()
    {
        QFETCH(QString, where);
        QFETCH(QByteArray, content);
        QFETCH(bool, running);
        QFETCH(QStringList, codes);
        QFETCH(QString, pid);
        Tree t;
        t.tty("ttyUSB0", t.usb("1-2", "0403", "6001", "ff", "ftdi_sio"), "ftdi_sio");
        t.file(where + "/LCK..ttyUSB0", content);
        // No process 1 exists in this tree, so this lock would show up as a second stale one if
        // locks were not matched by the port's name.
        t.file(where + "/LCK..ttyUSB1", "     1\n"); // another port's
        if (running)
            t.process(31337, "picocom"); // its lock is all that shows
        const diag::Report r = diag::diagnose(QStringLiteral("ttyUSB0"), t.roots());
        // The local column hides the helper of the same name, hence the leading colons.
        QCOMPARE(::codes(r), codes);
        QCOMPARE(r.usable, !running);
        const QString lock = t.path(where + "/LCK..ttyUSB0");
        if (running) {
            // A holder known only from its lock is reported with the same values as one seen with
            // the port open: node, name, PID.
            QCOMPARE(r.conclusion().args, (QStringList{t.path("dev/ttyUSB0"), "picocom", pid}));
        } else {
            // Cannot be null here: the comparison of the codes above has already ended the test if
            // "stale-lock" is missing.
            const diag::Finding *stale = findingOf(r, "stale-lock");
            QCOMPARE(stale->args, (QStringList{lock, pid}));
            QCOMPARE(stale->fixArgs, QStringList{"rm " + lock});
            QVERIFY(!stale->blocking); // this user may remove it, as Qt does by itself
        }
    }

    // What the check finds of the services, and the program's own rule.
    void services()
    {
        Tree t;
        // An empty tree gives every flag false and an empty rule path, the starting point against
        // which the second report is compared.
        diag::Report r = diag::diagnose({}, t.roots());
        QVERIFY(!r.brlttyInstalled && !r.brlttyRunning && !r.modemManagerRunning);
        QCOMPARE(r.udevRule, QString());
        // Installed and running are told apart: the program's file alone sets the first flag, and
        // an empty one is enough. ModemManager is the reverse case, with a process and no file.
        t.file("usr/sbin/brltty", "");
        t.process(77, "ModemManager");
        t.file("etc/udev/rules.d/60-qrdcontroller.rules", "");
        // A report is a snapshot: files added to the tree show up only in a new one.
        r = diag::diagnose({}, t.roots());
        QVERIFY(r.brlttyInstalled && !r.brlttyRunning && r.modemManagerRunning);
        QCOMPARE(r.udevRule, t.path("etc/udev/rules.d/60-qrdcontroller.rules"));
    }
};

// Starts a QCoreApplication without a GUI, so the tests need no display.
QTEST_GUILESS_MAIN(TestDoctor)
#include "test_doctor.moc"
