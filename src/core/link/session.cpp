#include "core/link/session.h"
#include <algorithm>
#include "core/link/frames.h"

namespace {
int slot(std::uint8_t block)
{
    return block - frames::BasicCode;
}

QString chars(const QByteArray &bytes, int from, int count)
{
    return QString::fromLatin1(bytes.mid(from, count));
}
} // namespace

const VoltageClass &ControllerIdentity::voltage() const
{
    static constexpr VoltageClass Classes[] = {
        {"24V", 24, 24, 18, 22},    {"36V", 36, 36, 28, 32},    {"48V", 48, 48, 38, 43},
        {"60V", 60, 60, 48, 55},    {"24-48V", 24, 48, 18, 43}, {"24-60V", 24, 60, 18, 55},
    };
    return Classes[std::clamp(voltageClass, 0, int(std::size(Classes)) - 1)];
}

ControllerSession::ControllerSession(QObject *parent)
    : QObject(parent)
{
    retry_.setInterval(RetryMs);
    stepTimer_.setSingleShot(true);
    stepTimer_.setTimerType(Qt::PreciseTimer);
    answerTimer_.setSingleShot(true);
    connect(&retry_, &QTimer::timeout, this, [this] {
        retry_.stop();
        sendConnectRequest();
    });
    connect(&stepTimer_, &QTimer::timeout, this, &ControllerSession::runNextStep);
    connectOwed_.setSingleShot(true);
    connect(&connectOwed_, &QTimer::timeout, this, [this] {
        // Whatever identity was still due has had its time.
        connectsOwed_ = 0;
        noteBusy();
    });
    connect(&answerTimer_, &QTimer::timeout, this, [this] {
        if (pending_ == PendingRequest::Idle) {
            // The wait for an answer given up on (setPending) is over: nothing to report.
            awaiting_ = false;
            noteBusy();
            return;
        }
        const std::uint8_t block = awaited_;
        endTransfer();
        emit answerTimedOut(block);
        noteBusy();
    });
    connect(&comm_, &TComm::OnReceiveData, this, &ControllerSession::dispatch);
    connect(&comm_, &TComm::lost, this, &ControllerSession::handleLost);
}

// Pauses run on a timer, one after the other, each counted from the step before it: the
// line sees the same gaps as if the program had waited, and the window keeps running.
void ControllerSession::schedule(int pauseMs, std::function<void()> action)
{
    steps_.append({pauseMs, std::move(action)});
    if (!stepTimer_.isActive() && steps_.size() == 1)
        stepTimer_.start(pauseMs);
}

void ControllerSession::runNextStep()
{
    if (steps_.isEmpty())
        return;
    const Step step = steps_.takeFirst();
    step.action();
    if (!steps_.isEmpty() && !stepTimer_.isActive())
        stepTimer_.start(steps_.first().pauseMs);
    noteBusy();
}

void ControllerSession::dropSteps()
{
    steps_.clear();
    stepTimer_.stop();
}

void ControllerSession::noteBusy()
{
    if (busy() != reportedBusy_) {
        reportedBusy_ = busy();
        emit busyChanged(reportedBusy_);
    }
}

bool ControllerSession::send(const QByteArray &frame, std::uint8_t awaited)
{
    if (!comm_.isOpen())
        return false;
    const bool ok = comm_.WriteCommData(frame);
    if (ok)
        emit traffic(true, frame);
    if (ok && awaited) {
        lastRequest_ = frame;
        // A request given up on in its pause still goes out and holds the line, but only
        // while a time-out can end the wait for its answer.
        const bool givenUp = pending_ == PendingRequest::Idle;
        if (answerTimeoutMs_ > 0 && (awaited_ == awaited || givenUp))
            answerTimer_.start(answerTimeoutMs_);
        awaiting_ = !givenUp || answerTimer_.isActive();
        emit requestSent(awaited);
    }
    return ok;
}

