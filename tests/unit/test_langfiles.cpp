#include "core/errors.h"
#include "core/lang/langfiles.h"
#include "putfile.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

namespace {
places::Places at(const QString &programDir) { return places::Places::portable(programDir); }
} // namespace

class TestLangFiles : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    // The program folder with its closing slash, since the tests append file names to it directly.
    QString P;
private slots:
    // Qt Test calls this before each test function and each data row, so no file is left over from
    // the one before. The path itself stays the same throughout.
    void init()
    {
        QVERIFY(dir.isValid());
        P = dir.path() + QLatin1Char('/');
        QDir(P).removeRecursively();
        QDir().mkpath(P);
    }

    void folders()
    {
        const QStringList expected = {"eng",       "ger",     "esp",       "french",  "italy",
                                      "portugues", "swedish", "tuerkisch", "org_engl"};
        for (int i = 0; i < 9; ++i)
            QCOMPARE(lang::LanguageFolder(i), expected[i]);
        QCOMPARE(lang::LanguageFolder(-1), QStringLiteral("ger"));
        QCOMPARE(lang::LanguageFolder(12), QStringLiteral("ger"));
    }

    void textForms_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("oneLine");
        QTest::addColumn<QString>("block");
        QTest::newRow("two words on two lines")
            << QByteArray("Low Battery\r\nProtect(V):\r\n") << "Low BatteryProtect(V):"
            << "Low Battery\r\nProtect(V):\r\n";
        QTest::newRow("LF lines") << QByteArray("a\nb") << "ab"
                                  << "a\r\nb\r\n";
        QTest::newRow("blanks and tabs stripped") << QByteArray(" \t 3 \x01\n") << "3"
                                                  << " \t 3 \x01\r\n";
        QTest::newRow("empty line") << QByteArray("\n") << ""
                                    << "\r\n";
        QTest::newRow("empty file") << QByteArray() << ""
                                    << "";
        QTest::newRow("inner empty line kept in blocks") << QByteArray("a\n\nb\n") << "ab"
                                                         << "a\r\n\r\nb\r\n";
        QTest::newRow("utf-8") << QByteArray("Gr\xC3\xB6\xC3\x9F"
                                             "e\n")
                               << QString::fromUtf8("Größe") << QString::fromUtf8("Größe\r\n");
        QTest::newRow("malformed utf-8") << QByteArray("a\xFF"
                                                       "b")
                                         << QString::fromUtf8("a\uFFFDb") << QString::fromUtf8("a\uFFFDb\r\n");
    }
    void textForms()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, oneLine);
        QFETCH(QString, block);
        QCOMPARE(lang::oneLineText(bytes), oneLine);
        QCOMPARE(lang::blockText(bytes), block);
    }

    void languageIndex()
    {
        QCOMPARE(lang::ReadLanguageIndex(at(P)), 1); // no file
        lang::WriteLanguageIndex(at(P), -1);
        QFile f(P + "language.txt");
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("-1\r\n"));
        QCOMPARE(lang::ReadLanguageIndex(at(P)), 1); // no language: as if nothing were stored
        put(P + "language.txt", " 3 ");
        QCOMPARE(lang::ReadLanguageIndex(at(P)), 3);
        put(P + "language.txt", "0\r\n8\r\n");
        QCOMPARE(lang::ReadLanguageIndex(at(P)), 8);
        put(P + "language.txt", "0\r\n0\r\n");
        QCOMPARE(lang::ReadLanguageIndex(at(P)), 0);
        put(P + "language.txt", "1\r\n2\r\n");
        QCOMPARE(lang::ReadLanguageIndex(at(P)), 1); // 12 names no language
        put(P + "language.txt", "9");
        QCOMPARE(lang::ReadLanguageIndex(at(P)), 1);
        // Empty, as a write cut short would leave it: the default, not an error at every start.
        put(P + "language.txt", "");
        QCOMPARE(lang::ReadLanguageIndex(at(P)), 1);
        put(P + "language.txt", "\r\n");
        QCOMPARE(lang::ReadLanguageIndex(at(P)), 1);
        // No number at all (decimal only): no stored choice either, never an error at start.
        for (const QByteArray &noNumber :
             {QByteArray("$3"), QByteArray("zwei"), QByteArray("abc"), QByteArray("\x00\xff\x01", 3)}) {
            put(P + "language.txt", noNumber);
            QCOMPARE(lang::ReadLanguageIndex(at(P)), 1);
        }
    }

    // Every start stores its language: a file that already holds it is not written again (the
    // replacement would be a new file), one that differs is.
    void storingTheSameLanguageLeavesTheFile()
    {
        const QString file = P + "language.txt";
        lang::WriteLanguageIndex(at(P), 2);
        // The inode tells a replaced file from an untouched one, which the content could not when
        // the same number is stored again.
        const auto inode = [&] {
            struct stat st {};
            return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? st.st_ino : ino_t(0);
        };
        const ino_t first = inode();
        lang::WriteLanguageIndex(at(P), 2);
        QCOMPARE(inode(), first);
        lang::WriteLanguageIndex(at(P), 5);
        QVERIFY(inode() != first);
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("5\r\n"));
        put(file, "2"); // the same number in another form is rewritten in the stored form
        lang::WriteLanguageIndex(at(P), 2);
        // An open handle stays with the file it was opened on, and f was opened before the last
        // write. The path has to be opened again to see the file that is there now.
        f.close();
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("2\r\n"));
    }

    void writingIntoAMissingFolderFails()
    {
        // The folder is deliberately not created: the write reports the failure and does not make
        // the folder itself.
        QVERIFY_THROWS_EXCEPTION(InOutError, lang::WriteLanguageIndex(at(P + "missing/"), 2));
    }

    void pathsOfEveryKind()
    {
        put(P + "language/vers.txt", "2.1\n");
        put(P + "language/eng/label_7.txt", "Assist2:");
        put(P + "language/ger/btn_read.txt", "\xEF\xBB\xBFLesen\r\n"); // a byte-order mark is dropped
        put(P + "language/eng/nr23.txt", "a\nb\n");
        put(P + "language/eng/faq_nr4.txt", "write\n");
        QCOMPARE(lang::ReadPackVersion(at(P)), QStringLiteral("2.1"));
        // Label and help texts take the language before the number; ReadKeyText takes the key
        // first and the language last.
        QCOMPARE(lang::ReadLabelText(at(P), 0, 7), QStringLiteral("Assist2:"));
        QCOMPARE(lang::ReadKeyText(at(P), "btn_read", 1), QStringLiteral("Lesen"));
        QCOMPARE(lang::ReadKeyText(at(P), "btn_read", 12), QStringLiteral("Lesen")); // unknown index reads German
        QCOMPARE(lang::ReadHelpText(at(P), 0, 23), QStringLiteral("a\r\nb\r\n"));
        // Help number 104 is read from faq_nr4.txt, its number less 100, while 23 above is read
        // from nr23.txt unchanged.
        QCOMPARE(lang::ReadHelpText(at(P), 0, 104), QStringLiteral("write\r\n"));
        QCOMPARE(lang::ReadHelpText(at(P), 0, 5), QString()); // missing
        QCOMPARE(lang::ReadLabelText(at(P), 3, 1), QString());
    }

    // A window text is read from its file once; after forgetTexts() the file is read again.
    // Another pack (another program folder) never gets this one's texts.
    void windowTextsAreReadOnce()
    {
        lang::forgetTexts();
        put(P + "language/ger/ui_undo.txt", "R\xC3\xBC"
                                            "ckg\xC3\xA4ngig\n");
        QCOMPARE(lang::uiText(at(P), "ui_undo", 1), QString::fromUtf8("Rückgängig"));
        put(P + "language/ger/ui_undo.txt", "Zur\xC3\xBC"
                                            "ck\n");
        QCOMPARE(lang::uiText(at(P), "ui_undo", 1), QString::fromUtf8("Rückgängig"));
        QCOMPARE(lang::uiText(at(P + "other/"), "ui_undo", 1), QStringLiteral("Undo")); // no file there: English
        lang::forgetTexts();
        QCOMPARE(lang::uiText(at(P), "ui_undo", 1), QString::fromUtf8("Zurück"));
        QCOMPARE(lang::uiText(at(P), "ui_undo", 8), QStringLiteral("Undo")); // org. English: built in
    }

    // A text the program asks for that it does not know shows as its key, in every language,
    // even where a file of that name lies in the pack, and says so in the log.
    void unknownWindowTextShowsItsKey()
    {
        lang::forgetTexts();
        put(P + "language/ger/ui_no_such_text.txt", "Etwas\n");
        for (int language : {-1, 0, 1, 8}) {
            QTest::ignoreMessage(QtWarningMsg, "unknown text ui_no_such_text");
            QCOMPARE(lang::uiText(at(P), "ui_no_such_text", language), QStringLiteral("ui_no_such_text"));
        }
    }

    void hugeFileIsReadOnlyInPart()
    {
        put(P + "language/eng/nr1.txt", QByteArray(20 * 1024 * 1024, 'x'));
        // Each byte is one character here, so a full read would give 20 Mi characters. The test
        // sets an upper bound and leaves the exact cut open.
        QVERIFY(lang::ReadHelpText(at(P), 0, 1).size() < 5 * 1024 * 1024);
    }
};

QTEST_APPLESS_MAIN(TestLangFiles)
#include "test_langfiles.moc"
