/*
 * Turns the event-driven session into calls that block until one result is in. finish() maps each
 * ending to an Outcome and stops the local event loop; wait() hands that outcome to its caller and
 * clears it, and fail() turns anything but success into a Failure with an exit status. The
 * constructor connects the signals, opens the port and waits for the identity, so readAll() and
 * write() start on a controller that has answered. Both call waitUntilFree() first, then start one
 * transfer and wait for it.
 */
#include "qrdctl/controller.h"
#include "core/files/settings.h"
#include "core/link/frames.h"
#include "core/system/termsignals.h"
#include "platform/console.h"
#include <QCoreApplication>
#include <QEventLoop>
#include <QTextStream>
#include <QTime>
#include <QTimer>

QString blockName(std::uint8_t block) { return QString::fromLatin1(params::sectionName(block)); }

Controller::Controller(const QString &port, int timeoutMs, bool showProgress)
    : port_(port), timeoutMs_(timeoutMs), progress_(showProgress)
{
    // Settings and handlers are in place before connectTo(), so an event raised while the port
    // opens is already recorded when wait() begins.
    session_.setAnswerTimeout(timeoutMs);
    QObject::connect(&session_, &ControllerSession::traffic, &session_,
                     [this](bool sent, const QByteArray &bytes) { traffic_.add(QTime::currentTime(), sent, bytes); });
    const ProgramSettings settings =
        ProgramSettings::load(places::Places::decide(QCoreApplication::applicationDirPath()));
    session_.setCheckAnswers(settings.checkAnswers);
    session_.setEndAtLastByte(settings.endAtLastByte);
    session_.setRecheckBeforeWrite(settings.recheckBeforeWrite);
    QObject::connect(&TermSignals::instance(), &TermSignals::received, &session_, [this](int s) {
        signal_ = s;
        finish(Outcome::Signalled);
    });
    // Only the handshake waits for an identity; a later one ends a transfer (transferInterrupted).
    QObject::connect(&session_, &ControllerSession::identityReceived, &session_, [this] {
        if (handshake_)
            finish(Outcome::Done);
    });
    QObject::connect(&session_, &ControllerSession::readFlashFinished, &session_, [this] { finish(Outcome::Done); });
    QObject::connect(&session_, &ControllerSession::blockReceived, &session_, [this](std::uint8_t block) {
        // A read of one block ends with that block. In a read of all blocks this is progress only,
        // and readFlashFinished ends it.
        if (session_.transferKind() == PendingRequest::BlockRead)
            finish(Outcome::Done);
        progress(QStringLiteral("read %1").arg(blockName(block)));
    });
    QObject::connect(&session_, &ControllerSession::writeAccepted, &session_, [this](std::uint8_t block) {
        finish(Outcome::Done);
        progress(QStringLiteral("written %1").arg(blockName(block)));
    });
    QObject::connect(&session_, &ControllerSession::writeRefused, &session_, [this](std::uint8_t block, int status) {
        // Stored before finish(), because fail() builds its message from both once the wait has
        // ended.
        refusedBlock_ = block;
        refusedStatus_ = status;
        finish(Outcome::Refused);
    });
    // Lets readAll() name the block that was being asked for when the transfer failed.
    QObject::connect(&session_, &ControllerSession::requestSent, &session_,
                     [this](std::uint8_t block) { lastBlock_ = block; });
    QObject::connect(&session_, &ControllerSession::answerTimedOut, &session_, [this] { finish(Outcome::TimedOut); });
    QObject::connect(
        &session_, &ControllerSession::answerRejected, &session_, [this](std::uint8_t block, const QString &why) {
            progress(QStringLiteral("answer for %1 not taken (%2), asking once more").arg(blockName(block), why));
        });
    QObject::connect(&session_, &ControllerSession::answerDamaged, &session_, [this] { finish(Outcome::Damaged); });
    QObject::connect(&session_, &ControllerSession::answerFramingUnknown, &session_,
                     [this] { finish(Outcome::Unframed); });
    QObject::connect(&session_, &ControllerSession::writeUnsettled, &session_, [this] { finish(Outcome::Unsettled); });
    QObject::connect(&session_, &ControllerSession::controllerChanged, &session_,
                     [this] { finish(Outcome::OtherController); });
    QObject::connect(&session_, &ControllerSession::controllerDiffers, &session_, [this] { finish(Outcome::Differs); });
    QObject::connect(&session_, &ControllerSession::transferInterrupted, &session_,
                     [this] { finish(Outcome::Interrupted); });
    QObject::connect(&session_, &ControllerSession::sendFailed, &session_, [this] {
        reason_ = QStringLiteral("the request could not be sent");
        finish(Outcome::Lost);
    });
    QObject::connect(&session_, &ControllerSession::linkLost, &session_, [this](const QString &reason) {
        reason_ = reason;
        finish(Outcome::Lost);
    });
    try {
        session_.connectTo(port);
    } catch (const CommError &e) {
        throw Failure(NoLine, describeOpenFailure(e));
    }
    progress(QStringLiteral("waiting for the controller on %1").arg(port));
    // The handshake repeats its request; the wait for it is bounded all the same.
    if (const Outcome o = wait(timeoutMs_); o != Outcome::Done)
        fail(o, 0);
    // From here on an identity no longer counts as a result, so a late one cannot pass for the end
    // of a read or write.
    handshake_ = false;
}

