// Backups of what a controller reported, as ".el" files named MODEL_yyyy-MM-dd_HH-mm-ss.el
// (with _N when the name is taken) in the user's backup folder. The window and qrdctl share
// the folder and the names.
#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace backupstore {

constexpr int Kept = 100;

struct Backup {
    QString path;
    QString model;
    QDateTime time;
    QString identity; // the controller its [Controller] section names; empty for none
};

// The index of a folder's backups, a file beside them: what list() learnt of each backup (whole
// or not, the controller it names) with the size and the time of change it had then.
const QString IndexName = QStringLiteral(".backups.index");

// The model as a file name carries it: every character that is no letter, digit or '-'
// becomes '_'; "controller" when nothing is left.
QString fileModel(const QString &model);

// The backups in the folder, newest first: only whole ones under names this program makes (a
// model as fileModel writes it, a real date and time; a parameter file, not an empty or a cut
// one), so that nothing else is ever listed, counted or pruned. A file is read only when the
// index does not know it as it is now (new, or changed in size or time since); the index is
// then brought up to date. The index is never believed over the folder: a file it names that
// is gone is passed over, one it does not name is read, and a missing, damaged or unwritable
// index only costs those reads.
QList<Backup> list(const QString &folder);

// Creates a new backup file for the model at that time holding content, never replacing a
// file, and returns its path. The name appears only with the whole content behind it, file
// and folder synced to the disk: a full disk, a kill or a power cut leaves a whole backup or
// none. InOutError with the system's reason when it cannot (folder included; an empty folder
// name, as when no home folder is known, makes no backup anywhere else).
QString create(const QString &folder, const QString &model, const QDateTime &time, const QByteArray &content);

// Removes all but the newest Kept whole backups (as list() finds them); keep is never removed
// (a session's own file, whatever its time). Files that are no whole backup are left alone.
void prune(const QString &folder, const QString &keep);
// Removes the temporary files a writer killed at work left beside the backups (hidden, before
// a backup was named; visible, while one was replaced), once they are an hour old.
void removeLeftovers(const QString &folder);

} // namespace backupstore
