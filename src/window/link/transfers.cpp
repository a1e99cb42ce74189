// What the window shows of a transfer and what it lets the user do meanwhile: the status bar
// with its progress, the transfer buttons, the question before writing unread values, the
// port list that follows the adapters, the traffic log, and the question on closing.
#include "window/params/controlmap.h"
#include "window/app/tform1.h"
#include "core/link/frames.h"
#include "window/link/statusview.h"
#include "window/params/marks.h"
#include "window/files/sessionbackup.h"
#include "window/link/trafficwindow.h"
#include "window/params/review.h"
#include "window/app/keyboard.h"
#include "ui_tform1.h"
#include <QCloseEvent>
#include <QFileSystemWatcher>

namespace {
// Bytes on the line for one step: the request and its answer.
int stepBytes(PendingRequest state, std::uint8_t block)
{
    const int n = frames::blockLength(block);
    const bool reading = state == PendingRequest::BlockRead || state == PendingRequest::FlashRead;
    return reading ? 2 + (n + 3) : (n + 4) + 2;
}

int chainBytes(PendingRequest state, std::uint8_t first)
{
    if (state == PendingRequest::FlashRead || state == PendingRequest::FlashWrite)
        return stepBytes(state, frames::BasicCode) + stepBytes(state, frames::PedalAssistCode)
               + stepBytes(state, frames::ThrottleCode);
    return stepBytes(state, first);
}
} // namespace

void TForm1::wireSafetyNet()
{
    const ProgramSettings settings = ProgramSettings::load(env_.places);
    confirmUnreadWrite_ = settings.confirmUnreadWrite;
    confirmDiscard_ = settings.confirmDiscard;
    review_ = new WriteReview(*this, settings.reviewBeforeWrite);
    session_.setVerifyAfterWrite(settings.verifyAfterWrite);

    status_ = new StatusView(ui_->StatusBar1);

    ControllerSession &s = session_;
    connect(&s, &ControllerSession::busyChanged, this, [this](bool busy) { guarded([&] { transferStateChanged(busy); }); });
    connect(&s, &ControllerSession::requestSent, this, [this](std::uint8_t block) { guarded([&] { stepStarted(block); }); });
    connect(&s, &ControllerSession::traffic, this, [this](bool sent, const QByteArray &bytes) {
        traffic_.add(QTime::currentTime(), sent, bytes);
        if (trafficWindow_)
            trafficWindow_->append(traffic_.entries().back());
    });

    // The marks follow every edit; one pass after a burst of changes.
    marks_ = new PageMarks(*this, *status_);
    backup_ = new SessionBackup(*this);

    // Adapters come and go: the port list follows /dev, at most once a second.
    portRefresh_.setSingleShot(true);
    portRefresh_.setInterval(1000);
    connect(&portRefresh_, &QTimer::timeout, this, [this] { guarded([this] { refreshPortList(); }); });
    auto *watcher = new QFileSystemWatcher(this);
    watcher->addPath(QStringLiteral("/dev"));
    connect(watcher, &QFileSystemWatcher::directoryChanged, this, [this] {
        if (!portRefresh_.isActive())
            portRefresh_.start();
    });

    bind(ui_->RestoreBackup1, &QAction::triggered, [this] { RestoreBackupClick(); });
    bind(ui_->ShowTraffic1, &QAction::triggered, [this] { ShowTrafficClick(); });
}

void TForm1::noteTraffic(const QString &note)
{
    traffic_.addNote(QTime::currentTime(), note);
    if (trafficWindow_)
        trafficWindow_->append(traffic_.entries().back());
}

QString TForm1::backupFile() const { return backup_->file(); }
QString TForm1::statusText() const { return status_->text(); }
QString TForm1::statusNote() const { return status_->note(); }
int TForm1::progressValue() const { return status_->progressValue(); }

void TForm1::showStatus(const QString &text)
{
    status_->show(text);
}

// The transfer buttons work only while connected and no transfer is outstanding: a second
// press can neither drop a read nor send a block twice.
void TForm1::updateTransferControls()
{
    Ui::TForm1 &u = *ui();
    const bool free = connected_ && !session_.busy();
    for (QPushButton *b : {u.BitBtn9, u.BitBtn8, u.BitBtn7, u.BitBtn6, u.BitBtn5, u.BitBtn4, u.BitBtn3, u.BitBtn2})
        b->setEnabled(free);
    if (keyboard_)
        keyboard_->controlsChanged();
}

