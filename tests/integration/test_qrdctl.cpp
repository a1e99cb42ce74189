// qrdctl end to end: the real program against the virtual controller over a pseudo-terminal.
#include "sampleblocks.h"
#include "controllerthread.h"
#include "core/link/comm.h"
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

namespace {
using sample::Basic;
using sample::Pedal;
using sample::Throttle;

struct Run {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Where qrdctl keeps its backups during the tests: never the real user's folders.
QString dataHome()
{
    static QTemporaryDir dir;
    return dir.path();
}

QString backupDir()
{
    return dataHome() + QStringLiteral("/qrdcontroller/backups");
}

// Runs qrdctl while this thread keeps serving nothing but the controller's own thread.
Run qrdctl(const QStringList &args, const QString &workingDir = {})
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome());
    p.setProcessEnvironment(env);
    if (!workingDir.isEmpty())
        p.setWorkingDirectory(workingDir);
    p.start(QStringLiteral(QRDCTL_PATH), args);
    Run r;
    if (!p.waitForFinished(120000))
        return r;
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

struct Bench {
    explicit Bench(const VirtualControllerOptions &o = unpaced())
        : controller(o)
    {
        controller->setBlock(0x52, Basic);
        controller->setBlock(0x53, Pedal);
        controller->setBlock(0x54, Throttle);
    }
    QString file(const QString &name, const QByteArray &content = {})
    {
        const QString path = dir.path() + QLatin1Char('/') + name;
        if (!content.isNull()) {
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            f.write(content);
        }
        return path;
    }
    QByteArray read(const QString &name)
    {
        QFile f(dir.path() + QLatin1Char('/') + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A complete file of the controller's values, with replacements.
    QString fullFile(const QString &name, const QList<QPair<QByteArray, QByteArray>> &changes = {})
    {
        const QString path = file(name);
        if (qrdctl({"read", "-p", controller.path, "-o", path}).status != 0)
            return {};
        QByteArray content = read(name);
        for (const auto &c : changes)
            content.replace(c.first, c.second);
        return file(name, content);
    }
    int writeFrames(int from = 0) const
    {
        int n = 0;
        for (const QByteArray &req : controller->requests().mid(from))
            n += quint8(req[0]) == 0x16;
        return n;
    }
    ControllerThread controller;
    QTemporaryDir dir;
};

// The rows of a text diff with their columns' padding folded.
QList<QByteArray> rows(const QByteArray &out)
{
    QList<QByteArray> r;
    for (const QByteArray &line : out.split('\n'))
        if (!line.isEmpty())
            r << line.simplified();
    return r;
}
} // namespace

class TestQrdctl : public QObject
{
    Q_OBJECT
private slots:
    void infoAndReadToAFile()
    {
        Bench b;
        Run r = qrdctl({"info", "-p", b.controller.path});
        QCOMPARE(r.status, 0);
        QVERIFY2(r.out.contains("Model: QR01\n") && r.out.contains("Firmware: V1.0.2.5\n") && r.out.contains("Maximum current: 25A\n"), r.out);
        r = qrdctl({"info", "-p", b.controller.path, "--json"});
        QVERIFY(r.out.contains("\"maxCurrent\": 25"));

        r = qrdctl({"read", "-p", b.controller.path, "-o", b.file("bike.el")});
        QCOMPARE(r.status, 0);
        const QByteArray el = b.read("bike.el");
        QVERIFY2(el.startsWith("[Basic]\r\nLBP=38\r\nLC=17\r\nALC0=10\r\n"), el);
        QVERIFY(el.endsWith("[Throttle Handle]\r\nSV=11\r\nEV=19\r\nMODE=0\r\nDA=0\r\nSL=5\r\nSC=17\r\n"));

        r = qrdctl({"read", "-p", b.controller.path, "-o", "-"});
        QCOMPARE(r.status, 0);
        const QList<QByteArray> lines = r.out.split('\n');
        QCOMPARE(lines.value(0), QByteArray("Basic"));
        QCOMPARE(lines.value(2), QByteArray("Limited Current(A)::  17"));
    }