// Closed while the other members still exist: the handlers use outcome_ and loop_, which are
// destroyed before session_.
Controller::~Controller() { session_.close(); }

void Controller::finish(Outcome o)
{
    // The first outcome stands, except that a signal replaces it: Refused followed by Lost stays
    // Refused, but Signalled then takes over.
    if (outcome_ == Outcome::None || o == Outcome::Signalled)
        outcome_ = o;
    // Outside a wait there is no loop to stop; the outcome stays recorded for the next wait.
    if (loop_)
        loop_->quit();
}

void Controller::progress(const QString &what)
{
    // Returns to the start of the line and erases it, so each message replaces the one before.
    if (progress_)
        QTextStream(&platform::standardError())
            << "\r\033[K" << what << (what.startsWith(QLatin1String("waiting")) ? "..." : "") << Qt::flush;
}

Controller::Outcome Controller::wait(int ms)
{
    // Every answer has its own time-out in the session; this one also bounds the handshake.
    QEventLoop loop;
    QTimer guard;
    guard.setSingleShot(true);
    // Goes through finish(), so a time-out cannot displace an outcome recorded just before it.
    QObject::connect(&guard, &QTimer::timeout, &loop, [this] { finish(Outcome::TimedOut); });
    guard.start(ms);
    loop_ = &loop;
    // With an outcome already recorded the loop would have nothing to end it but the guard, so it
    // is not entered.
    if (outcome_ == Outcome::None)
        loop.exec();
    // The loop is a local; a pointer left behind would make a later finish() call into a destroyed
    // object.
    loop_ = nullptr;
    const Outcome o = outcome_;
    // Cleared so that the next transfer does not start with this one's result.
    outcome_ = Outcome::None;
    if (progress_)
        QTextStream(&platform::standardError()) << "\r\033[K" << Qt::flush;
    return o;
}

void Controller::waitUntilFree()
{
    if (!session_.busy())
        return;
    QEventLoop loop;
    QTimer guard;
    guard.setSingleShot(true);
    // Unlike in wait(), the guard records no outcome: when it runs out, the caller simply goes on
    // with its transfer.
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&session_, &ControllerSession::busyChanged, &loop, [&loop](bool busy) {
        if (!busy)
            loop.quit();
    });
    // With a time-out of 5000 ms this waits 6000 ms at most.
    guard.start(timeoutMs_ + 1000);
    loop_ = &loop;
    loop.exec();
    loop_ = nullptr;
    if (outcome_ != Outcome::None) {
        const Outcome o = outcome_;
        outcome_ = Outcome::None;
        fail(o, 0);
    }
}

