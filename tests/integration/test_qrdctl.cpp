// qrdctl end to end: the real program against the virtual controller over a pseudo-terminal.
#include "controllerthread.h"
#include "core/link/comm.h"
#include "qrdctlrun.h"
#include "sampleblocks.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
using sample::Basic;
using sample::Pedal;
using sample::Throttle;

// Where qrdctl keeps its backups during the tests: never the real user's folders.
QString dataHome()
{
    // One folder serves the whole test program: it is made at the first call and removed at exit.
    // What one test leaves here, such as backups or presets, is still there for the next, so tests
    // that count or list them clear the place first.
    static QTemporaryDir dir;
    return dir.path();
}

// Gives the path without creating the folder. A test may delete the whole folder with
// removeRecursively() and expect qrdctl to make it again at the next write that needs a backup.
QString backupDir() { return dataHome() + QStringLiteral("/qrdcontroller/backups"); }

// Runs qrdctl while this thread keeps serving nothing but the controller's own thread.
Run qrdctl(const QStringList &args, const QString &workingDir = {}) { return runQrdctl(dataHome(), args, workingDir); }

// One virtual controller together with a scratch folder, built anew in a test so that the
// controller starts from the sample values. The folder is a member and the controller belongs to
// the base, so on destruction the folder goes first.
struct Bench : SampleController {
    explicit Bench(const VirtualControllerOptions &o = unpaced()) : SampleController(o) {}
    // Turns a name into a path in the scratch folder and, when content is given, writes the file
    // too. Calling it with the name alone is the way to get a path for -o, or to refer to a file
    // made earlier without touching it.
    QString file(const QString &name, const QByteArray &content = {})
    {
        const QString path = dir.path() + QLatin1Char('/') + name;
        // The test is for null, not for empty. The default argument is null and leaves the disk
        // alone, while QByteArray("") is empty but not null and makes a file of no bytes; the row
        // "empty" of badFilesAreRefused() depends on that.
        if (!content.isNull()) {
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            f.write(content);
        }
        return path;
    }
    QByteArray read(const QString &name)
    {
        // A file that is missing or cannot be opened gives an empty array rather than an error, so
        // the caller's comparison with the expected content is what fails.
        QFile f(dir.path() + QLatin1Char('/') + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A complete file of the controller's values, with replacements.
    QString fullFile(const QString &name, const QList<QPair<QByteArray, QByteArray>> &changes = {})
    {
        // The same path is used twice: qrdctl first writes the controller's values there, then the
        // edited content replaces them. An empty string is returned when that read fails. The read
        // adds requests to the controller's log, so a test that counts requests has to take its
        // starting point after this call.
        const QString path = file(name);
        if (qrdctl({"read", "-p", controller.path, "-o", path}).status != 0)
            return {};
        QByteArray content = read(name);
        // QByteArray::replace changes every occurrence, so the search text has to be unique in the
        // file. "SL=3" fits Pedal Assist alone because the throttle holds SL=5, but "DA=0" stands
        // in both sections and would change both. Text that is not found changes nothing and
        // raises no error.
        for (const auto &c : changes)
            content.replace(c.first, c.second);
        return file(name, content);
    }
    // Holds parameter files, symbolic links, strace logs and bundles of one test, and is deleted
    // with the Bench.
    QTemporaryDir dir;
};

} // namespace

// QTest runs each private slot as a test, and a slot ending in _data fills the table of rows for
// its namesake. The exit statuses checked throughout are: 0 for success, 1 for a difference, a
// refused or unverified write or a value out of its range, 2 for wrong use or an unusable file, 3
// for trouble with the port or the line, 4 for a backup that cannot be saved, and 128 plus the
// number after a signal.
class TestQrdctl : public QObject
{
    Q_OBJECT
private slots:
    // Checks the same controller in its two file forms: the parameter file written with -o, which
    // has bracketed sections, short keys and CRLF line ends, and the readable listing sent to
    // standard output.
    void infoAndReadToAFile()
    {
        Bench b;
        Run r = qrdctl({"info", "-p", b.controller.path});
        QCOMPARE(r.status, 0);
        QVERIFY2(r.out.contains("Model: QR01\n") && r.out.contains("Firmware: V1.0.2.5\n")
                     && r.out.contains("Maximum current: 25A\n"),
                 r.out);
        r = qrdctl({"info", "-p", b.controller.path, "--json"});
        QVERIFY(r.out.contains("\"maxCurrent\": 25"));

        r = qrdctl({"read", "-p", b.controller.path, "-o", b.file("bike.el")});
        QCOMPARE(r.status, 0);
        const QByteArray el = b.read("bike.el");
        QVERIFY2(el.startsWith("[Basic]\r\nLBP=38\r\nLC=17\r\nALC0=10\r\n"), el);
        QVERIFY(el.endsWith("[Throttle Handle]\r\nSV=11\r\nEV=19\r\nMODE=0\r\nDA=0\r\nSL=5\r\nSC=17\r\n"));

        // A dash as the target means standard output, and the layout changes with it: a bare
        // section name comes first, and the value of LC is on the third line under its long name
        // and unit.
        r = qrdctl({"read", "-p", b.controller.path, "-o", "-"});
        QCOMPARE(r.status, 0);
        const QList<QByteArray> lines = r.out.split('\n');
        QCOMPARE(lines.value(0), QByteArray("Basic"));
        QCOMPARE(lines.value(2), QByteArray("Limited Current(A)::  17"));
    }

    // What others wrote (the controller's model, a backup's note, a preset's title) reaches the
    // terminal as text: an escape sequence is written out, never obeyed.
    void outsideTextsAreShownNotObeyed()
    {
        // The model comes from the controller itself, so the escape sequence enters by way of the
        // serial line. The note further down enters by the command line and a backup file, and the
        // title by a preset file.
        VirtualControllerOptions o = unpaced();
        o.model = "\x1b[2J";
        Bench b(o);
        // Looks for the raw ESC and BEL bytes in both output streams, since a terminal usually
        // shows standard output and standard error alike.
        const auto raw = [](const Run &r) {
            return (r.out + r.err).contains('\x1b') || (r.out + r.err).contains('\x07');
        };
        Run r = qrdctl({"info", "-p", b.controller.path});
        QCOMPARE(r.status, 0);
        QVERIFY2(r.out.contains("Model: \\e[2J\n") && !raw(r), r.out);
        r = qrdctl({"info", "-p", b.controller.path, "--json"});
        QVERIFY2(r.out.contains("\"model\": \"\\u001b[2J\"") && !raw(r), r.out);

        // The list of backups is read below, so those left by earlier tests are removed to leave
        // just the one this write makes.
        QDir(backupDir()).removeRecursively();
        const QString path = b.fullFile("c.el", {{"LC=17", "LC=19"}});
        // The space after \x07 is needed: a hexadecimal escape in C++ takes every hex digit that
        // follows, and the f of "frame" would otherwise become part of it.
        r = qrdctl({"write", "-p", b.controller.path, path, "--note", "red\x1b[2J\x1b]0;pwn\x07 frame"});
        QCOMPARE(r.status, 0);
        r = qrdctl({"backups"});
        QCOMPARE(r.status, 0);
        // The two control characters are shown differently: ESC as \e and BEL as \x07. The
        // backup's line carries the model as well as the note, so both are checked in one go.
        QVERIFY2(r.out.contains("\"red\\e[2J\\e]0;pwn\\x07 frame\"") && r.out.contains("OSTR \\e[2J hw 1.0") && !raw(r),
                 r.out);

        // No qrdctl command is used to save the preset: the file is put straight into the folder
        // where the program looks for them, as if it came from someone else.
        const QString presets = dataHome() + "/qrdcontroller/presets";
        QVERIFY(QDir().mkpath(presets));
        QFile preset(presets + "/clear.qrdpreset");
        QVERIFY(preset.open(QIODevice::WriteOnly));
        preset.write("[Preset]\nTitle=Calm\x1b[2J\x1b]0;pwn\x07 start\n[Preset Pedal Assist]\nSL=11\n");
        preset.close();
        // The listing shows the file's name without its extension, then the title, then the
        // section and key that the preset sets.
        r = qrdctl({"presets"});
        QVERIFY2(r.out.contains("clear  Calm\\e[2J\\e]0;pwn\\x07 start  (Pedal Assist/SL)") && !raw(r), r.out);
        // The same title goes by another route here, to standard error, so it needs its own check.
        r = qrdctl({"apply", "-p", b.controller.path, "clear", "--dry-run"});
        QVERIFY2(r.err.contains("Preset clear: Calm\\e[2J\\e]0;pwn\\x07 start\n") && !raw(r), r.err);
        // The data folder outlives this test, so the preset is removed to keep it out of later
        // listings.
        QFile::remove(presets + "/clear.qrdpreset");
        QDir(backupDir()).removeRecursively();
    }