void ControllerSession::connectTo(const QString &port)
{
    if (linkState_ == LinkState::Open)
        comm_.StopComm();
    comm_.CommName = port;
    comm_.SetBaudRate(1200);
    comm_.StartComm();
    linkState_ = LinkState::Open;
    retry_.stop();
    dropSteps();
    forgetSnapshot();
    suspect_.clear();
    connectsOwed_ = 0;
    connectOwed_.stop();
    sendConnectRequest();
}

void ControllerSession::sendConnectRequest()
{
    schedule(ConnectPauseMs, [this] {
        if (!send(frames::buildConnectRequest(), 0)) {
            dropSteps();
            emit sendFailed();
            return;
        }
        // Its identity may come late, after an earlier one: until it has come or had its time,
        // no transfer starts into it.
        ++connectsOwed_;
        connectOwed_.start(answerTimeoutMs_ > 0 ? answerTimeoutMs_ : DefaultConnectAnswerMs);
    });
    schedule(ConnectPauseMs, [this] {
        comm_.SetBaudRate(1200);
        retry_.start();
    });
}

void ControllerSession::close()
{
    retry_.stop();
    dropSteps();
    answerTimer_.stop();
    awaiting_ = false;
    suspect_.clear();
    connectsOwed_ = 0;
    connectOwed_.stop();
    comm_.StopComm();
    linkState_ = LinkState::Closed;
    noteBusy();
}

void ControllerSession::handleLost(const QString &reason)
{
    retry_.stop();
    lostDuring_ = pending_ != PendingRequest::Idle ? awaited_ : 0;
    linkState_ = LinkState::Closed;
    connectsOwed_ = 0;
    connectOwed_.stop();
    endTransfer();
    emit linkLost(reason);
    noteBusy();
}

void ControllerSession::restartPort()
{
    comm_.StopComm();
    try {
        comm_.StartComm();
    } catch (const CommError &e) {
        handleLost(QString::fromUtf8(e.what()));
    }
}

void ControllerSession::setPending(PendingRequest state, std::uint8_t awaited)
{
    pending_ = state;
    awaited_ = state == PendingRequest::Idle ? 0 : awaited;
    // Given up on while its answer is owed, a request still holds the line: the answer will be
    // dropped when it comes, and no other request goes out into it. The answer's time-out
    // ends the wait if it never comes.
    if (state == PendingRequest::Idle)
        suspect_.clear();
    if (state == PendingRequest::Idle && !(awaiting_ && answerTimer_.isActive())) {
        awaiting_ = false;
        answerTimer_.stop();
    }
    noteBusy();
}

void ControllerSession::endTransfer()
{
    verifying_ = false;
    dropSteps();
    answerTimer_.stop();
    pending_ = PendingRequest::Idle;
    awaited_ = 0;
    awaiting_ = false;
    suspect_.clear();
}

bool ControllerSession::queueRead(std::uint8_t block)
{
    awaited_ = block;
    suspect_.clear();
    if (!comm_.isOpen()) {
        emit sendFailed();
        return false;
    }
    const QByteArray frame = frames::buildReadRequest(block);
    schedule(BlockPauseMs, [this, frame, block] { send(frame, block); });
    return true;
}

bool ControllerSession::queueWrite(std::uint8_t block)
{
    // The frame is built from what the source holds now, right before its pause.
    const std::optional<QByteArray> data = source_ ? source_(block) : std::nullopt;
    if (!data)
        return false;
    awaited_ = block;
    suspect_.clear();
    if (!comm_.isOpen()) {
        emit sendFailed();
        return false;
    }
    lastWritten_[slot(block)] = *data;
    const QByteArray frame = frames::buildWriteFrame(block, *data);
    schedule(BlockPauseMs, [this, frame, block] { send(frame, block); });
    return true;
}

// A transfer that still waits for its pause or its answer is not joined by another: the
// second press sends nothing, rather than dropping the first or sending a block twice.
bool ControllerSession::readBlock(std::uint8_t block)
{
    if (busy())
        return false;
    pending_ = PendingRequest::BlockRead;
    transfer_ = PendingRequest::BlockRead;
    const bool queued = queueRead(block);
    noteBusy();
    return queued;
}

