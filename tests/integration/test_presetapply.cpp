// qrdctl presets and apply end to end, and the guards' warnings of write: the real program
// against the virtual controller over a pseudo-terminal.
#include "controllerthread.h"
#include "putfile.h"
#include "qrdctlrun.h"
#include "sampleblocks.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

namespace {
// qrdctl's data folder during the tests: never the real user's.
struct DataHome {
    QTemporaryDir dir;
    QString backups() const { return dir.path() + QStringLiteral("/qrdcontroller/backups"); }
    QString presets() const { return dir.path() + QStringLiteral("/qrdcontroller/presets"); }
    QString put(const QString &path, const QByteArray &content) const
    {
        ::put(path, content);
        return path;
    }
    QString preset(const QString &name, const QByteArray &content) const
    {
        return put(presets() + QLatin1Char('/') + name + QStringLiteral(".qrdpreset"), content);
    }
    Run qrdctl(const QStringList &args) const { return runQrdctl(dir.path(), args); }
};

// Presets, their guards and backups are these tests' subject, not the line's timing: the
// controller answers unpaced.
struct Bench : SampleController {
    Bench(const VirtualControllerOptions &o = unpaced()) : SampleController(o) {}
};

const QByteArray Walk = "[Preset]\nTitle=Walk\nAuthor=Shop\n[Preset Throttle Handle]\nSL=1\nSC=20\n";
} // namespace

class TestPresetApply : public QObject
{
    Q_OBJECT
private slots:
    void applyChangesOnlyThePresetsKeys()
    {
        DataHome home;
        home.preset(QStringLiteral("walk"), Walk);
        Bench b;
        const Run r = home.qrdctl({"apply", "-p", b.controller.path, "walk", "--region", "eu"});
        QVERIFY2(r.status == 0, r.err.constData());
        // Throttle: SL 15 km/h (byte 15), SC 20 %; every other byte as it was.
        QCOMPARE(b.controller->block(0x54).toHex(), QByteArray("0b1300ff0f14"));
        QCOMPARE(b.controller->block(0x52).toHex(), sample::Basic.toHex());
        QCOMPARE(b.controller->block(0x53).toHex(), sample::Pedal.toHex());
        QCOMPARE(b.writeFrames(), 1); // the throttle block only
        QVERIFY(r.err.contains("Written and verified."));
        QVERIFY(r.out.contains("Throttle Handle/SL"));
        // The legal warning names the rule and its source, and does not stop the write.
        QVERIFY2(r.err.contains("warning: Throttle Handle/SL (Speed Limited) is 15 km/h, above the EU pedelec rule: a "
                                "throttle up to 6 km/h"),
                 r.err.constData());
        QVERIFY(r.err.contains("Regulation (EU) No 168/2013"));
        // The controller's values went into a backup first.
        const QStringList backups = QDir(home.backups()).entryList({"QR01_*.el"});
        QCOMPARE(backups.size(), 1);
    }

    void aDryRunWritesNothing()
    {
        DataHome home;
        Bench b;
        const Run r = home.qrdctl({"apply", "-p", b.controller.path, home.preset("walk", Walk), "--dry-run"});
        QCOMPARE(r.status, 0);
        QVERIFY(r.out.contains("Throttle Handle/SC"));
        QCOMPARE(b.writeFrames(), 0);
        QVERIFY(!QDir(home.backups()).exists() || QDir(home.backups()).entryList(QDir::Files).isEmpty());
    }

    void refusals_data()
    {
        QTest::addColumn<QByteArray>("preset");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("says");
        QTest::addColumn<bool>("portOpened");
        QTest::newRow("another model") << QByteArray("[Preset]\nTitle=X\nModels=QR07\n[Preset Pedal Assist]\nSL=11\n")
                                       << 1 << QByteArray("does not fit this controller") << true;
        QTest::newRow("above the controller's current")
            << QByteArray("[Preset]\nTitle=X\n[Preset Basic]\nLC=30\n") << 1
            << QByteArray("Basic/LC=30 A is above the controller's maximum current of 25 A") << true;
        QTest::newRow("an unknown key") << QByteArray("[Preset]\nTitle=X\n[Preset Basic]\nXX=1\n") << 2
                                        << QByteArray("unknown key XX") << false;
        QTest::newRow("a parameter file") << QByteArray("[Basic]\nLC=10\n") << 2 << QByteArray("not a preset") << false;
    }
    void refusals()
    {
        QFETCH(QByteArray, preset);
        QFETCH(int, status);
        QFETCH(QByteArray, says);
        QFETCH(bool, portOpened);
        DataHome home;
        Bench b;
        const Run r = home.qrdctl({"apply", "-p", b.controller.path, home.preset("p", preset)});
        QCOMPARE(r.status, status);
        QVERIFY2(r.err.contains(says), r.err.constData());
        QCOMPARE(b.writeFrames(), 0);
        QCOMPARE(!b.controller->requests().isEmpty(), portOpened);
    }

