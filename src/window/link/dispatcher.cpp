// Every chunk from the controller: identity, block data, or the verdict on a written block.
#include "window/app/tform1.h"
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

QString chars(const QByteArray &bytes, int from, int count)
{
    return QString::fromLatin1(bytes.mid(from, count));
}
} // namespace

void TForm1::Comm1ReceiveData(const QByteArray &chunk)
{
    const QByteArray ReceiveCopy = chunk.left(frames::ReceiveCopySize);
    if (ReceiveCopy.isEmpty())
        return;
    const std::uint8_t code = std::uint8_t(ReceiveCopy[0]);
    Ui::TForm1 &u = *ui();

    if (code == frames::IdentityCode) {
        if (ReceiveCopy.size() < frames::IdentityLength)
            return;
        Timer1.stop();
        u.Label6->setText(QStringLiteral("Manufacturer:") + chars(ReceiveCopy, 2, 4));
        u.Label7->setText(QStringLiteral("Model:") + chars(ReceiveCopy, 6, 4));
        u.Label8->setText(QStringLiteral("Harware Ver: V") + chars(ReceiveCopy, 10, 1) + QLatin1Char('.')
                          + chars(ReceiveCopy, 11, 1));
        u.Label9->setText(QStringLiteral("Firmware Ver: V") + chars(ReceiveCopy, 12, 1) + QLatin1Char('.')
                          + chars(ReceiveCopy, 13, 1) + QLatin1Char('.') + chars(ReceiveCopy, 14, 1)
                          + QLatin1Char('.') + chars(ReceiveCopy, 15, 1));
        const int voltageClass = std::uint8_t(ReceiveCopy[16]);
        const VoltageRow &row = VoltageClasses[std::min(voltageClass, int(std::size(VoltageClasses)) - 1)];
        u.Label10->setText(QLatin1String(row.caption));
        const QString lbp = u.ComboBox3->currentText();
        u.ComboBox3->clear();
        for (int v = row.lowest; v <= row.highest; ++v)
            u.ComboBox3->addItem(QString::number(v));
        u.ComboBox3->setCurrentIndex(u.ComboBox3->findText(lbp));
        u.ComboBox3->setEditText(lbp);
        const int maxCurrent = std::uint8_t(ReceiveCopy[17]);
        u.Label11->setText(QStringLiteral("Max.Current: %1A").arg(maxCurrent));
        ControllerMaxCurrent = maxCurrent;
        fitLabels();
        // The speed box keeps showing the one speed there is.
        u.ComboBox2->setCurrentIndex(0);
        for (QPushButton *b : {u.BitBtn11, u.BitBtn9, u.BitBtn8, u.BitBtn7, u.BitBtn6, u.BitBtn5, u.BitBtn4, u.BitBtn3,
                               u.BitBtn2})
            b->setEnabled(true);
        pendingRequest = PendingRequest::Idle;
        RestartPort();
        return;
    }

    const int n = frames::blockLength(code);
    if (n == 0)
        return;
    const PendingRequest state = pendingRequest;

    if (state == PendingRequest::BlockRead || state == PendingRequest::FlashRead) {
        if (ReceiveCopy.size() < n + 2)
            return;
        decodePage(code, ReceiveCopy.mid(2, n));
        RestartPort();
        if (code != frames::ThrottleCode) {
            if (state == PendingRequest::BlockRead)
                pendingRequest = PendingRequest::Idle;
            else
                SendReadRequest(code + 1);
        } else {
            if (state == PendingRequest::FlashRead)
                promptMessage(QStringLiteral("Read Flash successfully."));
            pendingRequest = PendingRequest::Idle;
        }
        return;
    }

    if (state != PendingRequest::BlockWrite && state != PendingRequest::FlashWrite)
        return;
    if (ReceiveCopy.size() < 2)
        return;
    const int s = std::uint8_t(ReceiveCopy[1]);
    const bool flash = state == PendingRequest::FlashWrite;
    if (s < n) {
        reportRefusedByte(code, s);
    } else if (s == n) {
        if (code == frames::BasicCode) {
            if (flash) {
                RestartPort();
                WritePedalAssistBlock(frames::PedalAssistLength);
            } else {
                promptMessage(QStringLiteral("Basic Set successfully."));
            }
        } else if (code == frames::PedalAssistCode) {
            if (flash) {
                RestartPort();
                WriteThrottleBlock(frames::ThrottleLength);
            }
        } else {
            RestartPort();
            promptMessage(flash ? QStringLiteral("Write Flash successfully.")
                                : QStringLiteral("Throttle Handle Set successfully."));
            pendingRequest = PendingRequest::Idle;
        }
    }
    if (!flash && code == frames::BasicCode) {
        pendingRequest = PendingRequest::Idle;
        RestartPort();
    }
    if (!flash && code == frames::PedalAssistCode) {
        pendingRequest = PendingRequest::Idle;
        RestartPort();
        if (s == frames::PedalAssistLength)
            promptMessage(QStringLiteral("Pedal Assist Set successfully."));
    }
}

void TForm1::reportRefusedByte(std::uint8_t block, int status)
{
    const params::AckEntry &entry = params::ackTable(block)[status];
    promptMessage(QLatin1String(entry.message));
    ui()->TabbedNotebook1->setCurrentIndex(params::pageIndex(block));
    control(QLatin1String(entry.focus))->setFocus();
}
