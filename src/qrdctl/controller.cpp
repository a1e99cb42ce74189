#include "qrdctl/controller.h"
#include "core/link/frames.h"
#include <QCoreApplication>
#include <QEventLoop>
#include <QTextStream>
#include <QTimer>

namespace {
const char *blockName(std::uint8_t block)
{
    return params::sectionName(block);
}
} // namespace

Controller::Controller(const QString &port, int timeoutMs, bool showProgress)
    : timeoutMs_(timeoutMs)
    , progress_(showProgress)
{
    session_.setAnswerTimeout(timeoutMs);
    QObject::connect(&session_, &ControllerSession::identityReceived, &session_, [this] { finish(Outcome::Done); });
    QObject::connect(&session_, &ControllerSession::readFlashFinished, &session_, [this] { finish(Outcome::Done); });
    QObject::connect(&session_, &ControllerSession::blockReceived, &session_, [this](std::uint8_t block) {
        if (session_.pending() == PendingRequest::BlockRead)
            finish(Outcome::Done);
        progress(QStringLiteral("read %1").arg(QLatin1String(blockName(block))));
    });
    QObject::connect(&session_, &ControllerSession::writeAccepted, &session_, [this](std::uint8_t block) {
        finish(Outcome::Done);
        progress(QStringLiteral("written %1").arg(QLatin1String(blockName(block))));
    });
    QObject::connect(&session_, &ControllerSession::writeRefused, &session_, [this](std::uint8_t block, int status) {
        refusedBlock_ = block;
        refusedStatus_ = status;
        finish(Outcome::Refused);
    });
    QObject::connect(&session_, &ControllerSession::answerTimedOut, &session_, [this] { finish(Outcome::TimedOut); });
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
        throw Failure(NoLine, QStringLiteral("%1: %2").arg(port, QString::fromUtf8(e.what())));
    }
    progress(QStringLiteral("waiting for the controller on %1").arg(port));
    // The handshake repeats its request; the wait for it is bounded all the same.
    if (wait(timeoutMs_) != Outcome::Done)
        throw Failure(NoLine, QStringLiteral("the controller on %1 did not answer within %2 ms").arg(port, QString::number(timeoutMs_)));
}

Controller::~Controller()
{
    session_.close();
}

void Controller::finish(Outcome o)
{
    if (outcome_ == Outcome::None)
        outcome_ = o;
    if (loop_)
        loop_->quit();
}

void Controller::progress(const QString &what)
{
    if (progress_)
        QTextStream(stderr) << "\r\033[K" << what << (what.startsWith(QLatin1String("waiting")) ? "..." : "") << Qt::flush;
}

Controller::Outcome Controller::wait(int ms)
{
    // Every answer has its own time-out in the session; this one also bounds the handshake.
    QEventLoop loop;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, [this] { finish(Outcome::TimedOut); });
    guard.start(ms);
    loop_ = &loop;
    if (outcome_ == Outcome::None)
        loop.exec();
    loop_ = nullptr;
    const Outcome o = outcome_;
    outcome_ = Outcome::None;
    if (progress_)
        QTextStream(stderr) << "\r\033[K" << Qt::flush;
    return o;
}

params::ParameterSet Controller::readAll()
{
    session_.readFlash();
    // Three answers, each with its own time-out.
    const Outcome o = wait(3 * timeoutMs_ + 1000);
    if (o == Outcome::Lost)
        throw Failure(NoLine, QStringLiteral("the line was lost: %1").arg(reason_));
    if (o != Outcome::Done)
        throw Failure(NoLine, QStringLiteral("the controller did not answer within %1 ms").arg(timeoutMs_));
    params::ParameterSet set;
    for (std::uint8_t b : {frames::BasicCode, frames::PedalAssistCode, frames::ThrottleCode})
        set.setBlock(b, *session_.snapshot(b));
    return set;
}

void Controller::write(const params::ParameterSet &set, std::uint8_t block)
{
    const params::EncodedBlock encoded = set.block(block);
    if (!encoded.ok())
        throw Failure(Refused, params::encodeErrorMessage(encoded));
    session_.setBlockSource([data = encoded.data](std::uint8_t) { return std::optional<QByteArray>(data); });
    session_.writeBlock(block);
    const Outcome o = wait(timeoutMs_ + 1000);
    if (o == Outcome::Refused)
        throw Failure(Refused, QString::fromLatin1(params::ackTable(refusedBlock_)[refusedStatus_].message));
    if (o == Outcome::Lost)
        throw Failure(NoLine, QStringLiteral("the line was lost: %1").arg(reason_));
    if (o != Outcome::Done)
        throw Failure(NoLine, QStringLiteral("the controller did not answer within %1 ms").arg(timeoutMs_));
}