    void presetsAreListed()
    {
        DataHome home;
        const QString file = home.preset("walk", Walk);
        home.preset("broken", "[Preset]\nTitle=Broken\n");
        const Run r = home.qrdctl({"presets", "--json"});
        QCOMPARE(r.status, 0);
        const QJsonArray all = QJsonDocument::fromJson(r.out).array();
        QJsonObject walk;
        for (const QJsonValue &v : all)
            if (v.toObject().value("name").toString() == "walk")
                walk = v.toObject();
        QCOMPARE(walk.value("title").toString(), QStringLiteral("Walk"));
        QCOMPARE(walk.value("file").toString(), file);
        QCOMPARE(walk.value("keys").toArray().size(), 2);
        QVERIFY(r.err.contains("broken.qrdpreset"));
        const Run text = home.qrdctl({"presets"});
        QVERIFY(text.out.contains("walk  Walk  (Throttle Handle/SL, Throttle Handle/SC)"));
    }

    // A bike's history from the shell: a note, no backup equal to the newest, the list with
    // what changed, a diff against a backup by its name.
    void backupsFromTheShell()
    {
        DataHome home;
        Bench b;
        const QString bike = home.dir.path() + "/bike.el";
        QCOMPARE(home.qrdctl({"read", "-p", b.controller.path, "-o", bike}).status, 0);
        const QByteArray read = contentOf(bike);
        QVERIFY(read.contains("KC=40"));
        const QString shop = home.put(home.dir.path() + "/shop.el", QByteArray(read).replace("KC=40", "KC=50"));
        Run r = home.qrdctl({"write", "-p", b.controller.path, shop, "--note", "Anna, red frame"});
        QVERIFY2(r.status == 0, r.err.constData());
        // The same file again: nothing to write, so nothing to back up either.
        r = home.qrdctl({"write", "-p", b.controller.path, shop});
        QVERIFY2(r.status == 0 && r.err.contains("Nothing to write"), r.err.constData());
        QCOMPARE(QDir(home.backups()).entryList({"*.el"}).size(), 1);
        // The values as they came, written back: the shop's values are backed up first.
        r = home.qrdctl({"write", "-p", b.controller.path, bike});
        QVERIFY2(r.status == 0, r.err.constData());
        QCOMPARE(QDir(home.backups()).entryList({"*.el"}).size(), 2);
        // Put back to the shop's values by another hand: the controller holds what its newest
        // backup holds, and writing makes no third one.
        QByteArray pedal = sample::Pedal;
        pedal[10] = char(50); // KC
        b.controller->setBlock(0x53, pedal);
        r = home.qrdctl({"write", "-p", b.controller.path, bike});
        QVERIFY2(r.err.contains("are those of its newest backup"), r.err.constData());
        QCOMPARE(QDir(home.backups()).entryList({"*.el"}).size(), 2);

        r = home.qrdctl({"backups", "--json"});
        QCOMPARE(r.status, 0);
        const QJsonArray all = QJsonDocument::fromJson(r.out).array();
        QCOMPARE(all.size(), 2);
        const QJsonObject newest = all[0].toObject(), first = all[1].toObject();
        QCOMPARE(newest.value("controller").toString(), QStringLiteral("OSTR QR01 hw 1.0 fw 1.0.2.5 48V 25A"));
        QVERIFY(first.value("first").toBool());
        QCOMPARE(first.value("note").toString(), QStringLiteral("Anna, red frame"));
        QVERIFY(QFile::exists(first.value("file").toString()));
        QVERIFY(QDateTime::fromString(first.value("time").toString(), Qt::ISODate).isValid());
        const QJsonArray changed = newest.value("changed").toArray();
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed[0].toObject().value("key").toString(), QStringLiteral("Pedal Assist/KC"));
        QCOMPARE(changed[0].toObject().value("before").toDouble(), 40.0);
        QCOMPARE(changed[0].toObject().value("after").toDouble(), 50.0);
        const Run text = home.qrdctl({"backups"});
        QVERIFY(text.out.contains("\"Anna, red frame\"  (first: the values as they came)"));

