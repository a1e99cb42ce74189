#include "core/link/session.h"
#include "core/link/frames.h"
#include "core/logging.h"
#include <algorithm>

namespace {
int slot(std::uint8_t block) { return block - frames::BasicCode; }

QString chars(const QByteArray &bytes, int from, int count) { return QString::fromLatin1(bytes.mid(from, count)); }
} // namespace

const VoltageClass &ControllerIdentity::voltage() const
{
    static constexpr VoltageClass Classes[] = {
        {"24V", 24, 24, 18, 22}, {"36V", 36, 36, 28, 32},    {"48V", 48, 48, 38, 43},
        {"60V", 60, 60, 48, 55}, {"24-48V", 24, 48, 18, 43}, {"24-60V", 24, 60, 18, 55},
    };
    return Classes[std::clamp(voltageClass, 0, int(std::size(Classes)) - 1)];
}

ControllerSession::ControllerSession(QObject *parent) : QObject(parent)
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
        if (phase_ == Phase::Abandoned || phase_ == Phase::Idle) {
            // The wait for an answer given up on (setPending) is over: nothing to report.
            phase_ = Phase::Idle;
            awaiting_ = false;
            noteBusy();
            return;
        }
        // Silent at the identity asked for before a write: the write's first block has not gone.
        const std::uint8_t block = awaited_ == frames::IdentityCode
                                       ? (writeScope_.isAll() ? frames::BasicCode : writeScope_.block())
                                       : awaited_;
        if (!rx_.isEmpty())
            emit lineNote(QStringLiteral("only part of the answer came"));
        endTransfer();
        emit answerTimedOut(block);
        noteBusy();
    });
    connect(&comm_, &TComm::OnReceiveData, this, &ControllerSession::dispatch);
    connect(&comm_, &TComm::bytesArrived, this, &ControllerSession::checkLastByte);
    connect(&comm_, &TComm::lost, this, &ControllerSession::handleLost);
}

// Pauses run on a timer, one after the other, each counted from the step before it: the
// line sees the same gaps as if the program had waited, and the window keeps running.
void ControllerSession::schedule(int pauseMs, std::function<void()> action, bool write)
{
    if (!pauses_)
        pauseMs = 0;
    steps_.append({pauseMs, std::move(action), write});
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
    // What came before a block's request belongs to no answer of it: after an answer taken at
    // its last byte, that is more than the controller's frames. A connect request's repeat
    // leaves alone an identity that may be coming in for the one before.
    if (awaited) {
        rx_.clear();
        pieces_ = false;
        if (!comm_.takePending().isEmpty() && atLastByte_ > 0)
            sendMoreThanFrames();
    }
    const bool ok = comm_.WriteCommData(frame);
    if (ok && std::uint8_t(frame[0]) == frames::WriteMark)
        framesSent_.append(std::uint8_t(frame[1]));
    qCDebug(logging::line) << (ok ? "sent" : "not sent") << frame.toHex(' ');
    if (ok)
        emit traffic(true, frame);
    if (ok && awaited) {
        // A request given up on in its pause still goes out and holds the line, but only
        // while a time-out can end the wait for its answer.
        const bool givenUp = phase_ == Phase::Abandoned || phase_ == Phase::Idle;
        if (answerTimeoutMs_ > 0 && (awaited_ == awaited || givenUp))
            answerTimer_.start(answerTimeoutMs_);
        awaiting_ = !givenUp || answerTimer_.isActive();
        if (givenUp)
            phase_ = awaiting_ ? Phase::Abandoned : Phase::Idle;
        emit requestSent(awaited);
    }
    return ok;
}

