// What the window shows of each answer: the identity, a block's values, the verdict on a
// written block. The session decides what an answer is; this only shows it.
#include "window/app/tform1.h"
#include "window/params/marks.h"
#include "window/params/history.h"
#include "window/params/review.h"
#include "window/app/keyboard.h"
#include "window/params/controlmap.h"
#include "window/files/sessionbackup.h"
#include "core/link/frames.h"
#include "ui_tform1.h"

namespace {
struct VoltageRow {
    const char *caption;
    int lowest;
    int highest;
};
// By voltage class; the last row stands for every other value.
constexpr VoltageRow VoltageClasses[] = {
    {"Nominal Voltage: 24V", 18, 22},    {"Nominal Voltage: 36V", 28, 32},    {"Nominal Voltage: 48V", 38, 43},
    {"Nominal Voltage: 60V", 48, 55},    {"Nominal Voltage: 24-48V", 18, 43}, {"Nominal Voltage: 24-60V", 18, 55},
};
} // namespace

void TForm1::showIdentity(const ControllerIdentity &id)
{
    Ui::TForm1 &u = *ui();
    u.Label6->setText(QStringLiteral("Manufacturer:") + id.manufacturer);
    u.Label7->setText(QStringLiteral("Model:") + id.model);
    u.Label8->setText(QStringLiteral("Harware Ver: V") + id.hardware);
    u.Label9->setText(QStringLiteral("Firmware Ver: V") + id.firmware);
    const VoltageRow &row = VoltageClasses[std::min(id.voltageClass, int(std::size(VoltageClasses)) - 1)];
    u.Label10->setText(QLatin1String(row.caption));
    const QString lbp = u.ComboBox3->currentText();
    u.ComboBox3->clear();
    for (int v = row.lowest; v <= row.highest; ++v)
        u.ComboBox3->addItem(QString::number(v));
    u.ComboBox3->setCurrentIndex(u.ComboBox3->findText(lbp));
    u.ComboBox3->setEditText(lbp);
    u.Label11->setText(QStringLiteral("Max.Current: %1A").arg(id.maxCurrent));
    fitLabels();
    // The speed box keeps showing the one speed there is.
    u.ComboBox2->setCurrentIndex(0);
    connected_ = true;
    u.BitBtn11->setEnabled(true);
    updateTransferControls();
    showStatus(uiText("ui_status_connected").arg(id.model, statusPort_));
}

void TForm1::reportAccepted(std::uint8_t block, bool chained)
{
    if (chained) {
        if (block == frames::ThrottleCode)
            promptMessage(QStringLiteral("Write Flash successfully."));
        return;
    }
    switch (block) {
    case frames::BasicCode: promptMessage(QStringLiteral("Basic Set successfully.")); break;
    case frames::PedalAssistCode: promptMessage(QStringLiteral("Pedal Assist Set successfully.")); break;
    default: promptMessage(QStringLiteral("Throttle Handle Set successfully.")); break;
    }
}

QString TForm1::pageCaption(std::uint8_t block) const
{
    // The page's caption in the current language; a language file may leave it blank.
    const QString page = ui()->TabbedNotebook1->tabText(params::pageIndex(block));
    return page.trimmed().isEmpty() ? QString::fromLatin1(params::sectionName(block)) : page;
}

namespace {
// What a Write Flash that stopped at `failed` has done to each block; failedKey says what
// became of that one.
QStringList chainReport(const TForm1 &form, const QList<std::uint8_t> &written, std::uint8_t failed, const char *failedKey)
{
    QStringList lines{form.uiText("ui_chain_stopped")};
    for (std::uint8_t b : {frames::BasicCode, frames::PedalAssistCode, frames::ThrottleCode}) {
        const char *key = written.contains(b) ? "ui_chain_written" : b == failed ? failedKey : "ui_chain_notsent";
        lines << form.uiText(key).arg(form.pageCaption(b));
    }
    return lines;
}
} // namespace

