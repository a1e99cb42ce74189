// The conversation with the controller: the connect handshake and its retry, the block
// requests with the protocol's pauses, the chains of Read Flash and Write Flash, and what
// each answer means. It knows no window: the window and the command line both drive it and
// react to its signals.
#pragma once
#include "core/link/comm.h"
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

// Whether the port is open (from Connect until Close or a lost line).
enum class LinkState { Closed, Open };

enum class PendingRequest { Idle = 0, BlockRead = 1, BlockWrite = 2, FlashRead = 3, FlashWrite = 4 };

// A nominal voltage class of the identity: its name, the volts it covers, and the cut-off
// voltages the low-battery list offers for it.
struct VoltageClass {
    const char *name; // "48V", "24-60V"
    int minVolts, maxVolts;
    int lowestCutoff, highestCutoff;
};

// The controller's identity answer.
struct ControllerIdentity {
    QString manufacturer; // 4 characters
    QString model;        // 4 characters
    QString hardware;     // "1.0"
    QString firmware;     // "1.0.2.5"
    int voltageClass = 0;
    int maxCurrent = 0;   // amperes
    // The class the voltage code names; a code beyond the known ones stands for 24-60V.
    const VoltageClass &voltage() const;
};

class ControllerSession : public QObject
{
    Q_OBJECT
public:
    static constexpr int ConnectPauseMs = 80;
    static constexpr int BlockPauseMs = 50;
    static constexpr int RetryMs = 500;
    // How long an identity may be owed when no answer time-out is set.
    static constexpr int DefaultConnectAnswerMs = 3000;

    // The bytes of a block at the moment its frame is sent, or nothing when the block
    // cannot be sent (the source has told the user why).
    using BlockSource = std::function<std::optional<QByteArray>(std::uint8_t block)>;

    explicit ControllerSession(QObject *parent = nullptr);

    TComm &comm() { return comm_; }
    const TComm &comm() const { return comm_; }
    void setBlockSource(BlockSource source) { source_ = std::move(source); }

    // Connect: (re)opens the port at 1200 baud and starts asking for the identity until it
    // comes. Throws CommError when the port cannot be opened; nothing else changes then.
    void connectTo(const QString &port);
    // Close: no more retries, the port closed. Pending request and identity stay.
    void close();
    // 0 closed, 1 open (waiting for the identity or connected).
    LinkState linkState() const { return linkState_; }
    bool retrying() const { return retry_.isActive(); }

    // The transfers. Each sets the pending request, then sends after the protocol's pause.
    // false (and sendFailed) when the port is not open; false and nothing changed while an
    // earlier transfer is busy().
    bool readBlock(std::uint8_t block);
    bool writeBlock(std::uint8_t block);
    bool readFlash();
    bool writeFlash();

    PendingRequest pending() const { return pending_; }
    // The kind of the transfer started last, still under way or not.
    PendingRequest transferKind() const { return transfer_; }
    // The block whose answer is awaited (0: none).
    std::uint8_t awaited() const { return awaited_; }
    // Sets the pending request from outside: a page change by the user makes it Idle.
    void setPending(PendingRequest state, std::uint8_t awaited = 0);

    // Handles one chunk from the controller.
    void dispatch(const QByteArray &chunk);
    void restartPort();

    // What the controller last reported or accepted for a block, from a read or from a
    // fully acknowledged write; empty when not known since the session began.
    std::optional<QByteArray> snapshot(std::uint8_t block) const;
    void forgetSnapshot();
    // The upper limit of LC in the checks before writing, set by each identity.
    int maxCurrent() const { return maxCurrent_; }
    void setMaxCurrent(int amperes) { maxCurrent_ = amperes; }
    const std::optional<ControllerIdentity> &identity() const { return identity_; }