void ControllerSession::connectTo(const QString &port)
{
    if (handshake_ != Handshake::Closed)
        comm_.StopComm();
    comm_.CommName = port;
    comm_.SetBaudRate(frames::BaudRate);
    comm_.StartComm();
    qCDebug(logging::line) << "opened" << port;
    handshake_ = Handshake::Identifying;
    retry_.stop();
    // What was under way belongs to the line before: no answer of the new one continues it.
    endTransfer();
    forgetSnapshot();
    framing_.reset();
    rx_.clear();
    rejected_ = 0;
    unsure_.clear();
    identityFrame_.clear();
    silenceOnly_ = false;
    atLastByte_ = 0;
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
        comm_.SetBaudRate(frames::BaudRate);
        retry_.start();
    });
}

void ControllerSession::close()
{
    retry_.stop();
    dropSteps();
    answerTimer_.stop();
    awaiting_ = false;
    rx_.clear();
    rejected_ = 0;
    unsure_.clear();
    if (phase_ != Phase::Idle)
        phase_ = Phase::Abandoned; // the pending request stays, as Close leaves it; nothing more is done for it
    connectsOwed_ = 0;
    connectOwed_.stop();
    comm_.StopComm();
    handshake_ = Handshake::Closed;
    qCDebug(logging::line) << "closed";
    noteBusy();
}

void ControllerSession::handleLost(const QString &reason)
{
    retry_.stop();
    lostDuring_ = pending_ != PendingRequest::Idle ? awaited_ : 0;
    handshake_ = Handshake::Closed;
    connectsOwed_ = 0;
    connectOwed_.stop();
    endTransfer();
    qCDebug(logging::line) << "lost:" << reason;
    emit linkLost(reason);
    noteBusy();
}

void ControllerSession::restartPort()
{
    rx_.clear();
    comm_.StopComm();
    try {
        comm_.StartComm();
    } catch (const CommError &e) {
        // The adapter pulled between two answers: its port is gone, which is a lost line.
        handleLost(e.reason == CommError::Reason::Missing ? QStringLiteral("the device went away")
                                                          : QString::fromUtf8(e.what()));
    }
}

void ControllerSession::setPending(PendingRequest state, std::uint8_t awaited)
{
    if (state == PendingRequest::Idle) {
        giveUp();
        noteBusy();
        return;
    }
    pending_ = state;
    awaited_ = awaited;
    rejected_ = 0;
    unsure_.clear();
    // As if the block's request had just gone out: its answer is awaited.
    phase_ =
        state == PendingRequest::BlockRead || state == PendingRequest::FlashRead ? Phase::Requesting : Phase::Writing;
    rx_.clear();
    awaiting_ = true;
    if (answerTimeoutMs_ > 0)
        answerTimer_.start(answerTimeoutMs_);
    noteBusy();
}

// The transfer is given up on. Whatever it was about to do next (a re-check's write, a
// read-back's verdict, the next block of a chain) is not done. While its answer is owed, the
// request still holds the line: the answer will be dropped when it comes, and no other request
// goes out into it. The answer's time-out ends the wait if it never comes.
void ControllerSession::giveUp()
{
    pending_ = PendingRequest::Idle;
    awaited_ = 0;
    rejected_ = 0;
    unsure_.clear();
    // A write frame waiting for its pause stays unsent: the user has left it. Read requests
    // in their pause still go out, as the line expects their answers.
    for (qsizetype i = steps_.size() - 1; i >= 0; --i)
        if (steps_[i].write)
            steps_.removeAt(i);
    if (steps_.isEmpty())
        stepTimer_.stop();
    if (awaiting_ && answerTimer_.isActive()) {
        phase_ = Phase::Abandoned;
        return;
    }
    phase_ = sending() ? Phase::Abandoned : Phase::Idle;
    if (phase_ == Phase::Idle) {
        awaiting_ = false;
        answerTimer_.stop();
    }
}

void ControllerSession::endTransfer()
{
    phase_ = Phase::Idle;
    unsure_.clear();
    dropSteps();
    answerTimer_.stop();
    pending_ = PendingRequest::Idle;
    awaited_ = 0;
    awaiting_ = false;
    rejected_ = 0;
    rx_.clear();
}

