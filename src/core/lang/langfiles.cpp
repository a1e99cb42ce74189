#include "core/lang/langfiles.h"
#include "core/files/textlines.h"
#include "core/params/wholenumber.h"
#include <QFile>
#include <QFileInfo>

namespace lang {

namespace {
// Language files are small; a runaway file is read no further than this.
constexpr qint64 MaxLanguageFileSize = 4 * 1024 * 1024;

const char *const Folders[] = {"eng", "ger", "esp", "french", "italy", "portugues", "swedish", "tuerkisch", "org_engl"};

QString languagePath(const QString &programDir, int languageIndex, const QString &file)
{
    return programDir + QStringLiteral("language/") + LanguageFolder(languageIndex) + QLatin1Char('/') + file;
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
    return QString::fromUtf8(joined);
}

QString blockText(const QByteArray &bytes)
{
    QByteArray joined;
    forEachLine(bytes, [&](QByteArrayView line, QByteArrayView) {
        joined += line;
        joined += "\r\n";
    });
    return QString::fromUtf8(joined);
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
    QFile f(path);
    if (!f.exists())
        return {};
    if (!f.open(QIODevice::ReadOnly))
        throw InOutError(QStringLiteral("E/A-Fehler: %1 kann nicht gelesen werden (%2)").arg(path, f.errorString()));
    QByteArray bytes = f.read(MaxLanguageFileSize);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    return bytes;
}

int ReadLanguageIndex(const QString &programDir)
{
    QString text = QStringLiteral("1");
    const QString path = programDir + QStringLiteral("language.txt");
    if (QFileInfo::exists(path))
        text = oneLineText(readTextFile(path));
    const int index = toWholeNumber(text, false); // a decimal number only
    // An index that names no language is taken as no stored choice at all.
    return index >= 0 && index <= 8 ? index : 1;
}

void WriteLanguageIndex(const QString &programDir, int index)
{
    const QString path = programDir + QStringLiteral("language.txt");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || f.write(QByteArray::number(index) + "\r\n") < 0 || !f.flush())
        throw InOutError(QStringLiteral("E/A-Fehler: %1 kann nicht geschrieben werden (%2)").arg(path, f.errorString()));
}

QString ReadPackVersion(const QString &programDir)
{
    return oneLineText(readTextFile(programDir + QStringLiteral("language/vers.txt")));
}

QString ReadLabelText(const QString &programDir, int languageIndex, int n)
{
    return oneLineText(readTextFile(languagePath(programDir, languageIndex, QStringLiteral("label_%1.txt").arg(n))));
}

QString ReadKeyText(const QString &programDir, const QString &key, int languageIndex)
{
    return oneLineText(readTextFile(languagePath(programDir, languageIndex, key + QStringLiteral(".txt"))));
}

QString ReadHelpText(const QString &programDir, int languageIndex, int number)
{
    const QString file = number < 100 ? QStringLiteral("nr%1.txt").arg(number)
                                      : QStringLiteral("faq_nr%1.txt").arg(number - 100);
    return blockText(readTextFile(languagePath(programDir, languageIndex, file)));
}

} // namespace lang
