// The parameter set apart from any window: blocks, files, checks, export and diff.
#include "core/errors.h"
#include "core/params/parameterset.h"
#include "sampleblocks.h"
#include <QTemporaryDir>
#include <QTest>

namespace {
using sample::Basic;
using sample::Pedal;
using sample::Throttle;
} // namespace

// Each slot builds its own ParameterSet objects, and its own temporary folder where it needs a
// file, so the slots share nothing and can run in any order.
class TestParameterSet : public QObject
{
    Q_OBJECT
private slots:
    // Goes out through save and back through load into a second, fresh set, so a byte can only
    // match if the file carried it. The blocks are compared as hex to make a failure readable.
    void blockToFileAndBackByteForByte()
    {
        params::ParameterSet set;
        set.setBlock(0x52, Basic);
        set.setBlock(0x53, Pedal);
        set.setBlock(0x54, Throttle);
        QTemporaryDir dir;
        const QString path = dir.path() + "/bike.el";
        set.save(path);
        params::ParameterSet again;
        again.load(path);
        QCOMPARE(again.block(0x52).data.toHex(), Basic.toHex());
        QCOMPARE(again.block(0x53).data.toHex(), Pedal.toHex());
        QCOMPARE(again.block(0x54).data.toHex(), Throttle.toHex());
        QVERIFY(params::ParameterSet::diff(set, again).isEmpty());
        QFile f(path);
        // Opened without QIODevice::Text, so the line ends reach the comparison as the \r\n that
        // was written.
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        // Numbers as numbers, lists as positions, the wheel (byte 0x34: 52 half inches, 26") as its position.
        QVERIFY(text.startsWith("[Basic]\r\nLBP=38\r\nLC=17\r\nALC0=10\r\n"));
        // Lists are stored by position counted from 0. WD=10 is 26 inches in a list that starts at
        // 16, and SL=3 is 17 km/h because position 0 means the display decides and position 1 is
        // 15.
        QVERIFY(text.contains("WD=10\r\nSMM=1\r\nSMS=24\r\n[Pedal Assist]\r\nPT=2\r\nDA=0\r\nSL=3\r\n"));
        QVERIFY(text.endsWith("[Throttle Handle]\r\nSV=11\r\nEV=19\r\nMODE=0\r\nDA=0\r\nSL=5\r\nSC=17\r\n"));
    }

    // The changes are made in the order throttle, basic, pedal, so the expected order can only
    // come from diff itself. A number shows as its text, a list as its position.
    void diffListsTheChangedParametersInFileOrder()
    {
        params::ParameterSet a, b;
        b.set(params::ParameterSet::indexOf(0x54, "SC"), {QStringLiteral("30"), -1});
        b.set(params::ParameterSet::indexOf(0x52, "LC"), {QStringLiteral("22"), -1});
        b.set(params::ParameterSet::indexOf(0x53, "DA"), {QString(), 3});
        const QList<params::Difference> d = params::ParameterSet::diff(a, b);
        QCOMPARE(d.size(), 3);
        QCOMPARE(QString(params::Parameters[d[0].parameter].key) + "=" + d[0].a + ">" + d[0].b,
                 QStringLiteral("LC=10>22"));
        QCOMPARE(QString(params::Parameters[d[1].parameter].key) + "=" + d[1].a + ">" + d[1].b,
                 QStringLiteral("DA=0>3"));
        // DA exists in block 0x53 and in 0x54, so the key alone would not show which one was
        // reported.
        QCOMPARE(params::Parameters[d[1].parameter].block, std::uint8_t(0x53));
        QCOMPARE(QString(params::Parameters[d[2].parameter].key) + "=" + d[2].a + ">" + d[2].b,
                 QStringLiteral("SC=10>30"));
    }

    void checksInTheirOrderWithTheControllersCurrent()
    {
        params::ParameterSet set;
        // A new set holds 10 in its number fields, as LC=10 shows in the diff test. CD allows only
        // 1 to 8, so it must be changed before the checks can pass.
        set.set(params::ParameterSet::indexOf(0x53, "CD"), {QStringLiteral("5"), -1});
        QCOMPARE(set.failedCheck(params::flashChecks(), 25), std::nullopt);
        // LC is still 10: it passes with a controller maximum of 25 and fails with 9.
        QCOMPARE(set.failedCheck(params::flashChecks(), 9).value_or(QString()),
                 QStringLiteral("The Limited Current is out of range,Please input again."));
        set.set(params::ParameterSet::indexOf(0x53, "KC"), {QStringLiteral("0"), -1});
        set.set(params::ParameterSet::indexOf(0x54, "SV"), {QStringLiteral("60"), -1});
        // KC 0 and SV 60 are both out of range, but flashChecks has KC last, so the message for SV
        // is the one returned.
        QCOMPARE(set.failedCheck(params::flashChecks(), 25).value_or(QString()),
                 QStringLiteral("The Start Voltage is out of range,Please input again."));
    }