    // qrdctl against controllers that frame their answers each of the usual ways: every block
    // asked for once, every write frame sent once, and the values read are the controller's.
    void everyFraming_data()
    {
        // The two enums are stored as plain ints and turned back in the test body. The last column
        // is the length of the identity answer, varied from 18 to 24 along with the framing.
        QTest::addColumn<int>("data");
        QTest::addColumn<int>("ack");
        QTest::addColumn<int>("identity");
        QTest::newRow("sum with code, ack with sum") << int(DataSum::WithCode) << int(AckTail::Sum) << 18;
        QTest::newRow("sum without code, ack with status again")
            << int(DataSum::WithoutCode) << int(AckTail::StatusAgain) << 19;
        QTest::newRow("no sum, 2-byte ack") << int(DataSum::None) << int(AckTail::None) << 24;
        QTest::newRow("no sum, ack with sum") << int(DataSum::None) << int(AckTail::Sum) << 18;
        QTest::newRow("sum with code, 2-byte ack") << int(DataSum::WithCode) << int(AckTail::None) << 20;
    }
    void everyFraming()
    {
        QFETCH(int, data);
        QFETCH(int, ack);
        QFETCH(int, identity);
        VirtualControllerOptions o;
        o.paced = false;
        o.dataSum = DataSum(data);
        o.ackTail = AckTail(ack);
        o.identityLength = identity;
        Bench b(o);
        // Gives the requests from index from onwards as four hex digits each: the first byte is 11
        // for a read or 16 for a write, the second is the block. 51 is the identity, 52 Basic, 53
        // Pedal Assist and 54 Throttle Handle, so "1652" is Basic being written.
        auto sent = [&](int from) {
            QStringList out;
            for (const QByteArray &req : b.controller->requests().mid(from))
                out << QString::fromLatin1(req.left(2).toHex());
            return out;
        };
        Run r = qrdctl({"info", "-p", b.controller.path});
        QVERIFY2(r.status == 0 && r.out.contains("Maximum current: 25A\n"), r.err);
        // The requests made by info are already in the log; only what comes after this index
        // belongs to the read under test.
        int from = int(b.controller->requests().size());
        r = qrdctl({"read", "-p", b.controller.path, "-o", b.file("bike.el")});
        QVERIFY2(r.status == 0, r.err);
        // A controller without sums shows it by giving the first block's bytes twice alike.
        QStringList reads{"1151", "1152", "1153", "1154"};
        // The list becomes 1151, 1152, 1152, 1153, 1154: only the first block is asked for twice,
        // and the result then holds for the rest of the run.
        if (DataSum(data) == DataSum::None)
            reads.insert(1, "1152");
        QCOMPARE(sent(from), reads);
        QVERIFY(b.read("bike.el").startsWith("[Basic]\r\nLBP=38\r\nLC=17\r\n"));
        // Changes one value in Basic and one in Pedal Assist and leaves the throttle as it is.
        // That is why 1654 must not appear in the list of requests below, although 1154 does.
        b.file("shop.el", QByteArray(b.read("bike.el")).replace("LC=17", "LC=20").replace("KC=40", "KC=50"));
        from = int(b.controller->requests().size());
        r = qrdctl({"write", "-p", b.controller.path, b.file("shop.el")});
        QVERIFY2(r.status == 0 && r.err.contains("Written and verified."), r.err);
        // The identity, the three blocks read, the identity and each block that differs asked for
        // once more right before it is written, then all read back.
        QStringList writes{"1151", "1152", "1153", "1154", "1151", "1152", "1652",
                           "1151", "1153", "1653", "1152", "1153", "1154"};
        // The doubled request appears once here too, in the first round of reads. The later reads,
        // before each write and for the verification, stay single because the framing is known by
        // then.
        if (DataSum(data) == DataSum::None)
            writes.insert(1, "1152");
        QCOMPARE(sent(from), writes);
        // Looks into the controller itself instead of trusting what qrdctl reports: LC is byte 1
        // of the Basic block and KC byte 10 of the Pedal Assist block.
        QCOMPARE(quint8(b.controller->block(0x52)[1]), quint8(20));
        QCOMPARE(quint8(b.controller->block(0x53)[10]), quint8(50));
    }

    // A file whose blocks hold 0x11 and 0x13 goes to the controller byte for byte; only the
    // blocks that differ are sent, and the result is read back.
    void writeChangedBlocksAndVerify()
    {
        Bench b;
        // LC=19 and ALC9=17 are the bytes 0x13 and 0x11, which are XOFF and XON on a serial line.
        // With software flow control left on in the terminal settings they would be swallowed on
        // the way instead of arriving as data.
        const QString path =
            b.file("new.el", "[Basic]\r\nLBP=38\r\nLC=19\r\nALC0=10\r\nALC1=20\r\nALC2=30\r\nALC3=40\r\nALC4=50\r\n"
                             "ALC5=60\r\nALC6=70\r\nALC7=80\r\nALC8=90\r\nALC9=17\r\nALBP0=25\r\nALBP1=30\r\n"
                             "ALBP2=35\r\nALBP3=40\r\nALBP4=45\r\nALBP5=50\r\nALBP6=55\r\nALBP7=60\r\nALBP8=65\r\n"
                             "ALBP9=70\r\nWD=10\r\nSMM=1\r\nSMS=24\r\n");
        // This file holds the Basic section alone. Its values are good, so the refusal can only
        // come from the two sections that are absent.
        Run r = qrdctl({"write", "-p", b.controller.path, path});
        QCOMPARE(r.status, 2); // the blocks it lacks are not written as defaults: the file is refused
        QVERIFY2(r.err.contains("Pedal Assist/KC: missing") && r.err.contains("Throttle Handle/SV: missing"), r.err);
        QCOMPARE(b.writeFrames(), 0);

        // Adds the two missing sections. Those for Pedal Assist are what the controller already
        // holds, while the throttle's differ, so a correct write sends Basic and Throttle Handle
        // and skips the block between them.
        b.file("full.el", QByteArray(b.read("new.el"))
                              + "[Pedal Assist]\r\nPT=2\r\nDA=0\r\nSL=3\r\nSSM=4\r\nWM=0\r\nSC=10\r\n"
                                "SDN=19\r\nTS=17\r\nCD=4\r\nSD=10\r\nKC=40\r\n"
                                "[Throttle Handle]\r\nSV=10\r\nEV=10\r\nMODE=0\r\nDA=0\r\nSL=0\r\nSC=10\r\n");
        // Marks where the dry run begins in the log, so that its requests can be searched for
        // write frames.
        const int before = int(b.controller->requests().size());
        r = qrdctl({"write", "-p", b.controller.path, b.file("full.el"), "--dry-run"});
        QVERIFY2(r.status == 0, r.err);
        const QList<QByteArray> changes = textRows(r.out);
        QVERIFY2(changes.contains("Basic/LC Limited Current 17 A 19 A"), r.out);
        QVERIFY(changes.contains("Basic/ALC9 Limit Current9 19 % 17 %"));
        QVERIFY(changes.contains("Throttle Handle/SV Start Voltage 11 x100mV 10 x100mV"));
        // No row for this section may be printed, because its values equal the controller's.
        QVERIFY(!r.out.contains("Pedal Assist/"));
        QCOMPARE(b.controller->block(0x52).toHex(), Basic.toHex()); // a dry run writes nothing
        // Comparing the block alone would miss a frame that wrote the old values again. The first
        // byte of each request is checked as well, as 0x16 marks a write.
        for (const QByteArray &req : b.controller->requests().mid(before))
            QVERIFY(quint8(req[0]) != 0x16);

        const int writesBefore = int(b.controller->requests().size());
        r = qrdctl({"write", "-p", b.controller.path, b.file("full.el")});
        QVERIFY2(r.status == 0, r.err);
        QVERIFY2(r.err.contains("Written and verified."), r.err);
        // Starts from the sample block and changes just the two bytes meant to change, so the
        // comparison also proves that the other bytes arrived unaltered.
        QByteArray expected = Basic;
        expected[1] = 0x13;  // LC 19
        expected[11] = 0x11; // ALC9 17
        QCOMPARE(b.controller->block(0x52).toHex(), expected.toHex());
        QCOMPARE(b.controller->block(0x53).toHex(), Pedal.toHex());
        int frames = 0;
        for (const QByteArray &req : b.controller->requests().mid(writesBefore))
            frames += quint8(req[0]) == 0x16;
        QCOMPARE(frames, 2); // Basic and the Throttle Handle defaults; Pedal Assist is the controller's already
        // SV, EV and SC are 10, or 0x0a. MODE, DA and SL are all 0 in the file, yet two of the
        // three go out as 0xff: the number in a file is not in every case the byte on the line.
        QCOMPARE(b.controller->block(0x54).toHex(), QByteArray("0a0a00ffff0a"));
    }

