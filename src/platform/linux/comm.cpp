#include "core/link/comm.h"
#include "core/diag/doctor.h"
#include "core/diag/findings.h"
#include "noderights.h"
#include <QFile>
#include <QFileInfo>
#include <QSerialPort>
#include <QTimer>
#include <cerrno>
#include <grp.h>
#include <QSocketNotifier>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

// The port is a QSerialPort; a chunk ends with a single-shot timer restarted on every read.
struct TComm::Line {
    explicit Line(TComm &owner)
        : c(owner)
    {
    }
    void readAvailable();
    void deliverPending();
    void portError(QSerialPort::SerialPortError error);
    void checkLine();
    void stopWatching();

    TComm &c;
    QSerialPort port_;
    QTimer gap_;
    QByteArray pending_;
    // Watches a second descriptor of the open port for hang-up and end of file, which
    // QSerialPort does not always report.
    int watchFd_ = -1;
    std::unique_ptr<QSocketNotifier> watch_;
    int emptyWakeups_ = 0;
};

TComm::TComm(QObject *parent)
    : QObject(parent)
    , line_(std::make_unique<Line>(*this))
{
    Line *l = line_.get();
    l->gap_.setSingleShot(true);
    l->gap_.setTimerType(Qt::PreciseTimer);
    l->gap_.setInterval(ChunkGapMs);
    connect(&l->gap_, &QTimer::timeout, this, [l] { l->deliverPending(); });
    connect(&l->port_, &QSerialPort::readyRead, this, [l] { l->readAvailable(); });
    connect(&l->port_, &QSerialPort::errorOccurred, this, [l](QSerialPort::SerialPortError e) { l->portError(e); });
}

TComm::~TComm()
{
    line_->stopWatching();
}

bool TComm::isOpen() const
{
    return line_->port_.isOpen();
}

bool TComm::receiving() const
{
    return !line_->pending_.isEmpty();
}

QByteArray TComm::pendingBytes() const
{
    return line_->pending_;
}

QByteArray TComm::takePending()
{
    line_->gap_.stop();
    return std::exchange(line_->pending_, QByteArray());
}

void TComm::SetBaudRate(int baud)
{
    if (baud == baudRate_)
        return;
    baudRate_ = baud;
    if (line_->port_.isOpen())
        line_->port_.setBaudRate(baud);
}

QString portDevicePath(const QString &name)
{
    if (!name.contains(QLatin1Char('/')))
        return QStringLiteral("/dev/") + name;
    return QFileInfo(name).absoluteFilePath();
}

QString describeOpenFailure(const CommError &e)
{
    switch (e.reason) {
    case CommError::Reason::Missing: return QStringLiteral("%1: no such port; plug in the adapter or check the name").arg(e.device);
    case CommError::Reason::Denied:
        // The connection check's words when joining the port's group is not what helps.
        if (!e.advice.code.isEmpty() && e.advice.code != QLatin1String("not-in-group"))
            return e.advice.text() + QLatin1Char(' ') + e.advice.fix();
        return QStringLiteral("%1: permission denied; the port belongs to the group \"%2\": sudo usermod -aG %2 $USER, then log out and in")
            .arg(e.device, e.group);
    case CommError::Reason::Busy:
        return e.holder.isEmpty() ? QStringLiteral("%1: busy, another program has it open").arg(e.device)
                                  : QStringLiteral("%1: busy, %2 %3 it open")
                                        .arg(e.device, e.holder, e.holder.contains(QLatin1Char(',')) ? QStringLiteral("have") : QStringLiteral("has"));
    case CommError::Reason::NotSerial: return QStringLiteral("%1: not a serial device").arg(e.device);
    case CommError::Reason::Other: break;
    }
    return QStringLiteral("%1: cannot be opened: %2").arg(e.device, e.detail.isEmpty() ? QString::fromUtf8(e.what()) : e.detail);
}

