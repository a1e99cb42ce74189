// Backups of what the controller reported, and "Restore backup...", which loads one into the
// pages without sending anything.
#include "window/files/sessionbackup.h"
#include "window/app/tform1.h"
#include "window/files/files.h"
#include "window/params/pagebinding.h"
#include "window/params/review.h"
#include "core/link/frames.h"
#include "core/params/parameterset.h"
#include "core/errors.h"
#include "core/files/backupstore.h"
#include "core/files/history.h"
#include "ui_tform1.h"
#include <QDir>
#include <QFileInfo>


SessionBackup::SessionBackup(TForm1 &form)
    : QObject(&form)
    , form_(form)
{
}

void SessionBackup::startSession()
{
    done_ = {};
    set_ = {};
    file_.clear();
}

void SessionBackup::backUp(std::uint8_t block)
{
    bool &done = done_[block - frames::BasicCode];
    if (done)
        return;
    done = true;
    const ControllerSession &session = form_.session();
    const QString folder = form_.env().places.backupDir;
    if (const auto data = session.snapshot(block))
        set_.setBlock(block, *data);
    std::vector<std::uint8_t> known;
    for (std::uint8_t b : frames::Blocks)
        if (done_[b - frames::BasicCode])
            known.push_back(b);
    try {
        // No backup that equals this controller's newest: that one already holds these values.
        if (session.identity() && file_.isEmpty() && !history::sameAsNewest(folder, *session.identity(), set_, known).isEmpty())
            return;
        // The first block makes the file, whole; the later ones replace it, whole again.
        if (file_.isEmpty()) {
            file_ = backupstore::create(folder, session.identity() ? session.identity()->model : QString(), form_.env().now(),
                                        set_.fileContent({}, known));
            if (session.identity())
                history::stamp(file_, *session.identity(), QString());
        } else {
            set_.save(file_, known);
        }
    } catch (const InOutError &e) {
        form_.showMessage(MessageKind::Plain, form_.uiText("ui_backup_failed").arg(e.reason.isEmpty() ? errorText(e) : e.reason));
        return;
    } catch (const std::exception &e) {
        form_.showMessage(MessageKind::Plain, form_.uiText("ui_backup_failed").arg(errorText(e)));
        return;
    }
    history::prune(folder, file_);
}

void FilesController::restoreBackup()
{
    const QList<backupstore::Backup> backups = backupstore::list(form_.env().places.backupDir);
    if (backups.isEmpty()) {
        form_.showMessage(MessageKind::Plain, form_.uiText("ui_restore_none"));
        return;
    }
    QStringList items;
    for (const backupstore::Backup &b : backups)
        items << QStringLiteral("%1   %2").arg(b.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), b.model);
    const int chosen = form_.env().chooseItem(&form_, form_.uiText("ui_restore_title"), items, {form_.uiText("ui_ok"), form_.uiText("ui_cancel")});
    if (chosen < 0 || chosen >= backups.size())
        return;
    // Only what the backup holds changes: a block it lacks keeps the page's values.
    params::ParameterSet set = pagebinding::pageSet(form_);
    const params::LoadReport report = set.loadPresent(backups[chosen].path);
    if (!report.parameterFile) {
        form_.showMessage(MessageKind::Plain, form_.uiText("ui_not_parameter_file").arg(QFileInfo(backups[chosen].path).fileName()));
        return;
    }
    QList<int> unticked;
    const std::optional<QList<std::uint8_t>> blocks = form_.parts().review().chooseBlocks(
        QFileInfo(backups[chosen].path).fileName(), set, &unticked, missingValues(report), history::controllerOf(backups[chosen].path));
    if (!blocks)
        return;
    // A restore is a change like an edit: closing without writing or saving it asks.
    takeBlocks(set, *blocks, unticked);
    form_.showMessage(MessageKind::Plain, form_.uiText("ui_restore_loaded").arg(QFileInfo(backups[chosen].path).fileName()));
    reportProblems(backups[chosen].path, report, set);
}
