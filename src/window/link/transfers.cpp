// The pages' Read and Write buttons, Read Flash and Write Flash, and what the window shows of
// a transfer: the status bar with its progress, the transfer buttons, the question before
// writing unread values, and each answer's verdict. The session decides what an answer is;
// this only shows it.
#include "window/link/transfers.h"
#include "core/errors.h"
#include "core/files/settings.h"
#include "core/link/session.h"
#include "window/app/appenv.h"
#include "window/app/keyboard.h"
#include "window/app/notebook.h"
#include "window/files/sessionbackup.h"
#include "window/lang/helparea.h"
#include "window/link/connection.h"
#include "window/link/statusview.h"
#include "window/link/traffic.h"
#include "window/params/controlmap.h"
#include "window/params/history.h"
#include "window/params/marks.h"
#include "window/params/pagebinding.h"
#include "window/params/review.h"
#include <QPushButton>

namespace {
// Bytes on the line for one step: the request and its answer, as this controller frames it.
int stepBytes(const ControllerSession &s, PendingRequest state, std::uint8_t block)
{
    const int n = frames::blockLength(block);
    const bool reading = state == PendingRequest::BlockRead || state == PendingRequest::FlashRead;
    return reading ? 2 + s.answerLength(true, block) : (n + 4) + s.answerLength(false, block);
}

int chainBytes(const ControllerSession &s, PendingRequest state, std::uint8_t first)
{
    if (state == PendingRequest::FlashRead || state == PendingRequest::FlashWrite) {
        int bytes = 0;
        for (std::uint8_t b : frames::Blocks)
            bytes += stepBytes(s, state, b);
        return bytes;
    }
    return stepBytes(s, state, first);
}

std::span<const params::RangeCheck> checksFor(frames::BlockScope scope)
{
    if (scope.isAll())
        return params::flashChecks();
    switch (scope.block()) {
    case frames::BasicCode: return params::basicChecks();
    case frames::PedalAssistCode: return params::pedalAssistChecks();
    default: return params::throttleChecks();
    }
}
} // namespace