bool ControllerSession::writeBlock(std::uint8_t block)
{
    if (busy())
        return false;
    pending_ = PendingRequest::BlockWrite;
    transfer_ = PendingRequest::BlockWrite;
    written_.clear();
    const bool queued = queueWrite(block);
    noteBusy();
    return queued;
}

bool ControllerSession::readFlash()
{
    if (busy())
        return false;
    pending_ = PendingRequest::FlashRead;
    transfer_ = PendingRequest::FlashRead;
    const bool queued = queueRead(frames::BasicCode);
    noteBusy();
    return queued;
}

bool ControllerSession::writeFlash()
{
    if (busy())
        return false;
    pending_ = PendingRequest::FlashWrite;
    transfer_ = PendingRequest::FlashWrite;
    written_.clear();
    const bool queued = queueWrite(frames::BasicCode);
    noteBusy();
    return queued;
}

std::optional<QByteArray> ControllerSession::snapshot(std::uint8_t block) const
{
    if (frames::blockLength(block) == 0)
        return std::nullopt;
    return snapshot_[slot(block)];
}

void ControllerSession::forgetSnapshot()
{
    snapshot_ = {};
}

void ControllerSession::handleIdentity(const QByteArray &copy)
{
    retry_.stop();
    ControllerIdentity id;
    id.manufacturer = chars(copy, 2, 4);
    id.model = chars(copy, 6, 4);
    id.hardware = chars(copy, 10, 1) + QLatin1Char('.') + chars(copy, 11, 1);
    id.firmware = chars(copy, 12, 1) + QLatin1Char('.') + chars(copy, 13, 1) + QLatin1Char('.') + chars(copy, 14, 1)
                  + QLatin1Char('.') + chars(copy, 15, 1);
    id.voltageClass = std::uint8_t(copy[16]);
    id.maxCurrent = std::uint8_t(copy[17]);
    maxCurrent_ = id.maxCurrent;
    identity_ = id;
    if (connectsOwed_ > 0 && --connectsOwed_ == 0)
        connectOwed_.stop();
    // The identity ends whatever was going on; a transfer that was under way says so.
    const std::uint8_t interrupted = pending_ != PendingRequest::Idle ? awaited_ : 0;
    dropSteps();
    answerTimer_.stop();
    emit identityReceived(id);
    endTransfer();
    if (interrupted)
        emit transferInterrupted(interrupted);
    restartPort();
}

// An answer that fails its check is not taken at once: the request goes out once more. A
// second answer that passes is taken; one that is byte for byte the first is taken too (a
// controller that fills these bytes its own way, always the same); any other ends the
// transfer as a damaged line.
bool ControllerSession::believe(std::uint8_t block, const QByteArray &answer, int checkResult, bool usable)
{
    const auto check = frames::AnswerCheck(checkResult);
    if (check == frames::AnswerCheck::Ok) {
        suspect_.clear();
        return true;
    }
    if (suspect_.isEmpty() && !lastRequest_.isEmpty()) {
        suspect_ = answer;
        answerTimer_.stop();
        emit answerRejected(block, QString::fromLatin1(frames::answerCheckText(check)));
        const QByteArray again = lastRequest_;
        schedule(BlockPauseMs, [this, again, block] { send(again, block); });
        return false;
    }
    const bool same = answer == suspect_;
    suspect_.clear();
    if (same && usable)
        return true;
    endTransfer();
    emit answerDamaged(block);
    return false;
}

void ControllerSession::dispatch(const QByteArray &chunk)
{
    emit traffic(false, chunk);
    handleChunk(chunk);
    noteBusy();
}