    // A file whose blocks hold 0x11 and 0x13 goes to the controller byte for byte; only the
    // blocks that differ are sent, and the result is read back.
    void writeChangedBlocksAndVerify()
    {
        Bench b;
        const QString path = b.file("new.el", "[Basic]\r\nLBP=38\r\nLC=19\r\nALC0=10\r\nALC1=20\r\nALC2=30\r\nALC3=40\r\nALC4=50\r\n"
                                              "ALC5=60\r\nALC6=70\r\nALC7=80\r\nALC8=90\r\nALC9=17\r\nALBP0=25\r\nALBP1=30\r\n"
                                              "ALBP2=35\r\nALBP3=40\r\nALBP4=45\r\nALBP5=50\r\nALBP6=55\r\nALBP7=60\r\nALBP8=65\r\n"
                                              "ALBP9=70\r\nWD=10\r\nSMM=1\r\nSMS=24\r\n");
        Run r = qrdctl({"write", "-p", b.controller.path, path});
        QCOMPARE(r.status, 2); // the blocks it lacks are not written as defaults: the file is refused
        QVERIFY2(r.err.contains("Pedal Assist/KC: missing") && r.err.contains("Throttle Handle/SV: missing"), r.err);
        QCOMPARE(b.writeFrames(), 0);

        b.file("full.el", QByteArray(b.read("new.el")) + "[Pedal Assist]\r\nPT=2\r\nDA=0\r\nSL=3\r\nSSM=4\r\nWM=0\r\nSC=10\r\n"
                                                         "SDN=19\r\nTS=17\r\nCD=4\r\nSD=10\r\nKC=40\r\n"
                                                         "[Throttle Handle]\r\nSV=10\r\nEV=10\r\nMODE=0\r\nDA=0\r\nSL=0\r\nSC=10\r\n");
        const int before = int(b.controller->requests().size());
        r = qrdctl({"write", "-p", b.controller.path, b.file("full.el"), "--dry-run"});
        QVERIFY2(r.status == 0, r.err);
        const QList<QByteArray> changes = rows(r.out);
        QVERIFY2(changes.contains("Basic/LC Limited Current 17 A 19 A"), r.out);
        QVERIFY(changes.contains("Basic/ALC9 Limit Current9 19 % 17 %"));
        QVERIFY(changes.contains("Throttle Handle/SV Start Voltage 11 x100mV 10 x100mV"));
        QVERIFY(!r.out.contains("Pedal Assist/"));
        QCOMPARE(b.controller->block(0x52).toHex(), Basic.toHex()); // a dry run writes nothing
        for (const QByteArray &req : b.controller->requests().mid(before))
            QVERIFY(quint8(req[0]) != 0x16);

        const int writesBefore = int(b.controller->requests().size());
        r = qrdctl({"write", "-p", b.controller.path, b.file("full.el")});
        QVERIFY2(r.status == 0, r.err);
        QVERIFY2(r.err.contains("Written and verified."), r.err);
        QByteArray expected = Basic;
        expected[1] = 0x13;  // LC 19
        expected[11] = 0x11; // ALC9 17
        QCOMPARE(b.controller->block(0x52).toHex(), expected.toHex());
        QCOMPARE(b.controller->block(0x53).toHex(), Pedal.toHex());
        int frames = 0;
        for (const QByteArray &req : b.controller->requests().mid(writesBefore))
            frames += quint8(req[0]) == 0x16;
        QCOMPARE(frames, 2); // Basic and the Throttle Handle defaults; Pedal Assist is the controller's already
        QCOMPARE(b.controller->block(0x54).toHex(), QByteArray("0a0a00ffff0a"));
    }

    void diffOfFilesAndOfThePort()
    {
        Bench b;
        QCOMPARE(qrdctl({"read", "-p", b.controller.path, "-o", b.file("a.el")}).status, 0);
        b.file("b.el", QByteArray(b.read("a.el")).replace("KC=40", "KC=55"));
        Run r = qrdctl({"diff", b.file("a.el"), b.file("b.el")});
        QCOMPARE(r.status, 1); // they differ, as diff(1) says
        QCOMPARE(rows(r.out), QList<QByteArray>{"Pedal Assist/KC Keep Current 40 % 55 %"});
        r = qrdctl({"diff", "port:" + b.controller.path, b.file("a.el"), "--json"});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out.simplified(), QByteArray("[ ]"));
    }

