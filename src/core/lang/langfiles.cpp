#include "core/lang/langfiles.h"
#include "core/files/safefile.h"
#include "core/files/textlines.h"
#include "core/lang/captiontable.h"
#include "core/logging.h"
#include "core/params/wholenumber.h"
#include <QDir>
#include <QHash>
#include <QMutex>
#include <QStringDecoder>

namespace lang {

namespace {
// Language files are small; a runaway file is read no further than this.
constexpr qint64 MaxLanguageFileSize = qint64(4) * 1024 * 1024;

// UTF-8 as it stands: a byte-order mark inside the text is a character like any other (the
// file's own mark is dropped when it is read), so a text reads the same when read again.
QString utf8Text(const QByteArray &bytes)
{
    QStringDecoder decode(QStringDecoder::Utf8,
                          QStringDecoder::Flag::ConvertInitialBom | QStringDecoder::Flag::Stateless);
    return decode(bytes);
}

const char *const Folders[] = {"eng", "ger", "esp", "french", "italy", "portugues", "swedish", "tuerkisch", "org_engl"};

QString languagePath(const places::Places &places, int languageIndex, const QString &file)
{
    return places.languageFile(LanguageFolder(languageIndex) + QLatin1Char('/') + file);
}
} // namespace

QString LanguageFolder(int languageIndex)
{
    if (languageIndex < 0 || languageIndex > 8)
        return QStringLiteral("ger");
    return QString::fromLatin1(Folders[languageIndex]);
}

QString oneLineText(const QByteArray &bytes)
{
    QByteArray joined;
    forEachLine(bytes, [&](QByteArrayView line, QByteArrayView) {
        qsizetype a = 0, b = line.size();
        while (a < b && quint8(line[a]) <= 32)
            ++a;
        while (b > a && quint8(line[b - 1]) <= 32)
            --b;
        joined += line.sliced(a, b - a);
    });
    return utf8Text(joined);
}

QString blockText(const QByteArray &bytes)
{
    QByteArray joined;
    forEachLine(bytes, [&](QByteArrayView line, QByteArrayView) {
        joined += line;
        joined += "\r\n";
    });
    return utf8Text(joined);
}

EditableText editableText(const QByteArray &bytes)
{
    QByteArrayView rest(bytes);
    if (rest.startsWith("\xEF\xBB\xBF"))
        rest = rest.sliced(3);
    EditableText out;
    QByteArray joined;
    forEachLine(rest, [&](QByteArrayView line, QByteArrayView end) {
        if (!out.lineEnds.isEmpty())
            joined += '\n';
        joined += line;
        out.lineEnds.append(end.toByteArray());
    });
    out.text = QString::fromUtf8(joined);
    return out;
}

QByteArray savedTranslationFile(const QString &text, const QList<QByteArray> &lineEnds)
{
    QByteArray inner = "\r\n";
    for (const QByteArray &end : lineEnds) {
        if (!end.isEmpty()) {
            inner = end;
            break;
        }
    }
    const QByteArray last = lineEnds.isEmpty() ? QByteArray() : lineEnds.back();
    const QStringList lines = text.split(QLatin1Char('\n'));
    QByteArray out = "\xEF\xBB\xBF";
    for (int i = 0; i < lines.size(); ++i) {
        out += lines[i].toUtf8();
        if (i == lines.size() - 1)
            out += last;
        else
            out += i < lineEnds.size() && !lineEnds[i].isEmpty() ? lineEnds[i] : inner;
    }
    return out;
}

QByteArray readTextFile(const QString &path)
{
    const safefile::ReadResult read = safefile::readRegularFile(path, MaxLanguageFileSize);
    if (read.status == safefile::ReadStatus::Unreadable)
        throw InOutError(InOutError::Action::Read, path, read.error);
    QByteArray bytes = read.bytes;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    return bytes;
}

int ReadLanguageIndex(const places::Places &places)
{
    // A missing, unreadable or empty file (a write that never finished) means the default, and
    // so does one that holds no number ("abc", binary): no stored choice at all, no error.
    const safefile::ReadResult read = safefile::readRegularFile(places.languageIndexFile(), MaxLanguageFileSize);
    const QString text = read.status == safefile::ReadStatus::Ok ? oneLineText(read.bytes) : QString();
    const std::optional<qint32> index = parseWholeNumber(text, false); // a decimal number only
    // An index that names no language is taken as no stored choice at all.
    return index && *index >= 0 && *index <= 8 ? *index : 1;
}

void WriteLanguageIndex(const places::Places &places, int index)
{
    const QString path = places.languageIndexFile();
    const QByteArray bytes = QByteArray::number(index) + "\r\n";
    // Every start stores the language it starts in: a file that already says so is left as it
    // is, which spares a synchronised write to the disk.
    const safefile::ReadResult stored = safefile::readRegularFile(path, MaxLanguageFileSize);
    if (stored.status == safefile::ReadStatus::Ok && stored.bytes == bytes)
        return;
    if (!places.portableMode())
        QDir().mkpath(places.configDir);
    const QString failure = safefile::replaceFile(path, bytes);
    if (!failure.isEmpty())
        throw InOutError(InOutError::Action::Write, path, failure);
}

QString ReadPackVersion(const places::Places &places)
{
    return oneLineText(readTextFile(places.languageFile(QStringLiteral("vers.txt"))));
}

QString ReadLabelText(const places::Places &places, int languageIndex, int n)
{
    return oneLineText(readTextFile(languagePath(places, languageIndex, QStringLiteral("label_%1.txt").arg(n))));
}

QString ReadKeyText(const places::Places &places, const QString &key, int languageIndex)
{
    return oneLineText(readTextFile(languagePath(places, languageIndex, key + QStringLiteral(".txt"))));
}

namespace {
// The window's texts as read, by language pack, language and key: a text is read from its
// file once, not at every use, until the texts are forgotten (at a language switch, or when
// the program has saved a language file).
QMutex textsLock;
QHash<QString, QString> texts;
} // namespace

void forgetTexts()
{
    const QMutexLocker hold(&textsLock);
    texts.clear();
}

QString uiText(const places::Places &places, const char *key, int languageIndex)
{
    const char *builtIn = uiEnglish(key);
    if (!builtIn) {
        // A key the program does not know is its own fault: shown as it is, so that it is seen.
        qCWarning(logging::lang) << "unknown text" << key;
        return QString::fromUtf8(key);
    }
    QString english = QString::fromUtf8(builtIn);
    if (languageIndex < 0 || languageIndex > 7)
        return english;
    const QString id = places.userLanguageRoot() + QLatin1Char('|') + places.languageRoot() + QLatin1Char('|')
                       + QString::number(languageIndex) + QLatin1Char('|') + QLatin1String(key);
    QString text;
    {
        const QMutexLocker hold(&textsLock);
        const auto known = texts.constFind(id);
        if (known != texts.constEnd())
            return known->isEmpty() ? english : *known;
    }
    text = ReadKeyText(places, QLatin1String(key), languageIndex);
    const QMutexLocker hold(&textsLock);
    texts.insert(id, text);
    return text.isEmpty() ? english : text;
}

QString ReadHelpText(const places::Places &places, int languageIndex, int number)
{
    const QString file =
        number < 100 ? QStringLiteral("nr%1.txt").arg(number) : QStringLiteral("faq_nr%1.txt").arg(number - 100);
    return blockText(readTextFile(languagePath(places, languageIndex, file)));
}

} // namespace lang
