// Backups of what the controller reported: one ".el" file a session, updated as blocks
// arrive, in the user's backup folder; the newest 100 are kept. "Restore backup..." loads
// one into the pages without sending anything.
#include "window/app/tform1.h"
#include "core/link/frames.h"
#include "core/params/parameterset.h"
#include "core/params/wholenumber.h"
#include "core/files/safefile.h"
#include "ui_tform1.h"
#include <QDir>
#include <QRegularExpression>

namespace {
constexpr int KeptBackups = 100;
const QString StampFormat = QStringLiteral("yyyy-MM-dd_HH-mm-ss");

struct Backup {
    QString path;
    QString model;
    QDateTime time;
};

// MODEL_yyyy-MM-dd_HH-mm-ss[_N].el, newest first.
QList<Backup> listBackups(const QString &folder)
{
    static const QRegularExpression name(QStringLiteral("^(.*)_(\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d)(_\\d+)?\\.el$"));
    QList<Backup> out;
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.el")}, QDir::Files, QDir::Name);
    for (const QString &file : files) {
        const QRegularExpressionMatch m = name.match(file);
        if (!m.hasMatch())
            continue;
        out.append({folder + file, m.captured(1), QDateTime::fromString(m.captured(2), StampFormat)});
    }
    std::stable_sort(out.begin(), out.end(), [](const Backup &a, const Backup &b) { return a.time > b.time; });
    return out;
}

// A model name as a file name can carry it.
QString fileSafe(const QString &model)
{
    QString out;
    for (QChar c : model)
        out += c.isLetterOrNumber() || c == QLatin1Char('-') ? c : QLatin1Char('_');
    return out.trimmed().isEmpty() ? QStringLiteral("controller") : out;
}
} // namespace

void TForm1::backUpBlock(std::uint8_t block)
{
    bool &done = backedUp_[block - frames::BasicCode];
    if (done)
        return;
    done = true;
    const QString folder = env_.places.backupDir;
    // What the controller reported when the block was first read; a later write does not
    // change the backup.
    if (const auto data = session_.snapshot(block))
        backupSet_.setBlock(block, *data);
    std::vector<std::uint8_t> known;
    for (std::uint8_t b : {frames::BasicCode, frames::PedalAssistCode, frames::ThrottleCode})
        if (backedUp_[b - frames::BasicCode])
            known.push_back(b);
    try {
        QDir().mkpath(folder);
        if (backupFile_.isEmpty()) {
            const QString model = fileSafe(session_.identity() ? session_.identity()->model : QString());
            const QString stem = folder + model + QLatin1Char('_') + env_.now().toString(StampFormat);
            // The name is taken by creating the file: another program's backup is never replaced.
            for (int n = 1;; ++n) {
                const QString name = n == 1 ? stem + QStringLiteral(".el") : stem + QStringLiteral("_%1.el").arg(n);
                bool taken = false;
                const QString failure = safefile::createNewFile(name, QByteArray(), &taken);
                if (failure.isEmpty()) {
                    backupFile_ = name;
                    break;
                }
                if (!taken || n > 999)
                    throw InOutError(QStringLiteral("%1: %2").arg(name, failure));
            }
        }
        backupSet_.save(backupFile_, known);
    } catch (const std::exception &e) {
        showMessage(MessageKind::Plain, uiText("ui_backup_failed").arg(QString::fromUtf8(e.what())));
        return;
    }
    // This session's file stays whatever its time (a clock behind the older names).
    QList<Backup> all = listBackups(folder);
    all.removeIf([this](const Backup &b) { return b.path == backupFile_; });
    for (int i = KeptBackups - 1; i < all.size(); ++i)
        QFile::remove(all[i].path);
}

void TForm1::RestoreBackupClick()
{
    const QList<Backup> backups = listBackups(env_.places.backupDir);
    if (backups.isEmpty()) {
        showMessage(MessageKind::Plain, uiText("ui_restore_none"));
        return;
    }
    QStringList items;
    for (const Backup &b : backups)
        items << QStringLiteral("%1   %2").arg(b.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), b.model);
    const int chosen = env_.chooseItem(this, uiText("ui_restore_title"), items, {uiText("ui_ok"), uiText("ui_cancel")});
    if (chosen < 0 || chosen >= backups.size())
        return;
    // Only what the backup holds changes: a block it lacks keeps the page's values.
    params::ParameterSet set = pageSet();
    set.loadPresent(backups[chosen].path);
    showSet(set);
    noteBaseline();
    showMessage(MessageKind::Plain, uiText("ui_restore_loaded").arg(QFileInfo(backups[chosen].path).fileName()));
}
