// The backup of what the controller reported: one ".el" file a session (from Connect on),
// made when the first block is read and updated as the others arrive, in the user's backup
// folder; the newest 100 are kept, pruned beside the window (a thread of its own), so that a
// folder of thousands never holds the window up. A session whose values are those of the
// controller's newest backup makes none, until it writes: a write is a job of its own.
#pragma once
#include "core/params/parameterset.h"
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <array>
#include <atomic>
#include <cstdint>
#include <optional>

#include "window/app/messages.h"

class ControllerSession;
struct AppEnv;

class SessionBackup : public QObject
{
    Q_OBJECT
public:
    SessionBackup(const ControllerSession &session, const AppEnv &env, Messages &messages, UiText text,
                  QObject *parent = nullptr);

    // A new session: the next block read starts a new file.
    void startSession();
    // The block as the controller reported it when it was first read this session; a later
    // read or write of it changes nothing. A failure is said and leaves the pages alone.
    void backUp(std::uint8_t block);
    // Before a write: a session that made no backup of its own (its values were those of the
    // controller's newest) makes one now, with the values it first read, so that the note a
    // shop gives this job (File > Backups...) is never put onto another job's backup.
    void beforeWrite();
    QString file() const { return file_; }
    // The controller's values of a block as first read this session (before any write of it).
    std::optional<params::ParameterSet> firstRead(std::uint8_t block) const
    {
        return done_[block - 0x52] ? std::optional<params::ParameterSet>(set_) : std::nullopt;
    }

private:
    void save(bool ownJob);
    void pruneSoon(const QString &folder);

    const ControllerSession &session_;
    const AppEnv &env_;
    Messages &messages_;
    UiText text_;
    std::array<bool, 3> done_{}; // blocks read since Connect, in this session's backup
    params::ParameterSet set_;
    QString file_;
    std::atomic<bool> pruneQueued_{false};
    QThreadPool pruning_; // one at a time; waited for when the window closes (the last member)
};
