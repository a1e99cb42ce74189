// Connect, Close, the port list and the rights, and what the window shows of the link.
#include "window/link/connection.h"
#include "window/app/errortext.h"
#include "window/app/tform1.h"
#include "window/app/appearance.h"
#include "window/lang/language.h"
#include "window/link/doctorwindow.h"
#include "window/link/statusview.h"
#include "window/link/transfers.h"
#include "window/params/marks.h"
#include "window/files/sessionbackup.h"
#include "core/files/settings.h"
#include "ui_tform1.h"
#include "platform/portwatch.h"

namespace {
const char *const InfoCaptions[] = {"Manufacturer:", "Model:", "Harware Ver:", "Firmware Ver:", "Nominal Voltage:",
                                    "Max.Current:"};
} // namespace

Connection::Connection(TForm1 &form, const ProgramSettings &settings)
    : QObject(&form)
    , form_(form)
{
    ControllerSession &s = form_.session();
    connect(&s, &ControllerSession::identityReceived, this,
            [this](const ControllerIdentity &id) { form_.guarded([&] { showIdentity(id); }); });
    connect(&s, &ControllerSession::linkLost, this, [this](const QString &reason) { form_.guarded([&] { reportLost(reason); }); });

    // Adapters come and go: the port list follows the system's, at most once a second.
    portRefresh_.setSingleShot(true);
    portRefresh_.setInterval(1000);
    connect(&portRefresh_, &QTimer::timeout, this, [this] { form_.guarded([this] { refreshPortList(); }); });
    auto *watcher = new PortWatch(this);
    connect(watcher, &PortWatch::changed, this, [this] {
        if (!portRefresh_.isActive())
            portRefresh_.start();
    });

    const AppEnv &env = form_.env();
    doctor_ = std::make_unique<ConnectionDoctor>(env.machine, [this](const char *key) { return form_.uiText(key); });
    const int answerMs = settings.answerTimeoutMs;
    doctor_->setAnswerTime(answerMs > 0 ? answerMs : ControllerSession::DefaultConnectAnswerMs);
    // Waiting for the identity ends with it, with Close and with a lost line.
    connect(&s, &ControllerSession::identityReceived, doctor_.get(), &ConnectionDoctor::stopWatching);
    connect(doctor_.get(), &ConnectionDoctor::noAnswer, this, [this] {
        if (form_.session().linkState() == LinkState::Open && !connected_)
            form_.parts().status().show(form_.uiText("ui_status_noanswer").arg(port_));
    });
}

Connection::~Connection() = default;

void Connection::fillPortList()
{
    const QStringList ports = form_.env().serialPorts();
    form_.ui()->ComboBox1->clear();
    form_.ui()->ComboBox1->addItems(ports);
}

void Connection::refreshPortList()
{
    QComboBox *box = form_.ui()->ComboBox1;
    if (form_.ui()->BitBtn1->isHidden())
        return; // no rights: the list stays empty
    const QStringList ports = form_.env().serialPorts();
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
    const SerialRights rights = form_.env().rightsCheck();
    if (rights.allowed)
        return;
    // What to do here, in the user's language: join the group that owns the serial devices.
    form_.showMessage(MessageKind::Plain, form_.uiText("ui_rights").arg(rights.group));
    form_.parts().status().show(form_.uiText("ui_doctor_hint"));
    // Without the rights no port can be used: the list is left empty, as on a system
    // that lists none to an unprivileged process.
    form_.ui()->ComboBox1->clear();
    form_.ui()->ComboBox1->setEditText(QString());
    form_.ui()->BitBtn1->setVisible(false);
}