void TForm1::reportRefusedByte(std::uint8_t block, int status)
{
    const bool chained = session_.transferKind() == PendingRequest::FlashWrite;
    const auto acks = params::ackTable(block);
    QString text = status < int(acks.size()) ? QLatin1String(acks[status].message)
                                             : uiText("ui_refused_unknown").arg(pageCaption(block), QString::number(status));
    if (chained)
        text += QStringLiteral("\n\n") + chainReport(*this, session_.writtenInTransfer(), block, "ui_chain_refused").join(QLatin1Char('\n'));
    promptMessage(text);
    ui()->TabbedNotebook1->setCurrentIndex(params::pageIndex(block));
    if (status < int(acks.size())) {
        controlmap::field(*this, params::ParameterSet::indexOf(block, acks[status].focus))->setFocus();
        keyboard_->focusTaken();
    }
}

// A transfer that ended without its result: the reason, and for Write Flash what each
// block got.
void TForm1::reportUnfinished(const QString &text, std::uint8_t block, const char *failedKey)
{
    writeAfterRead_ = 0;
    QString message = text;
    if (session_.transferKind() == PendingRequest::FlashWrite && block)
        message += QStringLiteral("\n\n") + chainReport(*this, session_.writtenInTransfer(), block, failedKey).join(QLatin1Char('\n'));
    showStatus(text.section(QLatin1Char('\n'), 0, 0)); // the status bar keeps one line
    showMessage(MessageKind::Plain, message);
}

void TForm1::wireSession()
{
    ControllerSession &s = session_;
    s.setBlockSource([this](std::uint8_t block) { return pageForSending(block); });
    connect(&s, &ControllerSession::identityReceived, this,
            [this](const ControllerIdentity &id) { guarded([&] { showIdentity(id); }); });
    connect(&s, &ControllerSession::blockReceived, this, [this](std::uint8_t block, const QByteArray &data) {
        guarded([&] {
            // A read the user asked for before a write fills the snapshot and the backup only.
            if (!writeAfterRead_) {
                decodePage(block, data);
                marks_->noteBaseline(block);
                history_->record();
            }
            backup_->backUp(block);
            marks_->refreshSoon();
        });
    });
    connect(&s, &ControllerSession::readFlashFinished, this, [this] {
        if (!writeAfterRead_)
            promptMessage(QStringLiteral("Read Flash successfully."));
    });
    connect(&s, &ControllerSession::writeAccepted, this, [this](std::uint8_t block, bool chained) {
        marks_->noteBaseline(block);
        marks_->refreshSoon();
        reportAccepted(block, chained);
    });
    connect(&s, &ControllerSession::writeRefused, this, &TForm1::reportRefusedByte);
    connect(&s, &ControllerSession::sendFailed, this,
            [this] { showMessage(MessageKind::Plain, QStringLiteral("Error sending!")); });
    connect(&s, &ControllerSession::linkLost, this, &TForm1::reportLostLink);
    // Without it a silent line would leave the window waiting for ever.
    connect(&s, &ControllerSession::answerTimedOut, this,
            [this](std::uint8_t block) { guarded([&] { reportUnfinished(uiText("ui_timeout"), block); }); });
    connect(&s, &ControllerSession::answerRejected, this, [this](std::uint8_t block, const QString &why) {
        noteTraffic(QStringLiteral("answer for %1 not taken (%2): asked once more").arg(QLatin1String(params::sectionName(block)), why));
    });
    connect(&s, &ControllerSession::answerDamaged, this, [this](std::uint8_t block) {
        noteTraffic(QStringLiteral("answers for %1 failed their check twice, differently: nothing taken").arg(QLatin1String(params::sectionName(block))));
        guarded([&] { reportUnfinished(uiText("ui_answer_damaged").arg(pageCaption(block)), block); });
    });
    // Acknowledged but not kept: the controller's real values are what the marks show now.
    connect(&s, &ControllerSession::verifyMismatch, this, [this](std::uint8_t block, const QByteArray &sent, const QByteArray &held) {
        guarded([&] {
            marks_->refresh();
            reportUnfinished(review_->mismatchText(block, sent, held), block, "ui_chain_notkept");
        });
    });
    connect(&s, &ControllerSession::transferInterrupted, this, [this](std::uint8_t block) {
        guarded([&] { reportUnfinished(uiText("ui_identity_again").arg(pageCaption(block)), block); });
    });
}