Transfers::Transfers(const Collaborators &parts, const ProgramSettings &settings, QObject *parent)
    : QObject(parent), p_(parts), session_(parts.session)
{
    confirmUnreadWrite_ = settings.confirmUnreadWrite;
    session_.setVerifyAfterWrite(settings.verifyAfterWrite);
    session_.setCheckAnswers(settings.checkAnswers);
    session_.setEndAtLastByte(settings.endAtLastByte);
    session_.setRecheckBeforeWrite(settings.recheckBeforeWrite);

    ControllerSession &s = session_;
    s.setBlockSource([this](std::uint8_t block) { return pageForSending(block); });
    connect(&s, &ControllerSession::busyChanged, this,
            [this](bool busy) { p_.messages.guarded([&] { busyChanged(busy); }); });
    connect(&s, &ControllerSession::requestSent, this,
            [this](std::uint8_t block) { p_.messages.guarded([&] { stepStarted(block); }); });
    connect(&s, &ControllerSession::blockReceived, this, [this](std::uint8_t block, const QByteArray &data) {
        p_.messages.guarded([&] { blockReceived(block, data); });
    });
    connect(&s, &ControllerSession::readFlashFinished, this, [this] {
        if (!queued_)
            p_.messages.prompt(QStringLiteral("Read Flash successfully."));
    });
    connect(&s, &ControllerSession::writeAccepted, this, [this](std::uint8_t block, bool chained) {
        p_.marks.noteBaseline(frames::BlockScope::one(block));
        p_.marks.refreshSoon();
        reportAccepted(block, chained);
    });
    connect(&s, &ControllerSession::writeRefused, this, &Transfers::reportRefused);
    connect(&s, &ControllerSession::sendFailed, this,
            [this] { p_.messages.show(MessageKind::Plain, QStringLiteral("Error sending!")); });
    // Without it a silent line would leave the window waiting for ever.
    connect(&s, &ControllerSession::answerTimedOut, this, [this](std::uint8_t block) {
        p_.messages.guarded([&] { reportUnfinished(p_.text("ui_timeout"), block); });
    });
    connect(&s, &ControllerSession::answerRejected, this, [this](std::uint8_t block, const QString &why) {
        p_.traffic.note(QStringLiteral("answer for %1 not taken (%2): asked once more")
                            .arg(QLatin1String(params::sectionName(block)), why));
    });
    connect(&s, &ControllerSession::lineNote, this, [this](const QString &text) { p_.traffic.note(text); });
    connect(&s, &ControllerSession::answerDamaged, this, [this](std::uint8_t block) {
        p_.messages.guarded(
            [&] { reportUnfinished(p_.text("ui_answer_damaged").arg(p_.notebook.blockCaption(block)), block); });
    });
    connect(&s, &ControllerSession::answerFramingUnknown, this, [this](std::uint8_t block) {
        p_.messages.guarded(
            [&] { reportUnfinished(p_.text("ui_answer_unframed").arg(p_.notebook.blockCaption(block)), block); });
    });
    // The acknowledgement could not be read, and the block read back is not what was sent.
    connect(&s, &ControllerSession::writeUnsettled, this,
            [this](std::uint8_t block, const QByteArray &sent, const QByteArray &held) {
                p_.messages.guarded([&] {
                    p_.marks.refresh();
                    reportUnfinished(p_.review.mismatchText(block, sent, held, "ui_ack_unsettled"), block,
                                     "ui_chain_notkept");
                });
            });
    // Acknowledged but not kept: the controller's real values are what the marks show now.
    connect(&s, &ControllerSession::verifyMismatch, this,
            [this](std::uint8_t block, const QByteArray &sent, const QByteArray &held) {
                p_.messages.guarded([&] {
                    p_.marks.refresh();
                    reportUnfinished(p_.review.mismatchText(block, sent, held), block, "ui_chain_notkept");
                });
            });
    // Not the controller the write was reviewed against: its values are kept and shown.
    connect(&s, &ControllerSession::controllerDiffers, this, [this](std::uint8_t block) {
        p_.messages.guarded([&] {
            p_.backup.startSession();
            p_.backup.backUp(block);
            p_.marks.refresh();
            reportUnfinished(p_.text("ui_recheck_differs").arg(p_.notebook.blockCaption(block)), 0);
        });
    });
    // A new connection to another controller: what was known of the first one is gone.
    connect(&s, &ControllerSession::controllerChanged, this,
            [this](const ControllerIdentity &before, std::uint8_t block) {
                p_.messages.guarded([&] {
                    const ControllerIdentity &now = *session_.identity();
                    p_.marks.refresh();
                    reportUnfinished(p_.text("ui_other_controller")
                                         .arg(now.manufacturer + QLatin1Char(' ') + now.model,
                                              before.manufacturer + QLatin1Char(' ') + before.model),
                                     block);
                });
            });
    connect(&s, &ControllerSession::transferInterrupted, this, [this](std::uint8_t block) {
        p_.messages.guarded(
            [&] { reportUnfinished(p_.text("ui_identity_again").arg(p_.notebook.blockCaption(block)), block); });
    });
}

void Transfers::read(frames::BlockScope scope)
{
    if (session_.busy())
        return; // one transfer at a time: the button is off meanwhile
    if (scope.isAll()) {
        session_.readFlash();
        return;
    }
    p_.help.hide();
    session_.readBlock(scope.block());
}

// A write leaves only when its checks pass and its whole frame can be built; until then the
// pending request stays as it was. For Write Flash all three pages must be sendable before
// the chain starts, so that it cannot stop halfway on a value the program could have refused
// at once.
void Transfers::write(frames::BlockScope scope)
{
    if (session_.busy())
        return;
    if (!scope.isAll())
        p_.help.hide();
    if (!runChecks(checksFor(scope)))
        return;
    for (std::uint8_t b : frames::Blocks)
        if (scope.covers(b) && !validatePage(b))
            return;
    if (!readBeforeUnreadWrite(scope) || !p_.review.confirmWrite(scope, p_.marks.holdsStartValues(scope)))
        return;
    send(scope);
}