bool ControllerSession::queueRead(std::uint8_t block)
{
    awaited_ = block;
    rejected_ = 0;
    if (!comm_.isOpen()) {
        emit sendFailed();
        return false;
    }
    const QByteArray frame = frames::buildReadRequest(block);
    schedule(BlockPauseMs, [this, frame, block] { send(frame, block); });
    return true;
}

// The bytes of every block a write covers, taken from the source once, when the write starts.
bool ControllerSession::freezeBlocks(frames::BlockScope scope)
{
    std::array<QByteArray, 3> frozen;
    for (std::uint8_t b : frames::Blocks) {
        if (!scope.covers(b))
            continue;
        const std::optional<QByteArray> data = source_ ? source_(b) : std::nullopt;
        if (!data || data->size() != frames::blockLength(b))
            return false;
        frozen[slot(b)] = *data;
    }
    lastWritten_ = frozen;
    return true;
}

bool ControllerSession::queueWrite(std::uint8_t block)
{
    awaited_ = block;
    rejected_ = 0;
    if (!comm_.isOpen()) {
        emit sendFailed();
        return false;
    }
    phase_ = Phase::Writing;
    const QByteArray frame = frames::buildWriteFrame(block, lastWritten_[slot(block)]);
    schedule(
        BlockPauseMs,
        [this, frame, block] {
            // Only the write under way sends its frame: never one a page change has left.
            if (phase_ == Phase::Writing && awaited_ == block)
                send(frame, block);
        },
        true);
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
    phase_ = Phase::Requesting;
    unsure_.clear();
    const bool queued = queueRead(block);
    noteBusy();
    return queued;
}

bool ControllerSession::writeBlock(std::uint8_t block)
{
    if (busy() || !freezeBlocks(frames::BlockScope::one(block)))
        return false;
    pending_ = PendingRequest::BlockWrite;
    transfer_ = PendingRequest::BlockWrite;
    return startWrite(frames::BlockScope::one(block));
}

bool ControllerSession::startWrite(frames::BlockScope scope)
{
    written_.clear();
    framesSent_.clear();
    unsure_.clear();
    writeScope_ = scope;
    const std::uint8_t first = scope.isAll() ? frames::BasicCode : scope.block();
    bool known = true;
    for (std::uint8_t b : frames::Blocks)
        known = known && (!scope.covers(b) || snapshot_[slot(b)]);
    // Without a snapshot there is nothing the write was reviewed against to compare with.
    bool queued = false;
    if (recheck_ && known) {
        phase_ = Phase::Rechecking;
        askIdentityAgain();
        queued = comm_.isOpen();
        if (!queued)
            endTransfer();
    } else {
        queued = queueWrite(first);
    }
    noteBusy();
    return queued;
}

// The re-check before a write starts with the identity: another controller with the same
// values (a second bike of one shop, another current limit) is not the one reviewed.
void ControllerSession::askIdentityAgain()
{
    awaited_ = frames::IdentityCode;
    rejected_ = 0;
    if (!comm_.isOpen()) {
        emit sendFailed();
        return;
    }
    schedule(ConnectPauseMs, [this] {
        if (phase_ != Phase::Rechecking)
            return;
        rx_.clear();
        pieces_ = false;
        comm_.takePending();
        if (!send(frames::buildConnectRequest(), 0))
            return;
        ++connectsOwed_;
        connectOwed_.start(answerTimeoutMs_ > 0 ? answerTimeoutMs_ : DefaultConnectAnswerMs);
        awaiting_ = true;
        if (answerTimeoutMs_ > 0)
            answerTimer_.start(answerTimeoutMs_);
        emit requestSent(writeScope_.isAll() ? frames::BasicCode : writeScope_.block());
    });
}

