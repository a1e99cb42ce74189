// The controller as the command line uses it: one call, one answer, each wait bounded.
#pragma once
#include "core/link/session.h"
#include "core/link/trafficlog.h"
#include "core/params/parameterset.h"
#include <QString>
#include <stdexcept>

class QEventLoop;

// A failure with the exit status it ends the program with.
struct Failure : std::runtime_error {
    Failure(int status, const QString &message) : std::runtime_error(message.toStdString()), status(status) {}
    int status;
};

enum Exit {
    Ok = 0,
    Refused = 1,
    BadUse = 2,
    NoLine = 3,
    NoBackup = 4 // the backup could not be saved (a full or read-only disk): nothing was written
};
// Ended by SIGINT, SIGTERM or SIGHUP (the port closed first): 128 + the signal, as shells do.
constexpr int SignalExitBase = 128;

// A block's name as files and messages write it: "Basic", "Pedal Assist", "Throttle Handle".
QString blockName(std::uint8_t block);

class Controller
{
public:
    // Opens the port and waits for the identity; NoLine when it cannot.
    Controller(const QString &port, int timeoutMs, bool showProgress);
    ~Controller();

    const ControllerIdentity &identity() const { return *session_.identity(); }
    // The block's write frame went out in the last write: until then nothing of it was written.
    bool frameSent(std::uint8_t block) const { return session_.writeFrameSent(block); }
    // Every frame of this connection, as the window's traffic log keeps them.
    const TrafficLog &traffic() const { return traffic_; }
    // Reads all three blocks into a set.
    params::ParameterSet readAll();
    // Writes one block of the set; Refused with the controller's message when it refuses a byte.
    void write(const params::ParameterSet &set, std::uint8_t block);

private:
    enum class Outcome {
        None,
        Done,
        Refused,
        TimedOut,
        Lost,
        Damaged,
        Unframed,
        Unsettled,
        OtherController,
        Differs,
        Interrupted,
        Signalled
    };
    Outcome wait(int ms);
    void finish(Outcome o);
    void progress(const QString &what);
    // Until no identity is owed any more: a transfer started before would be ended by it.
    void waitUntilFree();
    [[noreturn]] void fail(Outcome o, std::uint8_t block);

    TrafficLog traffic_; // before the session, which may still send while it closes
    ControllerSession session_;
    QString port_;
    int timeoutMs_;
    bool progress_;
    Outcome outcome_ = Outcome::None;
    QEventLoop *loop_ = nullptr;
    QString reason_;
    int refusedStatus_ = -1;
    std::uint8_t refusedBlock_ = 0;
    int signal_ = 0;
    bool handshake_ = true;
    std::uint8_t lastBlock_ = 0; // of the last request sent
};