    void exportWithTheBuiltInCaptions()
    {
        params::ParameterSet set;
        set.setBlock(0x52, Basic);
        set.setBlock(0x53, Pedal);
        set.setBlock(0x54, Throttle);
        const QStringList lines = set.exportLines();
        // 3 headings, 15 basic, 11 pedal and 6 throttle lines make 35, and one more line stands
        // before the second and the third heading. The basic page needs only 15 lines for its 25
        // parameters because each assist level puts two values on one line.
        QCOMPARE(lines.size(), 37);
        QCOMPARE(lines[0], QStringLiteral("Basic"));
        QCOMPARE(lines[1], QStringLiteral("Low Battery Protect(V)::  38"));
        QCOMPARE(lines[3], QStringLiteral("Assit0::  10,25"));
        QCOMPARE(lines[13], QStringLiteral("Wheel Diameler(Inch)::  26"));
        QCOMPARE(lines[14], QStringLiteral("Speed Meter Model::  Internal,Motor Meter"));
        QCOMPARE(lines[17], QStringLiteral("Pedal Assist"));
        QCOMPARE(lines[18], QStringLiteral("Pedal Type: :  BB-Sensor-32"));
        QCOMPARE(lines[19], QStringLiteral("Disignated Assist: :  By Display's Command"));
        QCOMPARE(lines[20], QStringLiteral("Speed Limited: :  17Km/H"));
        QCOMPARE(lines[24], QStringLiteral("Work Mode(Angular Speed of pedal/wheel*10): :  Undeterminated"));
        QCOMPARE(lines[30], QStringLiteral("Throttle Handle"));
        QCOMPARE(lines[33], QStringLiteral("Mode: :  Speed"));
    }

    void saveRefusesTextThatIsNoNumber()
    {
        params::ParameterSet set;
        // set takes the text as it is; the conversion to a number, and so the refusal, comes with
        // save.
        set.set(params::ParameterSet::indexOf(0x52, "LC"), {QStringLiteral("1a"), -1});
        QTemporaryDir dir;
        QVERIFY_THROWS_EXCEPTION(ConvertError, set.save(dir.path() + "/a.el"));
        // The refusal must leave no file behind, not even one with the first part written.
        QVERIFY(!QFile::exists(dir.path() + "/a.el"));
    }

    // A value longer than any number is refused with its key named, not read as the number it
    // starts or ends with; one of the longest length that is read still counts.
    void overLongValueIsRefusedWithItsKey()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/long.el";
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // LC gets 5002 characters, far over the limit of 2047. LBP gets 2045 zeros and two digits,
        // exactly 2047, and must still be read as 19.
        f.write("[Basic]\r\nLC=" + QByteArray(5000, '0') + "25\r\nLBP=" + QByteArray(2045, '0') + "19\r\n");
        f.close();
        params::ParameterSet set;
        const int lc = params::ParameterSet::indexOf(0x52, "LC");
        // Differs from the starting value 10, so a reset to the default would show as well as a
        // reading of the leading zeros.
        set.set(lc, {QStringLiteral("25"), -1});
        const params::LoadReport report = set.loadPresent(path);
        bool named = false;
        // Looks for one matching problem among however many are reported, so other entries in the
        // report do not matter.
        for (const params::FileProblem &p : report.problems)
            named = named
                    || (p.parameter == lc && p.kind == params::FileProblem::Unreadable
                        && p.text.contains("longer than 2047"));
        QVERIFY(named);
        QCOMPARE(set.value(lc).text, QStringLiteral("25")); // kept, not 0
        QCOMPARE(set.value(params::ParameterSet::indexOf(0x52, "LBP")).text, QStringLiteral("19"));
    }
};

// Runs the slots with a QCoreApplication but no window system. The class sits in a .cpp file, so
// the moc output has to be included after it.
QTEST_GUILESS_MAIN(TestParameterSet)
#include "test_parameterset.moc"