QString Connection::failureText(const CommError &e) const
{
    const LanguageController &l = form_.parts().language();
    switch (e.reason) {
    case CommError::Reason::Missing: return l.text("ui_port_missing").arg(e.device);
    case CommError::Reason::Denied: return l.text("ui_port_denied").arg(e.device, e.group);
    case CommError::Reason::Busy:
        // Who holds it, where that can be seen: "minicom (PID 4242)".
        return l.text("ui_port_busy").arg(e.device) + (e.holder.isEmpty() ? QString() : QStringLiteral("\r\n\r\n") + e.holder);
    case CommError::Reason::NotSerial:
    case CommError::Reason::Other: break;
    }
    return l.text("ui_port_failed").arg(e.device, e.detail);
}

void Connection::open()
{
    Ui::TForm1 &u = *form_.ui();
    u.Memo1->setVisible(false);
    if (u.ComboBox1->count() == 0)
        u.Memo1->setPlainText(form_.parts().language().faqText(1));
    u.ComboBox2->setCurrentIndex(0);
    const QString port = u.ComboBox1->currentText();
    try {
        form_.session().connectTo(port); // a port that cannot be opened ends here
    } catch (const CommError &e) {
        if (e.device.isEmpty() || e.reason == CommError::Reason::NotSerial)
            throw; // the standard error report with the line's own words
        // The error report says what failed, then why and what to do.
        form_.showMessage(MessageKind::Error, QString::fromUtf8(e.what()) + QStringLiteral("\r\n\r\n") + failureText(e));
        form_.parts().status().show(form_.uiText("ui_doctor_hint"));
        return;
    }
    // A new session: its own backup, nothing waiting.
    form_.parts().backup().startSession();
    form_.parts().transfers().forgetQueuedWrite();
    port_ = port;
    form_.parts().status().show(form_.uiText("ui_status_waiting").arg(port));
    doctor_->watch(); // a controller that never answers is pointed out after the answer time
    form_.parts().marks().refreshSoon();
    u.BitBtn11->setEnabled(true);
}

void Connection::close()
{
    form_.ui()->Memo1->setVisible(false);
    form_.session().close();
    clearControllerInfo();
}

void Connection::check()
{
    // Listening needs the port: only while the window itself has none open.
    doctor_->check(form_.ui()->ComboBox1->currentText().trimmed(), form_.session().linkState() == LinkState::Closed);
}

void Connection::retranslate()
{
    if (doctor_)
        doctor_->retranslate();
}

void Connection::clearControllerInfo()
{
    Ui::TForm1 &u = *form_.ui();
    connected_ = false;
    form_.parts().transfers().forgetQueuedWrite();
    doctor_->stopWatching();
    form_.parts().status().endTransfer();
    form_.parts().status().show(form_.uiText("ui_status_closed"));
    for (QPushButton *b : {u.BitBtn11, u.BitBtn9, u.BitBtn8, u.BitBtn7, u.BitBtn6, u.BitBtn5, u.BitBtn4, u.BitBtn3,
                           u.BitBtn2})
        b->setEnabled(false);
    QLabel *const labels[] = {u.Label6, u.Label7, u.Label8, u.Label9, u.Label10, u.Label11};
    for (int i = 0; i < 6; ++i)
        labels[i]->setText(QString::fromLatin1(InfoCaptions[i]));
    form_.parts().appearance().fitLabels();
}

void Connection::reportLost(const QString &reason)
{
    // As after Close, and the user is told why.
    clearControllerInfo();
    const char *key = lineReasonKey(reason);
    form_.parts().transfers().reportUnfinished(form_.uiText("ui_lost").arg(key ? form_.uiText(key) : reason),
                                               form_.session().lostDuring());
}

void Connection::showIdentity(const ControllerIdentity &id)
{
    Ui::TForm1 &u = *form_.ui();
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
    form_.parts().appearance().fitLabels();
    // The speed box keeps showing the one speed there is.
    u.ComboBox2->setCurrentIndex(0);
    connected_ = true;
    u.BitBtn11->setEnabled(true);
    form_.parts().transfers().updateControls();
    form_.parts().status().show(form_.uiText("ui_status_connected").arg(id.model, port_));
}