void Transfers::send(frames::BlockScope scope)
{
    p_.backup.beforeWrite();
    if (scope.isAll())
        session_.writeFlash();
    else
        session_.writeBlock(scope.block());
}

bool Transfers::runChecks(std::span<const params::RangeCheck> checks)
{
    // The pages' values against the same checks qrdctl runs; the first that fails is said.
    if (const std::optional<QString> failed =
            pagebinding::pageSet(p_.controls).failedCheck(checks, session_.maxCurrent())) {
        p_.messages.prompt(*failed);
        return false;
    }
    return true;
}

bool Transfers::validatePage(std::uint8_t block)
{
    const params::EncodedBlock encoded = pagebinding::encodePage(p_.controls, block);
    if (encoded.ok())
        return true;
    if (encoded.error == params::EncodeError::NotANumber)
        throw ConvertError(encoded.failedText);
    p_.messages.prompt(params::encodeErrorMessage(encoded));
    p_.notebook.showBlock(block);
    controlmap::field(p_.controls, int(encoded.failed - params::Parameters.data()))->setFocus();
    p_.keyboard.focusTaken();
    return false;
}

// What a page gives to be sent: its bytes, once every value of it can be encoded; built from
// the page as it is when the request goes out.
std::optional<QByteArray> Transfers::pageForSending(std::uint8_t block)
{
    std::optional<QByteArray> data;
    p_.messages.guarded([&] {
        if (validatePage(block))
            data = pagebinding::encodePage(p_.controls, block).data;
    });
    return data;
}

// Whether the controller's values of every block in the scope are known.
bool Transfers::everyBlockRead(frames::BlockScope scope) const
{
    for (std::uint8_t b : frames::Blocks)
        if (scope.covers(b) && !session_.snapshot(b))
            return false;
    return true;
}

// Whether the write may go now; asks first when the controller's values were never read,
// and may read them before writing.
bool Transfers::readBeforeUnreadWrite(frames::BlockScope scope)
{
    if (!confirmUnreadWrite_ || everyBlockRead(scope))
        return true;
    const int answer =
        p_.env.ask(p_.messages.parent(), p_.text("ui_unread_question"),
                   {p_.text("ui_unread_readwrite"), p_.text("ui_unread_nobackup"), p_.text("ui_cancel")});
    if (answer == 1)
        return true;
    if (answer != 0)
        return false;
    // Read into the controller's snapshot and the backup only; the write follows the read.
    const bool started = scope.isAll() ? session_.readFlash() : session_.readBlock(scope.block());
    if (started)
        queued_ = scope;
    return false;
}

void Transfers::updateControls()
{
    const bool free = p_.connection.connected() && !session_.busy();
    for (QPushButton *b : controlmap::transferButtons(p_.controls))
        b->setEnabled(free);
    p_.keyboard.controlsChanged();
}

void Transfers::connectionChanged(bool connected)
{
    if (!connected)
        forgetQueuedWrite();
    updateControls();
}

void Transfers::busyChanged(bool busy)
{
    updateControls();
    StatusView &status = p_.status;
    if (busy) {
        const PendingRequest state = session_.pending();
        if (state == PendingRequest::Idle)
            return; // the connect handshake: the status says so already
        status.startTransfer(chainBytes(session_, state, session_.awaited()));
        return;
    }
    status.endTransfer();
    if (p_.connection.connected() && session_.identity())
        status.show(p_.text("ui_status_connected").arg(session_.identity()->model, p_.connection.port()));

    // A write that waited for its read goes now, if the read brought what it was for: once the
    // read's own signals have been handled (the read has ended before they come). The pages
    // may have been edited during the read: the checks run again.
    if (queued_)
        QMetaObject::invokeMethod(this, &Transfers::sendQueuedWrite, Qt::QueuedConnection);
}

