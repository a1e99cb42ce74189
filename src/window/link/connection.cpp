// Connect, Close, and what the window shows of the link.
#include "window/app/tform1.h"
#include "window/params/marks.h"
#include "window/link/statusview.h"
#include "window/files/sessionbackup.h"
#include "ui_tform1.h"
#include "window/link/doctorwindow.h"

namespace {
const char *const InfoCaptions[] = {"Manufacturer:", "Model:", "Harware Ver:", "Firmware Ver:", "Nominal Voltage:",
                                    "Max.Current:"};
} // namespace

void TForm1::BitBtn1Click()
{
    Ui::TForm1 &u = *ui();
    u.Memo1->setVisible(false);
    if (u.ComboBox1->count() == 0)
        u.Memo1->setPlainText(FaqTexts[1]);
    u.ComboBox2->setCurrentIndex(0);
    const QString port = u.ComboBox1->currentText();
    try {
        session_.connectTo(port); // a port that cannot be opened ends here
    } catch (const CommError &e) {
        if (e.device.isEmpty() || e.reason == CommError::Reason::NotSerial)
            throw; // the standard error report with the line's own words
        // The error report says what failed, then why and what to do.
        showMessage(MessageKind::Error, QString::fromUtf8(e.what()) + QStringLiteral("\r\n\r\n") + portFailureText(e));
        showStatus(uiText("ui_doctor_hint"));
        return;
    }
    // A new session: its own backup, nothing waiting.
    backup_->startSession();
    writeAfterRead_ = 0;
    statusPort_ = port;
    showStatus(uiText("ui_status_waiting").arg(port));
    doctor_->watch(); // a controller that never answers is pointed out after the answer time
    marks_->refreshSoon();
    u.BitBtn11->setEnabled(true);
}

void TForm1::BitBtn11Click()
{
    ui()->Memo1->setVisible(false);
    session_.close();
    clearControllerInfo();
}

void TForm1::clearControllerInfo()
{
    Ui::TForm1 &u = *ui();
    connected_ = false;
    writeAfterRead_ = 0;
    doctor_->stopWatching();
    status_->endTransfer();
    showStatus(uiText("ui_status_closed"));
    for (QPushButton *b : {u.BitBtn11, u.BitBtn9, u.BitBtn8, u.BitBtn7, u.BitBtn6, u.BitBtn5, u.BitBtn4, u.BitBtn3,
                           u.BitBtn2})
        b->setEnabled(false);
    QLabel *const labels[] = {u.Label6, u.Label7, u.Label8, u.Label9, u.Label10, u.Label11};
    for (int i = 0; i < 6; ++i)
        labels[i]->setText(QString::fromLatin1(InfoCaptions[i]));
    fitLabels();
}

void TForm1::reportLostLink(const QString &reason)
{
    // As after Close, and the user is told why.
    clearControllerInfo();
    reportUnfinished(uiText("ui_lost").arg(reason), session_.lostDuring());
}
