// Presets and the two guards apart from any window: the file format, its refusals, which
// controllers a preset fits, and the warnings of the legal-limits and plausibility guards.
#include "core/link/session.h"
#include "core/params/guards.h"
#include "core/params/presets.h"
#include "sampleblocks.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Tests how preset files are loaded, refused, applied, matched to a controller and found by name,
// and which warnings the guards give for a parameter set. The preset tests write a small file into
// a temporary folder, load it and compare the result or the text of the problems. The guard tests
// load nothing: they start from the sample blocks, change a few values and compare the warnings,
// in places word for word. Where a test has a _data partner, Qt Test runs it once per row, so a
// new case is a new row. The tests share no state, as each builds its own folder and sets.
constexpr std::uint8_t B = 0x52, P = 0x53, T = 0x54;

// Writes the file and hands back its path, ready to pass to load. The content is flushed and the
// file closed when f goes out of scope on return, so the caller reads it complete. QFile creates
// no folders: a name with a subfolder needs that folder made first.
QString put(const QTemporaryDir &dir, const QString &name, const QByteArray &content)
{
    const QString path = dir.path() + QLatin1Char('/') + name;
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(content);
    return path;
}

const QByteArray Head = "[Preset]\nTitle=Test\nDescription=A test\nAuthor=Shop\n";

// The index counts across all blocks, as in params::Parameters. The block is needed because keys
// repeat: SL exists in both the pedal and the throttle block.
int at(std::uint8_t block, const char *key) { return params::ParameterSet::indexOf(block, key); }

// Fills in only the three facts the tests vary; the rest stays at its defaults. Class 1 is the 36V
// and class 2 the 48V controller in the expectations below.
ControllerIdentity controller(int voltageClass, int maxCurrent, const QString &model = QStringLiteral("QR01"))
{
    ControllerIdentity id;
    id.model = model;
    id.voltageClass = voltageClass;
    id.maxCurrent = maxCurrent;
    return id;
}

// Returns a fresh set with all three blocks filled, so that a test can change its own copy and
// still compare with an untouched one.
params::ParameterSet sampleSet()
{
    params::ParameterSet set;
    set.setBlock(B, sample::Basic);
    set.setBlock(P, sample::Pedal);
    set.setBlock(T, sample::Throttle);
    return set;
}

// The speed limit lists: position 0 "By Display's Command", position n is n + 14 km/h.
void setSpeed(params::ParameterSet &set, std::uint8_t block, int kmh)
{
    // A list value is given by its position, with the text left empty. 25 km/h becomes position 11
    // and 15 km/h position 1. Pass 0 or at least 15: 14 would come out as position 0, which means
    // "by display", and less would be negative.
    set.set(at(block, "SL"), {QString(), kmh == 0 ? 0 : kmh - 14});
}
} // namespace

// Qt Test calls each private slot as a test, except those ending in _data, which supply the rows
// for the slot of the same name.
class TestPresets : public QObject
{
    Q_OBJECT
private slots:
    void aPresetFileIsReadWithItsFacts()
    {
        QTemporaryDir dir;
        // The content varies the spelling on purpose: a space after one comma and none after the
        // other, a comment line, and ssm in lower case, which must still be found as SSM.
        const QString path = put(dir, "shop.qrdpreset",
                                 Head
                                     + "Models=QR01, QR02\nVoltages=36V,48V\nMaxCurrent=15-25\n; a comment\n"
                                       "[Preset Pedal Assist]\nSL=11\nssm=5\n[Preset Throttle Handle]\nSC=20\n");
        const presets::LoadResult r = presets::load(path);
        // On failure QVERIFY2 leaves the function, so the dereference below is only reached with a
        // preset. The joined problems tell why the file was refused.
        QVERIFY2(r.preset, qPrintable(r.problems.join('\n')));
        const presets::Preset &p = *r.preset;
        // The name comes from the file name without its extension, not from the Title.
        QCOMPARE(p.name, QStringLiteral("shop"));
        QCOMPARE(p.title, QStringLiteral("Test"));
        QCOMPARE(p.author, QStringLiteral("Shop"));
        QCOMPARE(p.models, QStringList({"QR01", "QR02"}));
        QCOMPARE(p.voltages, QStringList({"36V", "48V"}));
        QCOMPARE(p.minCurrent, 15);
        QCOMPARE(p.maxCurrent, 25);
        QCOMPARE(p.parameters, QList<int>({at(P, "SL"), at(P, "SSM"), at(T, "SC")}));
        // The file gives only the position 11; the text is looked up from the list, 11 + 14 = 25
        // km/h.
        QCOMPARE(p.values.value(at(P, "SL")).text, QStringLiteral("25Km/H"));
        // Applied, only its keys change.
        const params::ParameterSet base = sampleSet();
        // Returns a changed copy: base has to stay as it was for the diff that follows.
        const params::ParameterSet after = presets::applied(p, base);
        QList<int> changed;
        for (const params::Difference &d : params::ParameterSet::diff(base, after))
            changed << d.parameter;
        QCOMPARE(changed, QList<int>({at(P, "SL"), at(P, "SSM"), at(T, "SC")}));
        // SC=20 is the 14 (hex) in the last byte; the diff above already shows that nothing else
        // in this block moved.
        QCOMPARE(after.block(T).data.toHex(), QByteArray("0b1300ff1314"));
    }

