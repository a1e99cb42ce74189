#include "core/files/backupstore.h"
#include "core/errors.h"
#include "core/files/profile.h"
#include "core/files/safefile.h"
#include "core/link/frames.h"
#include "core/params/paramtable.h"
#include "platform/files.h"
#include "platform/userfolders.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace backupstore {

namespace {
const QString StampFormat = QStringLiteral("yyyy-MM-dd_HH-mm-ss");

// mkdir -p that keeps the system's reason.
QString makeFolder(const QString &folder)
{
    const QString clean = QDir::cleanPath(folder);
    QString path;
    for (const QString &part : clean.split(QLatin1Char('/'))) {
        path += part.isEmpty() && path.isEmpty() ? QStringLiteral("/") : part + QLatin1Char('/');
        if (part.isEmpty())
            continue;
        if (QString failed = platform::makePrivateFolder(path); !failed.isEmpty())
            return failed;
    }
    return {};
}
} // namespace

QString fileModel(const QString &model)
{
    QString out;
    for (QChar c : model)
        out += c.isLetterOrNumber() || c == QLatin1Char('-') ? c : QLatin1Char('_');
    // Only an empty model ends up as "controller", since blanks have already become '_'.
    return out.trimmed().isEmpty() ? QStringLiteral("controller") : out;
}

namespace {
// What the index knows of a backup: its size and time of change when it was read, and what it
// held then.
struct Known {
    qint64 size = -1;
    qint64 modified = 0; // ms since the epoch
    bool whole = false;
    QString identity;
    bool operator==(const Known &) const = default;
};

const QByteArray IndexHeader = "qrdcontroller backups index 1";
constexpr qint64 MaxIndexSize = qint64(256) * 1024 * 1024;
// A file changed less than this before it was looked at may change again within the same
// tick of the file system's clock (two seconds on FAT) and keep its size: it is not indexed.
constexpr qint64 SettledMs = 3000;

QByteArray escaped(const QString &text)
{
    QByteArray out;
    const QByteArray utf8 = text.toUtf8();
    for (char c : utf8) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

QString unescaped(const QByteArray &field)
{
    QByteArray out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] != '\\' || i + 1 == field.size()) {
            out += field[i];
            continue;
        }
        const char c = field[++i];
        out += c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c;
    }
    return QString::fromUtf8(out);
}

// One line a backup: name, size, time of change, whole (1 or 0), the controller it names;
// tab-separated. A line that does not read so is passed over (its file is read again).
QHash<QString, Known> readIndex(const QString &dir)
{
    QHash<QString, Known> out;
    const safefile::ReadResult read = safefile::readRegularFile(dir + IndexName, MaxIndexSize);
    if (read.status != safefile::ReadStatus::Ok)
        return out;
    const QList<QByteArray> lines = read.bytes.split('\n');
    if (lines.isEmpty() || lines[0] != IndexHeader)
        return out;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> f = lines[i].split('\t');
        if (f.size() != 5)
            continue;
        bool sizeOk = false, timeOk = false;
        Known k;
        k.size = f[1].toLongLong(&sizeOk);
        k.modified = f[2].toLongLong(&timeOk);
        k.whole = f[3] == "1";
        k.identity = unescaped(f[4]);
        if (sizeOk && timeOk && (f[3] == "1" || f[3] == "0"))
            out.insert(unescaped(f[0]), k);
    }
    return out;
}

void writeIndex(const QString &dir, const QHash<QString, Known> &known)
{
    QStringList names = known.keys();
    names.sort();
    QByteArray content = IndexHeader + '\n';
    for (const QString &name : names) {
        const Known &k = known[name];
        content += escaped(name) + '\t' + QByteArray::number(k.size) + '\t' + QByteArray::number(k.modified) + '\t'
                   + (k.whole ? '1' : '0') + '\t' + escaped(k.identity) + '\n';
    }
    // Only a cache: a folder that takes no index costs the reads next time, nothing else.
    safefile::replaceFile(dir + IndexName, content);
}

// Whole: a regular file with at least one block's section in it, as every backup this program
// writes has. An empty file (left by an older version at a full disk) is none. nullopt: it
// could not be read, so that it is read again next time.
std::optional<Known> examine(const QFileInfo &info)
{
    Known k;
    k.size = info.size();
    k.modified = info.lastModified().toMSecsSinceEpoch();
    const safefile::ReadResult read = safefile::readRegularFile(info.filePath(), profile::MaxFileSize);
    if (read.status == safefile::ReadStatus::Unreadable)
        return std::nullopt;
    if (read.status != safefile::ReadStatus::Ok || read.bytes.isEmpty())
        return k;
    const profile::Index ini(read.bytes);
    for (std::uint8_t b : frames::Blocks)
        k.whole = k.whole || ini.hasSection(params::sectionName(b));
    k.identity = QString::fromUtf8(ini.value("Controller", "Identity").value_or(QByteArray()));
    return k;
}
} // namespace