// The identity asked for before a write, the same as the connected controller's: the blocks
// are read once more.
void ControllerSession::recheckIdentity(const QByteArray &frame)
{
    Q_UNUSED(frame);
    answerTimer_.stop();
    awaiting_ = false;
    if (connectsOwed_ > 0 && --connectsOwed_ == 0)
        connectOwed_.stop();
    restartPort();
    if (phase_ != Phase::Rechecking)
        return;
    queueRead(writeScope_.isAll() ? frames::BasicCode : writeScope_.block());
}

bool ControllerSession::readFlash()
{
    if (busy())
        return false;
    pending_ = PendingRequest::FlashRead;
    transfer_ = PendingRequest::FlashRead;
    phase_ = Phase::Requesting;
    unsure_.clear();
    const bool queued = queueRead(frames::BasicCode);
    noteBusy();
    return queued;
}

bool ControllerSession::writeFlash()
{
    if (busy() || !freezeBlocks(frames::BlockScope::all()))
        return false;
    pending_ = PendingRequest::FlashWrite;
    transfer_ = PendingRequest::FlashWrite;
    return startWrite(frames::BlockScope::all());
}

std::optional<QByteArray> ControllerSession::snapshot(std::uint8_t block) const
{
    if (frames::blockLength(block) == 0)
        return std::nullopt;
    return snapshot_[slot(block)];
}

void ControllerSession::forgetSnapshot() { snapshot_ = {}; }

// Whether bytes are (the start of) the identity this connection's controller gave: its code
// and every field it carries. Its length byte, the bytes after its fields and what trailed it
// tell nothing of the controller.
bool ControllerSession::identityMatches(const QByteArray &bytes) const
{
    const int n = int(std::min<qsizetype>(bytes.size(), frames::IdentityLength));
    return handshake_ == Handshake::Identified && !identityFrame_.isEmpty() && bytes.left(1) == identityFrame_.left(1)
           && bytes.mid(2, n - 2) == identityFrame_.mid(2, n - 2);
}

namespace {
bool isText(char c) { return std::uint8_t(c) >= 0x20 && std::uint8_t(c) <= 0x7e; }
} // namespace

// An identity carries its fields in the 18 bytes from its start; most controllers say its
// length in its second byte, but nothing obliges one to. Where that byte is no length, the
// 18 bytes are the identity, provided its text fields (as far as they have come) are text.
// Anything else starting with its code is no identity: the code is also the letter Q, which
// may start the tail of one, and a tail's text fields then hold the binary voltage class.
int ControllerSession::identityLength(const QByteArray &bytes)
{
    if (bytes.isEmpty() || std::uint8_t(bytes[0]) != frames::IdentityCode)
        return 0;
    if (bytes.size() < 2)
        return frames::IdentityLength;
    const int length = std::uint8_t(bytes[1]);
    if (length >= frames::IdentityLength && length <= MaxIdentityLength)
        return length;
    const qsizetype textEnd = std::min<qsizetype>(bytes.size(), 16);
    for (qsizetype i = 2; i < textEnd; ++i)
        if (!isText(bytes[i]))
            return 0;
    return frames::IdentityLength;
}

// An identity that could stand for another controller: whole, and its text fields are text.
bool ControllerSession::plausibleIdentity(const QByteArray &frame)
{
    if (identityLength(frame) != frame.size())
        return false;
    for (int i = 2; i < 16; ++i)
        if (!isText(frame[i]))
            return false;
    return true;
}

