// Transfers as the window starts and reports them: the pages' Read and Write, Read Flash and
// Write Flash; the checks before a write (ranges, what can be encoded, values never read, the
// review); the write that waits for the read the user asked for first; the status bar's
// progress; and each answer's verdict. The one owner of the seam between session and window.
#pragma once
#include "core/link/frames.h"
#include "core/params/parameterset.h"
#include "window/app/messages.h"
#include <QObject>
#include <optional>
#include <span>

class Connection;
class ControlIndex;
class ControllerSession;
class HelpArea;
class KeyboardReach;
class Notebook;
class PageHistory;
class PageMarks;
class SessionBackup;
class StatusView;
class TrafficRecord;
class WriteReview;
struct AppEnv;
struct ProgramSettings;

class Transfers : public QObject
{
    Q_OBJECT
public:
    // What a transfer uses: the line, the pages, the questions and verdicts, and what follows
    // what the controller sent (the marks, undo, the backup, the traffic log).
    struct Collaborators {
        ControllerSession &session;
        const ControlIndex &controls; // the pages' fields and the transfer buttons
        const AppEnv &env;            // the question before writing unread values
        Messages &messages;
        UiText text;
        StatusView &status;
        Notebook &notebook;
        HelpArea &help;
        const Connection &connection;
        SessionBackup &backup;
        PageMarks &marks;
        PageHistory &history;
        WriteReview &review;
        TrafficRecord &traffic;
        KeyboardReach &keyboard; // the focus's return once the buttons are on again
    };
    Transfers(const Collaborators &parts, const ProgramSettings &settings, QObject *parent = nullptr);

    void read(frames::BlockScope scope);  // a page's Read, or Read Flash
    void write(frames::BlockScope scope); // a page's Write, or Write Flash
    // The transfer buttons work only while connected and no transfer is outstanding.
    void updateControls();
    // The controller answered, or the line went: the buttons follow; a write that waited for
    // its read does not go after the line went.
    void connectionChanged(bool connected);
    // Connect, Close or a lost line: a write that waited for its read does not go.
    void forgetQueuedWrite() { queued_.reset(); }
    void sendQueuedWrite();
    // A transfer ended without its result: the reason, and for Write Flash what each block got.
    void reportUnfinished(const QString &text, std::uint8_t block, const char *failedKey = "ui_chain_unknown");

private:
    bool runChecks(std::span<const params::RangeCheck> checks);
    bool validatePage(std::uint8_t block);
    std::optional<QByteArray> pageForSending(std::uint8_t block);
    bool everyBlockRead(frames::BlockScope scope) const;
    bool readBeforeUnreadWrite(frames::BlockScope scope);
    bool checksPass(frames::BlockScope scope);
    void send(frames::BlockScope scope);
    void busyChanged(bool busy);
    void stepStarted(std::uint8_t block);
    void blockReceived(std::uint8_t block, const QByteArray &data);
    void reportAccepted(std::uint8_t block, bool chained);
    void reportRefused(std::uint8_t block, int status);
    QStringList chainReport(std::uint8_t failed, const char *failedKey) const;

    Collaborators p_;
    ControllerSession &session_;
    bool confirmUnreadWrite_ = true;
    // A write that waits for the read the user asked for first.
    std::optional<frames::BlockScope> queued_;
};