void Controller::fail(Outcome o, std::uint8_t block)
{
    // Block 0 stands for the handshake, where no block was asked for yet.
    const QString what = block ? QStringLiteral("the %1 block").arg(blockName(block)) : QStringLiteral("the identity");
    switch (o) {
    case Outcome::Signalled:
        // The port is closed before the throw, as the message says. SIGINT, signal 2, gives status
        // 130.
        session_.close();
        throw Failure(SignalExitBase + signal_, QStringLiteral("interrupted; the port is closed"));
    case Outcome::Lost: throw Failure(NoLine, QStringLiteral("the line to %1 was lost: %2").arg(port_, reason_));
    case Outcome::Damaged:
        throw Failure(NoLine,
                      QStringLiteral("the answers for %1 failed their check twice (check the cable); nothing was taken")
                          .arg(what));
    case Outcome::Unframed:
        // Never the advice to turn the check off: the same damage twice would then be taken.
        throw Failure(NoLine, QStringLiteral("the answers for %1 follow none of the known framings; nothing was taken. "
                                             "The line may be damaging them "
                                             "(check the cable and the adapter)")
                                  .arg(what));
    case Outcome::Unsettled:
        throw Failure(Refused,
                      QStringLiteral(
                          "the answer to the write of %1 could not be read, and the block read back holds other values "
                          "than were sent: it was not written as sent")
                          .arg(what));
    case Outcome::Differs:
        throw Failure(
            NoLine,
            QStringLiteral("the controller on %1 holds other values in %2 than were just read: it may be another "
                           "controller; nothing was written")
                .arg(port_, what));
    case Outcome::OtherController:
        throw Failure(
            NoLine,
            QStringLiteral("another controller answered on %1 during the transfer of %2; it ended without its result")
                .arg(port_, what));
    case Outcome::Interrupted:
        throw Failure(
            NoLine, QStringLiteral(
                        "the controller identified itself again during the transfer of %1; it ended without its result")
                        .arg(what));
    case Outcome::Refused: {
        const auto acks = params::ackTable(refusedBlock_);
        // The status comes from the controller and indexes the table, so it is checked against
        // both ends first.
        if (refusedStatus_ >= 0 && refusedStatus_ < int(acks.size()))
            throw Failure(Refused, QString::fromLatin1(acks[refusedStatus_].message));
        throw Failure(Refused, QStringLiteral("the controller refused the %1 block with the unknown status %2")
                                   .arg(blockName(refusedBlock_), QString::number(refusedStatus_)));
    }
    // A time-out ends here, worded for the handshake or for a block.
    default:
        if (!block)
            throw Failure(NoLine, QStringLiteral("the controller on %1 did not answer within %2 ms")
                                      .arg(port_, QString::number(timeoutMs_)));
        throw Failure(
            NoLine,
            QStringLiteral("the controller did not answer for %1 within %2 ms").arg(what, QString::number(timeoutMs_)));
    }
}

params::ParameterSet Controller::readAll()
{
    waitUntilFree();
    // With a time-out of 5000 ms the wait below is bounded at 31000 ms.
    session_.readFlash();
    // Three answers, each with its own time-out (and one more ask each, at the most).
    const Outcome o = wait(6 * timeoutMs_ + 1000);
    // lastBlock_ is 0 until a request has been sent; the Basic block is then named instead.
    if (o != Outcome::Done)
        fail(o, lastBlock_ ? lastBlock_ : frames::BasicCode);
    params::ParameterSet set;
    for (std::uint8_t b : frames::Blocks) {
        const std::optional<QByteArray> data = session_.snapshot(b);
        // A missing block is treated as a time-out, so the caller gets a complete set or an
        // exception.
        if (!data)
            fail(Outcome::TimedOut, b);
        set.setBlock(b, *data);
    }
    return set;
}

void Controller::write(const params::ParameterSet &set, std::uint8_t block)
{
    // Encoded before anything is sent, so a value that cannot be encoded leaves the controller
    // untouched.
    const params::EncodedBlock encoded = set.block(block);
    if (!encoded.ok())
        throw Failure(Refused, params::encodeErrorMessage(encoded));
    waitUntilFree();
    // The source owns a copy of the bytes, so it does not depend on set after this call. It gives
    // them for whatever block is asked, which fits because one block is written at a time.
    session_.setBlockSource([data = encoded.data](std::uint8_t) { return std::optional<QByteArray>(data); });
    session_.writeBlock(block);
    // 11000 ms at most with a time-out of 5000 ms.
    const Outcome o = wait(2 * timeoutMs_ + 1000);
    if (o != Outcome::Done)
        fail(o, block);
}
