// The Linux byte pump: the port is a QSerialPort, with a second descriptor of it watched for
// hang-up and end of file, which QSerialPort does not always report.
#include "core/link/comm.h"
#include "core/diag/doctor.h"
#include "core/diag/findings.h"
#include "core/link/linepump.h"
#include "core/logging.h"
#include "noderights.h"
#include <QFile>
#include <QFileInfo>
#include <QSerialPort>
#include <QSocketNotifier>
#include <cerrno>
#include <cstring>
#include <grp.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

QString portDevicePath(const QString &name)
{
    if (!name.contains(QLatin1Char('/')))
        return QStringLiteral("/dev/") + name;
    return QFileInfo(name).absoluteFilePath();
}

QString describeOpenFailure(const CommError &e)
{
    switch (e.reason) {
    case CommError::Reason::Missing:
        return QStringLiteral("%1: no such port; plug in the adapter or check the name").arg(e.device);
    case CommError::Reason::Denied:
        // The connection check's words when joining the port's group is not what helps.
        if (!e.advice.code.isEmpty() && e.advice.code != QLatin1String("not-in-group"))
            return e.advice.text() + QLatin1Char(' ') + e.advice.fix();
        return QStringLiteral("%1: permission denied; the port belongs to the group \"%2\": sudo usermod -aG %2 $USER, "
                              "then log out and in")
            .arg(e.device, e.group);
    case CommError::Reason::Busy:
        return e.holder.isEmpty()
                   ? QStringLiteral("%1: busy, another program has it open").arg(e.device)
                   : QStringLiteral("%1: busy, %2 %3 it open")
                         .arg(e.device, e.holder,
                              e.holder.contains(QLatin1Char(',')) ? QStringLiteral("have") : QStringLiteral("has"));
    case CommError::Reason::NotSerial: return QStringLiteral("%1: not a serial device").arg(e.device);
    case CommError::Reason::Other: break;
    }
    return QStringLiteral("%1: cannot be opened: %2")
        .arg(e.device, e.detail.isEmpty() ? QString::fromUtf8(e.what()) : e.detail);
}

namespace {
CommError busy(const QString &path, const QString &detail)
{
    CommError e("Error opening serial port", CommError::Reason::Busy, path, {}, detail);
    e.holder = diag::portHolders(path).join(QStringLiteral(", "));
    e.servicesMayClaim = true; // ModemManager and brltty try every new USB-serial adapter
    return e;
}
// Tells a missing port, one this user may not open and one another program holds apart.
// The serial port reports "permission" for a lock held by another process as well.
CommError openFailure(const QString &path, QSerialPort::SerialPortError err, const QString &detail)
{
    const QByteArray device = QFile::encodeName(path);
    struct stat st {};
    if (err == QSerialPort::DeviceNotFoundError || ::stat(device.constData(), &st) != 0)
        return CommError("Error opening serial port", CommError::Reason::Missing, path, {}, detail);
    if (::access(device.constData(), R_OK | W_OK) != 0 && errno == EACCES) {
        const struct group *g = ::getgrgid(st.st_gid);
        CommError e("Error opening serial port", CommError::Reason::Denied, path,
                    g ? QString::fromLocal8Bit(g->gr_name) : QString::number(st.st_gid), detail);
        e.advice = diag::rightsFinding(diag::readNodeRights(path, diag::readGroupFile(QStringLiteral("/etc/group"))));
        return e;
    }
    if (err == QSerialPort::PermissionError || err == QSerialPort::OpenError || err == QSerialPort::ResourceError)
        return busy(path, detail);
    return CommError("Error opening serial port", CommError::Reason::Other, path, {}, detail);
}
} // namespace


namespace {
class SerialPortPump final : public LinePump
{
public:
    SerialPortPump()
    {
        connect(&port_, &QSerialPort::readyRead, this, [this] {
            emptyWakeups_ = 0;
            emit readyRead();
        });
        connect(&port_, &QSerialPort::errorOccurred, this, &SerialPortPump::portError);
    }
    ~SerialPortPump() override { close(); }

    void open(const QString &name, int baud) override;
    void close() override;
    bool isOpen() const override { return port_.isOpen(); }
    bool setBaudRate(int baud) override;
    bool write(const QByteArray &bytes) override;
    QByteArray readAll() override { return port_.readAll(); }

private:
    void portError(QSerialPort::SerialPortError error);
    void checkLine();
    void stopWatching();
    void fail(const QString &reason);