void ControllerSession::takeIdentity(const QByteArray &frame)
{
    retry_.stop();
    ControllerIdentity id;
    id.manufacturer = chars(frame, 2, 4);
    id.model = chars(frame, 6, 4);
    id.hardware = chars(frame, 10, 1) + QLatin1Char('.') + chars(frame, 11, 1);
    id.firmware = chars(frame, 12, 1) + QLatin1Char('.') + chars(frame, 13, 1) + QLatin1Char('.') + chars(frame, 14, 1)
                  + QLatin1Char('.') + chars(frame, 15, 1);
    id.voltageClass = std::uint8_t(frame[16]);
    id.maxCurrent = std::uint8_t(frame[17]);
    maxCurrent_ = id.maxCurrent;
    const std::optional<ControllerIdentity> before = handshake_ == Handshake::Identified ? identity_ : std::nullopt;
    identity_ = id;
    handshake_ = Handshake::Identified;
    identityFrame_ = frame;
    if (connectsOwed_ > 0 && --connectsOwed_ == 0)
        connectOwed_.stop();
    const bool rechecking = phase_ == Phase::Rechecking;
    std::uint8_t interrupted = pending_ != PendingRequest::Idle && (awaiting_ || rechecking) ? awaited_ : 0;
    if (interrupted == frames::IdentityCode)
        interrupted = writeScope_.isAll() ? frames::BasicCode : writeScope_.block();
    if (before) {
        // Another controller on the line: what was known of the first one is not this one's.
        forgetSnapshot();
        framing_.reset();
    }
    dropSteps();
    endTransfer();
    noteBusy();
    emit identityReceived(id);
    if (before)
        emit controllerChanged(*before, interrupted);
    else if (interrupted)
        emit transferInterrupted(interrupted);
    restartPort();
}

void ControllerSession::dispatch(const QByteArray &chunk)
{
    qCDebug(logging::line) << "received" << chunk.toHex(' ');
    emit traffic(false, chunk);
    handleChunk(chunk);
    noteBusy();
}

// An answer whose last byte has come, whole and sound under this controller's framing, is
// taken now instead of after the silence. The first answers of each kind, answers in pieces
// and anything that does not check out wait for the silence as always.
void ControllerSession::checkLastByte()
{
    if (!endAtLastByte_ || silenceOnly_ || !framing_.checking() || !awaiting_ || phase_ == Phase::Idle
        || phase_ == Phase::Abandoned || awaited_ == frames::IdentityCode || !rx_.isEmpty() || rejected_ > 0)
        return;
    const bool reading = awaitsData();
    if (reading ? !framing_.dataRule() : !framing_.ackRule())
        return;
    const QByteArray bytes = comm_.pendingBytes();
    const int length = reading ? framing_.dataLength(awaited_) : framing_.ackLength();
    if (bytes.size() != length || std::uint8_t(bytes[0]) != awaited_)
        return;
    framing::AnswerFraming trial = framing_;
    const framing::Match m = reading ? trial.data(bytes, awaited_, false) : trial.ack(bytes, awaited_, false);
    if (m.verdict != framing::Verdict::Taken || m.length != length)
        return;
    comm_.takePending();
    ++atLastByte_;
    dispatch(bytes);
}

void ControllerSession::sendMoreThanFrames()
{
    if (silenceOnly_)
        return;
    silenceOnly_ = true;
    emit lineNote(QStringLiteral("the controller sends more than its frames: answers end with the silence again"));
}

// The awaited answer is a data frame (a read, a read-back, the read before a write), not an
// acknowledgement.
bool ControllerSession::awaitsData() const
{
    return phase_ == Phase::Requesting || phase_ == Phase::Rechecking || phase_ == Phase::Verifying
           || phase_ == Phase::Settling;
}

void ControllerSession::handleChunk(const QByteArray &chunk)
{
    if (chunk.isEmpty())
        return;
    if (!rx_.isEmpty())
        pieces_ = true;
    rx_ += chunk;
    // No answer is longer: what lies beyond is no part of one.
    if (rx_.size() > frames::ReceiveCopySize)
        rx_.truncate(frames::ReceiveCopySize);
    process();
}