void ControllerSession::handleChunk(const QByteArray &chunk)
{
    const QByteArray copy = chunk.left(frames::ReceiveCopySize);
    if (copy.isEmpty())
        return;
    if (pending_ == PendingRequest::Idle && awaiting_) {
        // The answer to a request given up on: the line is free again.
        awaiting_ = false;
        answerTimer_.stop();
    }
    const std::uint8_t code = std::uint8_t(copy[0]);
    if (code == frames::IdentityCode) {
        if (copy.size() >= frames::IdentityLength)
            handleIdentity(copy);
        return;
    }
    const int n = frames::blockLength(code);
    if (n == 0)
        return;
    const PendingRequest state = pending_;
    // An answer counts only for the block that was asked for; anything else is dropped
    // like an unexpected frame, and the transfer goes on waiting.
    if (state == PendingRequest::Idle || code != awaited_)
        return;

    if (verifying_) {
        if (!believe(code, copy, int(frames::checkDataFrame(copy, n)), copy.size() >= n + 2))
            return;
        answerTimer_.stop();
        awaiting_ = false;
        verifyWrite(code, copy.mid(2, n), state == PendingRequest::FlashWrite);
        return;
    }

    if (state == PendingRequest::BlockRead || state == PendingRequest::FlashRead) {
        if (!believe(code, copy, int(frames::checkDataFrame(copy, n)), copy.size() >= n + 2))
            return;
        answerTimer_.stop();
        awaiting_ = false;
        const QByteArray data = copy.mid(2, n);
        snapshot_[slot(code)] = data;
        emit blockReceived(code, data);
        restartPort();
        if (code != frames::ThrottleCode) {
            if (state == PendingRequest::BlockRead)
                setPending(PendingRequest::Idle);
            else if (pending_ == PendingRequest::FlashRead)
                queueRead(code + 1);
        } else {
            if (state == PendingRequest::FlashRead)
                emit readFlashFinished();
            setPending(PendingRequest::Idle);
        }
        return;
    }

    if (!believe(code, copy, int(frames::checkAcknowledgement(copy)), copy.size() >= 2))
        return;
    answerTimer_.stop();
    awaiting_ = false; // a refusal, or a status the chain cannot go on from, ends the transfer too
    const int s = std::uint8_t(copy[1]);
    const bool flash = state == PendingRequest::FlashWrite;
    if (s > n) {
        // A status no data byte stands for: a refusal all the same, never a silent stop.
        endTransfer();
        emit writeRefused(code, s);
        restartPort();
        return;
    }
    if (s < n) {
        emit writeRefused(code, s);
        if (!flash && code != frames::ThrottleCode) {
            setPending(PendingRequest::Idle);
            restartPort();
        }
        return;
    }
    if (verifyAfterWrite_) {
        // Acknowledged is not yet kept: the block is read back before the write counts.
        restartPort();
        if (pending_ != state) // the line went away meanwhile
            return;
        verifying_ = true;
        queueRead(code);
        return;
    }
    acceptWrite(code, flash);
}

// A write the controller acknowledged (and, when verifying, holds byte for byte): the
// snapshot follows it, and the transfer goes on or ends as it always did.
void ControllerSession::acceptWrite(std::uint8_t code, bool flash)
{
    written_.append(code);
    snapshot_[slot(code)] = lastWritten_[slot(code)];
    if (code == frames::BasicCode) {
        if (flash) {
            emit writeAccepted(code, true);
            restartPort();
            if (pending_ == PendingRequest::FlashWrite) // not when the line went away meanwhile
                queueWrite(frames::PedalAssistCode);
        } else {
            emit writeAccepted(code, false);
            setPending(PendingRequest::Idle);
            restartPort();
        }
    } else if (code == frames::PedalAssistCode) {
        if (flash) {
            emit writeAccepted(code, true);
            restartPort();
            if (pending_ == PendingRequest::FlashWrite)
                queueWrite(frames::ThrottleCode);
        } else {
            setPending(PendingRequest::Idle);
            restartPort();
            emit writeAccepted(code, false);
        }
    } else {
        restartPort();
        emit writeAccepted(code, flash);
        setPending(PendingRequest::Idle);
    }
}

// The read-back of a written block: equal to what was sent, the write counts; otherwise the
// controller's real values are the snapshot and the transfer ends here.
void ControllerSession::verifyWrite(std::uint8_t code, const QByteArray &held, bool flash)
{
    verifying_ = false;
    restartPort();
    const QByteArray sent = lastWritten_[slot(code)];
    if (held == sent) {
        acceptWrite(code, flash);
        return;
    }
    snapshot_[slot(code)] = held;
    endTransfer();
    emit verifyMismatch(code, sent, held);
}
