// The backup of what the controller reported: one ".el" file a session (from Connect on),
// made when the first block is read and updated as the others arrive, in the user's backup
// folder; the newest 100 are kept.
#pragma once
#include "core/params/parameterset.h"
#include <QObject>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

#include "window/app/messages.h"

class ControllerSession;
struct AppEnv;

class SessionBackup : public QObject
{
    Q_OBJECT
public:
    SessionBackup(const ControllerSession &session, const AppEnv &env, Messages &messages, UiText text, QObject *parent = nullptr);

    // A new session: the next block read starts a new file.
    void startSession();
    // The block as the controller reported it when it was first read this session; a later
    // read or write of it changes nothing. A failure is said and leaves the pages alone.
    void backUp(std::uint8_t block);
    QString file() const { return file_; }
    // The controller's values of a block as first read this session (before any write of it).
    std::optional<params::ParameterSet> firstRead(std::uint8_t block) const
    {
        return done_[block - 0x52] ? std::optional<params::ParameterSet>(set_) : std::nullopt;
    }

private:
    const ControllerSession &session_;
    const AppEnv &env_;
    Messages &messages_;
    UiText text_;
    std::array<bool, 3> done_{}; // blocks read since Connect, in this session's backup
    params::ParameterSet set_;
    QString file_;
};