// Reads what has gathered as the awaited answer, an identity owed to a connect request, or
// nothing. A stray identity of this controller and a whole late answer for another block are
// passed over; anything else that is not the awaited answer is no answer.
void ControllerSession::process()
{
    while (!rx_.isEmpty()) {
        const std::uint8_t first = std::uint8_t(rx_[0]);
        // An identity is taken whole, as long as it says it is, or not at all; what trails it
        // in its chunk is no part of it.
        const int idLength = identityLength(rx_);
        const bool identified = handshake_ == Handshake::Identified;
        if (first == frames::IdentityCode && idLength > 0 && !identified && identityOwed()) {
            if (rx_.size() < idLength)
                return; // the rest of it may still come
            const QByteArray frame = rx_.left(idLength);
            rx_.clear();
            takeIdentity(frame);
            return;
        }
        if (first == frames::IdentityCode && idLength > 0 && identified) {
            if (identityMatches(rx_)) {
                if (rx_.size() < idLength)
                    return;
                rx_.remove(0, idLength);
                if (phase_ == Phase::Rechecking && awaited_ == frames::IdentityCode) {
                    recheckIdentity(identityFrame_);
                    return;
                }
                emit lineNote(QStringLiteral("a late identity of the connected controller, dropped"));
                continue;
            }
            if (connectsOwed_ > 0 && rx_.size() >= idLength && plausibleIdentity(rx_.left(idLength))) {
                const QByteArray frame = rx_.left(idLength);
                rx_.clear();
                takeIdentity(frame);
                return;
            }
            if (connectsOwed_ > 0 && rx_.size() < idLength
                && plausibleIdentity(rx_.left(idLength).leftJustified(idLength, ' ')))
                return; // the rest of it may still come
        }
        if (phase_ == Phase::Idle || phase_ == Phase::Abandoned || !awaiting_ || awaited_ == frames::IdentityCode) {
            // Nothing is awaited: what comes changes nothing and sends nothing. The answer to
            // a request given up on frees the line.
            const bool abandoned = phase_ == Phase::Abandoned && awaiting_;
            if (atLastByte_ > 0 && !abandoned && awaited_ != frames::IdentityCode)
                sendMoreThanFrames();
            if (abandoned) {
                phase_ = Phase::Idle;
                awaiting_ = false;
                answerTimer_.stop();
            }
            rx_.clear();
            return;
        }
        const bool reading = awaitsData();
        if (first == awaited_) {
            const framing::Match m = reading ? framing_.data(rx_, awaited_, true) : framing_.ack(rx_, awaited_, true);
            if (m.learned)
                emit lineNote(QStringLiteral("this controller's framing: %1").arg(QLatin1String(m.learned)));
            if (m.verdict == framing::Verdict::Incomplete)
                return;
            if (m.verdict == framing::Verdict::Unsure) {
                takeUnsure(rx_.left(m.length));
                return;
            }
            // A sum that came late after an answer that taught nothing: the answer is judged
            // with it, and not asked for again.
            if (!unsure_.isEmpty()) {
                dropSteps();
                unsure_.clear();
            }
            if (m.verdict == framing::Verdict::Damaged) {
                const QByteArray answer = rx_;
                rx_.clear();
                reject(awaited_, reading, answer, m.why);
                return;
            }
            if (pieces_)
                emit lineNote(QStringLiteral("the answer arrived in pieces"));
            const QByteArray frame = rx_.left(m.length);
            rx_.clear();
            take(frame, reading);
            return;
        }
        const int stray = framing_.strayFrame(rx_, awaited_);
        // What may still grow into another block's frame is waited for while a read waits; an
        // awaited acknowledgement is settled by reading the block back at once instead.
        if (stray < 0 && reading)
            return;
        if (stray > 0) {
            rx_.remove(0, stray);
            emit lineNote(QStringLiteral("a late answer for another block, dropped"));
            if (atLastByte_ > 0)
                sendMoreThanFrames();
            continue;
        }
        const std::uint8_t block = awaited_;
        const QByteArray answer = rx_;
        rx_.clear();
        // Bytes behind an answer that taught nothing: it is not known where that answer ended.
        unsure_.clear();
        reject(block, reading, answer,
               first == frames::IdentityCode ? "an identity nobody asked for" : "not the block asked for");
        return;
    }
}

