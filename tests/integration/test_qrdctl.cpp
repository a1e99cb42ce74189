// qrdctl end to end: the real program against the virtual controller over a pseudo-terminal.
#include "sampleblocks.h"
#include "controllerthread.h"
#include <QProcess>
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

// Runs qrdctl while this thread keeps serving nothing but the controller's own thread.
Run qrdctl(const QStringList &args)
{
    QProcess p;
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
    explicit Bench(const VirtualControllerOptions &o = {})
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
    ControllerThread controller;
    QTemporaryDir dir;
};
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
        QCOMPARE(r.status, 1); // the defaults of the missing blocks fail the checks (Current Decay 10 > 8)
        QVERIFY2(r.err.contains("The Current Decay is out of range,Please input again."), r.err);

        b.file("full.el", QByteArray(b.read("new.el")) + "[Pedal Assist]\r\nPT=2\r\nDA=0\r\nSL=3\r\nSSM=4\r\nWM=0\r\nSC=10\r\n"
                                                         "SDN=19\r\nTS=17\r\nCD=4\r\nSD=10\r\nKC=40\r\n");
        const int before = int(b.controller->requests().size());
        r = qrdctl({"write", "-p", b.controller.path, b.file("full.el"), "--dry-run"});
        QVERIFY2(r.status == 0, r.err);
        QVERIFY2(r.out.contains("Basic/LC\tLimited Current\t17\t19\n"), r.out);
        QVERIFY(r.out.contains("Basic/ALC9\tLimit Current9\t19\t17\n"));
        QVERIFY(r.out.contains("Throttle Handle/SV\tStart Voltage\t11\t10\n")); // the file lacks it: its default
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
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, QByteArray("Pedal Assist/KC\tKeep Current\t40\t55\n"));
        r = qrdctl({"diff", "port:" + b.controller.path, b.file("a.el"), "--json"});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out.simplified(), QByteArray("[ ]"));
    }

    void refusedByteNamesTheParameter()
    {
        VirtualControllerOptions o;
        o.refuse.insert(0x53, 9);
        Bench b(o);
        QCOMPARE(qrdctl({"read", "-p", b.controller.path, "-o", b.file("a.el")}).status, 0);
        b.file("b.el", QByteArray(b.read("a.el")).replace("SD=10", "SD=11"));
        const Run r = qrdctl({"write", "-p", b.controller.path, b.file("b.el")});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains("The Stop Decay setting error,Please reset."), r.err);
    }

    void failuresAndTheirStatus()
    {
        VirtualControllerOptions o;
        o.silent = true;
        Bench b(o);
        Run r = qrdctl({"info", "-p", b.controller.path, "--timeout", "1"});
        QCOMPARE(r.status, 3);
        QVERIFY2(r.err.contains("did not answer"), r.err);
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
