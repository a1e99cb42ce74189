// The support bundle apart from any window: the zip writer read back by Info-ZIP's unzip, what
// the bundle holds entry by entry and nothing besides, the home folder as "~" everywhere, and
// a failed write that leaves no file.
#include "core/files/backupstore.h"
#include "core/files/history.h"
#include "core/files/supportbundle.h"
#include "core/files/ziparchive.h"
#include "fulldisk.h"
#include "sampleblocks.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Runs unzip to its end and hands back what it printed on standard output; its error text is
// dropped. The exit code goes to status when a pointer is given, with -1 standing for a crash.
QByteArray unzip(const QStringList &args, int *status = nullptr)
{
    QProcess p;
    // Names in UTF-8 are shown as such only in a UTF-8 locale.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("unzip"), args);
    p.waitForFinished(60000);
    if (status)
        *status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return p.readAllStandardOutput();
}

// The -Z1 switch prints one bare entry name per line, in the order of the archive, so comparing
// the result with a list checks the order of the entries as well. The newline after the last name
// would leave an empty piece, which SkipEmptyParts drops.
QStringList names(const QString &zip)
{
    return QString::fromUtf8(unzip({QStringLiteral("-Z1"), zip})).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// With -p the entry's bytes go to standard output without any headings, which is what allows a
// comparison byte for byte. unzip takes the name as a pattern, so an entry with wildcard
// characters such as * or [ in its name would need escaping here.
QByteArray entry(const QString &zip, const QString &name) { return unzip({QStringLiteral("-p"), zip, name}); }

// Reports the outcome instead of asserting it: the tests wrap it in QVERIFY, while Fixture's
// constructor ignores it. The file is closed on return, so another process may open it straight
// away.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The three sample blocks with one changed value, KC of block 0x53. The number given serves as a
// mark that tells sets apart once they are written: the fixture uses 6 for the pages, 3 for the
// controller, 3 and 4 in turn for A's backups and 5 for B's.
params::ParameterSet sampleSet(const char *kc)
{
    params::ParameterSet set;
    set.setBlock(0x52, sample::Basic);
    set.setBlock(0x53, sample::Pedal);
    set.setBlock(0x54, sample::Throttle);
    set.set(params::ParameterSet::indexOf(0x53, "KC"), {kc, -1});
    return set;
}

// A user whose home holds the program (portable, so that the settings' path is in the home),
// the backups, a port and the traffic's notes: every one of them names the home.
struct Fixture {
    // Must stay the first member: home and folder are initialised from its path, in the order of
    // declaration. It is also destroyed last and takes the whole tree with it.
    QTemporaryDir dir;
    QString home = dir.path() + "/home/ann";
    QString folder = home + "/.local/share/qrdcontroller/backups/";
    supportbundle::Sources sources;
    // Held as entry names of the bundle, with the "backups/" in front, so that a slice of the list
    // can be compared directly with what names() returns.
    QStringList backupsOfA; // newest first

    Fixture()
    {
        const QString program = home + "/qrd/";
        QDir().mkpath(program);
        QDir().mkpath(folder);
        // The settings hold the home inside a value, not merely in their own path, so the
        // shortening has to reach into file contents too.
        writeFile(program + "settings.ini", ("[Ports]\nExtraPorts=" + home + "/ports/ttyBench\n").toUtf8());
        // Seven backups of controller A (one a minute), one of controller B between them.
        const ControllerIdentity a = sample::identity("1.0.2.5"), b = sample::identity("2.0.0.0");
        const QDateTime start(QDate(2026, 12, 1), QTime(9, 0));
        // The times run from 09:00 to 09:06. Prepending turns them round, so index 0 of the list
        // is the backup of 09:06 and the first five are those of 09:06 down to 09:02.
        for (int i = 0; i < 7; ++i) {
            const QString path = backupstore::create(folder, "QR01", start.addSecs(60 * i),
                                                     sampleSet(i % 2 ? "3" : "4").fileContent({}, frames::Blocks));
            history::stamp(path, a, QStringLiteral("bike of %1/notes").arg(home));
            backupsOfA.prepend(QStringLiteral("backups/") + QFileInfo(path).fileName());
        }
        // 150 seconds after the start is 09:02:30, between A's third and fourth backup. Counted
        // over both controllers this is the fifth newest, so it falls among the newest five when
        // no identity narrows the choice, and must be passed over when A is connected.
        const QString other =
            backupstore::create(folder, "QR01", start.addSecs(150), sampleSet("5").fileContent({}, frames::Blocks));
        history::stamp(other, b, {});

        sources.program = "qrdcontroller";
        sources.version = "9.8.7";
        sources.time = QDateTime(QDate(2027, 1, 2), QTime(15, 4, 30));
        sources.places = places::Places::portable(program, folder);
        sources.home = home;
        sources.identity = a;
        sources.port = home + "/ports/ttyBench";
        sources.pages = sampleSet("6");
        sources.controller = sampleSet("3");
        // The set in sources.controller holds all three blocks; this list is what says which of
        // them were really read. Block 0x53 is missing here, so its values must not appear in
        // controller.el.
        sources.controllerBlocks = {0x52, 0x54}; // Pedal Assist not read yet
        sources.traffic = QStringList{"14:03:22.125  sent      connect request  11 51",
                                      "14:03:22.400  note      opened " + home + "/ports/ttyBench"};
        diag::Report check;
        check.port = home + "/ports/ttyBench";
        check.findings = {diag::Finding{"no-port", true, {check.port}, {}}};
        sources.check = check;
    }
    // Lies beside the home folder, not below it, so writing the bundle adds nothing to the tree it
    // is made from.
    QString zip() const { return dir.path() + "/bundle.zip"; }
};

} // namespace

