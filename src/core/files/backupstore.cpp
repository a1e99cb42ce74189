#include "core/files/backupstore.h"
#include "core/files/safefile.h"
#include "core/params/wholenumber.h"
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
        if (const QString failed = platform::makePrivateFolder(path); !failed.isEmpty())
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
        out.append({dir + file, model, time});
    }
    std::stable_sort(out.begin(), out.end(), [](const Backup &a, const Backup &b) { return a.time > b.time; });
    return out;
}

QString create(const QString &folder, const QString &model, const QDateTime &time)
{
    if (const QString failure = makeFolder(folder); !failure.isEmpty())
        throw InOutError(failure, failure);
    const QString dir = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    const QString stem = dir + fileModel(model) + QLatin1Char('_') + time.toString(StampFormat);
    // The name is taken by creating the file: another program's backup is never replaced.
    for (int n = 1;; ++n) {
        const QString name = n == 1 ? stem + QStringLiteral(".el") : stem + QStringLiteral("_%1.el").arg(n);
        bool taken = false;
        const QString failure = safefile::createNewFile(name, QByteArray(), &taken);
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
}

} // namespace backupstore
