// Backups of what a controller reported, as ".el" files named MODEL_yyyy-MM-dd_HH-mm-ss.el
// (with _N when the name is taken) in the user's backup folder. The window and qrdctl share
// the folder and the names.
#pragma once
#include <QDateTime>
#include <QList>
#include <QString>

namespace backupstore {

constexpr int Kept = 100;

struct Backup {
    QString path;
    QString model;
    QDateTime time;
};

// The model as a file name carries it: every character that is no letter, digit or '-'
// becomes '_'; "controller" when nothing is left.
QString fileModel(const QString &model);

// The backups in the folder, newest first: only names this program makes (a model as
// fileModel writes it, a real date and time), so that nothing else is ever listed or pruned.
QList<Backup> list(const QString &folder);

// Creates a new empty backup file for the model at that time, never replacing a file, and
// returns its path; InOutError with the system's reason when it cannot (folder included).
QString create(const QString &folder, const QString &model, const QDateTime &time);

// Removes all but the newest Kept backups; keep is never removed (a session's own file,
// whatever its time).
void prune(const QString &folder, const QString &keep);

} // namespace backupstore