class TestBundle : public QObject
{
    Q_OBJECT
private slots:
    void zipReadsBackEntryByEntry()
    {
        // Random bytes do not compress, which forces the stored form. At 70000 bytes the entry is
        // also longer than 65535, so a length kept in 16 bits would come out wrong.
        QByteArray noise(70000, '\0');
        for (char &c : noise)
            c = char(QRandomGenerator::global()->bounded(256));
        // The repeated line is 30 bytes long, so long.txt takes 150000 bytes and the entries
        // together more than 220000. The size limit of 90000 checked further down can therefore be
        // met only if that text is really compressed.
        const QList<ziparchive::Entry> entries{
            {"empty.txt", {}},
            {"a.txt", "one line\n"},
            {"folder/long.txt", QByteArray("the same line again and again\n").repeated(5000)},
            {"noise.bin", noise},
            {"ümlaut.txt", "UTF-8 name"}};
        QTemporaryDir dir;
        const QString path = dir.path() + "/t.zip";
        const std::optional<QByteArray> zip =
            ziparchive::build(entries, QDateTime(QDate(2027, 1, 2), QTime(15, 4, 30)));
        // The optional is tested before it is dereferenced, and a failed QVERIFY leaves the test,
        // so the later uses of zip-> are reached only with a value.
        QVERIFY(zip && writeFile(path, *zip));
        int status = -1;
        unzip({"-tq", path}, &status);
        QCOMPARE(status, 0); // every entry's CRC and length check out
        QCOMPARE(names(path), (QStringList{"empty.txt", "a.txt", "folder/long.txt", "noise.bin", "ümlaut.txt"}));
        for (const ziparchive::Entry &e : entries)
            QCOMPARE(entry(path, e.name), e.bytes);
        // The repeated text is deflated, the noise stored as it is.
        QVERIFY(zip->size() < 70000 + 20000);
        QVERIFY(unzip({"-v", path}).contains("Defl:"));
        QVERIFY(unzip({"-v", path}).contains("Stored"));
        QVERIFY(unzip({"-l", path}).contains("2027-01-02 15:04"));
        QCOMPARE(ziparchive::crc32("123456789"), 0xCBF43926u); // the check value of CRC-32
    }