// A data frame with nothing after its data, while this controller's framing is not known. One
// such answer teaches nothing: its sum may be late, or a bit of it lost. The block is asked for
// once more when the line is quiet, and only the same bytes again show a controller without
// sums. Bytes that come in the meantime join the first answer and are judged with it.
void ControllerSession::takeUnsure(const QByteArray &frame)
{
    dropSteps();
    const std::uint8_t block = awaited_;
    if (unsure_.isEmpty()) {
        unsure_ = frame;
        askAgainWhenQuiet(frames::buildReadRequest(block), block, UnsureQuietMs);
        return;
    }
    rx_.clear();
    if (frame != unsure_) {
        unsure_ = frame;
        reject(block, true, frame, "two answers without a sum differ");
        return;
    }
    unsure_.clear();
    framing_.learnNoSum();
    emit lineNote(QStringLiteral("this controller's framing: %1")
                      .arg(QLatin1String(framing::ruleText(framing::DataRule::NoSum))));
    if (pieces_)
        emit lineNote(QStringLiteral("the answer arrived in pieces"));
    take(frame, true);
}

// An answer that fails its check is never taken, however often it comes. The first is asked
// for once more, a read by its request and a write by reading the block back (a write frame
// goes out once); a second ends the transfer.
void ControllerSession::reject(std::uint8_t block, bool reading, const QByteArray &answer, const char *why)
{
    dropSteps(); // a request still to be asked again is asked by this rejection
    const QString reason = QString::fromLatin1(why);
    // The answer as far as a frame of it reaches: what trails it is no part of it.
    const QByteArray frame = answer.left(reading ? framing_.dataLength(block) : framing_.ackLength());
    if (rejected_ == 0) {
        rejected_ = 1;
        rejectedFrame_ = frame;
        emit answerRejected(block, reason);
        // An acknowledgement that cannot be read is settled by reading the block back.
        if (!reading)
            phase_ = Phase::Settling;
        askAgainWhenQuiet(frames::buildReadRequest(block), block);
        return;
    }
    // The same answer twice from a controller whose framing is not known yet: it frames its
    // answers in a way of its own. Otherwise the line damages them.
    const bool unframed = !framing_.dataRule() && framing_.checking() && frame == rejectedFrame_;
    emit lineNote(
        QStringLiteral("answer for block %1 not taken again (%2)").arg(block, 2, 16, QLatin1Char('0')).arg(reason));
    endTransfer();
    noteBusy();
    if (unframed)
        emit answerFramingUnknown(block);
    else
        emit answerDamaged(block);
}

// Asks once more after the protocol's pause, and only when the line has been quiet since, so
// that the tail of an earlier answer cannot join the new one. The answer's time-out bounds it.
void ControllerSession::askAgainWhenQuiet(const QByteArray &request, std::uint8_t block, int pauseMs)
{
    awaiting_ = true;
    if (answerTimeoutMs_ > 0)
        answerTimer_.start(answerTimeoutMs_);
    schedule(pauseMs, [this, request, block] {
        if (comm_.receiving()) {
            askAgainWhenQuiet(request, block);
            return;
        }
        awaiting_ = false;
        send(request, block);
    });
}

void ControllerSession::take(const QByteArray &frame, bool reading)
{
    answerTimer_.stop();
    awaiting_ = false;
    rejected_ = 0;
    unsure_.clear();
    const std::uint8_t code = std::uint8_t(frame[0]);
    const int n = frames::blockLength(code);
    switch (phase_) {
    case Phase::Verifying:
    case Phase::Settling: verifyWrite(code, frame.mid(2, n), pending_ == PendingRequest::FlashWrite); return;
    case Phase::Rechecking: recheckData(code, frame.mid(2, n)); return;
    case Phase::Requesting: takeData(code, frame.mid(2, n)); return;
    case Phase::Writing:
        if (!reading)
            takeAck(code, std::uint8_t(frame[1]));
        return;
    case Phase::Idle:
    case Phase::Abandoned: return; // never reached: nothing is awaited then
    }
}

