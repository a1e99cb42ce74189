// What a change does, one sentence per value: the worked-out power, currents and speeds, the
// legal limit's reason, in English and through the language pack.
#include "core/lang/captiontable.h"
#include "core/lang/langfiles.h"
#include "core/link/session.h"
#include "core/params/changeeffects.h"
#include "core/params/guards.h"
#include <QTest>

namespace {

// Checks the sentences that changeeffects::effects() builds from two parameter sets, one before
// and one after a change. The helpers turn short lists of block, key and value into those sets and
// supply a controller identity; the tests then compare the resulting text, parameter order or
// count. The wording comes through a lookup function handed to effects(), so the same calls run
// against the built-in English and against the language pack on disk. The tests share no state and
// can run in any order.
constexpr std::uint8_t B = 0x52, P = 0x53, T = 0x54;

QString english(const char *key) { return QString::fromUtf8(lang::uiEnglish(key)); }

// Only the voltage class varies between tests. The expected lines tie class 1 to 36 V, 2 to 48 V
// and 3 to 60 V, while class 5 yields no single voltage to calculate with.
ControllerIdentity identity(int voltageClass)
{
    ControllerIdentity id;
    id.manufacturer = "OSTR";
    id.model = "QR01";
    id.hardware = "1.0";
    id.firmware = "1.0.2.5";
    id.voltageClass = voltageClass;
    id.maxCurrent = 40;
    return id;
}

// A value by block, key and what its control holds: a number's text, a list's position.
struct Value {
    std::uint8_t block;
    const char *key;
    QString text;
    // Stays -1 for plain numbers. List entries such as SL and DA give a position and leave the
    // text empty; the wheel diameter gives both.
    int index = -1;
};

// Parameters not named in the list keep the state of a fresh ParameterSet, equal on both sides of
// a comparison, so only the listed differences can show up as effects. The block is needed beside
// the key because SL and DA are used in both P and T.
params::ParameterSet setOf(const QList<Value> &values)
{
    params::ParameterSet set;
    for (const Value &v : values)
        set.set(params::ParameterSet::indexOf(v.block, v.key), params::FieldValue{v.text, v.index});
    return set;
}

// Speed limit list positions: 0 the display's, then 15 km/h onwards.
Value speedLimit(std::uint8_t block, int kmh) { return {block, "SL", {}, kmh == 0 ? 0 : kmh - 14}; }

} // namespace

// Lets QList<Value> travel through the test table's columns. The macro has to stand at global
// scope, hence after the unnamed namespace is closed.
Q_DECLARE_METATYPE(Value)