namespace {
CommError busy(const QString &path, const QString &detail)
{
    CommError e("Error opening serial port", CommError::Reason::Busy, path, {}, detail);
    e.holder = diag::portHolders(path).join(QStringLiteral(", "));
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

void TComm::StartComm()
{
    Line &l = *line_;
    QSerialPort &port_ = l.port_;
    if (port_.isOpen())
        return;
    const QString path = portDevicePath(CommName.trimmed());
    const auto notSerial = [&] {
        return CommError("File handle is not a comm handle ", CommError::Reason::NotSerial, path, {}, {});
    };
    struct stat st {};
    if (!CommName.trimmed().isEmpty() && ::stat(QFile::encodeName(path).constData(), &st) == 0 && !S_ISCHR(st.st_mode))
        throw notSerial();

    port_.setPortName(path);
    port_.setBaudRate(baudRate_);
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
            throw notSerial();
        throw openFailure(path, err, detail);
    }
    // One client a port, whatever name it was opened by: the lock is on the device itself,
    // which root's exclusive-mode bypass and a second name for the device cannot get round.
    if (::flock(int(port_.handle()), LOCK_EX | LOCK_NB) != 0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        port_.close();
        throw busy(path, reason);
    }
    ++openCount_;
    // A pseudo-terminal refuses the modem lines; that is no reason to give up the port.
    port_.setDataTerminalReady(true);
    port_.setRequestToSend(true);
    port_.clearError();
    port_.clear();
    l.pending_.clear();
    l.emptyWakeups_ = 0;
    l.watchFd_ = ::dup(int(port_.handle()));
    if (l.watchFd_ >= 0) {
        l.watch_ = std::make_unique<QSocketNotifier>(l.watchFd_, QSocketNotifier::Read);
        connect(l.watch_.get(), &QSocketNotifier::activated, this, [&l] { l.checkLine(); });
    }
}

void TComm::Line::stopWatching()
{
    watch_.reset();
    if (watchFd_ >= 0)
        ::close(watchFd_);
    watchFd_ = -1;
}

void TComm::Line::checkLine()
{
    if (watchFd_ < 0)
        return;
    pollfd p{watchFd_, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0)
        return;
    if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) {
        c.lose(QStringLiteral("the line was hung up"));
        return;
    }
    int available = 0;
    if ((p.revents & POLLIN) && ::ioctl(watchFd_, FIONREAD, &available) == 0 && available == 0) {
        // Readable with nothing to read, again and again: end of file.
        if (++emptyWakeups_ > 100)
            c.lose(QStringLiteral("end of file on the line"));
        return;
    }
    emptyWakeups_ = 0;
}

void TComm::lose(const QString &reason)
{
    if (!line_->port_.isOpen())
        return;
    StopComm();
    emit lost(reason);
}

void TComm::StopComm()
{
    Line &l = *line_;
    QSerialPort &port_ = l.port_;
    l.stopWatching();
    l.gap_.stop();
    l.pending_.clear();
    if (port_.isOpen())
        port_.close();
}

bool TComm::WriteCommData(const QByteArray &bytes)
{
    QSerialPort &port_ = line_->port_;
    if (!port_.isOpen())
        return false;
    const bool queued = port_.write(bytes) == bytes.size();
    // Hand the bytes to the driver now: the protocol's pauses are timed from the send.
    port_.flush();
    if (!queued && port_.error() != QSerialPort::NoError)
        lose(port_.errorString());
    return queued;
}

void TComm::Line::readAvailable()
{
    emptyWakeups_ = 0;
    pending_ += port_.readAll();
    while (pending_.size() >= MaxChunk) {
        const QByteArray chunk = pending_.left(MaxChunk);
        pending_.remove(0, MaxChunk);
        emit c.OnReceiveData(chunk);
        if (!port_.isOpen())
            return;
    }
    if (!pending_.isEmpty()) {
        gap_.start();
        emit c.bytesArrived();
    }
}

void TComm::Line::deliverPending()
{
    if (pending_.isEmpty())
        return;
    // A copy of its own size: pending_ may share the read's whole buffer (64 KiB), which
    // every keeper of the chunk (the traffic log, the session) would hold on to.
    const QByteArray chunk(pending_.constData(), pending_.size());
    pending_.clear();
    emit c.OnReceiveData(chunk);
}

void TComm::Line::portError(QSerialPort::SerialPortError error)
{
    // A pulled adapter or a closed pseudo-terminal: nothing more will come from this port.
    // (errorString() can carry a stale reason here, so the kind of error is named instead.)
    if (error == QSerialPort::ResourceError)
        c.lose(QStringLiteral("the device went away"));
    else if (error == QSerialPort::ReadError)
        c.lose(QStringLiteral("read error on the line"));
    else if (error == QSerialPort::WriteError)
        c.lose(QStringLiteral("write error on the line"));
}