    // An answer that does not come within this time ends the transfer (answerTimedOut);
    // 0 waits for ever. The connect handshake has no time-out of its own.
    void setAnswerTimeout(int ms) { answerTimeoutMs_ = ms; }
    // Requests waiting for their pause, or the pause itself, still to come.
    bool sending() const { return !steps_.isEmpty() || stepTimer_.isActive(); }
    // A transfer is outstanding (a request waits for its pause or its answer, even one given
    // up on), or a request is still to go out: another cannot start.
    // So is an identity still owed to a connect request: a transfer started now would be
    // ended by it.
    bool busy() const { return sending() || awaiting_ || connectsOwed_ > 0; }
    // Each acknowledged write is read back and compared byte for byte before it counts
    // (writeAccepted); a difference ends the transfer with verifyMismatch.
    void setVerifyAfterWrite(bool on) { verifyAfterWrite_ = on; }
    bool verifyAfterWrite() const { return verifyAfterWrite_; }
    // A written block is being read back.
    bool verifying() const { return verifying_; }
    // The blocks the controller accepted in the current (or last) write transfer, in order.
    const QList<std::uint8_t> &writtenInTransfer() const { return written_; }
    // The block whose transfer the last loss of the line cut short (0: none was under way).
    std::uint8_t lostDuring() const { return lostDuring_; }

signals:
    void identityReceived(const ControllerIdentity &identity);
    // A data frame of the awaited block. Comes before the port is restarted.
    void blockReceived(std::uint8_t block, const QByteArray &data);
    void readFlashFinished();
    // A write of the block was accepted; chained tells whether it is part of Write Flash.
    void writeAccepted(std::uint8_t block, bool chained);
    // The controller refused data byte status of the block.
    void writeRefused(std::uint8_t block, int status);
    void sendFailed();
    void answerTimedOut(std::uint8_t block);
    // An answer for the block failed its check and the request went out once more.
    void answerRejected(std::uint8_t block, const QString &why);
    // The answers for the block failed their check twice, differently: nothing was taken and
    // the transfer has ended.
    void answerDamaged(std::uint8_t block);
    // The controller acknowledged the block but holds other bytes than were sent: the
    // snapshot is what it holds, and the transfer has ended.
    void verifyMismatch(std::uint8_t block, const QByteArray &sent, const QByteArray &held);
    // The controller identified itself while a transfer of the block waited for its answer:
    // the transfer has ended without its result.
    void transferInterrupted(std::uint8_t block);
    void linkLost(const QString &reason);
    // busy() changed.
    void busyChanged(bool busy);
    // A request for the block went out (a read request or a write frame).
    void requestSent(std::uint8_t block);
    // Every frame on the line: what was sent, and each chunk received.
    void traffic(bool sent, const QByteArray &bytes);

private:
    struct Step {
        int pauseMs;
        std::function<void()> action;
    };
    void schedule(int pauseMs, std::function<void()> action);
    void runNextStep();
    void dropSteps();
    void sendConnectRequest();
    bool queueRead(std::uint8_t block);
    bool queueWrite(std::uint8_t block);
    bool send(const QByteArray &frame, std::uint8_t awaited);
    void handleIdentity(const QByteArray &copy);
    bool believe(std::uint8_t block, const QByteArray &answer, int checkResult, bool usable);
    void endTransfer();
    void acceptWrite(std::uint8_t code, bool flash);
    void verifyWrite(std::uint8_t code, const QByteArray &held, bool flash);
    void handleChunk(const QByteArray &chunk);
    void handleLost(const QString &reason);
    void noteBusy();

    TComm comm_;
    QTimer retry_;
    QTimer stepTimer_;
    QTimer answerTimer_;
    QList<Step> steps_;
    BlockSource source_;
    PendingRequest pending_ = PendingRequest::Idle;
    PendingRequest transfer_ = PendingRequest::Idle;
    std::uint8_t awaited_ = 0;
    LinkState linkState_ = LinkState::Closed;
    int maxCurrent_ = 0;
    int answerTimeoutMs_ = 0;
    std::optional<ControllerIdentity> identity_;
    std::array<std::optional<QByteArray>, 3> snapshot_;
    std::array<QByteArray, 3> lastWritten_;
    bool reportedBusy_ = false;
    bool awaiting_ = false; // a request went out and its answer has not come
    QByteArray lastRequest_;  // the request whose answer is awaited, to ask once more
    QByteArray suspect_;      // its first answer, when that failed its check
    int connectsOwed_ = 0;    // connect requests sent whose identity has not come
    QTimer connectOwed_;      // ...until their time-out
    QList<std::uint8_t> written_;
    bool verifyAfterWrite_ = false;
    bool verifying_ = false;
    std::uint8_t lostDuring_ = 0;
};
