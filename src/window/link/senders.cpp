// Sending requests: the protocol's own pauses, then the bytes.
#include "window/app/tform1.h"
#include "core/link/frames.h"
#include "core/params/wholenumber.h"
#include "ui_tform1.h"
#include <QThread>

namespace {
constexpr int ConnectPauseMs = 80;
constexpr int BlockPauseMs = 50;
} // namespace

void TForm1::SendConnectRequest()
{
    QThread::msleep(ConnectPauseMs);
    if (!Comm1.WriteCommData(frames::buildConnectRequest())) {
        showMessage(MessageKind::Plain, QStringLiteral("Error sending!"));
        return;
    }
    QThread::msleep(ConnectPauseMs);
    Comm1.SetBaudRate(1200);
    Timer1.start();
}

bool TForm1::SendReadRequest(std::uint8_t code)
{
    QThread::msleep(BlockPauseMs);
    if (!Comm1.WriteCommData(frames::buildReadRequest(code))) {
        showMessage(MessageKind::Plain, QStringLiteral("Error sending!"));
        return false;
    }
    return true;
}

bool TForm1::validatePage(std::uint8_t block)
{
    const params::EncodedBlock encoded = encodePage(block);
    if (encoded.ok())
        return true;
    if (encoded.error == params::EncodeError::NotANumber)
        throw ConvertError(encoded.failedText);
    promptMessage(params::encodeErrorMessage(encoded));
    ui()->TabbedNotebook1->setCurrentIndex(params::pageIndex(block));
    control(QLatin1String(encoded.failed->control))->setFocus();
    return false;
}

bool TForm1::blockWrite(std::uint8_t block, int n)
{
    Q_ASSERT(n == frames::blockLength(block));
    if (!validatePage(block))
        return false;
    // Built from the page as it is now, right before it leaves.
    const QByteArray frame = frames::buildWriteFrame(block, encodePage(block).data);
    QThread::msleep(BlockPauseMs);
    if (!Comm1.WriteCommData(frame)) {
        showMessage(MessageKind::Plain, QStringLiteral("Error sending!"));
        return false;
    }
    return true;
}

bool TForm1::WriteBasicBlock(int n)
{
    return blockWrite(frames::BasicCode, n);
}

bool TForm1::WritePedalAssistBlock(int n)
{
    return blockWrite(frames::PedalAssistCode, n);
}

bool TForm1::WriteThrottleBlock(int n)
{
    return blockWrite(frames::ThrottleCode, n);
}