    // The words of a preset per language: each one the file gives for the language, the
    // others as written without one; a language the program has not is refused.
    void wordsInTheChosenLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("author");
        QTest::newRow("German: all three") << "ger"
                                           << "Sanfter Start"
                                           << "Weich anfahren"
                                           << "Werkstatt";
        // The fallback works word by word: a translated title does not hide the description and
        // author that have no French version.
        QTest::newRow("French: the title only") << "french"
                                                << "Démarrage doux"
                                                << "A test"
                                                << "Shop";
        QTest::newRow("Swedish: none given") << "swedish"
                                             << "Test"
                                             << "A test"
                                             << "Shop";
        // This name is not among the languages a file may use, as the refusal of Title[de] lists
        // them, yet asking for it is allowed and gives the words without a language.
        QTest::newRow("org. English") << "org_engl"
                                      << "Test"
                                      << "A test"
                                      << "Shop";
    }
    void wordsInTheChosenLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, title);
        QFETCH(QString, description);
        QFETCH(QString, author);
        QTemporaryDir dir;
        // One file serves all rows. AUTHOR and title are written in unusual case, so the rows also
        // show that entry names with a language are matched regardless of case.
        const presets::LoadResult r =
            presets::load(put(dir, "p.qrdpreset",
                              Head
                                  + "Title[ger]=Sanfter Start\nDescription[ger]=Weich anfahren\nAUTHOR[ger]=Werkstatt\n"
                                    "title[french]=Démarrage doux\n[Preset Basic]\nLC=10\n"));
        QVERIFY2(r.preset, qPrintable(r.problems.join('\n')));
        const presets::Words w = r.preset->words(language);
        QCOMPARE(w.title, title);
        QCOMPARE(w.description, description);
        QCOMPARE(w.author, author);
        QCOMPARE(r.preset->title, QStringLiteral("Test")); // the words without a language stay
    }

    // Reads the real files from the source tree, whose path the build passes in as QRD_SOURCE_DIR.
    // A preset added there is checked without changing this test.
    void theShippedPresetsLoadAndNoParameterFileReaderTakesThem()
    {
        const QStringList files = QDir(QStringLiteral(QRD_SOURCE_DIR "/data/presets")).entryList({"*.qrdpreset"});
        // Without this, a wrong path would give an empty list and the loop below would pass having
        // checked nothing.
        QVERIFY(files.size() >= 3);
        for (const QString &f : files) {
            const QString path = QStringLiteral(QRD_SOURCE_DIR "/data/presets/") + f;
            const presets::LoadResult r = presets::load(path);
            QVERIFY2(r.preset, qPrintable(f + ": " + r.problems.join('\n')));
            QVERIFY(!r.preset->description.isEmpty());
            // Its words in every language of the program, each its own.
            for (const char *language : {"ger", "esp", "french", "italy", "portugues", "swedish", "tuerkisch"}) {
                // Title and description must differ from the words without a language, which
                // catches a missing translation that fell back. The author only has to be present,
                // since a name may be the same in every language.
                const presets::Words w = r.preset->words(QLatin1String(language));
                QVERIFY2(w.title != r.preset->title && w.description != r.preset->description && !w.author.isEmpty(),
                         qPrintable(f + ": " + language));
            }
            // A preset must not be taken for a parameter file, as it holds only some of the
            // values.
            params::ParameterSet set;
            QVERIFY2(!set.load(path).parameterFile, qPrintable(f));
            // Right for every controller it claims: here, any.
            for (int cls = 0; cls <= 5; ++cls)
                QVERIFY2(presets::misfits(*r.preset, controller(cls, 15)).isEmpty(), qPrintable(f));
        }
    }

    void refusals_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        // Builds a preset that sets every parameter of the three blocks. It is made from the table
        // of parameters, so it remains a full set when the table grows.
        QByteArray full = Head;
        for (std::uint8_t b : {B, P, T}) {
            full += QByteArray("[Preset ") + params::sectionName(b) + "]\n";
            for (const params::Parameter &p : params::Parameters)
                if (p.block == b)
                    full += QByteArray(p.key) + "=1\n";
        }
        QTest::newRow("a full set") << full << "full set";
        QTest::newRow("an unknown key") << Head + "[Preset Basic]\nXX=1\n"
                                        << "unknown key XX";
        // KC is a real key, but of Pedal Assist; a key is looked up only in the block of its
        // section.
        QTest::newRow("a key of another block") << Head + "[Preset Basic]\nKC=10\n"
                                                << "unknown key KC";
        QTest::newRow("an unknown section") << Head + "[Preset Brakes]\nLC=1\n"
                                            << "unknown section";
        // One past position 26, which stands for 40 km/h.
        QTest::newRow("a list position beyond its list") << Head + "[Preset Pedal Assist]\nSL=27\n"
                                                         << "Pedal Assist/SL=27 is outside";
        // A value is stored in one byte, so 255 is the most it can hold and 256 the first one
        // refused.
        QTest::newRow("a value beyond its byte") << Head + "[Preset Basic]\nLC=256\n"
                                                 << "Basic/LC=256 is outside";
        // 0 fits the byte and is still refused: this key has a narrower range of its own, and the
        // message names it.
        QTest::newRow("outside a range check") << Head + "[Preset Pedal Assist]\nKC=0\n"
                                               << "Pedal Assist/KC=0 is outside 1 to 100";
        QTest::newRow("no number") << Head + "[Preset Throttle Handle]\nSC=ten\n"
                                   << "is no number";
        // Keys are compared regardless of case, so SC and sc are the same key, and the second is
        // refused instead of silently winning.
        QTest::newRow("twice") << Head + "[Preset Throttle Handle]\nSC=10\nsc=11\n"
                               << "given twice";
        QTest::newRow("no values") << Head << "sets no value";
        // Writes its own section because Head already has a Title.
        QTest::newRow("no title") << QByteArray("[Preset]\n[Preset Basic]\nLC=10\n") << "no Title";
        // A section named plainly [Basic], without "Preset " before it, marks the other file
        // format.
        QTest::newRow("a parameter file") << QByteArray("[Basic]\nLC=10\n") << "not a preset";
        QTest::newRow("a language the program has not") << Head + "Title[de]=Test\n[Preset Basic]\nLC=10\n"
                                                        << "line 5: Title[de] names no language of the program (eng, "
                                                           "ger, esp, french, italy, portugues, swedish, tuerkisch)";
        QTest::newRow("a language for an entry that has none") << Head + "Models[ger]=QR01\n[Preset Basic]\nLC=10\n"
                                                               << "unknown entry Models[ger]";
        // Both numbers are valid by themselves; the range is refused because it runs from high to
        // low.
        QTest::newRow("a bad current range") << Head + "MaxCurrent=25-15\n[Preset Basic]\nLC=10\n"
                                             << "MaxCurrent takes amperes";
    }
    // Looks for the reason as a part of all problems joined, so a row may cause further problems
    // without failing. No preset may come back along with them.
    void refusals()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const presets::LoadResult r = presets::load(put(dir, "p.qrdpreset", content));
        QVERIFY(!r.preset);
        QVERIFY2(r.problems.join('\n').contains(reason), qPrintable(r.problems.join('\n')));
    }

    void whichControllersAPresetFits_data()
    {
        QTest::addColumn<QByteArray>("facts");
        QTest::addColumn<QByteArray>("values");
        QTest::addColumn<int>("voltageClass");
        QTest::addColumn<int>("maxCurrent");
        QTest::addColumn<QString>("misfit"); // empty: it fits
        // LC=15 lies below each controller current used in these rows, so it causes no misfit
        // itself and a row tests only its own fact.
        QTest::newRow("any") << QByteArray() << QByteArray("[Preset Basic]\nLC=15\n") << 2 << 25 << "";
        QTest::newRow("another model") << QByteArray("Models=QR07\n") << QByteArray("[Preset Basic]\nLC=15\n") << 2
                                       << 25 << "models QR07";
        // 40 V lies within the 38 to 43 V expected of a 48V controller. The last row uses the same
        // value on a 36V one, where it does not fit.
        QTest::newRow("its voltage") << QByteArray("Voltages=48V\n") << QByteArray("[Preset Basic]\nLBP=40\n") << 2
                                     << 25 << "";
        QTest::newRow("another voltage") << QByteArray("Voltages=48V\n") << QByteArray("[Preset Basic]\nLC=15\n") << 1
                                         << 25 << "48V controllers, this one is 36V";
        QTest::newRow("below its currents")
            << QByteArray("MaxCurrent=20-30\n") << QByteArray("[Preset Basic]\nLC=15\n") << 2 << 18 << "20 to 30 A";
        // States no facts at all: the values themselves are also held against the controller, here
        // 30 A against its 25 A.
        QTest::newRow("a current above the controller's")
            << QByteArray() << QByteArray("[Preset Basic]\nLC=30\n") << 2 << 25 << "Basic/LC=30 A is above";
        QTest::newRow("a cut-off of another class")
            << QByteArray() << QByteArray("[Preset Basic]\nLBP=40\n") << 1 << 25 << "28 to 32 V";
    }
    void whichControllersAPresetFits()
    {
        QFETCH(QByteArray, facts);
        QFETCH(QByteArray, values);
        QFETCH(int, voltageClass);
        QFETCH(int, maxCurrent);
        QFETCH(QString, misfit);
        QTemporaryDir dir;
        // The facts must come directly after Head to fall into its [Preset] section, before the
        // values open their own.
        const presets::LoadResult r = presets::load(put(dir, "p.qrdpreset", Head + facts + values));
        QVERIFY2(r.preset, qPrintable(r.problems.join('\n')));
        const QString found = presets::misfits(*r.preset, controller(voltageClass, maxCurrent)).join('\n');
        // An empty expectation has to be handled apart, since every string contains the empty one
        // and the check would pass whatever was found.
        if (misfit.isEmpty())
            QVERIFY2(found.isEmpty(), qPrintable(found));
        else
            QVERIFY2(found.contains(misfit), qPrintable(found));
    }

    void theUsersPresetsAreFoundBesideTheShippedOnes()
    {
        QTemporaryDir dir;
        QDir(dir.path()).mkpath("program/presets");
        QDir(dir.path()).mkpath("data/presets");
        // Only the program folder and the backups folder are given; the user's presets are
        // expected in the presets folder next to the backups.
        const places::Places where = places::Places::portable(dir.path() + "/program", dir.path() + "/data/backups");
        // The same file name in both folders, with different titles, so that the lookups below can
        // tell which of the two was taken.
        put(dir, "program/presets/walk.qrdpreset", Head + "[Preset Throttle Handle]\nSL=1\n");
        put(dir, "data/presets/walk.qrdpreset", "[Preset]\nTitle=Mine\n[Preset Throttle Handle]\nSL=2\n");
        // Head alone sets no value and is therefore refused. It must be reported through refused
        // without keeping the good presets out of the list.
        put(dir, "data/presets/broken.qrdpreset", Head);
        QStringList refused;
        const QList<presets::Preset> all = presets::list(where, &refused);
        // Both presets named walk are listed, the shipped one first: the user's does not replace
        // it here, only in a search by name.
        QCOMPARE(all.size(), 2);
        QVERIFY(all[0].shipped);
        QVERIFY(!all[1].shipped);
        QCOMPARE(refused.size(), 1);
        QVERIFY(refused[0].contains("broken.qrdpreset"));
        // By name the user's own wins; by file, that file.
        QCOMPARE(presets::find(where, "walk").preset->title, QStringLiteral("Mine"));
        QCOMPARE(presets::find(where, dir.path() + "/program/presets/walk.qrdpreset").preset->title,
                 QStringLiteral("Test"));
        QVERIFY(!presets::find(where, "none").preset);
    }

    // Region x speed limit x "by display", for pedal assist and throttle.
    void legalLimits_data()
    {
        QTest::addColumn<QString>("region");
        QTest::addColumn<int>("assist"); // km/h, 0 "By Display's Command"
        QTest::addColumn<int>("throttle");
        QTest::addColumn<QStringList>("warnings"); // "kind key" per warning
        const QStringList none;
        // Without a region there is no rule to measure against, so even 40 km/h gives no warning.
        QTest::newRow("no region") << "" << 40 << 40 << none;
        // Exactly 25 is still allowed. A limit left to the display gets its own kind of warning,
        // because the set does not say how fast that is.
        QTest::newRow("eu 25 / throttle by display") << "eu" << 25 << 0 << QStringList{"display Throttle Handle/SL"};
        // 15 km/h is the lowest speed in the list and already too much for a throttle here, while
        // for pedal assist 26 is the first speed above the limit.
        QTest::newRow("eu 26 / 15") << "eu" << 26 << 15
                                    << QStringList{"above Pedal Assist/SL", "above Throttle Handle/SL"};
        QTest::newRow("eu by display") << "eu" << 0 << 15
                                       << QStringList{"display Pedal Assist/SL", "above Throttle Handle/SL"};
        QTest::newRow("uk 25") << "uk" << 25 << 15 << QStringList{"above Throttle Handle/SL"};
        QTest::newRow("au 26") << "au" << 26 << 15 << QStringList{"above Pedal Assist/SL", "above Throttle Handle/SL"};
        QTest::newRow("us-20 32 / 32") << "us-20" << 32 << 32 << none;
        QTest::newRow("us-20 33 / 33") << "us-20" << 33 << 33
                                       << QStringList{"above Pedal Assist/SL", "above Throttle Handle/SL"};
        // This region has separate limits for the two: 40 passes for pedal assist, while the
        // throttle is held to 32, as the next row shows with 33.
        QTest::newRow("us-28 40 / 32") << "us-28" << 40 << 32 << none;
        QTest::newRow("us-28 40 / 33") << "us-28" << 40 << 33 << QStringList{"above Throttle Handle/SL"};
        QTest::newRow("ca 32 / 32") << "ca" << 32 << 32 << none;
        // The region is written in capitals to show that its name is found regardless of case.
        QTest::newRow("ca 33 / by display")
            << "CA" << 33 << 0 << QStringList{"above Pedal Assist/SL", "display Throttle Handle/SL"};
    }
    void legalLimits()
    {
        QFETCH(QString, region);
        QFETCH(int, assist);
        QFETCH(int, throttle);
        QFETCH(QStringList, warnings);
        params::ParameterSet set = sampleSet();
        setSpeed(set, P, assist);
        setSpeed(set, T, throttle);
        const guards::Region *r = guards::region(region);
        // Only the empty name may give no region. A mistyped one in a row fails here instead of
        // passing as "no warnings".
        QCOMPARE(r == nullptr, region.isEmpty());
        QStringList found;
        // The loop uses r without a check: with no region the guard returns no warnings, so the
        // body is not entered. The order counts too, pedal assist before throttle.
        for (const guards::Warning &w : guards::legal(set, r)) {
            const params::Parameter &p = params::Parameters[w.parameter];
            found << QStringLiteral("%1 %2/%3")
                         .arg(w.kind == guards::Warning::AboveLegalLimit ? "above" : "display",
                              params::sectionName(p.block), p.key);
            QVERIFY(w.text.contains(QLatin1String(r->rule)));
            QVERIFY(!QString::fromLatin1(r->source).isEmpty());
        }
        QCOMPARE(found, warnings);
    }

    // The controller works the speed out from the wheel's turns and its diameter: a smaller
    // wheel or more signals a turn make every limit ride faster on the bike as it was. The
    // sample's Basic block: a 26" wheel, the motor's meter, 24 signals.
    void speedSensing_data()
    {
        QTest::addColumn<QString>("region");
        QTest::addColumn<int>("wd");  // position: 0 "16", 10 "26", 12 "700C"
        QTest::addColumn<int>("smm"); // position
        QTest::addColumn<int>("sms");
        QTest::addColumn<int>("assist"); // km/h, 0 "By Display's Command"
        QTest::addColumn<int>("throttle");
        QTest::addColumn<QStringList>("warnings");
        const QString wd16 = "Basic/WD (Wheel Diameter) changes from 26\" to 16\"";
        const QString sms36 = "Basic/SMS (SpdMeter Signal) changes from 24 to 36";
        const QString on = ": on the wheel and speed sensor of the previous setting, ";
        QTest::newRow("nothing of it changes") << "eu" << 10 << 1 << 24 << 25 << 25 << QStringList{};
        // 25 x 26 / 16 = 40.6, so about 41 km/h. The throttle is left to the display, for which
        // the warning takes 25 km/h as its example.
        QTest::newRow("a 16\" wheel, eu")
            << "eu" << 0 << 1 << 24 << 25 << 0
            << QStringList{wd16 + on + "Pedal Assist/SL (Speed Limited) at 25 km/h then rides at about 41 km/h",
                           wd16 + on + "a limit of 25 km/h set on the display then rides at about 41 km/h"};
        // 25 x 36 / 24 = 37.5 and 15 x 36 / 24 = 22.5, both rounded up. This guard works without a
        // region, as the change in speed does not depend on any law.
        QTest::newRow("36 signals, no region")
            << "" << 10 << 1 << 36 << 25 << 15
            << QStringList{sms36 + on + "Pedal Assist/SL (Speed Limited) at 25 km/h then rides at about 38 km/h",
                           sms36 + on + "Throttle Handle/SL (Speed Limited) at 15 km/h then rides at about 23 km/h"};
        // The two factors multiply: 32 x 26/16 x 36/24 = 78. Both limits are left to the display,
        // yet that gives a single warning, with 32 km/h as the example for this region.
        QTest::newRow("both, us-20 by display")
            << "us-20" << 0 << 1 << 36 << 0 << 0
            << QStringList{wd16 + " and " + sms36 + on
                           + "a limit of 32 km/h set on the display then rides at about 78 km/h"};
        // A change that makes the bike slower is reported as well, since the limit no longer means
        // what it says.
        QTest::newRow("700C: slower")
            << "" << 12 << 1 << 24 << 25 << 0
            << QStringList{"Basic/WD (Wheel Diameter) changes from 26\" to 700C" + on
                               + "Pedal Assist/SL (Speed Limited) at 25 km/h then rides at about 24 km/h",
                           "Basic/WD (Wheel Diameter) changes from 26\" to 700C" + on
                               + "a limit of 25 km/h set on the display then rides at about 24 km/h"};
        // With another sensor there is no factor to work with, so one general warning takes the
        // place of one for each limit.
        QTest::newRow("another sensor") << "eu" << 10 << 2 << 24 << 25 << 25
                                        << QStringList{
                                               "Basic/SMM (Speed Meter Model) changes from Internal,Motor Meter to By "
                                               "Motor Phase: the speed then comes from another sensor, "
                                               "and what a speed limit then means cannot be worked out; check the "
                                               "speed on a test ride against a GPS device or a bike computer"};
    }
    void speedSensing()
    {
        QFETCH(QString, region);
        QFETCH(int, wd);
        QFETCH(int, smm);
        QFETCH(int, sms);
        QFETCH(int, assist);
        QFETCH(int, throttle);
        QFETCH(QStringList, warnings);
        params::ParameterSet set = sampleSet();
        // Two ways to give a value: a list by its position with an empty text, a plain number as
        // text with the position -1.
        set.set(at(B, "WD"), {QString(), wd});
        set.set(at(B, "SMM"), {QString(), smm});
        set.set(at(B, "SMS"), {QString::number(sms), -1});
        setSpeed(set, P, assist);
        setSpeed(set, T, throttle);
        QStringList found;
        for (const guards::Warning &w : guards::sensing(sampleSet(), set, guards::region(region)))
            found << w.text;
        QCOMPARE(found, warnings);
        // In every review's guard, beside the others, only when the values before are known.
        const params::ParameterSet before = sampleSet();
        // Comparing the two counts shows that passing the previous set adds exactly the sensing
        // warnings and takes none of the others away.
        QCOMPARE(guards::check(set, guards::region(region), nullptr, &before).size(),
                 guards::check(set, guards::region(region), nullptr).size() + warnings.size());
    }

    void theWarningsNameTheValueAndWhatIsExpected()
    {
        params::ParameterSet set = sampleSet();
        setSpeed(set, P, 30);
        QCOMPARE(
            guards::legal(set, guards::region("eu")).value(0).text,
            QStringLiteral(
                "Pedal Assist/SL (Speed Limited) is 30 km/h, above the EU pedelec rule: pedal assist up to 25 km/h"));
        const ControllerIdentity volts48 = controller(2, 25);
        // A row sets one value in an otherwise plausible set. Both ends of the 38 to 43 V range
        // are allowed, and a start voltage equal to the end voltage already warns: 19 does, 18
        // does not.
        struct Case {
            const char *key;
            std::uint8_t block;
            const char *value;
            const char *expected; // a part of the warning; empty: none
        } cases[] = {
            {"LBP", B, "10", "Basic/LBP (Low Battery Protect) is 10 V; a 48V controller expects 38 to 43 V"},
            {"LBP", B, "60", "is 60 V; a 48V controller expects 38 to 43 V"},
            {"LBP", B, "38", ""},
            {"LBP", B, "43", ""},
            {"SV", T, "40",
             "Throttle Handle/SV (Start Voltage) is 40 (4.0 V), at or above Throttle Handle/EV (End Voltage) 19 (1.9 "
             "V)"},
            {"SV", T, "19", "at or above"},
            {"SV", T, "18", ""},
            {"ALC5", B, "40",
             "Basic/ALC5 (Limit Current5) is 40 %, below level 4's 50 %; it is expected from 50 to 100 %"},
            {"ALBP9", B, "60", "Basic/ALBP9 (Limit SPD9) is 60 %, below level 8's 65 %"},
        };
        for (const Case &c : cases) {
            params::ParameterSet s = sampleSet();
            // Left as it is, level 9 would add a warning to each case and break the count of
            // exactly one. A row for a key of level 9 in another series, such as ALBP9, is
            // unaffected.
            s.set(at(B, "ALC9"), {"100", -1}); // the sample's level 9 is below its level 8
            s.set(at(c.block, c.key), {c.value, -1});
            const QList<guards::Warning> w = guards::plausible(s, &volts48.voltage());
            if (!*c.expected) {
                // value(0) gives a default warning when the list is empty, which is the passing
                // case here, where w[0] would reach past the end.
                QVERIFY2(w.isEmpty(), qPrintable(QString("%1=%2: %3").arg(c.key, c.value, w.value(0).text)));
                continue;
            }
            QCOMPARE(w.size(), 1);
            QVERIFY2(w[0].text.contains(QLatin1String(c.expected)), qPrintable(w[0].text));
        }
        // Without a known controller the cut-off is not judged.
        params::ParameterSet low = sampleSet();
        // The same 10 V that warns for a 48V controller. Level 9 is raised again so that the list
        // can be expected to be empty.
        low.set(at(B, "LBP"), {"10", -1});
        low.set(at(B, "ALC9"), {"100", -1});
        QVERIFY(guards::plausible(low, nullptr).isEmpty());
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The include after it is
// required because a class with Q_OBJECT is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestPresets)
#include "test_presets.moc"
