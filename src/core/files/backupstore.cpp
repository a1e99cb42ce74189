#include "core/files/backupstore.h"
#include "core/files/profile.h"
#include "core/files/safefile.h"
#include "core/link/frames.h"
#include "core/params/paramtable.h"
#include "core/errors.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include "platform/files.h"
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
    return out.trimmed().isEmpty() ? QStringLiteral("controller") : out;
}

namespace {
// Whole: a regular file with at least one block's section in it, as every backup this program
// writes has. An empty file (left by an older version at a full disk) is none.
bool isWhole(const QString &path)
{
    const safefile::ReadResult read = safefile::readRegularFile(path, profile::MaxFileSize);
    if (read.status != safefile::ReadStatus::Ok || read.bytes.isEmpty())
        return false;
    const profile::Index ini(read.bytes);
    for (std::uint8_t b : frames::Blocks)
        if (ini.hasSection(params::sectionName(b)))
            return true;
    return false;
}
} // namespace

QList<Backup> list(const QString &folder)
{
    static const QRegularExpression name(
        QStringLiteral("^(.+)_(\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d)(_[1-9]\\d{0,2})?\\.el$"));
    QList<Backup> out;
    const QString dir = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    const QStringList files = QDir(dir).entryList({QStringLiteral("*.el")}, QDir::Files, QDir::Name);
    for (const QString &file : files) {
        const QRegularExpressionMatch m = name.match(file);
        if (!m.hasMatch())
            continue;
        const QString model = m.captured(1);
        const QDateTime time = QDateTime::fromString(m.captured(2), StampFormat);
        // A controller's model is four characters; the program names them as fileModel does.
        if (!time.isValid() || fileModel(model) != model || (model.size() != 4 && model != QLatin1String("controller")))
            continue;
        if (!isWhole(dir + file))
            continue;
        out.append({dir + file, model, time});
    }
    std::stable_sort(out.begin(), out.end(), [](const Backup &a, const Backup &b) { return a.time > b.time; });
    return out;
}

QString create(const QString &folder, const QString &model, const QDateTime &time, const QByteArray &content)
{
    if (folder.isEmpty())
        throw InOutError(QStringLiteral("no backup folder: no home folder is known (HOME is not set)"),
                         QStringLiteral("no home folder is known (HOME is not set)"));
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
    all.removeIf([&](const Backup &b) { return QFileInfo(b.path).absoluteFilePath() == QFileInfo(keep).absoluteFilePath(); });
    for (int i = Kept - 1; i < all.size(); ++i)
        QFile::remove(all[i].path);
    // What a writer killed before it named its backup left: ".NAME.el.XXXXXX" beside the names.
    // Its run wrote nothing to a controller; an hour old, no writer is still at it.
    static const QRegularExpression orphan(
        QStringLiteral("^\\.(.+)_\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d(_[1-9]\\d{0,2})?\\.el\\.[A-Za-z0-9]{6}$"));
    const QDir dir(folder);
    const QDateTime hourAgo = QDateTime::currentDateTime().addSecs(-3600);
    for (const QFileInfo &file : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        const QRegularExpressionMatch m = orphan.match(file.fileName());
        if (m.hasMatch() && fileModel(m.captured(1)) == m.captured(1) && file.lastModified() < hourAgo)
            QFile::remove(file.absoluteFilePath());
    }
}

} // namespace backupstore