    void refusedByteNamesTheParameter()
    {
        VirtualControllerOptions o = unpaced();
        o.refuse.insert(0x53, 9);
        Bench b(o);
        QCOMPARE(qrdctl({"read", "-p", b.controller.path, "-o", b.file("a.el")}).status, 0);
        b.file("b.el", QByteArray(b.read("a.el")).replace("SD=10", "SD=11"));
        const Run r = qrdctl({"write", "-p", b.controller.path, b.file("b.el")});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains("The Stop Decay setting error,Please reset."), r.err);
    }

    // A value the file does not hold is never sent: the write is refused before the port
    // is opened, naming each key; export and diff refuse what is no parameter file at all.
    void badFilesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("to");
        QTest::addColumn<QByteArray>("named");
        QTest::addColumn<bool>("parameterFile");
        QTest::newRow("letter O for a zero") << QByteArray("KC=40") << QByteArray("KC=4O") << QByteArray("Pedal Assist/KC: \"4O\" is no valid value") << true;
        QTest::newRow("trailing comment") << QByteArray("KC=40") << QByteArray("KC= 45 ; x") << QByteArray("Pedal Assist/KC: \"45 ; x\"") << true;
        QTest::newRow("beyond 32 bits") << QByteArray("KC=40") << QByteArray("KC=4294967336") << QByteArray("Pedal Assist/KC: \"4294967336\"") << true;
        QTest::newRow("outside its byte") << QByteArray("LBP=38") << QByteArray("LBP=999999") << QByteArray("Basic/LBP: 999999 is outside") << true;
        QTest::newRow("list position outside the list") << QByteArray("SL=3") << QByteArray("SL=99") << QByteArray("Pedal Assist/SL: 99 is outside") << true;
        QTest::newRow("cut short") << QByteArray("[Throttle Handle]") << QByteArray("[Throttle") << QByteArray("Throttle Handle/SV: missing") << true;
        QTest::newRow("empty") << QByteArray() << QByteArray("") << QByteArray("not a parameter file") << false;
        QTest::newRow("binary") << QByteArray() << QByteArray("\x7f" "ELF\x02\x01\x01\0\0\0", 10) << QByteArray("not a parameter file") << false;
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
        if (!from.isEmpty() && complete.isEmpty()) {
            QVERIFY(!b.fullFile("full.el").isEmpty());
            complete = b.read("full.el");
        }
        QVERIFY(from.isEmpty() || complete.contains(from));
        const QString path = b.file("bad.el", from.isEmpty() ? to : QByteArray(complete).replace(from, to));
        const int before = int(b.controller->requests().size());
        Run r = qrdctl({"write", "-p", b.controller.path, path});
        QCOMPARE(r.status, 2);
        QVERIFY2(r.err.contains(named), r.err);
        QCOMPARE(int(b.controller->requests().size()), before); // refused before anything was asked
        r = qrdctl({"export", path});
        QCOMPARE(r.status, parameterFile ? 0 : 2);
        if (parameterFile)
            QVERIFY2(r.err.contains(named), r.err); // shown, but named on stderr
        r = qrdctl({"diff", path, path});
        QCOMPARE(r.status, parameterFile ? 0 : 2);
    }

    // Values as the window shows them: list entries by their text, numbers with units, JSON typed.
    void diffShowsValuesNotListPositions()
    {
        Bench b;
        const QString a = b.fullFile("a.el");
        const QString c = b.fullFile("c.el", {{"SL=3", "SL=13"}, {"WD=10", "WD=12"}, {"LC=17", "LC=19"}});
        Run r = qrdctl({"diff", a, c});
        QCOMPARE(r.status, 1);
        QCOMPARE(rows(r.out), (QList<QByteArray>{"Basic/LC Limited Current 17 A 19 A", "Basic/WD Wheel Diameter 26\" 700C",
                                                 "Pedal Assist/SL Speed Limited 17Km/H 27Km/H"}));
        r = qrdctl({"diff", a, c, "--json"});
        const QByteArray json = r.out.simplified();
        QVERIFY2(json.contains("\"a\": 17, \"b\": 27, \"key\": \"SL\""), json);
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
        QTest::newRow("byte 3 refused") << 3 << QByteArray("The Start Current setting error,Please reset.");
        QTest::newRow("unknown status") << 200 << QByteArray("refused the Pedal Assist block with the unknown status 200");
    }
    void aStoppedWriteSaysWhatWasWritten()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, message);
        VirtualControllerOptions o = unpaced();
        o.refuse.insert(0x53, std::uint8_t(status));
        Bench b(o);
        const QString path = b.fullFile("c.el", {{"LC=17", "LC=19"}, {"KC=40", "KC=41"}, {"SV=11", "SV=12"}});
        QDir(backupDir()).removeRecursively();
        Run r = qrdctl({"write", "-p", b.controller.path, path});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(message), r.err);
        QVERIFY2(r.err.contains("written: Basic; refused: Pedal Assist; not sent: Throttle Handle"), r.err);
        QCOMPARE(b.controller->block(0x54).toHex(), Throttle.toHex());
        const QStringList backups = QDir(backupDir()).entryList({"QR01_*.el"});
        QCOMPARE(backups.size(), 1);
        QVERIFY2(r.err.contains("backed up in " + (backupDir() + '/' + backups[0]).toUtf8()), r.err);
        QFile backup(backupDir() + '/' + backups[0]);
        QVERIFY(backup.open(QIODevice::ReadOnly));
        QVERIFY(backup.readAll().contains("LC=17\r\n")); // what the controller held before

        r = qrdctl({"write", "-p", b.controller.path, path, "--json"});
        QCOMPARE(r.status, 1);
        const QByteArray json = r.out.simplified();
        QVERIFY2(json.contains("\"notSent\": [ \"Throttle Handle\" ]") && json.contains("\"refused\": \"Pedal Assist\""), json);
    }

    // Answers are checked before they are believed; a late identity is waited for.
    void lineFaults_data()
    {
        QTest::addColumn<int>("corrupt");
        QTest::addColumn<int>("identityDelay");
        QTest::addColumn<int>("vanishAfter");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("one flipped bit") << 1 << 0 << 0 << 0 << QByteArray();
        QTest::newRow("flipped twice, differently") << 2 << 0 << 0 << 3 << QByteArray("damaged twice");
        QTest::newRow("slow identity") << 0 << 500 << 0 << 0 << QByteArray();
        QTest::newRow("line lost in the handshake") << 0 << 0 << 1 << 3 << QByteArray("was lost");
    }
    void lineFaults()
    {
        QFETCH(int, corrupt);
        QFETCH(int, identityDelay);
        QFETCH(int, vanishAfter);
        QFETCH(int, status);
        QFETCH(QByteArray, message);
        VirtualControllerOptions o = unpaced();
        o.corruptAnswers = corrupt;
        o.identityDelayMs = identityDelay;
        o.vanishAfter = vanishAfter;
        Bench b(o);
        const Run r = qrdctl({"read", "-p", b.controller.path, "-o", "-"});
        QCOMPARE(r.status, status);
        QVERIFY2(r.err.contains(message), r.err);
        if (status == 0)
            QVERIFY2(r.out.contains("Limited Current(A)::  17\n"), r.out); // never a flipped value
    }

    // One client a port, whatever name it is opened by; the holder is named.
    void aPortHeldUnderAnotherNameIsBusy()
    {
        Bench b;
        const QString link = b.dir.path() + QStringLiteral("/ttyLink");
        QVERIFY(QFile::link(b.controller.path, link));
        TComm holder;
        holder.CommName = link;
        holder.StartComm();
        const Run r = qrdctl({"info", "-p", b.controller.path});
        QCOMPARE(r.status, 3);
        QVERIFY2(r.err.contains("busy, test_qrdctl (PID " + QByteArray::number(QCoreApplication::applicationPid()) + ") has it open"), r.err);
        holder.StopComm();
        QCOMPARE(qrdctl({"info", "-p", b.controller.path}).status, 0);
    }

    // The connection check end to end: the virtual controller's port is free (the controller
    // only holds the far end of its line); held by a program with the port locked, it is not.
    void doctorChecksThePort()
    {
        Bench b;
        Run r = qrdctl({"doctor", "-p", b.controller.path});
        QVERIFY2(r.status == 0, r.out + r.err);
        QVERIFY2(r.out.startsWith("The port " + b.controller.path.toUtf8() + " can be used.\n"), r.out);

        TComm holder;
        holder.CommName = b.controller.path;
        holder.StartComm();
        r = qrdctl({"doctor", "-p", b.controller.path, "--json"});
        QCOMPARE(r.status, 3);
        const QJsonObject report = QJsonDocument::fromJson(r.out).object();
        QCOMPARE(report.value("usable").toBool(true), false);
        const QJsonObject held = report.value("findings").toArray().first().toObject();
        QCOMPARE(held.value("code").toString(), QStringLiteral("held-by"));
        QCOMPARE(held.value("args").toVariant().toStringList(),
                 (QStringList{b.controller.path, "test_qrdctl", QString::number(QCoreApplication::applicationPid())}));
        QCOMPARE(held.value("fix").toString(), QStringLiteral("Close that program, or end it with the command: kill %1")
                                                   .arg(QCoreApplication::applicationPid()));
        holder.StopComm();

        r = qrdctl({"doctor", "-p", b.dir.path() + "/ttyUSB7"});
        QCOMPARE(r.status, 3);
        QVERIFY2(r.out.startsWith("The port " + b.dir.path().toUtf8() + "/ttyUSB7 does not exist.\nWhat to do: Plug in the adapter"), r.out);
        QCOMPARE(qrdctl({"doctor", "extra"}).status, 2);
    }

    // Ended by a signal, qrdctl closes the port first: nothing of it is left behind.
    void aSignalClosesThePort()
    {
        VirtualControllerOptions o = unpaced();
        o.silent = true;
        Bench b(o);
        QProcess p;
        p.start(QStringLiteral(QRDCTL_PATH), {"info", "-p", b.controller.path, "--timeout", "60"});
        QTRY_VERIFY_WITH_TIMEOUT(b.controller->connectRequests() >= 1, 10000);
        p.terminate();
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 128 + 15);
        const QString name = QFileInfo(b.controller.path).fileName();
        for (const QString &dir : {QStringLiteral("/var/lock"), QStringLiteral("/run/lock")})
            QVERIFY(!QFileInfo::exists(dir + QStringLiteral("/LCK..") + name));
        TComm again;
        again.CommName = b.controller.path;
        again.StartComm(); // throws when anything still holds it
    }

    void usageAndPaths()
    {
        Bench b;
        Run r = qrdctl({"info", "-p", b.controller.path, "--timeout", "nan"});
        QCOMPARE(r.status, 2);
        QVERIFY2(r.err.contains("from 0.1 to 3600"), r.err);
        QCOMPARE(qrdctl({"info", "-p", b.controller.path, "--timeout", "inf"}).status, 2);
        QCOMPARE(qrdctl({"ports", "extra"}).status, 2);
        r = qrdctl({"--version"});
        QCOMPARE(r.status, 0);
        QVERIFY2(QRegularExpression(QStringLiteral("^qrdctl \\d+\\.\\d+\\.\\d+\n$")).match(QString::fromUtf8(r.out)).hasMatch(), r.out);
        // A name with a slash is a path from the working folder, never under /dev.
        QVERIFY(QDir(b.dir.path()).mkpath("run"));
        QVERIFY(QFile::link(b.controller.path, b.dir.path() + "/run/x"));
        QCOMPARE(qrdctl({"info", "-p", "run/x"}, b.dir.path()).status, 0);
        // A regular file is not a serial device; a failed -o says why, in English.
        r = qrdctl({"info", "-p", b.file("plain", "x")});
        QCOMPARE(r.status, 3);
        QVERIFY2(r.err.contains("not a serial device"), r.err);
        r = qrdctl({"read", "-p", b.controller.path, "-o", b.dir.path()});
        QCOMPARE(r.status, 2);
        QVERIFY2(r.err.contains("cannot write") && r.err.contains("not a regular file") && !r.err.contains("kann nicht"), r.err);
        // A range check names the value and its limits, without the window's "Please input again".
        r = qrdctl({"write", "-p", b.controller.path, b.fullFile("k.el", {{"KC=40", "KC=0"}})});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains("Pedal Assist/KC (Keep Current) is 0; allowed 1 to 100") && !r.err.contains("Please input"), r.err);
    }

    void failuresAndTheirStatus()
    {
        VirtualControllerOptions o = unpaced();
        o.silent = true;
        Bench b(o);
        Run r = qrdctl({"info", "-p", b.controller.path, "--timeout", "1"});
        QCOMPARE(r.status, 3);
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
        r = qrdctl({"ports", "--json"});
        QCOMPARE(r.status, 0);
        QVERIFY(r.out.trimmed().startsWith('['));
    }
};

QTEST_GUILESS_MAIN(TestQrdctl)
#include "test_qrdctl.moc"
