// Every controller's history: the backups of this program (window and qrdctl) read with the
// controller each came from, grouped by that identity, newest first, each with what changed
// since the one before. A backup names its controller in a [Controller] section (a ".el"
// reader passes over it) and can carry a note (the bike, the customer). A controller's first
// backup is never pruned, and no backup is made that equals that controller's newest.
#pragma once
#include "core/files/backupstore.h"
#include "core/params/parameterset.h"
#include <QList>
#include <QString>
#include <span>

struct ControllerIdentity;

namespace history {

// How a backup names its controller: "OSTR QR01 hw 1.0 fw 1.0.2.5 48V 25A"; the model alone
// for a backup made before backups named their controller.
QString identityKey(const ControllerIdentity &identity);

struct Entry {
    backupstore::Backup backup;
    QString identity;
    QString note;
    params::ParameterSet values;
    QList<std::uint8_t> blocks;            // the blocks it holds
    QList<params::Difference> sinceBefore; // against the one before of the same controller
    bool first = false;                    // the controller's oldest: its values as they came
};

struct Controller {
    QString identity;
    QList<Entry> entries; // newest first
};

// The backups of the folder by controller, the controller with the newest backup first.
QList<Controller> read(const QString &folder);
// The controller a file names (a backup's [Controller] Identity); empty when it names none.
QString controllerOf(const QString &path);
// A backup by its file name (with or without ".el") in the folder; empty when none.
QString findByName(const QString &folder, const QString &name);

// Writes the controller and the note into a backup file, keeping everything else of it.
// InOutError when the file cannot be written.
void stamp(const QString &path, const ControllerIdentity &identity, const QString &note);
// Only the note; the other lines stay as they are.
void setNote(const QString &path, const QString &note);

// The controller's newest backup when it holds exactly these values for the given blocks
// (and those blocks at least): a new one would add nothing. Empty otherwise.
QString sameAsNewest(const QString &folder, const ControllerIdentity &identity, const params::ParameterSet &values,
                     std::span<const std::uint8_t> blocks, const QString &except = {});

// Removes all but the newest backupstore::Kept backups, never keep and never a
// controller's first.
void prune(const QString &folder, const QString &keep);

} // namespace history