class TestChangeEffects : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before oneValue() and then calls that once per row. Column names and types
    // must match its QFETCH lines, and a row's values must follow the column order.
    void oneValue_data()
    {
        QTest::addColumn<QList<Value>>("before");
        QTest::addColumn<QList<Value>>("after");
        QTest::addColumn<int>("voltageClass"); // -1: no controller connected
        QTest::addColumn<QString>("region");
        QTest::addColumn<QString>("line");

        // 22 A × 48 V = 1056 W, given as about 1 kW.
        QTest::newRow("current up, 48 V")
            << QList<Value>{{B, "LC", "18"}} << QList<Value>{{B, "LC", "22"}} << 2 << ""
            << "Limited Current 18 → 22 A: up to about 1 kW from a 48 V battery; more heat on long climbs";
        // 15 A × 36 V = 540 W, below a kilowatt and so shown in watts. A decrease also swaps the
        // remark about heat for one about climbing.
        QTest::newRow("current down, 36 V")
            << QList<Value>{{B, "LC", "22"}} << QList<Value>{{B, "LC", "15"}} << 1 << ""
            << "Limited Current 22 → 15 A: up to about 540 W from a 36 V battery; less pull on climbs, less heat";
        // 25 A × 60 V = 1500 W, which must keep its half: 1.5 kW.
        QTest::newRow("current, 60 V, half kilowatts")
            << QList<Value>{{B, "LC", "18"}} << QList<Value>{{B, "LC", "25"}} << 3 << ""
            << "Limited Current 18 → 25 A: up to about 1.5 kW from a 60 V battery; more heat on long climbs";
        QTest::newRow("current, no controller")
            << QList<Value>{{B, "LC", "18"}} << QList<Value>{{B, "LC", "22"}} << -1 << ""
            << "Limited Current 18 → 22 A: more power from the battery; more heat on long climbs";
        // A controller is connected, yet the sentence falls back to words without watts, as it
        // does with none.
        QTest::newRow("current, a range of voltages")
            << QList<Value>{{B, "LC", "22"}} << QList<Value>{{B, "LC", "18"}} << 5 << ""
            << "Limited Current 22 → 18 A: less power from the battery; less pull on climbs, less heat";
        // LC is 18 in both sets, so it adds no effect of its own but is the base for the
        // percentage: 80 % of 18 A = 14.4 A.
        QTest::newRow("level current of the new LC")
            << QList<Value>{{B, "LC", "18"}, {B, "ALC3", "60"}} << QList<Value>{{B, "LC", "18"}, {B, "ALC3", "80"}} << 2
            << ""
            << "Limit Current3 60 → 80 %: assist level 3 draws at most 14.4 A (of Limited Current 18 A)";
        // The base comes from another block, P's speed limit: 80 % of 25 km/h = 20 km/h.
        QTest::newRow("level speed of the assist limit")
            << QList<Value>{speedLimit(P, 25), {B, "ALBP3", "60"}}
            << QList<Value>{speedLimit(P, 25), {B, "ALBP3", "80"}} << 2 << ""
            << "Limit SPD3 60 → 80 %: assist level 3 assists up to 20 km/h (of the speed limit 25 km/h)";
        // Position 0 holds no speed to multiply, so the percentage itself stays in the sentence.
        QTest::newRow("level speed, limit by display")
            << QList<Value>{speedLimit(P, 0), {B, "ALBP3", "60"}} << QList<Value>{speedLimit(P, 0), {B, "ALBP3", "80"}}
            << 2 << ""
            << "Limit SPD3 60 → 80 %: assist level 3 assists up to 80 % of the speed limit";
        QTest::newRow("assist limit above the law")
            << QList<Value>{speedLimit(P, 25)} << QList<Value>{speedLimit(P, 32)} << 2 << "eu"
            << "Speed Limited 25 → 32 km/h: pedal assist stops above 32 km/h; more than the EU pedelec rule allows (25 "
               "km/h)";
        // Exactly 25 km/h still counts as within the rule; the remark needs a higher value.
        QTest::newRow("assist limit within the law")
            << QList<Value>{speedLimit(P, 32)} << QList<Value>{speedLimit(P, 25)} << 2 << "eu"
            << "Speed Limited 32 → 25 km/h: pedal assist stops above 25 km/h";
        QTest::newRow("assist limit, no region")
            << QList<Value>{speedLimit(P, 25)} << QList<Value>{speedLimit(P, 32)} << 2 << ""
            << "Speed Limited 25 → 32 km/h: pedal assist stops above 32 km/h";
        // The same key in block T is measured against 6 km/h instead of 25. With a non-numeric
        // entry on one side, both values appear as their list texts.
        QTest::newRow("throttle limit above the law")
            << QList<Value>{speedLimit(T, 0)} << QList<Value>{speedLimit(T, 20)} << 2 << "eu"
            << "Speed Limited By Display's Command → 20Km/H: the throttle alone drives the bike up to 20 km/h; more "
               "than the EU pedelec rule allows (6 km/h)";
        QTest::newRow("limit to the display")
            << QList<Value>{speedLimit(P, 25)} << QList<Value>{speedLimit(P, 0)} << 2 << "eu"
            << "Speed Limited 25Km/H → By Display's Command: the display sets the speed limit";
        // Position 0 is the display's, so a level sits one place further on: position 4 is level
        // 3. The name is spelled as the parameter table has it for this block.
        QTest::newRow("assist level fixed")
            << QList<Value>{{P, "DA", {}, 0}} << QList<Value>{{P, "DA", {}, 4}} << 2 << ""
            << "Disignated Assist By Display's Command → 3: the controller starts at assist level 3 when switched on";
        QTest::newRow("assist level to the display")
            << QList<Value>{{T, "DA", {}, 1}} << QList<Value>{{T, "DA", {}, 0}} << 2 << ""
            << "Designated Assist 0 → By Display's Command: the display chooses the assist level";
        QTest::newRow("battery cut-off")
            << QList<Value>{{B, "LBP", "40"}} << QList<Value>{{B, "LBP", "42"}} << 2 << ""
            << "Low Battery Protect 40 → 42 V: the motor switches off when the battery falls below 42 V";
        QTest::newRow("wheel") << QList<Value>{{B, "WD", "26", 10}} << QList<Value>{{B, "WD", "700C", 12}} << 2 << ""
                               << "Wheel Diameter 26\" → 700C: the speed is worked out for a 700C wheel: the "
                                  "speedometer and every speed limit follow it";
        // A parameter without a sentence of its own points to its help number instead.
        QTest::newRow("another value: its help")
            << QList<Value>{{P, "KC", "10"}} << QList<Value>{{P, "KC", "30"}} << 2 << ""
            << "Keep Current 10 → 30 %: see help No. 17";
    }
    void oneValue()
    {
        QFETCH(QList<Value>, before);
        QFETCH(QList<Value>, after);
        QFETCH(int, voltageClass);
        QFETCH(QString, region);
        QFETCH(QString, line);
        const ControllerIdentity id = identity(voltageClass);
        // Class -1 becomes a null identity here, which is how effects() learns that no controller
        // is connected.
        const QList<changeeffects::Effect> found = changeeffects::effects(
            setOf(before), setOf(after), voltageClass < 0 ? nullptr : &id, guards::region(region), english);
        // QCOMPARE leaves the test on a mismatch, so found[0] below is not reached with an empty
        // list.
        QCOMPARE(found.size(), 1);
        QCOMPARE(found[0].line(QString::fromLatin1(params::Parameters[found[0].parameter].name)), line);
    }

    // One line per changed value, none for the unchanged, in the parameter file's order.
    void everyChangedValue()
    {
        const params::ParameterSet before = setOf({{B, "LC", "18"}, {P, "KC", "10"}, {T, "SV", "11"}});
        // KC is unchanged and must not appear. ALC1 is set only here, which counts as a change.
        const params::ParameterSet after =
            setOf({{B, "LC", "20"}, {P, "KC", "10"}, {T, "SV", "12"}, {B, "ALC1", "30"}});
        const ControllerIdentity id = identity(2);
        QStringList keys;
        for (const changeeffects::Effect &e : changeeffects::effects(before, after, &id, nullptr, english))
            keys << QString::fromLatin1(params::Parameters[e.parameter].key);
        // ALC1 was set last but comes second, so the order does not follow the order of setting.
        QCOMPARE(keys, (QStringList{"LC", "ALC1", "SV"}));
        QVERIFY(changeeffects::effects(after, after, &id, nullptr, english).isEmpty());
    }

    // The words come from the language pack: German, with its decimal sign.
    void inTheLanguagePack()
    {
        const places::Places places = places::Places::portable(QStringLiteral(QRD_SOURCE_DIR "/data/"));
        // Captures places by reference, so it may only be used while that object lives. Index 1
        // selects German.
        const auto german = [&](const char *key) { return lang::uiText(places, key, 1); };
        const ControllerIdentity id = identity(3);
        const QList<changeeffects::Effect> found = changeeffects::effects(
            setOf({{B, "LC", "18"}, speedLimit(P, 25)}), setOf({{B, "LC", "25"}, speedLimit(P, 30)}), &id,
            guards::region(QStringLiteral("eu")), german);
        QCOMPARE(found.size(), 2);
        // Compares the effect alone, without the name and the old and new values that line() puts
        // before it. 25 A × 60 V gives 1.5 kW, written with a comma.
        QCOMPARE(found[0].effect,
                 QStringLiteral("bis etwa 1,5 kW aus einem Akku mit 60 V; mehr Wärme bei langen Anstiegen"));
        QCOMPARE(found[1].effect,
                 QStringLiteral(
                     "die Tretunterstützung endet über 30 km/h; mehr, als die EU-Pedelec-Regel erlaubt (25 km/h)"));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestChangeEffects)
#include "test_changeeffects.moc"