        // The newest backup by its name against the controller, which holds the values as they
        // came again: KC differs.
        r = home.qrdctl({"diff", newest.value("name").toString(), "port:" + b.controller.path});
        QCOMPARE(r.status, 1);
        QVERIFY2(textRows(r.out).contains("Pedal Assist/KC Keep Current 50 % 40 %"), r.out.constData());
    }

    // Three new bikes of one model: the same identity, the same factory values. A shop's note
    // is its job's own: each write with a note gets a backup of its own, even when its values
    // are those of the newest, and no note ever replaces another.
    void notesOfTwoBikesNeverShareABackup()
    {
        DataHome home;
        Bench bikeA, bikeB, bikeC;
        const QString bike = home.dir.path() + "/bike.el";
        QCOMPARE(home.qrdctl({"read", "-p", bikeC.controller.path, "-o", bike}).status, 0);
        QFile f(bike);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString shop = home.put(home.dir.path() + "/shop.el", f.readAll().replace("KC=40", "KC=50"));
        Run r = home.qrdctl({"write", "-p", bikeC.controller.path, shop});
        QVERIFY2(r.status == 0, r.err.constData());
        const struct {
            Bench &bench;
            const char *note;
        } jobs[] = {{bikeA, "customer 1, red frame"}, {bikeB, "customer 2, blue frame"}};
        for (const auto &job : jobs) {
            r = home.qrdctl({"write", "-p", job.bench.controller.path, shop, "--note", job.note, "--json"});
            QVERIFY2(r.status == 0, r.err.constData());
            QVERIFY2(!r.err.contains("no new backup was made"), r.err.constData());
            QVERIFY2(r.err.contains("The controller's values are backed up in "), r.err.constData());
        }
        r = home.qrdctl({"backups", "--json"});
        const QJsonArray all = QJsonDocument::fromJson(r.out).array();
        QCOMPARE(all.size(), 3);
        QMap<QString, QString> notes; // note -> file
        for (const QJsonValue &v : all)
            notes.insert(v.toObject().value("note").toString(), v.toObject().value("file").toString());
        QCOMPARE(notes.keys(), (QStringList{"", "customer 1, red frame", "customer 2, blue frame"}));
        for (const QString &file : notes)
            QVERIFY(QFile::exists(file));
        // The first bike's backup was taken without a note and keeps none.
        QCOMPARE(all[2].toObject().value("note").toString(), QString());
    }

    // A 16" wheel set on a 26" bike: the write warns what the speed limits then mean, and goes.
    void writeWarnsWhatASmallerWheelMeans()
    {
        DataHome home;
        Bench b;
        const QString bike = home.dir.path() + "/bike.el";
        QCOMPARE(home.qrdctl({"read", "-p", b.controller.path, "-o", bike}).status, 0);
        QFile f(bike);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray content = f.readAll();
        QVERIFY(content.contains("WD=10\r\n"));
        const QString small =
            home.put(home.dir.path() + "/small.el", QByteArray(content).replace("WD=10\r\n", "WD=0\r\n"));
        const Run r = home.qrdctl({"write", "-p", b.controller.path, small, "--region", "eu"});
        QVERIFY2(r.status == 0, r.err.constData());
        QVERIFY2(r.err.contains("qrdctl: warning: Basic/WD (Wheel Diameter) changes from 26\" to 16\": on the wheel "
                                "and speed sensor of the "
                                "previous setting, Pedal Assist/SL (Speed Limited) at 17 km/h then rides at about 28 "
                                "km/h [Regulation (EU)"),
                 r.err.constData());
        QCOMPARE(quint8(b.controller->block(0x52).at(22)), quint8(32));
    }

    // The plausibility guard speaks in write too, and never refuses.
    void writeWarnsOfImplausibleValues()
    {
        DataHome home;
        Bench b;
        const QString bike = home.dir.path() + "/bike.el";
        QCOMPARE(home.qrdctl({"read", "-p", b.controller.path, "-o", bike}).status, 0);
        QByteArray content = contentOf(bike);
        QVERIFY(content.contains("LBP=38") && content.contains("SV=11"));
        content.replace("LBP=38", "LBP=10").replace("SV=11", "SV=40");
        home.put(bike, content);
        const Run r = home.qrdctl({"write", "-p", b.controller.path, bike});
        QVERIFY2(r.status == 0, r.err.constData());
        QVERIFY2(
            r.err.contains("warning: Basic/LBP (Low Battery Protect) is 10 V; a 48V controller expects 38 to 43 V"),
            r.err.constData());
        QVERIFY(r.err.contains("warning: Throttle Handle/SV (Start Voltage) is 40 (4.0 V), at or above Throttle "
                               "Handle/EV (End Voltage) 19 (1.9 V)"));
        QCOMPARE(quint8(b.controller->block(0x52)[0]), quint8(10));
    }
};

QTEST_GUILESS_MAIN(TestPresetApply)
#include "test_presetapply.moc"
