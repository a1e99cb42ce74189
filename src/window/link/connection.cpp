// Connect, Close and the connect retry.
#include "window/app/tform1.h"
#include "ui_tform1.h"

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
    if (LinkState == 1)
        Comm1.StopComm();
    Comm1.CommName = u.ComboBox1->currentText();
    u.ComboBox2->setCurrentIndex(0);
    Comm1.SetBaudRate(1200);
    Comm1.StartComm();
    LinkState = 1;
    Timer1.stop();
    u.BitBtn11->setEnabled(true);
    SendConnectRequest();
}

void TForm1::BitBtn11Click()
{
    Ui::TForm1 &u = *ui();
    u.Memo1->setVisible(false);
    Timer1.stop();
    Comm1.StopComm();
    LinkState = 0;
    for (QPushButton *b : {u.BitBtn11, u.BitBtn9, u.BitBtn8, u.BitBtn7, u.BitBtn6, u.BitBtn5, u.BitBtn4, u.BitBtn3,
                           u.BitBtn2})
        b->setEnabled(false);
    QLabel *const labels[] = {u.Label6, u.Label7, u.Label8, u.Label9, u.Label10, u.Label11};
    for (int i = 0; i < 6; ++i)
        labels[i]->setText(QString::fromLatin1(InfoCaptions[i]));
    fitLabels();
}

void TForm1::Timer1Timer()
{
    Timer1.stop();
    SendConnectRequest();
}

void TForm1::RestartPort()
{
    Comm1.StopComm();
    Comm1.StartComm();
}