    // A dry run says what each change does, in its text and in its report.
    void dryRunSaysWhatEachChangeDoes()
    {
        Bench b;
        const QString path =
            b.file("full.el", "[Basic]\r\nLBP=38\r\nLC=19\r\nALC0=10\r\nALC1=20\r\nALC2=30\r\nALC3=40\r\nALC4=50\r\n"
                              "ALC5=60\r\nALC6=70\r\nALC7=80\r\nALC8=90\r\nALC9=17\r\nALBP0=25\r\nALBP1=30\r\n"
                              "ALBP2=35\r\nALBP3=40\r\nALBP4=45\r\nALBP5=50\r\nALBP6=55\r\nALBP7=60\r\nALBP8=65\r\n"
                              "ALBP9=70\r\nWD=10\r\nSMM=1\r\nSMS=24\r\n"
                              "[Pedal Assist]\r\nPT=2\r\nDA=0\r\nSL=3\r\nSSM=4\r\nWM=0\r\nSC=10\r\n"
                              "SDN=19\r\nTS=17\r\nCD=4\r\nSD=10\r\nKC=40\r\n"
                              "[Throttle Handle]\r\nSV=10\r\nEV=10\r\nMODE=0\r\nDA=0\r\nSL=0\r\nSC=10\r\n");
        Run r = qrdctl({"write", "-p", b.controller.path, path, "--dry-run"});
        QVERIFY2(r.status == 0, r.err);
        const QStringList lines = QString::fromUtf8(r.out).split(QLatin1Char('\n'));
        // indexOf gives -1 when the heading is missing. Requiring more than 0 also rules out the
        // heading as the very first line, because the table of changes comes before it.
        const int at = int(lines.indexOf(QStringLiteral("What this change does:")));
        QVERIFY2(at > 0, r.out);
        // The power is worked out from the new current: 19 A times 48 V is 912 W, shown rounded as
        // about 910 W.
        QVERIFY2(
            lines.contains(QStringLiteral(
                "  Limited Current 17 \u2192 19 A: up to about 910 W from a 48 V battery; more heat on long climbs")),
            r.out);
        // The percentage is taken of the new Limited Current, not the old one: 17 % of 19 A is
        // 3.23 A, shown as 3.2 A. With the former 17 A it would be 2.9 A.
        QVERIFY2(lines.contains(QStringLiteral(
                     "  Limit Current9 19 \u2192 17 %: assist level 9 draws at most 3.2 A (of Limited Current 19 A)")),
                 r.out);
        QVERIFY2(lines.contains(QStringLiteral("  Start Voltage 11 \u2192 10 x100mV: see help No. 18")), r.out);

        r = qrdctl({"write", "-p", b.controller.path, path, "--dry-run", "--json"});
        QVERIFY2(r.status == 0, r.err);
        const QJsonArray effects = QJsonDocument::fromJson(r.out).object().value("effects").toArray();
        // MODE and DA of the throttle are 0 on both sides and so have no entry. SV goes from 11 to
        // 10, EV from 19 to 10, SL from 5 to 0 and SC from 17 to 10.
        QCOMPARE(effects.size(), 6); // LC, ALC9, SV, EV, the throttle's SL and SC
        QCOMPARE(effects[0].toObject(),
                 (QJsonObject{{"section", "Basic"},
                              {"key", "LC"},
                              {"name", "Limited Current"},
                              {"values", "17 \u2192 19 A"},
                              {"effect", "up to about 910 W from a 48 V battery; more heat on long climbs"}}));
        // The entries keep the order of the file: LC and ALC9 of Basic take the places 0 and 1, so
        // the first throttle value stands at 2.
        QCOMPARE(effects[2].toObject().value("key").toString(), QStringLiteral("SV"));
    }

    // Compares two files and then the controller with a file. The second half relies on a.el
    // having been read from this same controller, which nothing has written to since.
    void diffOfFilesAndOfThePort()
    {
        Bench b;
        QCOMPARE(qrdctl({"read", "-p", b.controller.path, "-o", b.file("a.el")}).status, 0);
        b.file("b.el", QByteArray(b.read("a.el")).replace("KC=40", "KC=55"));
        Run r = qrdctl({"diff", b.file("a.el"), b.file("b.el")});
        QCOMPARE(r.status, 1); // they differ, as diff(1) says
        QCOMPARE(textRows(r.out), QList<QByteArray>{"Pedal Assist/KC Keep Current 40 % 55 %"});
        // The prefix port: makes qrdctl read that side of the comparison from a controller instead
        // of a file.
        r = qrdctl({"diff", "port:" + b.controller.path, b.file("a.el"), "--json"});
        QCOMPARE(r.status, 0);
        // An empty JSON array is printed over two lines; simplified() turns the line break into
        // the single space seen here.
        QCOMPARE(r.out.simplified(), QByteArray("[ ]"));
    }

    // The controller refuses the Pedal Assist block with status 9, and qrdctl has to turn that
    // number into the name of the parameter, Stop Decay, which is SD in the file.
    void refusedByteNamesTheParameter()
    {
        VirtualControllerOptions o = unpaced();
        o.refuse.insert(0x53, 9);
        Bench b(o);
        QCOMPARE(qrdctl({"read", "-p", b.controller.path, "-o", b.file("a.el")}).status, 0);
        // The block has to differ from what the controller holds. Without this change it would not
        // be sent at all and there would be nothing to refuse.
        b.file("b.el", QByteArray(b.read("a.el")).replace("SD=10", "SD=11"));
        const Run r = qrdctl({"write", "-p", b.controller.path, b.file("b.el")});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains("The Stop Decay setting error,Please reset."), r.err);
    }

    // A value the file does not hold is never sent: the write is refused before the port
    // is opened, naming each key; export and diff refuse what is no parameter file at all.
    void badFilesAreRefused_data()
    {
        // A row replaces from by to in a complete file; named is the text that must appear in the
        // message. A row with a null from uses to as the entire file. The last column says whether
        // export and diff still accept the result as a parameter file.
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("to");
        QTest::addColumn<QByteArray>("named");
        QTest::addColumn<bool>("parameterFile");
        QTest::newRow("letter O for a zero") << QByteArray("KC=40") << QByteArray("KC=4O")
                                             << QByteArray("Pedal Assist/KC: \"4O\" is not a valid value") << true;
        QTest::newRow("trailing comment")
            << QByteArray("KC=40") << QByteArray("KC= 45 ; x") << QByteArray("Pedal Assist/KC: \"45 ; x\"") << true;
        // 4294967336 is 2 to the power of 32 plus 40. A conversion that wrapped at 32 bits would
        // yield 40, a perfectly ordinary value for KC, and the mistake would pass unnoticed.
        QTest::newRow("beyond 32 bits") << QByteArray("KC=40") << QByteArray("KC=4294967336")
                                        << QByteArray("Pedal Assist/KC: \"4294967336\"") << true;
        // 999999 is a proper number but does not fit in the one byte that LBP has on the line, so
        // it has to be refused and not cut down to its lowest byte.
        QTest::newRow("outside its byte")
            << QByteArray("LBP=38") << QByteArray("LBP=999999") << QByteArray("Basic/LBP: 999999 is outside") << true;
        QTest::newRow("list position outside the list")
            << QByteArray("SL=3") << QByteArray("SL=99") << QByteArray("Pedal Assist/SL: 99 is outside") << true;
        // Without its closing bracket the line is no longer a section heading, so all the
        // throttle's values count as missing and the first of them, SV, is named.
        QTest::newRow("cut short") << QByteArray("[Throttle Handle]") << QByteArray("[Throttle")
                                   << QByteArray("Throttle Handle/SV: missing") << true;
        // The null from and the empty but not null to matter: together they make file() create a
        // file of no bytes.
        QTest::newRow("empty") << QByteArray() << QByteArray("") << QByteArray("not a parameter file") << false;
        // The length 10 is given because the zero bytes would otherwise end the string early. The
        // literal is split after \x7f because the E of ELF is a hex digit and would be drawn into
        // the escape.
        QTest::newRow("binary") << QByteArray()
                                << QByteArray("\x7f"
                                              "ELF\x02\x01\x01\0\0\0",
                                              10)
                                << QByteArray("not a parameter file") << false;
    }
    void badFilesAreRefused()
    {
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        QFETCH(QByteArray, named);
        QFETCH(bool, parameterFile);
        Bench b;
        // Every row changes the same complete file: the controller's values, read once.
        static QByteArray complete;
        // The first row that needs the complete file reads it, and the later ones reuse it. The
        // last two rows have no text to replace and never get here.
        if (!from.isEmpty() && complete.isEmpty()) {
            QVERIFY(!b.fullFile("full.el").isEmpty());
            complete = b.read("full.el");
        }
        // Guards the test itself: if the text to replace were not in the file, replace() would do
        // nothing and an intact file would be written.
        QVERIFY(from.isEmpty() || complete.contains(from));
        const QString path = b.file("bad.el", from.isEmpty() ? to : QByteArray(complete).replace(from, to));
        // Taken after the complete file was read, so that any further request can only come from
        // the write.
        const int before = int(b.controller->requests().size());
        Run r = qrdctl({"write", "-p", b.controller.path, path});
        QCOMPARE(r.status, 2);
        QVERIFY2(r.err.contains(named), r.err);
        QCOMPARE(int(b.controller->requests().size()), before); // refused before anything was asked
        r = qrdctl({"export", path});
        // export is more lenient than write: a parameter file with a bad value is still shown with
        // status 0, and only something that is no parameter file gives 2.
        QCOMPARE(r.status, parameterFile ? 0 : 2);
        if (parameterFile)
            QVERIFY2(r.err.contains(named), r.err); // shown, but named on stderr
        // A file compared with itself has no differences, so the status is 0 whenever it can be
        // read as a parameter file, bad value or not.
        r = qrdctl({"diff", path, path});
        QCOMPARE(r.status, parameterFile ? 0 : 2);
    }

    // Values as the window shows them: list entries by their text, numbers with units, JSON typed.
    void diffShowsValuesNotListPositions()
    {
        Bench b;
        const QString a = b.fullFile("a.el");
        // Changes one list entry that is a speed, one that is a wheel size and one plain number,
        // since each of them is shown in a different way.
        const QString c = b.fullFile("c.el", {{"SL=3", "SL=13"}, {"WD=10", "WD=12"}, {"LC=17", "LC=19"}});
        Run r = qrdctl({"diff", a, c});
        QCOMPARE(r.status, 1);
        // SL and WD hold list positions: 3 and 13 stand for 17 and 27 km/h, and 10 and 12 for 26
        // inches and 700C. The changes were given in another order, but the rows follow the order
        // of the file.
        QCOMPARE(textRows(r.out),
                 (QList<QByteArray>{"Basic/LC Limited Current 17 A 19 A", "Basic/WD Wheel Diameter 26\" 700C",
                                    "Pedal Assist/SL Speed Limited 17Km/H 27Km/H"}));
        r = qrdctl({"diff", a, c, "--json"});
        const QByteArray json = r.out.simplified();
        QVERIFY2(json.contains("\"a\": 17, \"b\": 27, \"key\": \"SL\""), json);
        // The type may differ within one entry: 26 is a JSON number, whereas 700C cannot be one
        // and is given as a string.
        QVERIFY(json.contains("\"a\": 26, \"b\": \"700C\", \"key\": \"WD\""));
        QVERIFY(json.contains("\"unit\": \"km/h\""));
        r = qrdctl({"info", "-p", b.controller.path, "--json"});
        QVERIFY2(r.out.simplified().contains("\"nominalVoltage\": { \"max\": 48, \"min\": 48 }"), r.out);
    }