QList<Backup> list(const QString &folder)
{
    static const QRegularExpression name(
        QStringLiteral("^(.+)_(\\d{4})-(\\d\\d)-(\\d\\d)_(\\d\\d)-(\\d\\d)-(\\d\\d)(_[1-9]\\d{0,2})?\\.el$"));
    QList<Backup> out;
    const QString dir = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    const QFileInfoList files = QDir(dir).entryInfoList({QStringLiteral("*.el")}, QDir::Files, QDir::Name);
    if (files.isEmpty())
        return out;
    const qint64 settled = QDateTime::currentMSecsSinceEpoch() - SettledMs;
    const QHash<QString, Known> index = readIndex(dir);
    QHash<QString, Known> now;
    for (const QFileInfo &info : files) {
        const QString file = info.fileName();
        const QRegularExpressionMatch m = name.match(file);
        if (!m.hasMatch())
            continue;
        const QString model = m.captured(1);
        // As QDateTime::fromString(StampFormat) reads it, a tenth of its time (20,000 names).
        const auto at = [&m](int n) { return m.capturedView(n).toInt(); };
        const QDateTime time(QDate(at(2), at(3), at(4)), QTime(at(5), at(6), at(7)));
        // A controller's model is four characters; the program names them as fileModel does.
        if (!time.isValid() || fileModel(model) != model || (model.size() != 4 && model != QLatin1String("controller")))
            continue;
        std::optional<Known> k;
        if (const auto it = index.constFind(file); it != index.constEnd() && it->size == info.size()
                                                   && it->modified == info.lastModified().toMSecsSinceEpoch())
            k = *it;
        else
            k = examine(info);
        if (!k)
            continue;
        if (k->modified < settled)
            now.insert(file, *k);
        if (k->whole)
            out.append({dir + file, model, time, k->identity});
    }
    if (now != index)
        writeIndex(dir, now);
    std::stable_sort(out.begin(), out.end(), [](const Backup &a, const Backup &b) { return a.time > b.time; });
    return out;
}

QString create(const QString &folder, const QString &model, const QDateTime &time, const QByteArray &content)
{
    if (folder.isEmpty()) {
        // The places leave the folder empty when the user's data folder is not known.
        const QString problem = platform::userDataFolderProblem();
        const QString why = QStringLiteral("no home folder is known (%1)")
                                .arg(problem.isEmpty() ? QStringLiteral("HOME is not set") : problem);
        throw InOutError(QStringLiteral("no backup folder: ") + why, why);
    }
    if (const QString failure = makeFolder(folder); !failure.isEmpty())
        throw InOutError(failure, failure);
    const QString dir = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    const QString stem = dir + fileModel(model) + QLatin1Char('_') + time.toString(StampFormat);
    // The name is taken by creating the file with its whole content (written and synced under a
    // temporary name, then linked): another program's backup is never replaced, and no empty
    // or partial file ever carries a backup's name.
    for (int n = 1;; ++n) {
        QString name = n == 1 ? stem + QStringLiteral(".el") : stem + QStringLiteral("_%1.el").arg(n);
        bool taken = false;
        const QString failure = safefile::createNewFile(name, content, &taken);
        if (failure.isEmpty())
            return name;
        if (!taken || n > 999)
            throw InOutError(QStringLiteral("%1: %2").arg(name, failure), failure);
    }
}

void prune(const QString &folder, const QString &keep)
{
    QList<Backup> all = list(folder);
    all.removeIf(
        [&](const Backup &b) { return QFileInfo(b.path).absoluteFilePath() == QFileInfo(keep).absoluteFilePath(); });
    for (int i = Kept - 1; i < all.size(); ++i)
        QFile::remove(all[i].path);
    removeLeftovers(folder);
}

void removeLeftovers(const QString &folder)
{
    // What a writer killed before it named its backup left: ".NAME.el.XXXXXX" beside the names;
    // and killed while it replaced a backup (its stamp, a later block), "NAME.el.XXXXXX". Its run
    // wrote nothing to a controller then; an hour old, no writer is still at it.
    static const QRegularExpression orphan(
        QStringLiteral("^\\.?(.+)_\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d(_[1-9]\\d{0,2})?\\.el\\.[A-Za-z0-9]{6}$"));
    const QDir dir(folder);
    const QDateTime hourAgo = QDateTime::currentDateTime().addSecs(-3600);
    for (const QFileInfo &file : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        const QRegularExpressionMatch m = orphan.match(file.fileName());
        if (m.hasMatch() && fileModel(m.captured(1)) == m.captured(1) && file.lastModified() < hourAgo)
            QFile::remove(file.absoluteFilePath());
    }
}

} // namespace backupstore
