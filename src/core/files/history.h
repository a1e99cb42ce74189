// Every controller's history: the backups of this program (window and qrdctl) read with the
// controller each came from, grouped by that identity, newest first, each with what changed
// since the one before. A backup names its controller in a [Controller] section (a ".el"
// reader passes over it) and can carry a note (the bike, the customer). A controller's first
// backup is never pruned, and no backup is made that equals that controller's newest, but
// for a job with a note: each note is its job's own and never replaces another.
#pragma once
#include "core/files/backupstore.h"
#include "core/params/parameterset.h"
#include <QDateTime>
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

// The backup before a write (qrdctl's): the controller's values of the blocks in a new backup
// named for the controller, with the note, then the folder pruned. Without a note, a backup
// equal to that controller's newest adds nothing: that one is the backup, left as it is. A
// write with a note is a job of its own: its backup is always new, even when the values are
// those of an earlier one, so that a note never lands on another job's backup nor replaces
// its note. InOutError when the backup cannot be made.
struct BeforeWrite {
    QString path;
    bool made = false; // a new backup; false: the newest holds these values
};
BeforeWrite backUpBeforeWrite(const QString &folder, const ControllerIdentity &identity,
                              const params::ParameterSet &values, std::span<const std::uint8_t> blocks,
                              const QString &note, const QDateTime &time);

} // namespace history
