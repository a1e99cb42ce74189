// The conversation with the controller: the connect handshake and its retry, the block
// requests with the protocol's pauses, the chains of Read Flash and Write Flash, and what
// each answer means. It knows no window: the window and the command line both drive it and
// react to its signals.
#pragma once
#include "core/link/comm.h"
#include "core/link/frames.h"
#include "core/link/framing.h"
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
enum class LinkState {
    Closed,
    Open
};

enum class PendingRequest {
    Idle = 0,
    BlockRead = 1,
    BlockWrite = 2,
    FlashRead = 3,
    FlashWrite = 4
};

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
    int maxCurrent = 0; // amperes
    // The class the voltage code names; a code beyond the known ones stands for 24-60V.
    const VoltageClass &voltage() const;
    // The same controller: every field the identity carries is equal.
    bool operator==(const ControllerIdentity &) const = default;
};

class ControllerSession : public QObject
{
    Q_OBJECT
public:
    static constexpr int ConnectPauseMs = 80;
    static constexpr int BlockPauseMs = 50;
    static constexpr int RetryMs = 500;
    // How long the line stays quiet after a data frame that ends with its data, while this
    // controller's framing is not known, before that block is asked for again: a late sum
    // joins its answer meanwhile.
    static constexpr int UnsureQuietMs = 500;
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
    // Closed, or open (waiting for the identity or connected).
    LinkState linkState() const { return handshake_ == Handshake::Closed ? LinkState::Closed : LinkState::Open; }
    bool retrying() const { return retry_.isActive(); }

    // The transfers. Each sets the pending request, then sends after the protocol's pause.
    // false (and sendFailed) when the port is not open; false and nothing changed while an
    // earlier transfer is busy().
    // A write takes every block it covers from the block source when it starts: the frames
    // sent are those bytes, whatever the source holds later. Nothing is sent when the source
    // cannot give one of them.
    bool readBlock(std::uint8_t block);
    bool writeBlock(std::uint8_t block);
    bool readFlash();
    bool writeFlash();

