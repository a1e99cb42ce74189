// "Restore backup...", which loads one of the backups into the pages without sending anything.
#include "core/errors.h"
#include "core/files/backupstore.h"
#include "core/files/history.h"
#include "core/link/frames.h"
#include "core/params/parameterset.h"
#include "ui_tform1.h"
#include "window/app/appenv.h"
#include "window/files/files.h"
#include "window/params/pagebinding.h"
#include "window/params/review.h"
#include <QDir>
#include <QFileInfo>


void FilesController::restoreBackup()
{
    const QList<backupstore::Backup> backups = backupstore::list(p_.env.places.backupDir);
    if (backups.isEmpty()) {
        p_.messages.show(MessageKind::Plain, p_.text("ui_restore_none"));
        return;
    }
    QStringList items;
    for (const backupstore::Backup &b : backups)
        items << QStringLiteral("%1   %2").arg(b.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), b.model);
    const int chosen =
        p_.env.chooseItem(&p_.window, p_.text("ui_restore_title"), items, {p_.text("ui_ok"), p_.text("ui_cancel")});
    if (chosen < 0 || chosen >= backups.size())
        return;
    // Only what the backup holds changes: a block it lacks keeps the page's values.
    params::ParameterSet set = pagebinding::pageSet(p_.controls);
    const params::LoadReport report = set.loadPresent(backups[chosen].path);
    if (!report.parameterFile) {
        p_.messages.show(MessageKind::Plain,
                         p_.text("ui_not_parameter_file").arg(QFileInfo(backups[chosen].path).fileName()));
        return;
    }
    QList<int> unticked;
    const std::optional<QList<std::uint8_t>> blocks =
        p_.review.chooseBlocks(QFileInfo(backups[chosen].path).fileName(), set, &unticked, missingValues(report),
                               history::controllerOf(backups[chosen].path));
    if (!blocks)
        return;
    // A restore is a change like an edit: closing without writing or saving it asks.
    takeBlocks(set, *blocks, unticked);
    p_.messages.show(MessageKind::Plain, p_.text("ui_restore_loaded").arg(QFileInfo(backups[chosen].path).fileName()));
    reportProblems(backups[chosen].path, report, set);
}

void FilesController::retranslate() { p_.ui.RestoreBackup1->setText(p_.text("ui_restore_menu")); }