// A data frame of the awaited block. A transfer that ends here has ended before it is
// reported, so that nothing that comes while its result is shown is taken for it.
void ControllerSession::takeData(std::uint8_t code, const QByteArray &data)
{
    const PendingRequest state = pending_;
    snapshot_[slot(code)] = data;
    if (state == PendingRequest::BlockRead || code == frames::ThrottleCode) {
        endTransfer();
        restartPort();
        noteBusy();
        emit blockReceived(code, data);
        if (state == PendingRequest::FlashRead)
            emit readFlashFinished();
        return;
    }
    emit blockReceived(code, data);
    restartPort();
    if (pending_ == PendingRequest::FlashRead && phase_ == Phase::Requesting) // not when the line went away meanwhile
        queueRead(code + 1);
}

void ControllerSession::takeAck(std::uint8_t code, int s)
{
    const PendingRequest state = pending_;
    const int n = frames::blockLength(code);
    const bool flash = state == PendingRequest::FlashWrite;
    if (s > n) {
        // A status no data byte stands for: a refusal all the same, never a silent stop.
        endTransfer();
        restartPort();
        noteBusy();
        emit writeRefused(code, s);
        return;
    }
    if (s < n) {
        // The chain stops here; the request stays as it was, but nothing more is awaited.
        if (!flash && code != frames::ThrottleCode) {
            setPending(PendingRequest::Idle);
            restartPort();
        }
        noteBusy();
        emit writeRefused(code, s);
        return;
    }
    if (verifyAfterWrite_) {
        // Acknowledged is not yet kept: the block is read back before the write counts.
        restartPort();
        if (pending_ != state) // the line went away meanwhile
            return;
        phase_ = Phase::Verifying;
        queueRead(code);
        return;
    }
    acceptWrite(code, flash);
}

// A write the controller acknowledged (and, when verifying, holds byte for byte): the
// snapshot follows it, and the transfer goes on or ends.
void ControllerSession::acceptWrite(std::uint8_t code, bool flash)
{
    written_.append(code);
    snapshot_[slot(code)] = lastWritten_[slot(code)];
    if (!flash || code == frames::ThrottleCode) {
        endTransfer();
        restartPort();
        noteBusy();
        emit writeAccepted(code, flash);
        return;
    }
    emit writeAccepted(code, true);
    restartPort();
    if (pending_ == PendingRequest::FlashWrite && writing()) // not when the line went away meanwhile
        queueWrite(code + 1);
}

// A block of a write read once more before its first frame: as the snapshot, the next is read
// or the write begins; otherwise the controller on the line is not the one reviewed.
void ControllerSession::recheckData(std::uint8_t code, const QByteArray &data)
{
    restartPort();
    if (snapshot_[slot(code)] != data) {
        snapshot_[slot(code)] = data;
        endTransfer();
        noteBusy();
        emit controllerDiffers(code);
        return;
    }
    if (pending_ == PendingRequest::Idle) // the line went away meanwhile
        return;
    if (phase_ != Phase::Rechecking) // given up on meanwhile
        return;
    if (writeScope_.isAll() && code != frames::ThrottleCode) {
        queueRead(code + 1);
        return;
    }
    queueWrite(writeScope_.isAll() ? frames::BasicCode : writeScope_.block());
}

// The read-back of a written block: equal to what was sent, the write counts; otherwise the
// controller's real values are the snapshot and the transfer ends here.
void ControllerSession::verifyWrite(std::uint8_t code, const QByteArray &held, bool flash)
{
    const bool settling = phase_ == Phase::Settling;
    restartPort();
    const QByteArray sent = lastWritten_[slot(code)];
    if (held == sent) {
        acceptWrite(code, flash);
        return;
    }
    snapshot_[slot(code)] = held;
    endTransfer();
    noteBusy();
    if (settling)
        emit writeUnsettled(code, sent, held);
    else
        emit verifyMismatch(code, sent, held);
}
