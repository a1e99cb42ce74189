// The job sheet's install and safety checklist: the file's format, every shipped language
// holding the same four items, English where a language lacks the file.
#include "core/lang/checklist.h"
#include "core/lang/langfiles.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestChecklist : public QObject
{
    Q_OBJECT
private slots:
    void format_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("LF") << QByteArray("Checks\nBrakes\nThrottle\n") << "Checks"
                            << QStringList{"Brakes", "Throttle"};
        QTest::newRow("CR LF, blank lines, spaces") << QByteArray("\r\n  Checks \r\n\r\n Brakes\r\n\r\nThrottle")
                                                    << "Checks" << QStringList{"Brakes", "Throttle"};
        QTest::newRow("heading only") << QByteArray("Checks\n") << "Checks" << QStringList{};
        QTest::newRow("empty") << QByteArray() << "" << QStringList{};
    }
    void format()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, heading);
        QFETCH(QStringList, items);
        const lang::Checklist list = lang::parseChecklist(bytes);
        QCOMPARE(list.heading, heading);
        QCOMPARE(list.items, items);
    }

    // Every translated folder of the pack: a heading and the four items, in its own words.
    void shippedInEveryLanguage()
    {
        const places::Places places = places::Places::portable(QStringLiteral(QRD_SOURCE_DIR "/data/"));
        const lang::Checklist english = lang::ReadChecklist(places, 0);
        QCOMPARE(english.heading, QStringLiteral("Install and safety checklist"));
        QCOMPARE(
            english.items,
            (QStringList{
                "Brake cut-off works: with a brake lever pulled, the motor stops at once",
                "PAS sensor and speed magnet seated: the sensor is fixed, the magnet passes it at the right distance",
                "Throttle returns to zero: released, it springs back and the motor stops",
                "The legal class label on the bike matches the settings written"}));
        for (int i = 1; i < 8; ++i) {
            QVERIFY2(QFile::exists(places.languageFile(lang::LanguageFolder(i) + "/checklist.txt")),
                     qPrintable(lang::LanguageFolder(i)));
            const lang::Checklist list = lang::ReadChecklist(places, i);
            QCOMPARE(list.items.size(), 4);
            QVERIFY2(list.heading != english.heading && list.items[0] != english.items[0],
                     qPrintable(lang::LanguageFolder(i)));
        }
        // org. English reads the English folder's, as it does the help texts.
        QCOMPARE(lang::ReadChecklist(places, 8).items, english.items);
        QCOMPARE(lang::ReadChecklist(places, 1).heading, QStringLiteral("Einbau- und Sicherheits-Checkliste"));
    }

    // A folder without the file (a pack edited by hand) gets the English checklist.
    void englishWhereTheFileIsMissing()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("language/eng") && QDir(dir.path()).mkpath("language/ger"));
        QFile file(dir.path() + "/language/eng/checklist.txt");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("\xEF\xBB\xBF"
                   "Checks\nBrakes\n");
        file.close();
        const places::Places places = places::Places::portable(dir.path() + "/");
        const lang::Checklist list = lang::ReadChecklist(places, 1);
        QCOMPARE(list.heading, QStringLiteral("Checks"));
        QCOMPARE(list.items, QStringList{"Brakes"});
    }
};

QTEST_GUILESS_MAIN(TestChecklist)
#include "test_checklist.moc"
