// Connect, Close, the port list and the rights, and what the window shows of the link.
#include "window/link/connection.h"
#include "core/files/settings.h"
#include "core/link/session.h"
#include "platform/portwatch.h"
#include "ui_tform1.h"
#include "window/app/appenv.h"
#include "window/app/errortext.h"
#include "window/lang/helparea.h"
#include "window/link/doctorwindow.h"
#include "window/link/statusview.h"

namespace {
const char *const InfoCaptions[] = {
    "Manufacturer:", "Model:", "Harware Ver:", "Firmware Ver:", "Nominal Voltage:", "Max.Current:"};
} // namespace

Connection::Connection(ControllerSession &session, Ui::TForm1 &ui, const AppEnv &env, Messages &messages, UiText text,
                       StatusView &status, HelpArea &help, const ProgramSettings &settings, QObject *parent)
    : QObject(parent)
    , session_(session)
    , ui_(ui)
    , env_(env)
    , messages_(messages)
    , text_(std::move(text))
    , status_(status)
    , help_(help)
{
    ControllerSession &s = session_;
    connect(&s, &ControllerSession::identityReceived, this,
            [this](const ControllerIdentity &id) { messages_.guarded([&] { showIdentity(id); }); });
    connect(&s, &ControllerSession::linkLost, this,
            [this](const QString &reason) { messages_.guarded([&] { reportLost(reason); }); });

    // Adapters come and go: the port list follows the system's, at most once a second.
    portRefresh_.setSingleShot(true);
    portRefresh_.setInterval(1000);
    connect(&portRefresh_, &QTimer::timeout, this, [this] { messages_.guarded([this] { refreshPortList(); }); });
    auto *watcher = new PortWatch(this);
    connect(watcher, &PortWatch::changed, this, [this] {
        if (!portRefresh_.isActive())
            portRefresh_.start();
    });

    doctor_ = std::make_unique<ConnectionDoctor>(env_.machine, text_);
    const int answerMs = settings.answerTimeoutMs;
    doctor_->setAnswerTime(answerMs > 0 ? answerMs : ControllerSession::DefaultConnectAnswerMs);
    // Waiting for the identity ends with it, with Close and with a lost line.
    connect(&s, &ControllerSession::identityReceived, doctor_.get(), &ConnectionDoctor::stopWatching);
    connect(doctor_.get(), &ConnectionDoctor::noAnswer, this, [this] {
        setWaiting(false);
        if (session_.linkState() == LinkState::Open && !connected_)
            status_.show(text_("ui_status_noanswer").arg(port_));
    });
    // After the check listened on the line Connect was waiting on, Connect has it back.
    connect(doctor_.get(), &ConnectionDoctor::reportShown, this, [this] {
        if (!handBack_)
            return;
        const QString port = *handBack_;
        handBack_.reset();
        messages_.guarded([&] { openPort(port); });
    });
}

Connection::~Connection() = default;

void Connection::fillPortList()
{
    const QStringList ports = env_.serialPorts();
    ui_.ComboBox1->clear();
    ui_.ComboBox1->addItems(ports);
}