void Transfers::sendQueuedWrite()
{
    const std::optional<frames::BlockScope> queued = queued_;
    queued_.reset();
    if (!queued || session_.busy())
        return;
    p_.messages.guarded([&] {
        if (everyBlockRead(*queued) && runChecks(checksFor(*queued))
            && p_.review.confirmWrite(*queued, p_.marks.holdsStartValues(*queued)))
            send(*queued);
    });
}

void Transfers::stepStarted(std::uint8_t block)
{
    const PendingRequest state = session_.pending();
    if (state == PendingRequest::Idle)
        return;
    p_.status.startStep(stepBytes(session_, state, block));
    const bool chain = state == PendingRequest::FlashRead || state == PendingRequest::FlashWrite;
    const bool reading = state == PendingRequest::BlockRead || state == PendingRequest::FlashRead;
    const int k = chain ? block - frames::BasicCode + 1 : 1;
    p_.status.show(p_.text(reading ? "ui_status_reading" : "ui_status_writing")
                       .arg(p_.notebook.blockCaption(block), QString::number(k), QString::number(chain ? 3 : 1)));
}

void Transfers::blockReceived(std::uint8_t block, const QByteArray &data)
{
    // A read the user asked for before a write fills the snapshot and the backup only.
    if (!queued_) {
        pagebinding::decodePage(p_.controls, block, data);
        p_.marks.noteBaseline(frames::BlockScope::one(block));
        p_.marks.valuesTaken(frames::BlockScope::one(block));
        p_.history.record();
    }
    p_.backup.backUp(block);
    p_.marks.refreshSoon();
}

void Transfers::reportAccepted(std::uint8_t block, bool chained)
{
    if (chained) {
        if (block == frames::ThrottleCode)
            p_.messages.prompt(QStringLiteral("Write Flash successfully."));
        return;
    }
    switch (block) {
    case frames::BasicCode: p_.messages.prompt(QStringLiteral("Basic Set successfully.")); break;
    case frames::PedalAssistCode: p_.messages.prompt(QStringLiteral("Pedal Assist Set successfully.")); break;
    default: p_.messages.prompt(QStringLiteral("Throttle Handle Set successfully.")); break;
    }
}

// What a Write Flash that stopped at `failed` has done to each block; failedKey says what
// became of that one.
QStringList Transfers::chainReport(std::uint8_t failed, const char *failedKey) const
{
    const QList<std::uint8_t> written = session_.writtenInTransfer();
    QStringList lines{p_.text("ui_chain_stopped")};
    for (std::uint8_t b : frames::Blocks) {
        // A block whose frame never went out was not written, whatever ended the chain.
        const char *key = written.contains(b)                         ? "ui_chain_written"
                          : b == failed && session_.writeFrameSent(b) ? failedKey
                                                                      : "ui_chain_notsent";
        lines << p_.text(key).arg(p_.notebook.blockCaption(b));
    }
    return lines;
}

void Transfers::reportRefused(std::uint8_t block, int status)
{
    const bool chained = session_.transferKind() == PendingRequest::FlashWrite;
    const auto acks = params::ackTable(block);
    QString text = status < int(acks.size())
                       ? QLatin1String(acks[status].message)
                       : p_.text("ui_refused_unknown").arg(p_.notebook.blockCaption(block), QString::number(status));
    if (chained)
        text += QStringLiteral("\n\n") + chainReport(block, "ui_chain_refused").join(QLatin1Char('\n'));
    p_.messages.prompt(text);
    p_.notebook.showBlock(block);
    if (status < int(acks.size())) {
        controlmap::field(p_.controls, params::ParameterSet::indexOf(block, acks[status].focus))->setFocus();
        p_.keyboard.focusTaken();
    }
}

void Transfers::reportUnfinished(const QString &text, std::uint8_t block, const char *failedKey)
{
    queued_.reset();
    QString message = text;
    if (session_.transferKind() == PendingRequest::FlashWrite && block)
        message += QStringLiteral("\n\n") + chainReport(block, failedKey).join(QLatin1Char('\n'));
    p_.status.show(text.section(QLatin1Char('\n'), 0, 0)); // the status bar keeps one line
    p_.messages.show(MessageKind::Plain, message);
}