    // Names that could land outside the folder an archive is unpacked into, or that do not name
    // one file clearly. For example, "a/../../b" comes down to "../b", one level above that
    // folder.
    void zipRefusesBadNames_data()
    {
        QTest::addColumn<QStringList>("given");
        QTest::newRow("empty") << QStringList{""};
        QTest::newRow("absolute") << QStringList{"/etc/passwd"};
        QTest::newRow("up") << QStringList{"a/../../b"};
        QTest::newRow("backslash") << QStringList{"a\\b"};
        QTest::newRow("drive") << QStringList{"C:x"};
        // Both names are good by themselves; it is the pair that must be refused, since the second
        // entry would unpack over the first.
        QTest::newRow("twice") << QStringList{"a.txt", "a.txt"};
    }
    void zipRefusesBadNames()
    {
        QFETCH(QStringList, given);
        QList<ziparchive::Entry> entries;
        for (const QString &n : given)
            entries << ziparchive::Entry{n, "x"};
        // A refusal is an empty optional for the whole archive: a bad name is not skipped with the
        // rest packed.
        QVERIFY(!ziparchive::build(entries, QDateTime::currentDateTime()));
    }

    void shortenHome_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("shortened");
        QTest::newRow("below") << "file /home/ann/x.el read"
                               << "/home/ann"
                               << "file ~/x.el read";
        // Two edges at once: the home is given with a slash at its end that the text lacks, and
        // the path ends with the text instead of going on with a slash.
        QTest::newRow("itself") << "HOME=/home/ann"
                                << "/home/ann/"
                                << "HOME=~";
        QTest::newRow("twice") << "/home/ann/a and /home/ann/b"
                               << "/home/ann"
                               << "~/a and ~/b";
        // "/home/ann" is also the beginning of "/home/anna". A plain replacement would give
        // "~a/x", so the match has to end where the folder's name ends.
        QTest::newRow("another home") << "/home/anna/x"
                                      << "/home/ann"
                                      << "/home/anna/x";
        // The home's text stands in the middle of a longer path here. Replacing it would give
        // "/mnt~/x", which names nothing.
        QTest::newRow("inside a path") << "/mnt/home/ann/x"
                                       << "/home/ann"
                                       << "/mnt/home/ann/x";
        QTest::newRow("no home") << "/home/ann/x"
                                 << ""
                                 << "/home/ann/x";
        // Taken literally, a home of "/" would turn every slash of the text into "~", so such a
        // home shortens nothing.
        QTest::newRow("root as home") << "/etc/x"
                                      << "/"
                                      << "/etc/x";
    }
    void shortenHome()
    {
        QFETCH(QString, text);
        QFETCH(QString, home);
        QFETCH(QString, shortened);
        QCOMPARE(supportbundle::shortenHome(text, home), shortened);
    }

    void theBundleHoldsItsListAndNothingElse()
    {
        Fixture f;
        // save() returns the error as text; an empty string means the bundle was written.
        QCOMPARE(supportbundle::save(f.zip(), f.sources), QString());
        // The order counts as well as the names. Of A's seven backups the newest five are
        // expected, and B's, though newer than the fifth of them, is not.
        const QStringList expected =
            QStringList{"README.txt", "version.txt", "controller.txt", "pages.el", "controller.el"}
            + f.backupsOfA.mid(0, 5) + QStringList{"traffic.txt", "check.txt", "check.json", "settings.ini"};
        QCOMPARE(names(f.zip()), expected);

        const QByteArray version = entry(f.zip(), "version.txt");
        QVERIFY(version.contains("Program: qrdcontroller 9.8.7\n"));
        QVERIFY(version.contains("Platform: "));
        QVERIFY(version.contains("Made: 2027-01-02T15:04:30"));
        const QByteArray identity = entry(f.zip(), "controller.txt");
        QVERIFY(identity.contains("Model: QR01\n"));
        QVERIFY(identity.contains("Firmware: V1.0.2.5\n"));
        QVERIFY(identity.contains("Port: ~/ports/ttyBench\n"));
        // The values as a parameter file holds them; the controller's of the blocks read only.
        const QByteArray pages = entry(f.zip(), "pages.el"), held = entry(f.zip(), "controller.el");
        QVERIFY(pages.contains("[Basic]") && pages.contains("[Pedal Assist]") && pages.contains("[Throttle Handle]"));
        // KC=6 is the mark of the set given as pages; the controller's set has 3, so mixing up the
        // two would show here.
        QVERIFY(pages.contains("KC=6"));
        QVERIFY(held.contains("[Basic]") && held.contains("[Throttle Handle]"));
        QVERIFY(!held.contains("[Pedal Assist]"));
        // The newest five backups of the connected controller, byte for byte but the home and
        // the note, which is left out unless all notes are asked for.
        for (const QString &name : f.backupsOfA.mid(0, 5)) {
            // mid(8) cuts the eight characters of "backups/" off the entry name, which leaves the
            // file's name in the backup folder.
            QFile file(f.folder + name.mid(8));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            // The file on disk must still hold the note with the full home path. Without this
            // check the comparison after it could pass because there was no note to remove.
            QVERIFY(bytes.contains("Note=bike of " + f.home.toUtf8() + "/notes\r\n"));
            QCOMPARE(entry(f.zip(), name),
                     QByteArray(bytes).replace("Note=bike of " + f.home.toUtf8() + "/notes\r\n", ""));
        }
        QCOMPARE(
            entry(f.zip(), "traffic.txt"),
            QByteArray(
                "14:03:22.125  sent      connect request  11 51\n14:03:22.400  note      opened ~/ports/ttyBench\n"));
        QVERIFY(entry(f.zip(), "check.txt").contains("The port ~/ports/ttyBench does not exist."));
        QVERIFY(entry(f.zip(), "check.json").contains("\"code\": \"no-port\""));
        QCOMPARE(entry(f.zip(), "settings.ini"), QByteArray("[Ports]\nExtraPorts=~/ports/ttyBench\n"));
        const QByteArray readme = entry(f.zip(), "README.txt");
        // Starts from the second name, as README.txt need not describe itself; the other entries
        // must all be named in it.
        for (const QString &name : expected.mid(1))
            QVERIFY2(readme.contains(name.toUtf8()), qPrintable(name));
        QVERIFY(readme.contains("written as ~"));
        // Nowhere the home itself.
        for (const QString &name : expected)
            QVERIFY2(!entry(f.zip(), name).contains(f.home.toUtf8()), qPrintable(name));
    }

    // A page's field left empty is no number: the pages still go in, that field as it is.
    void pagesWithAnEmptyField()
    {
        Fixture f;
        f.sources.pages->set(params::ParameterSet::indexOf(0x52, "LC"), {"", -1});
        QCOMPARE(supportbundle::save(f.zip(), f.sources), QString());
        const QByteArray pages = entry(f.zip(), "pages.el");
        // The numbers come from the first bytes of the sample block: 0x26 is LBP=38 and 0x0a is
        // ALC0=10. Between them LC, 0x11 or 17 in the sample, keeps its line with nothing after
        // the equals sign.
        QVERIFY2(pages.startsWith("[Basic]\r\nLBP=38\r\nLC=\r\nALC0=10\r\n"), pages);
        QVERIFY(pages.contains("[Pedal Assist]\r\n") && pages.contains("KC=6\r\n"));
    }

    void withoutAControllerTheProgramsOwnOnly()
    {
        Fixture f;
        // Everything that depends on a controller, the window's pages, a log or a check is taken
        // away. What remains is the version, the backups and the settings, and the README has to
        // say why the rest is absent.
        f.sources.identity.reset();
        f.sources.controller.reset();
        f.sources.controllerBlocks.clear();
        f.sources.pages.reset();
        f.sources.traffic.reset();
        f.sources.check.reset();
        QCOMPARE(supportbundle::save(f.zip(), f.sources), QString());
        // The newest five backups of any controller: B's is the fifth newest.
        const QStringList listed = names(f.zip());
        QCOMPARE(listed.first(), "README.txt");
        QCOMPARE(listed.mid(1, 1), QStringList{"version.txt"});
        QCOMPARE(listed.filter(QRegularExpression("^backups/")).size(), 5);
        // README.txt, version.txt and five backups fill the positions 0 to 6, so the list from 7
        // on must be settings.ini and nothing more.
        QCOMPARE(listed.mid(7), QStringList{"settings.ini"});
        const QByteArray readme = entry(f.zip(), "README.txt");
        QVERIFY(readme.contains("no controller was connected"));
        QVERIFY(readme.contains("no traffic log"));
        QVERIFY(readme.contains("the connection check was not run"));
    }

    // What the bundle leaves out of what it holds: other bikes' notes (unless all are asked
    // for), the login name, the machine's name, the user's other groups, the programs holding
    // a port and their PIDs, the kernel's build.
    void whatTheBundleLeavesOut()
    {
        Fixture f;
        const ControllerIdentity a = sample::identity("1.0.2.5");
        // Dated a day after the fixture's backups, this one and the next are the two newest of
        // controller A and so are sure to be among the five that go in.
        const QString red = backupstore::create(f.folder, "QR01", QDateTime(QDate(2026, 12, 2), QTime(9, 0)),
                                                sampleSet("7").fileContent({}, frames::Blocks));
        history::stamp(red, a, QStringLiteral("customer 1, red frame"));
        const QString blue = backupstore::create(f.folder, "QR01", QDateTime(QDate(2026, 12, 2), QTime(9, 1)),
                                                 sampleSet("8").fileContent({}, frames::Blocks));
        history::stamp(blue, a, QStringLiteral("customer 2, blue frame"));
        f.sources.user = QStringLiteral("ann");
        f.sources.machine = QStringLiteral("shop-pc");
        diag::Report check;
        check.port = QStringLiteral("/dev/ttyUSB0");
        check.user = QStringLiteral("ann");
        // The node below belongs to dialout, and that name stays readable in the report. The
        // others are merely counted: ann, sudo and plugdev make three here, ann and sudo two in
        // the list after it.
        check.sessionGroups = {"ann", "sudo", "dialout", "plugdev"};
        check.databaseGroups = {"ann", "sudo", "dialout"};
        diag::NodeState node;
        node.path = check.port;
        node.exists = node.serial = true;
        node.owner = "root";
        node.group = "dialout";
        node.mode = "crw-rw----";
        node.holders = {diag::Holder{4242, "minicom", false, false, false, {}, false}};
        node.locks = {diag::LockFile{"/var/lock/LCK..ttyUSB0", 4243, false, true}};
        check.nodes = {node};
        // The program and the PIDs occur again in the findings, both as values for the sentence
        // and inside the suggested commands, so hiding them in the node's state alone would not be
        // enough.
        check.findings = {
            diag::Finding{"held-by", true, {check.port, "minicom", "4242"}, {"kill 4242"}},
            diag::Finding{"stale-lock", true, {"/var/lock/LCK..ttyUSB0", "4243"}, {"rm /var/lock/LCK..ttyUSB0"}}};
        f.sources.check = check;
        f.sources.traffic = QStringList{"14:03:22.400  note      opened /dev/ttyUSB0 on shop-pc for ann"};

        QCOMPARE(supportbundle::save(f.zip(), f.sources), QString());
        // All entries are joined into one text, so each word below is searched for in the whole
        // bundle at once.
        QByteArray all;
        for (const QString &name : names(f.zip()))
            all += entry(f.zip(), name);
        // The search is for bare substrings. "ann" is also part of words like "cannot", so a new
        // sentence with such a word in any of the bundle's texts would fail this test without
        // giving the login name away.
        for (const char *gone :
             {"customer 1", "customer 2", "Note=", "ann", "shop-pc", "sudo", "plugdev", "minicom", "4242", "4243"})
            QVERIFY2(!all.contains(gone), gone);
        // Shows that the customer's backup itself is in the bundle, so its note was left out and
        // not the whole file.
        QVERIFY(names(f.zip()).contains("backups/" + QFileInfo(blue).fileName()));
        const QByteArray text = entry(f.zip(), "check.txt");
        QVERIFY2(text.startsWith("/dev/ttyUSB0 is in use by <program> (PID <PID>).\n"), text);
        QVERIFY2(text.contains("  open in: <program> (PID <PID>)\n"), text);
        QVERIFY2(text.contains("  lock file /var/lock/LCK..ttyUSB0: PID <PID>, ended (stale)\n"), text);
        QVERIFY2(text.contains("User <user>:\n  groups of this login: dialout, <3 other groups>\n"), text);
        QVERIFY2(text.contains("  groups in : dialout, <2 other groups>\n"), text);
        // In the JSON the placeholder takes the place of the number and is therefore a quoted
        // string.
        QVERIFY2(entry(f.zip(), "check.json").contains("\"pid\": \"<PID>\""), entry(f.zip(), "check.json"));
        QCOMPARE(entry(f.zip(), "traffic.txt"),
                 QByteArray("14:03:22.400  note      opened /dev/ttyUSB0 on <machine> for <user>\n"));
        const QByteArray readme = entry(f.zip(), "README.txt");
        QVERIFY(readme.contains("The backups' notes (bikes, customers) are left out"));
        QVERIFY(readme.contains("the login name as\n<user>, the machine's name as <machine>."));

        // Asked for, every note of the backups in the bundle goes in.
        f.sources.allNotes = true;
        // Saves to the same path a second time: an existing bundle is replaced by the new one.
        QCOMPARE(supportbundle::save(f.zip(), f.sources), QString());
        QVERIFY(entry(f.zip(), "backups/" + QFileInfo(blue).fileName()).contains("Note=customer 2, blue frame"));
        QVERIFY(entry(f.zip(), "backups/" + QFileInfo(red).fileName()).contains("Note=customer 1, red frame"));
        QVERIFY(entry(f.zip(), "README.txt")
                    .contains("backups/" + QFileInfo(blue).fileName().toUtf8() + "  a backup, with its note"));
    }

    // The version ends at the first hyphen, so "6.1.0-13-amd64" becomes "6.1.0"; a release without
    // one stays whole, and an empty one stays empty.
    void kernelVersionWithoutItsBuild_data()
    {
        QTest::addColumn<QString>("release");
        QTest::addColumn<QString>("version");
        QTest::newRow("Debian") << "6.1.0-13-amd64"
                                << "6.1.0";
        QTest::newRow("a build of its own") << "7.3.0-fc-v892"
                                            << "7.3.0";
        QTest::newRow("Windows") << "10.0.19045"
                                 << "10.0.19045";
        QTest::newRow("nothing") << ""
                                 << "";
    }
    void kernelVersionWithoutItsBuild()
    {
        QFETCH(QString, release);
        QFETCH(QString, version);
        QCOMPARE(supportbundle::kernelVersion(release), version);
    }

    void aFailedWriteLeavesNoFile()
    {
        // Declared before disk so that it is destroyed after it: the small file system is
        // unmounted first, and then the folder it was mounted in can be removed.
        QTemporaryDir dir;
        const QString full = dir.path() + "/full";
        FullDisk disk(full);
        REQUIRE_MOUNTED(disk);
        // The fixture lives in a temporary folder of its own, outside the full disk, so gathering
        // the sources is unaffected and the write of the bundle is what fails.
        Fixture f;
        const QString earlier = full + "/earlier.zip";
        // Has to be written before fill(), as no byte is free afterwards.
        QVERIFY(writeFile(earlier, "the bundle of yesterday"));
        disk.fill();
        QVERIFY(!supportbundle::save(full + "/new.zip", f.sources).isEmpty());
        QVERIFY(!supportbundle::save(earlier, f.sources).isEmpty());
        // Hidden files are listed too, so a temporary file left behind by either failed save would
        // show up beside the filler.
        QCOMPARE(QDir(full).entryList(QDir::Files | QDir::Hidden), (QStringList{".filler", "earlier.zip"}));
        QFile kept(earlier);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("the bundle of yesterday"));
    }
};

// Runs the tests with a QCoreApplication and no display, so the code under test must not come to
// need a window or other GUI classes.
QTEST_GUILESS_MAIN(TestBundle)
#include "test_bundle.moc"
