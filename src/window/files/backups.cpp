// "Restore backup...", which loads one of the backups into the pages without sending anything.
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
    params::ParameterSet set = pagebinding::pageSet(form_.parts().controls());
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

void FilesController::retranslate()
{
    form_.ui()->RestoreBackup1->setText(form_.uiText("ui_restore_menu"));
}
