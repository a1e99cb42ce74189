// The shipped language pack kept whole: every language has the texts English has, each with
// English's placeholders, in valid UTF-8, and translated rather than left in English.
#include "core/lang/captiontable.h"
#include "core/lang/langfiles.h"
#include "core/params/guards.h"
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QTest>
#include <algorithm>
#include <iterator>
#include <optional>

namespace {

const QString Root = QStringLiteral(QRD_SOURCE_DIR "/data/language/");

constexpr int English = 0;
constexpr int OrgEnglish = 8; // English too: the built-in captions and the English help texts

// Texts a translation may share with English, because the language uses the English word:
// "OK" everywhere; "No" in Spanish and Italian; "File", the Italian File menu; "Port:" in German,
// Swedish and Turkish; "Baudrate:" in German, Italian, Portuguese and Swedish; "Parameter", a
// column's heading in German and Swedish; "Controller", one in Italian; "Controller: %1"
// (the marks' tooltip) in German and Italian; "Page", a column's heading in French; a value with
// its unit ("%1 %", "%1 ms", "%1 V"), written alike in most languages; "Model: %1" in Turkish.
const QStringList SameAsEnglish = {"OK",         "No",   "File", "Port:", "Baudrate:", "Controller: %1", "Parameter",
                                   "Controller", "Page", "%1 %", "%1 ms", "%1 V",      "Model: %1"};

// Sorted, as the comparisons of the lists need.
QStringList textFiles(const QString &folder)
{
    QStringList files = QDir(Root + folder).entryList({QStringLiteral("*.txt")}, QDir::Files);
    files.sort();
    return files;
}

QByteArray bytesOf(const QString &path)
{
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// The text of a file's bytes: UTF-8 after an optional byte-order mark; nothing when they are
// not valid UTF-8.
std::optional<QString> decoded(const QByteArray &bytes)
{
    QByteArrayView rest(bytes);
    if (rest.startsWith("\xEF\xBB\xBF"))
        rest = rest.sliced(3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(rest);
    // A replacement character in a file is always the trace of a conversion gone wrong.
    if (utf8.hasError() || text.contains(QChar::ReplacementCharacter))
        return std::nullopt;
    return text;
}

// The placeholders QString::arg fills, %1 to %9. "%60" in a Turkish text is sixty percent.
QStringList placeholders(const QString &text)
{
    static const QRegularExpression Placeholder(QStringLiteral("%[1-9](?![0-9])"));
    QSet<QString> found;
    for (auto it = Placeholder.globalMatch(text); it.hasNext();)
        found.insert(it.next().captured());
    QStringList sorted(found.begin(), found.end());
    sorted.sort();
    return sorted;
}

// What is wrong with a text of a language, measured against the English text of the same
// file; empty when nothing is.
QString problemOf(const QByteArray &bytes, const QByteArray &englishBytes, bool translation)
{
    const std::optional<QString> text = decoded(bytes);
    if (!text)
        return QStringLiteral("is not valid UTF-8");
    const std::optional<QString> english = decoded(englishBytes);
    if (!english)
        return QString(); // the English file's own row reports it
    const QStringList mine = placeholders(*text), theirs = placeholders(*english);
    if (mine != theirs)
        return QStringLiteral("has the placeholders [%1] where English has [%2]")
            .arg(mine.join(QLatin1Char(' ')), theirs.join(QLatin1Char(' ')));
    const QString trimmed = text->trimmed();
    if (translation && trimmed == english->trimmed() && !SameAsEnglish.contains(trimmed))
        return QStringLiteral("is the English text unchanged");
    return QString();
}


// The texts the program's code asks the pack for, read from its sources: every key written out
// whole ("ui_status_noanswer"), the region names the guards build from a region's code
// ("ui_region_" + "us-20"), and the connection check's findings, which the window builds from a
// finding's code ("no-answer": "ui_diag_no_answer", and "ui_diag_no_answer_fix" when the
// finding has something to do). The sources of every system are read, so the Windows check's
// findings are asked for on Linux too. The two tables of built-in English are left out: they
// hold every text, used or not.
QStringList keysTheCodeAsks()
{
    static const QRegularExpression WholeKey(QStringLiteral("\"(ui_[a-z0-9_]*[a-z0-9])\""));
    static const QRegularExpression FindingRow(
        QStringLiteral("\\{\"([a-z][a-z0-9-]*)\",\\s*(?:\"(?:[^\"\\\\]|\\\\.)*\"\\s*)+,\\s*(nullptr|\")"));
    QSet<QString> keys;
    QDirIterator it(QStringLiteral(QRD_SOURCE_DIR "/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(QLatin1String("/lang/captiontable.cpp"))
            || path.endsWith(QLatin1String("/lang/shoptexts.cpp")))
            continue;
        const QString source = QString::fromUtf8(bytesOf(path));
        for (auto m = WholeKey.globalMatch(source); m.hasNext();)
            keys.insert(m.next().captured(1));
        if (!path.endsWith(QLatin1String("/diag/findings.cpp")) && !path.endsWith(QLatin1String("/doctor.cpp")))
            continue;
        // The rows of the tables of findings' texts ("constexpr FindingText SharedTexts[] = {").
        static const QRegularExpression FindingTable(
            QStringLiteral("FindingText\\s+\\w+\\[\\]\\s*=\\s*\\{(.*?)\\n\\};"),
            QRegularExpression::DotMatchesEverythingOption);
        for (auto t = FindingTable.globalMatch(source); t.hasNext();)
            for (auto m = FindingRow.globalMatch(t.next().captured(1)); m.hasNext();) {
                const QRegularExpressionMatch row = m.next();
                const QString key =
                    QStringLiteral("ui_diag_") + row.captured(1).replace(QLatin1Char('-'), QLatin1Char('_'));
                keys.insert(key);
                if (row.captured(2) != QLatin1String("nullptr"))
                    keys.insert(key + QStringLiteral("_fix"));
            }
    }
    for (const guards::Region &r : guards::regions())
        keys.insert(QStringLiteral("ui_region_")
                    + QString::fromLatin1(r.code).replace(QLatin1Char('-'), QLatin1Char('_')));
    QStringList sorted(keys.begin(), keys.end());
    sorted.sort();
    return sorted;
}

} // namespace

class TestLanguagePack : public QObject
{
    Q_OBJECT
private slots:
    // Every language the program offers has the files English has, and no others: a file
    // English lacks is never read, so it is a misspelt name. "org. English" reads only its
    // page caption from its folder (the page shown when the start-up banner ends).
    void filesOfEachLanguage_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QStringList>("expected");
        const QStringList english = textFiles(lang::LanguageFolder(English));
        QVERIFY(english.contains(QStringLiteral("ui_rights.txt")));
        for (int i = English + 1; i < OrgEnglish; ++i)
            QTest::newRow(qPrintable(lang::LanguageFolder(i))) << lang::LanguageFolder(i) << english;
        QTest::newRow("org_engl") << lang::LanguageFolder(OrgEnglish) << QStringList{"tab_1.txt"};
    }
    void filesOfEachLanguage()
    {
        QFETCH(QString, folder);
        QFETCH(QStringList, expected);
        const QStringList present = textFiles(folder);
        QStringList missing, extra;
        std::set_difference(expected.begin(), expected.end(), present.begin(), present.end(),
                            std::back_inserter(missing));
        std::set_difference(present.begin(), present.end(), expected.begin(), expected.end(),
                            std::back_inserter(extra));
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("missing: ") + missing.join(QLatin1Char(' '))));
        QVERIFY2(extra.isEmpty(), qPrintable(QStringLiteral("not in English: ") + extra.join(QLatin1Char(' '))));
    }

    void texts_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("file");
        for (int i = English; i <= OrgEnglish; ++i) {
            const QString folder = lang::LanguageFolder(i);
            for (const QString &file : textFiles(folder))
                QTest::newRow(qPrintable(folder + QLatin1Char('/') + file)) << i << file;
        }
    }
    void texts()
    {
        QFETCH(int, language);
        QFETCH(QString, file);
        const QByteArray bytes = bytesOf(Root + lang::LanguageFolder(language) + QLatin1Char('/') + file);
        const QByteArray english = bytesOf(Root + lang::LanguageFolder(English) + QLatin1Char('/') + file);
        const QString problem = problemOf(bytes, english, language != English && language != OrgEnglish);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    // Every text the code asks for has its file in each language that reads the pack, so that
    // none of them falls back on English unseen ("org. English" shows the built-in English).
    void everyKeyTheCodeAsksIsInEachLanguage_data()
    {
        QTest::addColumn<QString>("folder");
        for (int i = English; i < OrgEnglish; ++i)
            QTest::newRow(qPrintable(lang::LanguageFolder(i))) << lang::LanguageFolder(i);
    }
    void everyKeyTheCodeAsksIsInEachLanguage()
    {
        QFETCH(QString, folder);
        const QStringList keys = keysTheCodeAsks();
        // The reading finds each kind of key: written out, a region's, a finding's and its fix,
        // on Linux and on Windows.
        for (const char *known : {"ui_status_noanswer", "ui_region_us_20", "ui_diag_no_answer", "ui_diag_no_answer_fix",
                                  "ui_diag_ok", "ui_diag_win_device_problem_fix"})
            QVERIFY2(keys.contains(QLatin1String(known)), known);
        QVERIFY2(!keys.contains(QStringLiteral("ui_diag_ok_fix")), "a finding with nothing to do has no fix");
        QStringList missing;
        for (const QString &key : keys)
            if (!QFileInfo::exists(Root + folder + QLatin1Char('/') + key + QStringLiteral(".txt")))
                missing << key;
        QVERIFY2(missing.isEmpty(),
                 qPrintable(QStringLiteral("asked for, but no file: ") + missing.join(QLatin1Char(' '))));
    }

    // French puts a no-break space before : ; ? ! and inside « », so that a line never breaks
    // there: in the texts of our own, none is a plain space.
    void frenchSpacesDoNotBreak()
    {
        static const QRegularExpression Plain(QStringLiteral("[^\\x{00A0}\\x{202F}] [:;?!»]|« "));
        QStringList found;
        const QString folder = Root + QStringLiteral("french/");
        for (const QString &file : textFiles(QStringLiteral("french")))
            if (file.startsWith(QLatin1String("ui_"))
                && Plain.match(decoded(bytesOf(folder + file)).value_or(QString())).hasMatch())
                found << file;
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char(' '))));
        QVERIFY(Plain.match(QStringLiteral("Que faire : rien")).hasMatch());
        QVERIFY(!Plain.match(QStringLiteral("Que faire\u00a0: rien")).hasMatch());
    }

    // The English the program falls back on (for "org. English", and where a pack lacks a text)
    // is the English folder's text, so both have the same placeholders and words.
    void builtInEnglishIsThePacks()
    {
        QStringList differ;
        const QString folder = Root + lang::LanguageFolder(English) + QLatin1Char('/');
        for (const QString &file : textFiles(lang::LanguageFolder(English))) {
            if (!file.startsWith(QLatin1String("ui_")))
                continue;
            const QByteArray key = file.chopped(4).toUtf8();
            const char *builtIn = lang::uiEnglish(key.constData());
            const QString text = decoded(bytesOf(folder + file)).value_or(QString()).trimmed();
            if (!builtIn || QString::fromUtf8(builtIn) != text)
                differ << QStringLiteral("%1: \"%2\" in the program")
                              .arg(file, builtIn ? QString::fromUtf8(builtIn) : QStringLiteral("none"));
        }
        QVERIFY2(differ.isEmpty(), qPrintable(differ.join(QLatin1Char('\n'))));
    }

    // The core speaks English only: what the user reads in another language is worded by the
    // window from the language pack (a reason of the serial line by its text, say), so no
    // letter outside ASCII may stand in the core's sources.
    void coreIsEnglish()
    {
        QStringList found;
        QDirIterator it(QStringLiteral(QRD_SOURCE_DIR "/src/core"), QDir::Files, QDirIterator::Subdirectories);
        int files = 0;
        while (it.hasNext()) {
            const QString path = it.next();
            ++files;
            const QByteArray bytes = bytesOf(path);
            int line = 1;
            for (const char c : bytes) {
                if (c == '\n')
                    ++line;
                if (static_cast<unsigned char>(c) >= 0x80) {
                    found << QStringLiteral("%1:%2").arg(path.mid(sizeof(QRD_SOURCE_DIR)), QString::number(line));
                    break;
                }
            }
        }
        QVERIFY(files > 20);
        QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("not English: ") + found.join(QLatin1Char(' '))));
    }

    // The checks above find what they look for.
    void checksFindTheirFaults_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("english");
        QTest::addColumn<QString>("problem");
        const QByteArray connected = "Connected to %1 on %2\n";
        QTest::newRow("translated") << QByteArray("Verbunden mit %1 an %2\n") << connected << "";
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBFVerbunden mit %1 an %2\n") << connected << "";
        QTest::newRow("placeholders in another order") << QByteArray("%2 portunda %1\n") << connected << "";
        QTest::newRow("Latin-1 byte") << QByteArray("Gr\xF6\xDF"
                                                    "e\n")
                                      << QByteArray("Size\n") << "is not valid UTF-8";
        QTest::newRow("sequence cut at the end") << QByteArray("Gr\xC3") << QByteArray("Size") << "is not valid UTF-8";
        QTest::newRow("placeholder lost")
            << QByteArray("Verbunden mit %1\n") << connected << "has the placeholders [%1] where English has [%1 %2]";
        QTest::newRow("placeholder renumbered") << QByteArray("Verbunden mit %1 an %3\n") << connected
                                                << "has the placeholders [%1 %3] where English has [%1 %2]";
        QTest::newRow("percent before a number")
            << QByteArray("%60 ve %80'e kadar\n") << QByteArray("60 % and up to 80 %\n") << "";
        QTest::newRow("left in English") << connected << connected << "is the English text unchanged";
        QTest::newRow("left in English, other line end")
            << QByteArray("Read Flash") << QByteArray("Read Flash\n") << "is the English text unchanged";
        QTest::newRow("a word the language borrows") << QByteArray("Baudrate:\n") << QByteArray("Baudrate:\n") << "";
    }
    void checksFindTheirFaults()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, english);
        QFETCH(QString, problem);
        QCOMPARE(problemOf(text, english, true), problem);
    }
};

QTEST_APPLESS_MAIN(TestLanguagePack)
#include "test_languagepack.moc"