    PendingRequest pending() const { return pending_; }
    // The kind of the transfer started last, still under way or not.
    PendingRequest transferKind() const { return transfer_; }
    // The block whose answer is awaited (0: none).
    std::uint8_t awaited() const { return awaited_; }
    // Sets the pending request from outside: a page change by the user makes it Idle (its
    // answer, should it still come, is dropped); any other state awaits the block's answer as
    // if its request had just gone out.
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
    // up on), or a request is still to go out: another cannot start. So is the handshake
    // until its identity has come; from the identity on, the line is free at once.
    bool busy() const { return sending() || awaiting_ || handshaking(); }
    // The connect handshake runs and no identity has come yet.
    bool handshaking() const
    {
        return handshake_ == Handshake::Identifying && (retry_.isActive() || connectsOwed_ > 0 || !steps_.isEmpty());
    }
    // Once this controller has shown how it frames an answer, an answer is taken as soon as
    // its last byte has come and it checks out, not 100 ms of silence later. A controller that
    // sends more than its frames goes back to the silence for the rest of the connection.
    void setEndAtLastByte(bool on) { endAtLastByte_ = on; }
    // Answers taken at their last byte on this connection.
    int answersAtLastByte() const { return atLastByte_; }
    // Off, the protocol's pauses take no time: for driving the session without a clock.
    void setProtocolPauses(bool on) { pauses_ = on; }
    // Off: answers are taken by their fixed positions, unchecked.
    void setCheckAnswers(bool on) { framing_.setChecking(on); }
    const framing::AnswerFraming &framing() const { return framing_; }
    // Bytes of the answer to a read (data) or a write (acknowledgement) of the block, as this
    // controller frames it.
    int answerLength(bool read, std::uint8_t block) const
    {
        return read ? framing_.dataLength(block) : framing_.ackLength();
    }
    // Each acknowledged write is read back and compared byte for byte before it counts
    // (writeAccepted); a difference ends the transfer with verifyMismatch.
    void setVerifyAfterWrite(bool on) { verifyAfterWrite_ = on; }
    bool verifyAfterWrite() const { return verifyAfterWrite_; }
    // A written block is being read back.
    bool verifying() const { return phase_ == Phase::Verifying || phase_ == Phase::Settling; }
    // Right before the first frame of a write, the identity is asked for and the blocks it
    // covers are read once more, each compared with what the write was reviewed against: a
    // controller with another identity (controllerChanged) or that holds other values
    // (controllerDiffers, another bike on the cable) gets nothing written.
    void setRecheckBeforeWrite(bool on) { recheck_ = on; }
    // The block's write frame went out in the current (or last) write transfer: until then
    // nothing of it was written, whatever became of the transfer.
    bool writeFrameSent(std::uint8_t block) const { return framesSent_.contains(block); }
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
    // An answer for the block failed its check and the block is asked for once more (after a
    // write: read back, never written again).
    void answerRejected(std::uint8_t block, const QString &why);
    // The answers for the block failed the check of this controller's framing twice: nothing
    // was taken and the transfer has ended.
    void answerDamaged(std::uint8_t block);
    // Twice an answer for the block that fits none of the known framings, before any had been
    // learned: nothing was taken and the transfer has ended.
    void answerFramingUnknown(std::uint8_t block);
    // The acknowledgement of a write of the block could not be read, and the block read back
    // holds other bytes than were sent: the snapshot is what it holds, the transfer has ended.
    void writeUnsettled(std::uint8_t block, const QByteArray &sent, const QByteArray &held);
    // Another controller than the connected one identified itself: a new connection with its
    // limits, the snapshot forgotten; `interrupted` is the block whose transfer ended (0: none).
    void controllerChanged(const ControllerIdentity &before, std::uint8_t interrupted);
    // The block read right before a write holds other values than its snapshot: nothing was
    // written, the snapshot is what the controller holds now, the transfer has ended.
    void controllerDiffers(std::uint8_t block);
    // What the session noticed on the line, for the traffic log.
    void lineNote(const QString &text);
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
        bool write = false; // it sends a write frame
    };
    void schedule(int pauseMs, std::function<void()> action, bool write = false);
    void runNextStep();
    void dropSteps();
    void sendConnectRequest();
    bool queueRead(std::uint8_t block);
    bool queueWrite(std::uint8_t block);
    bool send(const QByteArray &frame, std::uint8_t awaited);
    void takeIdentity(const QByteArray &frame);
    // A connect request went out whose identity has not come and had not had its time, or
    // the handshake still runs.
    bool identityOwed() const { return connectsOwed_ > 0 || handshaking(); }
    void process();
    bool identityMatches(const QByteArray &bytes) const;
    void take(const QByteArray &frame, bool reading);
    void takeData(std::uint8_t code, const QByteArray &data);
    void takeAck(std::uint8_t code, int status);
    void reject(std::uint8_t block, bool reading, const QByteArray &answer, const char *why);
    void askAgainWhenQuiet(const QByteArray &request, std::uint8_t block, int pauseMs = BlockPauseMs);
    void endTransfer();
    void acceptWrite(std::uint8_t code, bool flash);
    bool freezeBlocks(frames::BlockScope scope);
    bool startWrite(frames::BlockScope scope);
    void recheckData(std::uint8_t code, const QByteArray &data);
    void verifyWrite(std::uint8_t code, const QByteArray &held, bool flash);
    void handleChunk(const QByteArray &chunk);
    void checkLastByte();
    bool awaitsData() const;
    void sendMoreThanFrames();
    void handleLost(const QString &reason);
    void noteBusy();

    // Where the transfer stands. A transfer given up on (a page change) is Abandoned while its
    // answer is still owed: nothing it would have done next is done, and its answer is dropped.
    enum class Phase {
        Idle,
        Requesting, // a read: its data frames are awaited
        Rechecking, // a write's identity and blocks are asked for once more before its first frame
        Writing,    // a write frame's acknowledgement is awaited
        Verifying,  // an acknowledged block is read back
        Settling,   // a block whose acknowledgement could not be read is read back
        Abandoned,
    };
    // The connection: closed, waiting for the identity of its Connect, or identified.
    enum class Handshake {
        Closed,
        Identifying,
        Identified,
    };
    bool writing() const { return phase_ == Phase::Rechecking || phase_ == Phase::Writing || verifying(); }
    void giveUp();
    void askIdentityAgain();
    void recheckIdentity(const QByteArray &frame);
    // The length of a whole identity at the start of bytes (its length byte says it), 0 when
    // the bytes cannot start one.
    static int identityLength(const QByteArray &bytes);
    static bool plausibleIdentity(const QByteArray &frame);
    static constexpr int MaxIdentityLength = 64;
    void takeUnsure(const QByteArray &frame);

    TComm comm_;
    QTimer retry_;
    QTimer stepTimer_;
    QTimer answerTimer_;
    QList<Step> steps_;
    BlockSource source_;
    PendingRequest pending_ = PendingRequest::Idle;
    PendingRequest transfer_ = PendingRequest::Idle;
    Phase phase_ = Phase::Idle;
    Handshake handshake_ = Handshake::Closed;
    std::uint8_t awaited_ = 0; // the block whose answer is awaited (the identity's code while the re-check asks for it)
    int maxCurrent_ = 0;
    int answerTimeoutMs_ = 0;
    std::optional<ControllerIdentity> identity_;
    QByteArray identityFrame_; // ...as it came, without what trailed it
    std::array<std::optional<QByteArray>, 3> snapshot_;
    std::array<QByteArray, 3> lastWritten_; // the bytes of the write under way, frozen at its start
    bool reportedBusy_ = false;
    bool awaiting_ = false;    // a request went out and its answer has not come (also in Abandoned)
    int rejected_ = 0;         // answers to the current request that failed their check
    QByteArray rejectedFrame_; // ...the first of them
    QByteArray unsure_;        // a data frame with nothing after its data, while no rule is known: asked for again
    QList<std::uint8_t> framesSent_; // the blocks whose write frame went out in the current write
    QByteArray rx_;                  // bytes gathered for the awaited answer
    bool pieces_ = false;            // ...that came in more than one chunk
    framing::AnswerFraming framing_;
    int connectsOwed_ = 0; // connect requests sent whose identity has not come
    QTimer connectOwed_;   // ...until their time-out
    bool pauses_ = true;
    bool endAtLastByte_ = false;
    bool silenceOnly_ = false; // this controller sent more than its frames
    int atLastByte_ = 0;
    bool recheck_ = false;
    frames::BlockScope writeScope_ = frames::BlockScope::all(); // the blocks the write under way covers
    QList<std::uint8_t> written_;
    bool verifyAfterWrite_ = false;
    std::uint8_t lostDuring_ = 0;
};