void TForm1::transferStateChanged(bool busy)
{
    updateTransferControls();
    if (busy) {
        const PendingRequest state = session_.pending();
        if (state == PendingRequest::Idle)
            return; // the connect handshake: the status says so already
        status_->startTransfer(chainBytes(state, session_.awaited()));
        return;
    }
    status_->endTransfer();
    if (connected_ && session_.identity())
        showStatus(uiText("ui_status_connected").arg(session_.identity()->model, statusPort_));

    // A write that waited for its read goes now, if the read brought what it was for.
    // The pages may have been edited during the read: the checks run again.
    const int after = writeAfterRead_;
    writeAfterRead_ = 0;
    if (after == 1 && session_.snapshot(frames::BasicCode) && session_.snapshot(frames::PedalAssistCode)
        && session_.snapshot(frames::ThrottleCode) && runChecks(params::flashChecks()) && review_->confirmWrite(0))
        session_.writeFlash();
    else if (after > 1 && session_.snapshot(std::uint8_t(after)) && runChecks(checksFor(std::uint8_t(after)))
             && review_->confirmWrite(std::uint8_t(after)))
        session_.writeBlock(std::uint8_t(after));
}

void TForm1::stepStarted(std::uint8_t block)
{
    const PendingRequest state = session_.pending();
    if (state == PendingRequest::Idle)
        return;
    status_->startStep(stepBytes(state, block));
    const bool chain = state == PendingRequest::FlashRead || state == PendingRequest::FlashWrite;
    const bool reading = state == PendingRequest::BlockRead || state == PendingRequest::FlashRead;
    const int k = chain ? block - frames::BasicCode + 1 : 1;
    showStatus(uiText(reading ? "ui_status_reading" : "ui_status_writing")
                   .arg(pageCaption(block), QString::number(k), QString::number(chain ? 3 : 1)));
}

bool TForm1::readBeforeUnreadWrite(std::uint8_t block)
{
    if (!confirmUnreadWrite_)
        return true;
    const std::uint8_t all[] = {frames::BasicCode, frames::PedalAssistCode, frames::ThrottleCode};
    bool unread = false;
    for (std::uint8_t b : all)
        if ((block == 0 || b == block) && !session_.snapshot(b))
            unread = true;
    if (!unread)
        return true;
    const int answer = env_.ask(this, uiText("ui_unread_question"),
                                {uiText("ui_unread_readwrite"), uiText("ui_unread_nobackup"), uiText("ui_cancel")});
    if (answer == 1)
        return true;
    if (answer != 0)
        return false;
    // Read into the controller's snapshot and the backup only; the write follows the read.
    const bool started = block == 0 ? session_.readFlash() : session_.readBlock(block);
    if (started)
        writeAfterRead_ = block == 0 ? 1 : block;
    return false;
}

QString TForm1::portFailureText(const CommError &e) const
{
    switch (e.reason) {
    case CommError::Reason::Missing: return uiText("ui_port_missing").arg(e.device);
    case CommError::Reason::Denied: return uiText("ui_port_denied").arg(e.device, e.group);
    case CommError::Reason::Busy:
        // Who holds it, where that can be seen: "minicom (PID 4242)".
        return uiText("ui_port_busy").arg(e.device) + (e.holder.isEmpty() ? QString() : QStringLiteral("\r\n\r\n") + e.holder);
    case CommError::Reason::NotSerial:
    case CommError::Reason::Other: break;
    }
    return uiText("ui_port_failed").arg(e.device, e.detail);
}

void TForm1::refreshPortList()
{
    QComboBox *box = ui()->ComboBox1;
    if (ui()->BitBtn1->isHidden())
        return; // no rights: the list stays empty
    const QStringList ports = env().serialPorts();
    QStringList shown;
    for (int i = 0; i < box->count(); ++i)
        shown << box->itemText(i);
    if (ports == shown)
        return;
    // The user's choice stays while it exists.
    const QString chosen = box->currentText();
    const QSignalBlocker quiet(box);
    box->clear();
    box->addItems(ports);
    const int index = box->findText(chosen);
    if (index >= 0)
        box->setCurrentIndex(index);
    else if (box->isEditable())
        box->setEditText(chosen);
}

void TForm1::ShowTrafficClick()
{
    if (!trafficWindow_) {
        trafficWindow_ = std::make_unique<TrafficWindow>(
            traffic_, [this] { return env_.saveFileName(trafficWindow_.get()); },
            [this](const QString &failure) { showMessage(MessageKind::Error, failure); });
        trafficWindow_->setAttribute(Qt::WA_QuitOnClose, false);
    }
    trafficWindow_->setTexts(uiText("ui_traffic_title"), uiText("ui_traffic_save"));
    trafficWindow_->show();
    trafficWindow_->refill();
    trafficWindow_->raise();
}

void TForm1::closeEvent(QCloseEvent *e)
{
    if (confirmDiscard_ && marks_->hasUnsavedChanges()
        && env_.ask(this, uiText("ui_discard"), {uiText("ui_yes"), uiText("ui_no")}) != 0) {
        e->ignore();
        return;
    }
    QMainWindow::closeEvent(e);
}