void Connection::refreshPortList()
{
    QComboBox *box = ui_.ComboBox1;
    if (ui_.BitBtn1->isHidden())
        return; // no rights: the list stays empty
    const QStringList ports = env_.serialPorts();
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

void Connection::checkRights()
{
    const SerialRights rights = env_.rightsCheck();
    if (rights.allowed)
        return;
    // What to do here, in the user's language: join the group that owns the serial devices,
    // or, where no group helps, what the connection check says of the adapter.
    if (!rights.advice.code.isEmpty() && rights.advice.code != QLatin1String("not-in-group"))
        messages_.show(MessageKind::Plain,
                       findingSaid(text_, rights.advice) + QLatin1Char(' ') + findingFixSaid(text_, rights.advice));
    else
        messages_.show(MessageKind::Plain, text_("ui_rights").arg(rights.group));
    status_.show(text_("ui_doctor_hint"));
    // Without the rights no port can be used: the list is left empty, as on a system
    // that lists none to an unprivileged process.
    ui_.ComboBox1->clear();
    ui_.ComboBox1->setEditText(QString());
    ui_.BitBtn1->setVisible(false);
}

QString Connection::failureText(const CommError &e) const
{
    switch (e.reason) {
    case CommError::Reason::Missing: return text_("ui_port_missing").arg(e.device);
    case CommError::Reason::Denied:
        // Joining the port's group helps: as ever; otherwise what the connection check says.
        if (!e.advice.code.isEmpty() && e.advice.code != QLatin1String("not-in-group"))
            return findingSaid(text_, e.advice) + QLatin1Char(' ') + findingFixSaid(text_, e.advice);
        return text_("ui_port_denied").arg(e.device, e.group);
    case CommError::Reason::Busy:
        // Who holds it, where that can be seen: "minicom (PID 4242)".
        return text_("ui_port_busy").arg(e.device)
               + (e.servicesMayClaim ? QLatin1Char(' ') + text_("ui_port_busy_services") : QString())
               + (e.holder.isEmpty() ? QString() : QStringLiteral("\r\n\r\n") + e.holder);
    case CommError::Reason::NotSerial:
    case CommError::Reason::Other: break;
    }
    return text_("ui_port_failed").arg(e.device, e.detail);
}

void Connection::open()
{
    Ui::TForm1 &u = ui_;
    help_.hide();
    if (u.ComboBox1->count() == 0)
        help_.setText(help_.faqText(1));
    u.ComboBox2->setCurrentIndex(0);
    openPort(u.ComboBox1->currentText());
}

void Connection::openPort(const QString &port)
{
    Ui::TForm1 &u = ui_;
    handBack_.reset();
    // Another Connect: the controller on show is the last one's until this one answers.
    if (connected_)
        clearControllerInfo();
    try {
        session_.connectTo(port); // a port that cannot be opened ends here
    } catch (const CommError &e) {
        if (e.device.isEmpty() || e.reason == CommError::Reason::NotSerial)
            throw; // the standard error report with the line's own words
        // The error report says what failed, then why and what to do.
        messages_.show(MessageKind::Error, QString::fromUtf8(e.what()) + QStringLiteral("\r\n\r\n") + failureText(e));
        status_.show(text_("ui_doctor_hint"));
        return;
    }
    // A new session: its own backup, nothing waiting.
    emit sessionStarted();
    port_ = port;
    status_.show(text_("ui_status_waiting").arg(port));
    doctor_->watch(); // a controller that never answers is pointed out after the answer time
    setWaiting(true);
    u.BitBtn11->setEnabled(true);
}

void Connection::setWaiting(bool waiting)
{
    QWidget *window = ui_.BitBtn1->window();
    if (waiting)
        window->setCursor(Qt::BusyCursor);
    else
        window->unsetCursor();
}

void Connection::close()
{
    help_.hide();
    handBack_.reset();
    session_.close();
    clearControllerInfo();
}

void Connection::check()
{
    const QString port = ui_.ComboBox1->currentText().trimmed();
    const bool open = session_.linkState() == LinkState::Open;
    if (open && !connected_) {
        // Connect is still asking and nothing has answered: the check listens on that line
        // itself, closed for the time, and gives it back to Connect after its report.
        handBack_ = port_;
        doctor_->stopWatching();
        setWaiting(false);
        session_.close();
        doctor_->check(port, true);
        return;
    }
    // Listening needs the port: not on the line of the controller that answers here.
    doctor_->check(port, !open || (!port.isEmpty() && port != port_.trimmed()));
}

QString Connection::refusal(const QString &key, bool forController) const
{
    if (forController && session_.linkState() == LinkState::Closed)
        return text_("ui_key_not_connected").arg(key);
    if (forController && !connected_)
        return text_("ui_key_waiting").arg(key, port_);
    if (forController && session_.busy())
        return text_("ui_key_busy").arg(key);
    return text_("ui_key_off").arg(key);
}

void Connection::retranslate()
{
    ui_.CheckConnection1->setText(text_("ui_doctor_menu"));
    if (doctor_)
        doctor_->retranslate();
}

void Connection::clearControllerInfo()
{
    Ui::TForm1 &u = ui_;
    connected_ = false;
    doctor_->stopWatching();
    setWaiting(false);
    status_.endTransfer();
    status_.show(text_("ui_status_closed"));
    u.BitBtn11->setEnabled(false);
    emit connectedChanged(false); // the transfer buttons go off, a write waiting for its read is dropped
    QLabel *const labels[] = {u.Label6, u.Label7, u.Label8, u.Label9, u.Label10, u.Label11};
    for (int i = 0; i < 6; ++i)
        labels[i]->setText(QString::fromLatin1(InfoCaptions[i]));
    emit panelChanged();
}

void Connection::reportLost(const QString &reason)
{
    // As after Close, and the user is told why.
    clearControllerInfo();
    const char *key = lineReasonKey(reason);
    emit lineLost(text_("ui_lost").arg(key ? text_(key) : reason), session_.lostDuring());
}

void Connection::showIdentity(const ControllerIdentity &id)
{
    Ui::TForm1 &u = ui_;
    u.Label6->setText(QStringLiteral("Manufacturer:") + id.manufacturer);
    u.Label7->setText(QStringLiteral("Model:") + id.model);
    u.Label8->setText(QStringLiteral("Harware Ver: V") + id.hardware);
    u.Label9->setText(QStringLiteral("Firmware Ver: V") + id.firmware);
    const VoltageClass &voltage = id.voltage();
    u.Label10->setText(QStringLiteral("Nominal Voltage: ") + QLatin1String(voltage.name));
    const QString lbp = u.ComboBox3->currentText();
    u.ComboBox3->clear();
    for (int v = voltage.lowestCutoff; v <= voltage.highestCutoff; ++v)
        u.ComboBox3->addItem(QString::number(v));
    u.ComboBox3->setCurrentIndex(u.ComboBox3->findText(lbp));
    u.ComboBox3->setEditText(lbp);
    u.Label11->setText(QStringLiteral("Max.Current: %1A").arg(id.maxCurrent));
    emit panelChanged();
    // The speed box keeps showing the one speed there is.
    u.ComboBox2->setCurrentIndex(0);
    connected_ = true;
    setWaiting(false);
    u.BitBtn11->setEnabled(true);
    emit connectedChanged(true);
    status_.show(text_("ui_status_connected").arg(id.model, port_));
}
