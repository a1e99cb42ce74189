// Where the program reads and writes, beside the program and when installed; and whether a
// user may open serial ports.
#include "asuser.h"
#include "core/link/ports.h"
#include "core/paths/places.h"
#include "putfile.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <sys/sysmacros.h>

// The places the rights test reads, all in an empty tree but the device folder: nothing of the
// machine's own group file or udev rules gets in.
diag::Roots rootsWith(const QString &dev, const QString &top)
{
    diag::Roots r = diag::Roots::under(top);
    r.dev = dev;
    return r;
}

class TestPlaces : public QObject
{
    Q_OBJECT
    QTemporaryDir home;
    QString H;

private slots:
    void initTestCase()
    {
        H = home.path() + '/';
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (H + ".config").toUtf8());
        qputenv("XDG_DATA_HOME", (H + ".local/share").toUtf8());
    }

    void portableKeepsEverythingBesideTheProgram()
    {
        const QString P = QStringLiteral("/opt/qrd/");
        const places::Places p = places::Places::portable(QStringLiteral("/opt/qrd"));
        QVERIFY(p.portableMode());
        QCOMPARE(p.languageIndexFile(), P + "language.txt");
        QCOMPARE(p.settingsFile(), P + "settings.ini");
        QCOMPARE(p.userSettingsFile(), QString());
        QCOMPARE(p.systemSetToRead(), P + "system.el");
        QCOMPARE(p.languageFile("ger/nr1.txt"), P + "language/ger/nr1.txt");
        QCOMPARE(p.languageFileForWriting(P + "language/ger/nr1.txt"), P + "language/ger/nr1.txt");
        QCOMPARE(p.picture("summary.jpg"), P + "pictures/summary.jpg");
        QCOMPARE(p.screenshotDir, P + "screenshots/");
        QCOMPARE(p.parameterFileForWriting(P + "system.el"), P + "system.el");
        // Backups outlive the folder: they are the user's, never beside the program.
        QCOMPARE(p.backupDir, H + ".local/share/qrdcontroller/backups/");
    }

    // Without a home folder Qt names "/": no backup folder at all then, in both modes; an
    // absolute XDG_DATA_HOME still gives one.
    void noHomeNoBackupFolder()
    {
        const QByteArray home = qgetenv("HOME"), data = qgetenv("XDG_DATA_HOME");
        qunsetenv("HOME");
        qunsetenv("XDG_DATA_HOME");
        const QString portable = places::Places::portable(QStringLiteral("/opt/qrd")).backupDir;
        const QString installed =
            places::Places::installed(QStringLiteral("/usr/bin"), QStringLiteral("/usr/share/qrdcontroller")).backupDir;
        qputenv("XDG_DATA_HOME", data);
        const QString fromXdg = places::Places::portable(QStringLiteral("/opt/qrd")).backupDir;
        qputenv("HOME", home);
        QCOMPARE(portable, QString());
        QCOMPARE(installed, QString());
        QCOMPARE(fromXdg, H + ".local/share/qrdcontroller/backups/");
    }

    void installedReadsTheInstallAndWritesTheUsersFolders()
    {
        QTemporaryDir prefix;
        const QString data = prefix.path() + "/share/qrdcontroller/";
        put(data + "system.el");
        put(data + "language/ger/nr1.txt");
        const places::Places p = places::Places::installed(prefix.path() + "/bin", data);
        QVERIFY(!p.portableMode());
        const QString config = H + ".config/qrdcontroller/";
        const QString user = H + ".local/share/qrdcontroller/";
        QCOMPARE(p.languageIndexFile(), config + "language.txt");
        QCOMPARE(p.settingsFile(), data + "settings.ini");
        QCOMPARE(p.userSettingsFile(), config + "settings.ini");
        QCOMPARE(p.screenshotDir, H + "Pictures/qrdcontroller/");
        QCOMPARE(p.backupDir, user + "backups/");
        QCOMPARE(p.homeDir, H);
        QCOMPARE(p.picture("summary.jpg"), data + "pictures/summary.jpg");

        // The user's files win once they exist.
        QCOMPARE(p.systemSetToRead(), data + "system.el");
        QCOMPARE(p.languageFile("ger/nr1.txt"), data + "language/ger/nr1.txt");
        put(config + "system.el");
        put(user + "language/ger/nr1.txt");
        QCOMPARE(p.systemSetToRead(), config + "system.el");
        QCOMPARE(p.languageFile("ger/nr1.txt"), user + "language/ger/nr1.txt");
        QCOMPARE(p.languageFile("ger/nr2.txt"), data + "language/ger/nr2.txt");

        // An edited text of the pack is saved as the user's copy; other files where chosen.
        QCOMPARE(p.languageFileForWriting(data + "language/ger/nr3.txt"), user + "language/ger/nr3.txt");
        QCOMPARE(p.languageFileForWriting(H + "mine.txt"), H + "mine.txt");
        // "system.el" saved where the program would look is the user's own.
        QCOMPARE(p.parameterFileForWriting(H + "system.el"), config + "system.el");
        QCOMPARE(p.parameterFileForWriting(prefix.path() + "/bin/system.el"), config + "system.el");
        QCOMPARE(p.parameterFileForWriting(H + "bikes/system.el"), H + "bikes/system.el");
        QCOMPARE(p.parameterFileForWriting(H + "mybike.el"), H + "mybike.el");
        QDir(H + ".config").removeRecursively();
        QDir(H + ".local").removeRecursively();
    }

    // The mode follows whether the program's folder can be written: as an ordinary user, a
    // folder owned by root cannot.
    void decideFollowsTheProgramFolder()
    {
        QTemporaryDir prefix;
        QDir().mkpath(prefix.path() + "/bin");
        QDir().mkpath(prefix.path() + "/share/qrdcontroller/language");
        // Writable, but the data is in share/: installed, as in ~/.local or for root in /usr.
        QCOMPARE(places::Places::decide(prefix.path() + "/bin").mode, places::Mode::Installed);
        QDir().mkpath(prefix.path() + "/bin/language");
        QCOMPARE(places::Places::decide(prefix.path() + "/bin").mode, places::Mode::Portable);
        QCOMPARE(QDir(prefix.path() + "/bin").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"language"}); // the probe leaves nothing behind
        if (::geteuid() != 0)
            QSKIP("needs root to run the check as another user");
        ::chmod(QFile::encodeName(prefix.path()).constData(), 0755);
        const QByteArray seen = runAsUser(NobodyUid, NogroupGid, {}, [&] {
            const places::Places p = places::Places::decide(prefix.path() + "/bin");
            return QByteArray(p.portableMode() ? "portable " : "installed ") + p.dataDir.toUtf8();
        });
        QCOMPARE(seen, "installed " + (prefix.path() + "/share/qrdcontroller/").toUtf8());
    }

    void serialRights_data()
    {
        QTest::addColumn<bool>("asRoot");
        QTest::addColumn<bool>("inGroup");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<QByteArray>("group"); // the group named: the device's only when joining it would help
        QTest::newRow("member of the device's group") << false << true << 0660 << true << QByteArray("4242");
        QTest::newRow("not a member") << false << false << 0660 << false << QByteArray("4242");
        QTest::newRow("member, but the group may not write") << false << true << 0640 << false << QByteArray("dialout");
        QTest::newRow("open to everybody") << false << false << 0666 << true << QByteArray("4242");
        QTest::newRow("root") << true << false << 0600 << true << QByteArray("dialout");
    }
    void serialRights()
    {
        QFETCH(bool, asRoot);
        QFETCH(bool, inGroup);
        QFETCH(int, mode);
        QFETCH(bool, allowed);
        QFETCH(QByteArray, group);
        if (::geteuid() != 0)
            QSKIP("needs root to make devices and change user");
        QTemporaryDir dev;
        ::chmod(QFile::encodeName(dev.path()).constData(), 0755);
        constexpr gid_t Serial = 4242; // a group with no name: reported by its number
        const QByteArray device = QFile::encodeName(dev.path() + "/ttyUSB0");
        QVERIFY(::mknod(device.constData(), S_IFCHR | mode, makedev(4, 64)) == 0);
        QVERIFY(::chown(device.constData(), 0, Serial) == 0);
        QVERIFY(::chmod(device.constData(), mode) == 0);
        // A file named like a device is not one, whatever its rights.
        put(dev.path() + "/ttyACM0");
        ::chmod(QFile::encodeName(dev.path() + "/ttyACM0").constData(), 0666);

        QTemporaryDir empty;
        auto check = [&] {
            const SerialRights r = serialPortRights(rootsWith(dev.path(), empty.path()));
            return QByteArray(r.allowed ? "yes " : "no ") + r.group.toUtf8();
        };
        const QByteArray seen = asRoot ? check()
                                       : runAsUser(NobodyUid, NogroupGid,
                                                   inGroup ? std::vector<gid_t>{Serial} : std::vector<gid_t>{}, check);
        QCOMPARE(seen, QByteArray(allowed ? "yes " : "no ") + group);
    }

    void noSerialDeviceAsksForTheUsualGroup()
    {
        QTemporaryDir dev, empty;
        const auto serialPortRights = [&](const QString &devDir) {
            return ::serialPortRights(rootsWith(devDir, empty.path()));
        };
        const SerialRights r = serialPortRights(dev.path());
        QCOMPARE(r.group, QStringLiteral("dialout"));
        // A device of root's group only: the usual group is named, never root.
        const QByteArray device = QFile::encodeName(dev.path() + "/ttyS0");
        if (::geteuid() == 0 && ::mknod(device.constData(), S_IFCHR | 0600, makedev(4, 64)) == 0) {
            QCOMPARE(serialPortRights(dev.path()).group, QStringLiteral("dialout"));
            // A console on it: the consoles' group is no advice either.
            if (const struct group *tty = ::getgrnam("tty")) {
                QVERIFY(::chown(device.constData(), 0, tty->gr_gid) == 0);
                QCOMPARE(serialPortRights(dev.path()).group, QStringLiteral("dialout"));
            }
        }
        if (::geteuid() != 0)
            return;
        QCOMPARE(runAsUser(NobodyUid, NogroupGid, {},
                           [&] { return QByteArray(serialPortRights(dev.path()).allowed ? "yes" : "no"); }),
                 QByteArray("no"));
    }

    // With no adapter plugged in, what decides is the serial group and the program's udev rule;
    // a ttyS0 that is root's alone (as in containers) says nothing about the adapter to come.
    void serialRightsWithoutAnAdapter_data()
    {
        QTest::addColumn<QString>("device"); // a device in /dev: "name gid mode", or none
        QTest::addColumn<QByteArray>("groupFile");
        QTest::addColumn<bool>("inSession"); // dialout (20) among the groups of the login
        QTest::addColumn<bool>("rule");      // the program's udev rule installed
        QTest::addColumn<QByteArray>("seen");
        const QByteArray dialout = "root:x:0:\ndialout:x:20:\n";
        const QByteArray listed = "root:x:0:\ndialout:x:20:lp,nobody\n";
        QTest::newRow("ttyS0 root's, dialout in this login")
            << "ttyS0 0 0600" << dialout << true << false << QByteArray("yes dialout");
        QTest::newRow("ttyS0 root's, dialout in the group file")
            << "ttyS0 0 0600" << listed << false << false << QByteArray("yes dialout");
        QTest::newRow("ttyS0 root's, no member")
            << "ttyS0 0 0600" << dialout << false << false << QByteArray("no dialout");
        QTest::newRow("ttyS0 of dialout, no member")
            << "ttyS0 20 0660" << dialout << false << false << QByteArray("no dialout");
        QTest::newRow("nothing, the rule installed") << "" << dialout << false << true << QByteArray("yes dialout");
        QTest::newRow("ttyS0 root's, the rule installed")
            << "ttyS0 0 0600" << dialout << false << true << QByteArray("yes dialout");
        // Plugged in, the adapter's own rights decide, whatever the rule promises.
        QTest::newRow("an adapter that refuses, the rule installed")
            << "ttyUSB0 20 0660" << dialout << false << true << QByteArray("no dialout");
        // An adapter that no group would open: the start says what the connection check says.
        const QByteArray acl = "|denied DEV/ttyUSB0 root %1 %2|sudo setfacl -m u:nobody:rw DEV/ttyUSB0";
        QTest::newRow("an adapter of root's alone")
            << "ttyUSB0 0 0600" << dialout << false << false
            << "no dialout" + QByteArray(acl).replace("%1", "root").replace("%2", "crw-------");
        QTest::newRow("an adapter of the disks' group")
            << "ttyUSB0 6 0660" << QByteArray("root:x:0:\ndisk:x:6:\ndialout:x:20:\n") << false << false
            << "no dialout" + QByteArray(acl).replace("%1", "disk").replace("%2", "crw-rw----");
        QTest::newRow("an adapter of dialout that only its owner may open")
            << "ttyUSB0 20 0600" << dialout << false << false
            << "no dialout" + QByteArray(acl).replace("%1", "dialout").replace("%2", "crw-------");
        QTest::newRow("an adapter of dialout, the group file lists the user")
            << "ttyUSB0 20 0660" << listed << false << false
            << QByteArray("no dialout|group-not-in-session DEV/ttyUSB0 dialout|");
    }
    void serialRightsWithoutAnAdapter()
    {
        QFETCH(QString, device);
        QFETCH(QByteArray, groupFile);
        QFETCH(bool, inSession);
        QFETCH(bool, rule);
        QFETCH(QByteArray, seen);
        if (::geteuid() != 0)
            QSKIP("needs root to make devices and change user");
        QTemporaryDir top;
        ::chmod(QFile::encodeName(top.path()).constData(), 0755);
        const diag::Roots roots = diag::Roots::under(top.path());
        QVERIFY(QDir().mkpath(roots.dev));
        put(roots.groupFile, groupFile);
        if (rule)
            put(roots.udevRuleDirs.value(0) + "/60-qrdcontroller.rules", "# the program's rule\n");
        if (!device.isEmpty()) {
            const QStringList d = device.split(' ');
            const QByteArray path = QFile::encodeName(roots.dev + '/' + d[0]);
            const mode_t mode = mode_t(d[2].toUInt(nullptr, 8));
            QVERIFY(::mknod(path.constData(), S_IFCHR | mode, makedev(4, 64)) == 0);
            QVERIFY(::chown(path.constData(), 0, gid_t(d[1].toUInt())) == 0);
            QVERIFY(::chmod(path.constData(), mode) == 0);
        }
        const QByteArray got =
            runAsUser(NobodyUid, NogroupGid, inSession ? std::vector<gid_t>{20} : std::vector<gid_t>{}, [&] {
                const SerialRights r = serialPortRights(roots);
                const QByteArray advice =
                    r.advice.code.isEmpty()
                        ? QByteArray()
                        : '|' + QStringList(QStringList{r.advice.code} + r.advice.args).join(' ').toUtf8() + '|'
                              + r.advice.fixArgs.join(' ').toUtf8();
                return QByteArray(r.allowed ? "yes " : "no ") + r.group.toUtf8() + advice;
            });
        QCOMPARE(QByteArray(got).replace(QFile::encodeName(roots.dev), "DEV"), seen);
    }
};

QTEST_GUILESS_MAIN(TestPlaces)
#include "test_places.moc"