    QSerialPort port_;
    int watchFd_ = -1;
    std::unique_ptr<QSocketNotifier> watch_;
    int emptyWakeups_ = 0;
};

void SerialPortPump::open(const QString &name, int baud)
{
    if (port_.isOpen())
        return;
    const QString path = portDevicePath(name);
    const auto notSerial = [&] {
        return CommError("File handle is not a comm handle ", CommError::Reason::NotSerial, path, {}, {});
    };
    const auto refused = [&](const CommError &e) {
        qCDebug(logging::line) << "cannot open" << path << ":" << describeOpenFailure(e);
        return e;
    };
    struct stat st {};
    if (!name.isEmpty() && ::stat(QFile::encodeName(path).constData(), &st) == 0 && !S_ISCHR(st.st_mode))
        throw refused(notSerial());

    port_.setPortName(path);
    port_.setBaudRate(baud);
    port_.setDataBits(QSerialPort::Data8);
    port_.setParity(QSerialPort::NoParity);
    port_.setStopBits(QSerialPort::OneStop);
    // No software flow control: 0x11 and 0x13 are ordinary data bytes on this line.
    port_.setFlowControl(QSerialPort::NoFlowControl);
    if (!port_.open(QIODevice::ReadWrite)) {
        const auto err = port_.error();
        const QString detail = port_.errorString(); // before clearing, which resets it
        port_.clearError();
        if (err == QSerialPort::UnsupportedOperationError)
            throw refused(notSerial());
        throw refused(openFailure(path, err, detail));
    }
    // One client a port, whatever name it was opened by: the lock is on the device itself,
    // which root's exclusive-mode bypass and a second name for the device cannot get round.
    if (::flock(int(port_.handle()), LOCK_EX | LOCK_NB) != 0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        port_.close();
        throw refused(busy(path, reason));
    }
    // A pseudo-terminal refuses the modem lines; that is no reason to give up the port.
    port_.setDataTerminalReady(true);
    port_.setRequestToSend(true);
    port_.clearError();
    port_.clear();
    emptyWakeups_ = 0;
    watchFd_ = ::dup(int(port_.handle()));
    if (watchFd_ >= 0) {
        watch_ = std::make_unique<QSocketNotifier>(watchFd_, QSocketNotifier::Read);
        connect(watch_.get(), &QSocketNotifier::activated, this, &SerialPortPump::checkLine);
    } else {
        qCWarning(logging::line) << "no watch on" << path << "for hang-ups:" << std::strerror(errno);
    }
    qCDebug(logging::line) << "opened" << path << "at" << baud << "baud";
}

void SerialPortPump::stopWatching()
{
    watch_.reset();
    if (watchFd_ >= 0)
        ::close(watchFd_);
    watchFd_ = -1;
}

void SerialPortPump::close()
{
    stopWatching();
    if (!port_.isOpen())
        return;
    port_.close();
    qCDebug(logging::line) << "closed" << port_.portName();
}

bool SerialPortPump::setBaudRate(int baud)
{
    if (port_.setBaudRate(baud))
        return true;
    qCWarning(logging::line) << port_.portName() << "refused" << baud << "baud:" << port_.errorString();
    return false;
}

void SerialPortPump::fail(const QString &reason)
{
    if (!port_.isOpen())
        return;
    qCDebug(logging::line) << port_.portName() << ":" << reason;
    emit failed(reason);
}

bool SerialPortPump::write(const QByteArray &bytes)
{
    if (!port_.isOpen())
        return false;
    const bool queued = port_.write(bytes) == bytes.size();
    // Hand the bytes to the driver now: the protocol's pauses are timed from the send.
    port_.flush();
    if (!queued && port_.error() != QSerialPort::NoError)
        fail(port_.errorString());
    return queued;
}

void SerialPortPump::checkLine()
{
    if (watchFd_ < 0)
        return;
    pollfd p{watchFd_, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0)
        return;
    if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) {
        fail(QStringLiteral("the line was hung up"));
        return;
    }
    int available = 0;
    if ((p.revents & POLLIN) && ::ioctl(watchFd_, FIONREAD, &available) == 0 && available == 0) {
        // Readable with nothing to read, again and again: end of file.
        if (++emptyWakeups_ > 100)
            fail(QStringLiteral("end of file on the line"));
        return;
    }
    emptyWakeups_ = 0;
}

void SerialPortPump::portError(QSerialPort::SerialPortError error)
{
    // A pulled adapter or a closed pseudo-terminal: nothing more will come from this port.
    // (errorString() can carry a stale reason here, so the kind of error is named instead.)
    if (error == QSerialPort::ResourceError)
        fail(QStringLiteral("the device went away"));
    else if (error == QSerialPort::ReadError)
        fail(QStringLiteral("read error on the line"));
    else if (error == QSerialPort::WriteError)
        fail(QStringLiteral("write error on the line"));
}
} // namespace

std::unique_ptr<LinePump> makeLinePump() { return std::make_unique<SerialPortPump>(); }