    // What a write that stops part-way has done, block by block; the controller's values were
    // backed up before anything was sent.
    void aStoppedWriteSaysWhatWasWritten_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("message");
        // Status 3 has a known meaning and is translated to the parameter's name. For 200 there is
        // none, so the message gives the block and the bare number.
        QTest::newRow("byte 3 refused") << 3 << QByteArray("The Start Current setting error,Please reset.");
        QTest::newRow("unknown status") << 200
                                        << QByteArray("refused the Pedal Assist block with the unknown status 200");
    }
    void aStoppedWriteSaysWhatWasWritten()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, message);
        VirtualControllerOptions o = unpaced();
        o.refuse.insert(0x53, std::uint8_t(status));
        Bench b(o);
        // One change in each of the three blocks. They go out in the order Basic, Pedal Assist,
        // Throttle Handle, so a refusal of the middle one leaves one block written, one refused
        // and one not sent.
        const QString path = b.fullFile("c.el", {{"LC=17", "LC=19"}, {"KC=40", "KC=41"}, {"SV=11", "SV=12"}});
        // Removes the backups of earlier tests, and of the previous row, so that exactly one is
        // found afterwards.
        QDir(backupDir()).removeRecursively();
        Run r = qrdctl({"write", "-p", b.controller.path, path});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(message), r.err);
        QVERIFY2(r.err.contains("written: Basic; refused: Pedal Assist; not sent: Throttle Handle"), r.err);
        // The report says this block was not sent; the controller's own memory confirms it.
        QCOMPARE(b.controller->block(0x54).toHex(), Throttle.toHex());
        const QStringList backups = QDir(backupDir()).entryList({"QR01_*.el"});
        QCOMPARE(backups.size(), 1);
        // The message has to give the full path of the backup, as that is what a user needs to get
        // the former values back.
        QVERIFY2(r.err.contains("backed up in " + (backupDir() + '/' + backups[0]).toUtf8()), r.err);
        QFile backup(backupDir() + '/' + backups[0]);
        QVERIFY(backup.open(QIODevice::ReadOnly));
        QVERIFY(backup.readAll().contains("LC=17\r\n")); // what the controller held before

        // The first run has already stored LC=19 in the controller, so this time Basic no longer
        // differs. The lists of refused and unsent blocks are checked here, but not the list of
        // written ones.
        r = qrdctl({"write", "-p", b.controller.path, path, "--json"});
        QCOMPARE(r.status, 1);
        const QByteArray json = r.out.simplified();
        QVERIFY2(json.contains("\"notSent\": [ \"Throttle Handle\" ]")
                     && json.contains("\"refused\": [ \"Pedal Assist\" ]") && json.contains("\"unanswered\": [ ]"),
                 json);
    }

    // Every ending of a write says which blocks were written, refused or not sent, and with
    // --json prints exactly one document holding the exit status, the reason and those lists.
    void everyWriteEndingSaysWhatWasWritten_data()
    {
        // The number selects what goes wrong: 0 nothing, 1 a refusal of Pedal Assist, 2 a value
        // stored differently from what was sent, 3 a line lost during the read-back, 4 a
        // controller that falls silent before the first write frame.
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("text");     // in stderr
        QTest::addColumn<QStringList>("written"); // the JSON lists
        QTest::addColumn<QStringList>("notSent");
        QTest::addColumn<QStringList>("refused"); // arrays as well, empty when none
        QTest::addColumn<QByteArray>("field");    // a further JSON field that must be there
        QTest::newRow("written and verified")
            << 0 << 0
            << QByteArray("Written and verified.\nwritten: Basic, Pedal Assist, Throttle Handle; not sent: none")
            << QStringList{"Basic", "Pedal Assist", "Throttle Handle"} << QStringList{} << QStringList{}
            << QByteArray("verified");
        QTest::newRow("refused") << 1 << 1
                                 << QByteArray("written: Basic; refused: Pedal Assist; not sent: Throttle Handle")
                                 << QStringList{"Basic"} << QStringList{"Throttle Handle"}
                                 << QStringList{"Pedal Assist"} << QByteArray("refused");
        // All three blocks are accepted here, so they count as written. Only the values read back
        // reveal that LC is 20 instead of 19, which gives status 1 and not the line's status 3.
        QTest::newRow("verify mismatch") << 2 << 1 << QByteArray("Basic/LC: sent 19 A, the controller holds 20 A")
                                         << QStringList{"Basic", "Pedal Assist", "Throttle Handle"} << QStringList{}
                                         << QStringList{} << QByteArray("mismatches");
        // Losing the line after the last block leaves the blocks in the list of written ones; what
        // is missing is the proof, which the text has to say.
        QTest::newRow("read-back lost") << 3 << 3 << QByteArray("every block was sent, but not verified")
                                        << QStringList{"Basic", "Pedal Assist", "Throttle Handle"} << QStringList{}
                                        << QStringList{} << QByteArray("error");
        // Nothing went out: no block may or may not be written.
        QTest::newRow("silent at the re-check")
            << 4 << 3 << QByteArray("written: none; not sent: Basic, Pedal Assist, Throttle Handle") << QStringList{}
            << QStringList{"Basic", "Pedal Assist", "Throttle Handle"} << QStringList{} << QByteArray("error");
    }
    void everyWriteEndingSaysWhatWasWritten()
    {
        QFETCH(int, fault);
        QFETCH(int, status);
        QFETCH(QByteArray, text);
        QFETCH(QStringList, written);
        QFETCH(QStringList, notSent);
        QFETCH(QStringList, refused);
        QFETCH(QByteArray, field);
        const QList<QPair<QByteArray, QByteArray>> changes{{"LC=17", "LC=19"}, {"KC=40", "KC=41"}, {"SV=11", "SV=12"}};
        // The requests of a run up to its writes: the handshake and three reads, counted once on
        // a dry run.
        static int beforeWrites = -1;
        // The count is kept for all rows and taken with a Bench of its own, so that these extra
        // requests do not shift the numbers in the controllers used below.
        if (beforeWrites < 0) {
            Bench counted;
            const QString path = counted.fullFile("c.el", changes);
            const int from = int(counted.controller->requests().size());
            QCOMPARE(qrdctl({"write", "-p", counted.controller.path, path, "--dry-run"}).status, 0);
            // The difference leaves out the requests of fullFile(). A dry run does the same
            // reading as a real write and stops where the writing would begin.
            beforeWrites = int(counted.controller->requests().size()) - from;
        }
        VirtualControllerOptions o = unpaced(); // the endings are the subject, not the line's timing
        if (fault == 1)
            o.refuse.insert(0x53, 3);
        // Byte 1 of the Basic block is LC, so the controller acknowledges 19 but keeps 20, the
        // pair of numbers the row expects in the message.
        if (fault == 2)
            o.storeOther.insert(0x52, 1); // LC kept one higher
        // Each form of output gets a fresh controller. After a first successful write the file
        // would no longer differ and the second run would have nothing to write.
        for (const bool json : {false, true}) {
            Bench b(o);
            const QString path = b.fullFile("c.el", changes);
            if (fault == 3) {
                // The limit counts all requests since the controller started, so those already
                // made are added. The 10 is three requests for each of three blocks plus the first
                // read-back: 3 times 3 plus 1. The options are changed only now because fullFile()
                // still needs a working line.
                VirtualControllerOptions vanish = o;
                // For each block the identity and the block asked for once more and the block
                // written, then the first read-back.
                vanish.vanishAfter = int(b.controller->requests().size()) + beforeWrites + 10;
                b.controller->setOptions(vanish);
            }
            if (fault == 4) {
                // No allowance is added here, so the very next request after the first round of
                // reads, the identity asked for again before Basic, gets no answer.
                VirtualControllerOptions silent = o;
                silent.silentAfter = int(b.controller->requests().size()) + beforeWrites; // from the re-check on
                b.controller->setOptions(silent);
            }
            QStringList args{"write", "-p", b.controller.path, path};
            if (json)
                args << "--json";
            const Run r = qrdctl(args);
            QCOMPARE(r.status, status);
            QVERIFY2(r.err.contains(text), r.err);
            // Normally three frames arrive, one for each block. A refusal of the second stops the
            // run after two, the refused frame included, and a silent controller gets none.
            QCOMPARE(b.writeFrames(), fault == 4 ? 0 : 3 - (fault == 1 ? 1 : 0));
            if (!json)
                continue;
            // fromJson reports an error for anything left after the first document, so a second
            // report or stray text on standard output makes this fail.
            QJsonParseError error;
            const QJsonDocument doc = QJsonDocument::fromJson(r.out, &error);
            QVERIFY2(error.error == QJsonParseError::NoError, r.out); // one document, nothing after it
            const QJsonObject report = doc.object();
            // The default of -1 makes a missing field fail; with the usual default of 0 it would
            // pass for a success.
            QCOMPARE(report.value("exitStatus").toInt(-1), status);
            QCOMPARE(report.value("written").toVariant().toStringList(), written);
            QCOMPARE(report.value("notSent").toVariant().toStringList(), notSent);
            // toStringList() gives an empty list for a missing field too. This check tells a list
            // that is empty from one that is not there.
            for (const char *list : {"written", "notSent", "refused", "unanswered"})
                QVERIFY2(report.value(QLatin1String(list)).isArray(), r.out);
            QCOMPARE(report.value("refused").toVariant().toStringList(), refused);
            QCOMPARE(report.value("unanswered").toVariant().toStringList(), QStringList{});
            QVERIFY2(report.contains(QString::fromLatin1(field)), r.out);
            QVERIFY2(status == 0 || report.value("error").toString().size() > 0, r.out);
            // The planned changes are reported whatever the ending: LC, KC and SV make three.
            QCOMPARE(report.value("changes").toArray().size(), 3);
        }
    }

    // A file that changes nothing is not written, needs no backup, and says so.
    void nothingToWrite()
    {
        // The file is the controller's own values read back unchanged, so no block differs.
        Bench b;
        const QString path = b.fullFile("same.el");
        QDir(backupDir()).removeRecursively();
        Run r = qrdctl({"write", "-p", b.controller.path, path});
        QCOMPARE(r.status, 0);
        QVERIFY2(r.err.contains("Nothing to write"), r.err);
        QVERIFY2(!r.err.contains("Written and verified"), r.err);
        QCOMPARE(b.writeFrames(), 0);
        // Nothing was overwritten, so there is nothing to keep; a backup here would only crowd the
        // folder.
        QVERIFY(QDir(backupDir()).entryList({"*.el"}).isEmpty());
        r = qrdctl({"write", "-p", b.controller.path, path, "--json"});
        // With --json the case has a field of its own, so that a script can tell it from a real
        // write, which has the same status 0.
        QCOMPARE(QJsonDocument::fromJson(r.out).object().value("nothingToWrite").toBool(), true);
    }

    // A failure of any command is one JSON document too, never English on stderr alone.
    void failuresAreOneJsonDocument_data()
    {
        // The rows cover different points of failure: reading the command line, opening a file and
        // opening a port. The test itself adds --json to the arguments.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::newRow("no such port") << QStringList{"info", "-p", "/nonexistent/ttyQRD9"} << 3;
        QTest::newRow("unknown option") << QStringList{"info", "--bogus"} << 2;
        QTest::newRow("unknown command") << QStringList{"frobnicate"} << 2;
        QTest::newRow("no parameter file") << QStringList{"export", "/nonexistent/a.el"} << 2;
        // ports touches no controller, yet a timeout of 0 is refused all the same: the option's
        // range is checked whatever the command.
        QTest::newRow("bad timeout") << QStringList{"ports", "--timeout", "0"} << 2;
    }
    void failuresAreOneJsonDocument()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        const Run r = qrdctl(args << "--json");
        QCOMPARE(r.status, status);
        QJsonParseError error;
        const QJsonObject report = QJsonDocument::fromJson(r.out, &error).object();
        // Standard output must parse as a whole. An error message printed there before or after
        // the document would be caught here.
        QVERIFY2(error.error == QJsonParseError::NoError, r.out);
        QCOMPARE(report.value("exitStatus").toInt(-1), status);
        QVERIFY2(!report.value("error").toString().isEmpty(), r.out);
    }

    // Told to end mid-chain, qrdctl closes the port and says what it had written.
    void aSignalMidChainSaysWhatWasWritten()
    {
        for (const bool json : {false, true}) {
            Bench b;
            const QString path = b.fullFile("c.el", {{"LC=17", "LC=19"}, {"KC=40", "KC=41"}, {"SV=11", "SV=12"}});
            // The process is started directly and not through qrdctl(), because the test has to
            // act while the program is still running and needs its process number.
            QProcess p;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // The helper's redirection of the data folder does not apply here. Without this line
            // the backup would go to the folder of the user who runs the tests.
            env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome());
            p.setProcessEnvironment(env);
            QStringList args{"write", "-p", b.controller.path, path};
            if (json)
                args << "--json";
            p.start(QStringLiteral(QRDCTL_PATH), args);
            QVERIFY(p.waitForStarted());
            // The signal comes once the first block has gone out.
            QVERIFY(QTest::qWaitFor([&] { return b.writeFrames() >= 1; }, 60000));
            ::kill(pid_t(p.processId()), SIGTERM);
            QVERIFY(p.waitForFinished(60000));
            // The code is 128 plus 15, so 143. The program ends by itself after handling the
            // signal, which is what gives it time to close the port and print the report.
            QCOMPARE(p.exitCode(), 128 + SIGTERM);
            const QByteArray err = p.readAllStandardError(), out = p.readAllStandardOutput();
            QVERIFY2(err.contains("interrupted; the port is closed\nwritten: "), err);
            QVERIFY2(err.contains("not sent: "), err);
            if (json) {
                QJsonParseError error;
                const QJsonObject report = QJsonDocument::fromJson(out, &error).object();
                QVERIFY2(error.error == QJsonParseError::NoError, out);
                QCOMPARE(report.value("exitStatus").toInt(), 128 + SIGTERM);
                const QStringList done = report.value("written").toVariant().toStringList();
                const QStringList notSent = report.value("notSent").toVariant().toStringList();
                // A block is unanswered when its frame went out but the signal came before the
                // acknowledgement, so nobody can say whether the controller took it.
                const int unanswered = int(report.value("unanswered").toArray().size());
                QCOMPARE(int(done.size() + notSent.size()) + unanswered, 3); // every block accounted for
                // Every frame the controller received belongs to a block that is either written or
                // unanswered. With two frames and one unanswered block, exactly one may be listed
                // as written.
                QCOMPARE(int(done.size()), b.writeFrames() - unanswered);
            }
        }
    }

    // The backup is whole on the disk, its folder synced, before the first frame goes out; a
    // kill at the moment its name is made leaves no backup, no empty file, and nothing written.
    void theBackupIsDurableBeforeTheFirstFrame()
    {
        // The order of events is taken from a system call trace, as the files left at the end look
        // the same whichever order they were made in.
        Bench b;
        const QString path = b.fullFile("c.el", {{"LC=17", "LC=19"}});
        QDir(backupDir()).removeRecursively();
        const QString trace = b.dir.path() + "/trace.txt";
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome());
        // A leak check cannot run under a tracer (sanitizer builds): it is left to the other tests.
        env.insert(QStringLiteral("ASAN_OPTIONS"),
                   env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
        p.setProcessEnvironment(env);
        // Follows child threads and processes with -f and records just the calls that open, link,
        // sync and write. Signals are left out so that the log holds one kind of line.
        p.start(QStringLiteral("strace"),
                {"-f", "-qq", "-e", "trace=openat,link,fsync,write", "-e", "signal=none", "-o", trace,
                 QStringLiteral(QRDCTL_PATH), "write", "-p", b.controller.path, path});
        QVERIFY(p.waitForFinished(120000));
        if (p.error() == QProcess::FailedToStart)
            QSKIP("strace is not installed");
        QCOMPARE(p.exitCode(), 0);
        QFile f(trace);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // strace logs the calls as they happen, so the position of a line stands for its time, and
        // comparing two positions tells which event came first.
        const QList<QByteArray> lines = f.readAll().split('\n');
        // The folder's descriptor, from its openat(..., O_DIRECTORY) after the backup's link.
        int linked = -1, folderSynced = -1, firstWrite = -1;
        QByteArray folderFd;
        // Goes through the log once as a chain: the folder's opening counts only after the link,
        // and its fsync only once the descriptor is known. Each position stays at -1 until its
        // event is found and then keeps the first match.
        for (int i = 0; i < lines.size(); ++i) {
            const QByteArray &l = lines[i];
            if (linked < 0 && l.contains(" link(") && l.contains("/qrdcontroller/backups/QR01_"))
                linked = i;
            // The descriptor is what the call returned, printed after the last equals sign. A line
            // ending in "= 7" gives "7", and fsync(7) is then the call to look for.
            if (linked >= 0 && folderFd.isEmpty() && l.contains("openat(") && l.contains("qrdcontroller/backups\"")
                && l.contains("O_DIRECTORY"))
                folderFd = l.mid(l.lastIndexOf('=') + 1).trimmed();
            if (!folderFd.isEmpty() && folderSynced < 0 && l.contains("fsync(" + folderFd + ")") && l.contains("= 0"))
                folderSynced = i;
            // strace prints unprintable bytes in octal, so a write frame, which begins with 0x16,
            // shows up as a string starting with \26. Read requests begin with 0x11 and do not
            // match.
            if (firstWrite < 0 && l.contains(" write(") && l.contains("\"\\26"))
                firstWrite = i;
        }
        // A folder that was never synced stays at -1 and fails this comparison too, as does a
        // first frame that was never found in the next one.
        QVERIFY2(linked >= 0 && folderSynced > linked, "no synced folder after the backup's name was made");
        QVERIFY2(firstWrite > folderSynced, "a frame went out before the backup was durable");

        // Killed right at the link that gives the backup its name.
        const QString other = b.file("d.el", QByteArray(b.read("c.el")).replace("LC=19", "LC=21"));
        // The first run has already written one frame, so the second is judged by whether the
        // count has grown.
        const int before = b.writeFrames();
        QDir(backupDir()).removeRecursively();
        // strace kills the program as it makes the link call, the moment between a finished
        // temporary file and a backup with its proper name. The environment set above is still in
        // force for this second start.
        p.start(QStringLiteral("strace"), {"-f", "-e", "trace=link", "-e", "inject=link:signal=KILL", "-o", trace,
                                           QStringLiteral(QRDCTL_PATH), "write", "-p", b.controller.path, other});
        QVERIFY(p.waitForFinished(120000));
        QFile killed(trace);
        QVERIFY(killed.open(QIODevice::ReadOnly));
        // Without a kill the program might have ended early for some other reason, and the checks
        // below would pass while proving nothing.
        QVERIFY2(killed.readAll().contains("killed by SIGKILL"), "the kill was not injected");
        QCOMPARE(b.writeFrames(), before); // nothing written
        const QStringList left = QDir(backupDir()).entryList({"QR01_*.el"}, QDir::Files);
        QVERIFY2(left.isEmpty(), qPrintable(left.join(' ')));
    }

    // The step after the backup gets its name (its controller's stamp, saved by a rename): a
    // kill there leaves a temporary that the next clean-up removes; a full disk there leaves no
    // backup without its stamp; neither writes anything to the controller.
    void theBackupsStampLeavesNothingBehind()
    {
        Bench b;
        const QString path = b.fullFile("c.el", {{"LC=17", "LC=19"}});
        const QString trace = b.dir.path() + "/trace.txt";
        // Runs a write under strace with one fault injected into its renames. The status is the
        // program's exit code, -1 when it was ended by a signal, and -2 when strace itself could
        // not be started, so that the caller can skip the test.
        const auto tracedWrite = [&](const QString &file, const char *inject) {
            QProcess p;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome());
            env.insert(QStringLiteral("ASAN_OPTIONS"),
                       env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
            p.setProcessEnvironment(env);
            // All three forms of the rename call are named, since it depends on the C library and
            // the system which of them is used.
            p.start(QStringLiteral("strace"),
                    {"-f", "-e", "trace=rename,renameat,renameat2", "-e", QString::fromLatin1(inject), "-o", trace,
                     QStringLiteral(QRDCTL_PATH), "write", "-p", b.controller.path, file});
            p.waitForFinished(120000);
            Run r;
            r.status = p.error() == QProcess::FailedToStart     ? -2
                       : p.exitStatus() == QProcess::NormalExit ? p.exitCode()
                                                                : -1;
            r.err = p.readAllStandardError();
            return r;
        };
        // Hidden files are listed as well: a temporary may begin with a dot and would otherwise be
        // overlooked.
        const auto inFolder = [] { return QDir(backupDir()).entryList(QDir::Files | QDir::Hidden, QDir::Name); };

        // Killed at the rename.
        QDir(backupDir()).removeRecursively();
        Run r = tracedWrite(path, "inject=rename,renameat,renameat2:signal=KILL");
        if (r.status == -2)
            QSKIP("strace is not installed");
        QCOMPARE(b.writeFrames(), 0);
        QStringList left = inFolder();
        // Matches a backup's name followed by a dot and six letters or digits, with or without a
        // leading dot. A finished backup ends in .el and does not match, so the filter picks out
        // leftovers alone.
        const QRegularExpression temporary(QStringLiteral("^\\.?QR01_[-_0-9]+\\.el\\.[A-Za-z0-9]{6}$"));
        const QStringList temporaries = left.filter(temporary);
        QVERIFY2(temporaries.size() == 1, qPrintable(left.join(' ')));
        // An hour later the next write's clean-up takes it.
        QFile old(backupDir() + '/' + temporaries[0]);
        // The file has to be open before Qt can change its time. Setting it back by 7200 seconds,
        // two hours, makes it older than the hour after which the clean-up takes such files,
        // without any waiting.
        QVERIFY(old.open(QIODevice::ReadWrite));
        QVERIFY(old.setFileTime(QDateTime::currentDateTime().addSecs(-7200), QFileDevice::FileModificationTime));
        old.close();
        // This run has no fault injected and must succeed; it makes its own backup, and its
        // clean-up is what removes the aged leftover.
        QCOMPARE(qrdctl({"write", "-p", b.controller.path,
                         b.file("d.el", QByteArray(b.read("c.el")).replace("LC=19", "LC=21"))})
                     .status,
                 0);
        QVERIFY2(inFolder().filter(temporary).isEmpty(), qPrintable(inFolder().join(' ')));

        // The disk full at the rename: no backup at all, the backup status, nothing written.
        QDir(backupDir()).removeRecursively();
        // The successful write above has sent a frame and left LC at 21. The next file asks for
        // 23, so there is again a change that would be sent if the backup did not fail.
        const int before = b.writeFrames();
        r = tracedWrite(b.file("e.el", QByteArray(b.read("c.el")).replace("LC=19", "LC=23")),
                        "inject=rename,renameat,renameat2:error=ENOSPC");
        QCOMPARE(r.status, 4);
        QVERIFY2(r.err.contains("qrdctl: nothing written: the backup could not be saved in " + backupDir().toUtf8()),
                 r.err);
        QCOMPARE(b.writeFrames(), before);
        // Neither an unstamped backup nor a temporary may remain: after an error, unlike after a
        // kill, the program is still running and can clean up.
        QVERIFY2(inFolder().isEmpty(), qPrintable(inFolder().join(' ')));
    }

    // A backups folder that takes no file is the disk's fault, not a wrong use: status 4, as
    // text and as JSON; a home folder that is no absolute path is said as such.
    void aBackupThatCannotBeSavedHasItsOwnStatus()
    {
        // Only root may change to another user, and root itself would not be stopped by the
        // permissions set below.
        if (::geteuid() != 0)
            QSKIP("needs root to run qrdctl as a user the folder refuses");
        Bench b;
        const QString path = b.fullFile("c.el", {{"LC=17", "LC=19"}});
        // The port, the scratch folder and the parameter file belong to root, and a temporary
        // folder is closed to others. They are opened up so that the backup folder is the only
        // obstacle left.
        QVERIFY(::chmod(QFile::encodeName(b.controller.path).constData(), 0666) == 0);
        QVERIFY(::chmod(QFile::encodeName(b.dir.path()).constData(), 0755) == 0);
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0644) == 0);
        // A separate data folder, so that the permissions of the one shared by the other tests
        // stay as they are.
        QTemporaryDir home;
        QVERIFY(QDir().mkpath(home.path() + "/qrdcontroller/backups"));
        for (const QString &d : {home.path(), home.path() + "/qrdcontroller", home.path() + "/qrdcontroller/backups"})
            QVERIFY(::chmod(QFile::encodeName(d).constData(), 0755) == 0); // root's: nobody may not write there
        // Starts qrdctl as an unprivileged user. homeVar is the value of HOME, and xdg decides
        // whether XDG_DATA_HOME points to the prepared folder or is taken out of the environment.
        const auto asNobody = [&](const QStringList &args, const QString &homeVar, bool xdg) {
            QProcess p;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("HOME"), homeVar);
            // XDG_DATA_HOME goes before HOME. It has to be absent for the case where HOME itself
            // is the subject.
            if (xdg)
                env.insert(QStringLiteral("XDG_DATA_HOME"), home.path());
            else
                env.remove(QStringLiteral("XDG_DATA_HOME"));
            p.setProcessEnvironment(env);
            p.setWorkingDirectory(b.dir.path());
            // Runs in the child between fork and exec. The user is changed last, because after
            // setuid() the process may no longer change its groups. If a step fails the child ends
            // with 99, a status none of the checks accepts, so the program is never run as root by
            // mistake.
            p.setChildProcessModifier([] {
                if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
                    ::_exit(99);
            });
            p.start(QStringLiteral(QRDCTL_PATH), args);
            p.waitForFinished(120000);
            return Run{p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
                       p.readAllStandardError()};
        };
        Run r = asNobody({"write", "-p", b.controller.path, path}, home.path(), true);
        QCOMPARE(r.status, 4);
        QVERIFY2(r.err.contains("qrdctl: nothing written: the backup could not be saved in " + home.path().toUtf8()
                                + "/qrdcontroller/backups/"),
                 r.err);
        r = asNobody({"write", "-p", b.controller.path, path, "--json"}, home.path(), true);
        QCOMPARE(r.status, 4);
        QCOMPARE(QJsonDocument::fromJson(r.out).object().value("exitStatus").toInt(), 4);
        QCOMPARE(b.writeFrames(), 0);

        // A home folder that is not an absolute path is a wrong setting and not a fault of the
        // disk, hence status 2 where the run above gave 4.
        r = asNobody({"write", "-p", b.controller.path, path}, QStringLiteral("relative/x"), false);
        QCOMPARE(r.status, 2);
        QVERIFY2(r.err.contains("nothing written: no backup can be made: no home folder is known (HOME is "
                                "\"relative/x\", not an absolute path)"),
                 r.err);
        QCOMPARE(b.writeFrames(), 0);
    }

    // No home folder: no backup, a clear message, nothing written.
    void noHomeNoBackupNoWrite()
    {
        Bench b;
        const QString path = b.fullFile("c.el", {{"LC=17", "LC=19"}});
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Both variables are removed, as either of them would give the program a place for its
        // backups.
        env.remove(QStringLiteral("HOME"));
        env.remove(QStringLiteral("XDG_DATA_HOME"));
        p.setProcessEnvironment(env);
        // A path built without a home folder could end up relative to the working folder; setting
        // that to the scratch folder keeps such a file out of the source tree.
        p.setWorkingDirectory(b.dir.path());
        p.start(QStringLiteral(QRDCTL_PATH), {"write", "-p", b.controller.path, path});
        QVERIFY(p.waitForFinished(120000));
        QCOMPARE(p.exitCode(), 2);
        const QByteArray err = p.readAllStandardError();
        QVERIFY2(err.contains("nothing written: no backup can be made: no home folder is known (HOME is not set)"),
                 err);
        QCOMPARE(b.writeFrames(), 0);
        // These are the places where the backups would land if an empty home were simply put in
        // front of the usual path.
        QVERIFY(!QFile::exists("/qrdcontroller"));
        QVERIFY(!QFile::exists("/.local/share/qrdcontroller"));
    }

    // Answers are checked before they are believed; a late identity is waited for. A Basic
    // frame whose sum comes 200 ms late, with LBP's lowest bit flipped (39, the controller
    // holds 38), teaches nothing about the framing and is never taken.
    void lineFaults_data()
    {
        // The numbers are settings of the virtual controller: how many answers are damaged, by how
        // many milliseconds the identity is late, and after how many requests the line goes away,
        // where 0 means it stays.
        QTest::addColumn<int>("corrupt");
        QTest::addColumn<int>("identityDelay");
        QTest::addColumn<int>("vanishAfter");
        QTest::addColumn<QString>(
            "shape"); // "late sum": Basic's sum 200 ms late; "raised": LC one higher after its sum
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("message");
        // One damaged answer is noticed by its sum and asked for again, so the run succeeds. The
        // empty message fits any output, because contains() is true for an empty text.
        QTest::newRow("one flipped bit") << 1 << 0 << 0 << QString() << 0 << QByteArray();
        QTest::newRow("flipped twice, differently")
            << 2 << 0 << 0 << QString() << 3 << QByteArray("failed their check twice");
        QTest::newRow("slow identity") << 0 << 500 << 0 << QString() << 0 << QByteArray();
        QTest::newRow("line lost in the handshake") << 0 << 0 << 1 << QString() << 3 << QByteArray("was lost");
        // The sum is right for the original value but not for the one sent, and asking again
        // brings the same answer. No framing explains it, so qrdctl gives up with status 3 instead
        // of accepting LC as 18.
        QTest::newRow("LC raised after its sum was made, every time")
            << 0 << 0 << 0 << QStringLiteral("raised") << 3 << QByteArray("follow none of the known framings");
        QTest::newRow("Basic's sum 200 ms late, one bit flipped")
            << 1 << 0 << 0 << QStringLiteral("late sum") << 0 << QByteArray();
    }
    void lineFaults()
    {
        QFETCH(int, corrupt);
        QFETCH(int, identityDelay);
        QFETCH(int, vanishAfter);
        QFETCH(QString, shape);
        QFETCH(int, status);
        QFETCH(QByteArray, message);
        // Pauses between bytes are off by default here, so the only delays are the ones a row asks
        // for.
        VirtualControllerOptions o = unpaced();
        o.corruptAnswers = corrupt;
        o.identityDelayMs = identityDelay;
        o.vanishAfter = vanishAfter;
        if (shape == QLatin1String("raised"))
            o.raiseAfterSum = 1;
        if (shape == QLatin1String("late sum")) {
            // The first 26 bytes of an answer are sent at once and the rest after the pause. For
            // the Basic frame the sum is thus missing at first, and the frame could be mistaken
            // for one from a controller that sends no sums.
            o.splitAt = 26; // the Basic frame's sum; the other answers are shorter
            o.splitPauseMs = 200;
        }
        Bench b(o);
        const Run r = qrdctl({"read", "-p", b.controller.path, "-o", "-"});
        QCOMPARE(r.status, status);
        QVERIFY2(r.err.contains(message), r.err);
        QVERIFY2(!r.err.contains("CheckAnswers"), r.err); // damage is never answered with turning a check off
        // The values are checked only in the rows that succeed; in the others it is enough that
        // the run ends with status 3 and the right reason.
        if (status == 0) {
            // Never a flipped value.
            QVERIFY2(r.out.contains("Limited Current(A)::  17\n"), r.out);
            // The flipped lowest bit would make this 39, which is a plausible voltage, so nothing
            // but the frame's check can catch it.
            QVERIFY2(r.out.contains("Low Battery Protect(V)::  38\n"), r.out);
        }
    }

    // One client a port, whatever name it is opened by; the holder is named.
    void aPortHeldUnderAnotherNameIsBusy()
    {
        // The holder opens the port by a symbolic link while qrdctl uses the device's own path. A
        // lock that went by name alone would let both in.
        Bench b;
        const QString link = b.dir.path() + QStringLiteral("/ttyLink");
        QVERIFY(QFile::link(b.controller.path, link));
        // The port is held by the test program itself, which is why the message must name
        // test_qrdctl and this process's own number.
        TComm holder;
        holder.CommName = link;
        holder.StartComm();
        const Run r = qrdctl({"info", "-p", b.controller.path});
        QCOMPARE(r.status, 3);
        QVERIFY2(r.err.contains("busy, test_qrdctl (PID " + QByteArray::number(QCoreApplication::applicationPid())
                                + ") has it open"),
                 r.err);
        // Once released, the port must work again by its real name, which shows that the refusal
        // came from the holder and left nothing behind.
        holder.StopComm();
        QCOMPARE(qrdctl({"info", "-p", b.controller.path}).status, 0);
    }

    // The connection check end to end: the virtual controller's port is free (the controller
    // only holds the far end of its line); held by a program with the port locked, it is not.
    void doctorChecksThePort()
    {
        Bench b;
        // Run while nothing else has the port open. The virtual controller's own end must not be
        // counted as another user of it.
        Run r = qrdctl({"doctor", "-p", b.controller.path});
        QVERIFY2(r.status == 0, r.out + r.err);
        QVERIFY2(r.out.startsWith("The port " + b.controller.path.toUtf8() + " can be used.\n"), r.out);

        TComm holder;
        holder.CommName = b.controller.path;
        holder.StartComm();
        r = qrdctl({"doctor", "-p", b.controller.path, "--json"});
        QCOMPARE(r.status, 3);
        const QJsonObject report = QJsonDocument::fromJson(r.out).object();
        // The default is true, so a missing field fails the comparison instead of passing for
        // false.
        QCOMPARE(report.value("usable").toBool(true), false);
        const QJsonObject held = report.value("findings").toArray().first().toObject();
        QCOMPARE(held.value("code").toString(), QStringLiteral("held-by"));
        // The arguments are reported apart from the sentence, in the order port, program, process
        // number, so that a script need not take the text to pieces.
        QCOMPARE(held.value("args").toVariant().toStringList(),
                 (QStringList{b.controller.path, "test_qrdctl", QString::number(QCoreApplication::applicationPid())}));
        QCOMPARE(held.value("fix").toString(), QStringLiteral("Close that program, or end it with the command: kill %1")
                                                   .arg(QCoreApplication::applicationPid()));
        // Lets go of the first controller's port before the second part, which works with a
        // controller of its own.
        holder.StopComm();

        // A port that opens with nothing behind it: the check listens and says what to check.
        VirtualControllerOptions quiet;
        // A silent controller keeps its port open but sends no answers, much like an adapter with
        // nothing switched on behind it.
        quiet.silent = true;
        Bench off(quiet);
        r = qrdctl({"doctor", "-p", off.controller.path, "--timeout", "2"});
        QCOMPARE(r.status, 3);
        QVERIFY2(r.out.startsWith("The port " + off.controller.path.toUtf8() + " opens, but nothing answers on it: "),
                 r.out);
        QVERIFY2(r.out.contains(
                     "connect requests got no reply.\nWhat to do: Check that the controller is powered and its key "
                     "switch is on, that the cable is plugged in firmly at both ends, that "
                     + off.controller.path.toUtf8() + " is the adapter's port"),
                 r.out);
        // The port did open, so the text has to avoid the sentence used for a working one.
        QVERIFY2(!r.out.contains("can be used"), r.out);
        r = qrdctl({"doctor", "-p", off.controller.path, "--timeout", "2", "--json"});
        const QJsonObject silent = QJsonDocument::fromJson(r.out).object();
        QCOMPARE(silent.value("usable").toBool(true), false);
        const QJsonObject noAnswer = silent.value("findings").toArray().first().toObject();
        QCOMPARE(noAnswer.value("code").toString(), QStringLiteral("no-answer"));
        // The second argument is the number of connect requests sent within the two seconds. It
        // travels as a string and is converted first; anything that is not a number would become 0
        // and fail.
        QVERIFY(noAnswer.value("args").toArray().at(1).toString().toInt() >= 2); // a few requests, not one

        // The name lies in the scratch folder, where no such file exists, so the result does not
        // depend on the adapters plugged into the machine.
        r = qrdctl({"doctor", "-p", b.dir.path() + "/ttyUSB7"});
        QCOMPARE(r.status, 3);
        QVERIFY2(r.out.startsWith("The port " + b.dir.path().toUtf8()
                                  + "/ttyUSB7 does not exist.\nWhat to do: Plug in the adapter"),
                 r.out);
        QCOMPARE(qrdctl({"doctor", "extra"}).status, 2);
    }

    // Ended by a signal, qrdctl closes the port first: nothing of it is left behind.
    void aSignalClosesThePort()
    {
        VirtualControllerOptions o = unpaced();
        // With no answer and a timeout of 60 seconds the program stays in its handshake, which
        // gives the signal a definite moment to arrive.
        o.silent = true;
        Bench b(o);
        QProcess p;
        p.start(QStringLiteral(QRDCTL_PATH), {"info", "-p", b.controller.path, "--timeout", "60"});
        // Waits until the controller has seen a request. By then the port is open and in use; a
        // signal sent earlier could come before there was anything to close.
        QTRY_VERIFY_WITH_TIMEOUT(b.controller->connectRequests() >= 1, 10000);
        p.terminate();
        QVERIFY(p.waitForFinished(10000));
        // A normal exit shows that the program dealt with SIGTERM and left by itself; 128 plus 15
        // is then its own exit code and not the system's.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 128 + 15);
        const QString name = QFileInfo(b.controller.path).fileName();
        // Both folders are looked at, as it depends on the system where lock files are kept.
        for (const QString &dir : {QStringLiteral("/var/lock"), QStringLiteral("/run/lock")})
            QVERIFY(!QFileInfo::exists(dir + QStringLiteral("/LCK..") + name));
        TComm again;
        again.CommName = b.controller.path;
        again.StartComm(); // throws when anything still holds it
    }

    void usageAndPaths()
    {
        Bench b;
        // Both nan and inf can be read as floating point numbers, so it takes a check of the
        // range, not just of the form, to refuse them.
        Run r = qrdctl({"info", "-p", b.controller.path, "--timeout", "nan"});
        QCOMPARE(r.status, 2);
        QVERIFY2(r.err.contains("from 0.1 to 3600"), r.err);
        QCOMPARE(qrdctl({"info", "-p", b.controller.path, "--timeout", "inf"}).status, 2);
        QCOMPARE(qrdctl({"ports", "extra"}).status, 2);
        r = qrdctl({"--version"});
        QCOMPARE(r.status, 0);
        QVERIFY2(QRegularExpression(QStringLiteral("^qrdctl \\d+\\.\\d+\\.\\d+\n$"))
                     .match(QString::fromUtf8(r.out))
                     .hasMatch(),
                 r.out);
        // A name with a slash is a path from the working folder, never under /dev.
        QVERIFY(QDir(b.dir.path()).mkpath("run"));
        // The link sits in a subfolder and is given below as run/x with the scratch folder as
        // working folder. Looked up under /dev the name would not be found.
        QVERIFY(QFile::link(b.controller.path, b.dir.path() + "/run/x"));
        QCOMPARE(qrdctl({"info", "-p", "run/x"}, b.dir.path()).status, 0);
        // A regular file is not a serial device; a failed -o says why, in English.
        r = qrdctl({"info", "-p", b.file("plain", "x")});
        // Naming an ordinary file counts as trouble with the port, status 3, and not as a wrong
        // use of the command.
        QCOMPARE(r.status, 3);
        QVERIFY2(r.err.contains("not a serial device"), r.err);
        // The target is a folder, so the controller is fine and only the saving can fail; that
        // gives status 2.
        r = qrdctl({"read", "-p", b.controller.path, "-o", b.dir.path()});
        QCOMPARE(r.status, 2);
        QVERIFY2(r.err.contains("cannot write") && r.err.contains("not a regular file")
                     && !r.err.contains("kann nicht"),
                 r.err);
        // A range check names the value and its limits, without the window's "Please input again".
        r = qrdctl({"write", "-p", b.controller.path, b.fullFile("k.el", {{"KC=40", "KC=0"}})});
        // KC=0 is a well-formed number that fits in its byte, so the file as such is accepted,
        // unlike those in badFilesAreRefused(), which end with 2. It fails the later check against
        // the allowed 1 to 100.
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains("Pedal Assist/KC (Keep Current) is 0; allowed 1 to 100")
                     && !r.err.contains("Please input"),
                 r.err);
    }

    // The support bundle: with a port the controller's identity, values and traffic too; a
    // port that fails still leaves a bundle of the rest, and the status says the line failed.
    void bundleWithAndWithoutTheController()
    {
        Bench b;
        // Lists the names in an archive with the separate program unzip, so that the bundle is
        // judged by a reader other than the code that wrote it. The option -Z1 prints one name a
        // line, in the order they are stored.
        const auto entries = [](const QString &zip) {
            QProcess p;
            p.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), zip});
            p.waitForFinished();
            return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        };
        // Returns the content of one entry, which -p writes to standard output unchanged. A name
        // that is not in the archive gives nothing, and the check on the content then fails.
        const auto entry = [](const QString &zip, const QString &name) {
            QProcess p;
            p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, name});
            p.waitForFinished();
            return p.readAllStandardOutput();
        };
        // Saves the controller's values the usual way first, as the reference for the copy inside
        // the bundle.
        QCOMPARE(qrdctl({"read", "-p", b.controller.path, "-o", b.file("bike.el")}).status, 0);
        Run r = qrdctl({"bundle", "-p", b.controller.path, "-o", b.file("with.zip"), "--json"});
        QCOMPARE(r.status, 0);
        const QJsonObject report = QJsonDocument::fromJson(r.out).object();
        QCOMPARE(report.value("file").toString(), b.file("with.zip"));
        QCOMPARE(report.value("controller").toObject().value("model").toString(), QStringLiteral("QR01"));
        QStringList listed = entries(b.file("with.zip"));
        // The report has to list the very entries that are in the archive, in the same order.
        QCOMPARE(report.value("entries").toVariant().toStringList(), listed);
        QCOMPARE(listed.mid(0, 4), (QStringList{"README.txt", "version.txt", "controller.txt", "controller.el"}));
        QVERIFY(listed.contains("traffic.txt") && listed.contains("check.txt") && listed.contains("settings.ini"));
        QVERIFY(!listed.contains("pages.el")); // qrdctl has no pages
        QVERIFY(entry(b.file("with.zip"), "version.txt").startsWith("Program: qrdctl "));
        QVERIFY(entry(b.file("with.zip"), "controller.txt").contains("Firmware: V1.0.2.5\n"));
        // The whole file is compared, so the bundle must hold exactly what the read command
        // writes, line ends included.
        QCOMPARE(entry(b.file("with.zip"), "controller.el"), b.read("bike.el"));
        const QByteArray traffic = entry(b.file("with.zip"), "traffic.txt");
        QVERIFY2(traffic.contains("sent") && traffic.contains("received"), traffic);

        // Without -p the bundle is complete in its own way: status 0, and the README says that no
        // controller was connected.
        r = qrdctl({"bundle", "-o", b.file("without.zip")});
        QCOMPARE(r.status, 0);
        listed = entries(b.file("without.zip"));
        QVERIFY(listed.contains("check.txt") && listed.contains("settings.ini"));
        QVERIFY(!listed.contains("controller.txt") && !listed.contains("controller.el")
                && !listed.contains("traffic.txt"));
        QVERIFY(entry(b.file("without.zip"), "README.txt").contains("no controller was connected"));

        r = qrdctl({"bundle", "-p", b.dir.path() + "/no-such-port", "-o", b.file("lost.zip")});
        // A port was asked for and could not be used, so the status is 3, although the archive has
        // been written.
        QCOMPARE(r.status, 3);
        QVERIFY2(r.err.contains("saved without the controller's values"), r.err);
        QVERIFY(entry(b.file("lost.zip"), "check.txt").contains("no-such-port"));
        QVERIFY(!entries(b.file("lost.zip")).contains("controller.txt"));

        // A write's note stays out of the bundle unless all notes are asked for.
        QDir(backupDir()).removeRecursively();
        // Makes one backup with a note to look for. The folder was cleared just before, so the
        // first name found below is this one.
        QCOMPARE(qrdctl({"write", "-p", b.controller.path, b.fullFile("c.el", {{"LC=17", "LC=19"}}), "--note",
                         "customer 2, blue frame"})
                     .status,
                 0);
        const QString backup = "backups/" + QDir(backupDir()).entryList({"QR01_*.el"}, QDir::Files).value(0);
        QCOMPARE(qrdctl({"bundle", "-p", b.controller.path, "-o", b.file("notes.zip")}).status, 0);
        QVERIFY(entries(b.file("notes.zip")).contains(backup));
        // The backup itself is in the bundle; only the words of its note are held back by default.
        QVERIFY(!entry(b.file("notes.zip"), backup).contains("customer 2"));
        // The same archive name is used again, so this run also has to replace the existing file.
        QCOMPARE(qrdctl({"bundle", "-p", b.controller.path, "-o", b.file("notes.zip"), "--all-notes"}).status, 0);
        QVERIFY(entry(b.file("notes.zip"), backup).contains("Note=customer 2, blue frame"));
        // The backup with its note would otherwise remain for the tests that follow.
        QDir(backupDir()).removeRecursively();

        // There is no default name for the archive: without -o the command is used wrongly.
        QCOMPARE(qrdctl({"bundle"}).status, 2);
        QCOMPARE(qrdctl({"bundle", "-o", b.dir.path() + "/no-folder/b.zip"}).status, 2);
        // A missing target folder is reported, not created.
        QVERIFY(!QFileInfo::exists(b.dir.path() + "/no-folder"));
    }

    void failuresAndTheirStatus()
    {
        // One silent controller serves the whole test. The commands after the first two fail
        // before they would need an answer, or need no controller at all.
        VirtualControllerOptions o = unpaced();
        o.silent = true;
        Bench b(o);
        Run r = qrdctl({"info", "-p", b.controller.path, "--timeout", "1"});
        QCOMPARE(r.status, 3);
        // The timeout is given in seconds and reported in milliseconds, so 1 becomes 1000 ms.
        QVERIFY2(r.err.contains("did not answer within 1000 ms"), r.err);
        // Without --timeout the program's answer time from its settings (3000 ms as shipped).
        r = qrdctl({"info", "-p", b.controller.path});
        QCOMPARE(r.status, 3);
        QVERIFY2(r.err.contains("did not answer within 3000 ms"), r.err);
        r = qrdctl({"info", "-p", b.dir.path() + "/no-such-port"});
        QCOMPARE(r.status, 3);
        r = qrdctl({"export", b.dir.path() + "/missing.el"});
        QCOMPARE(r.status, 2);
        r = qrdctl({"info"});
        QCOMPARE(r.status, 2);
        r = qrdctl({"frobnicate"});
        QCOMPARE(r.status, 2);
        // The list of ports is a JSON array even on a machine that has none, so only the opening
        // bracket is checked and not the content.
        r = qrdctl({"ports", "--json"});
        QCOMPARE(r.status, 0);
        QVERIFY(r.out.trimmed().startsWith('['));
    }
};

// Provides a main() with a QCoreApplication, so the tests run without a display. The include after
// it is needed because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestQrdctl)
#include "test_qrdctl.moc"
