/*
 * Works the controller's end of a serial line on a pseudo-terminal. Once open() has succeeded,
 * bytes arriving at the master end collect in input_, are cut into well-formed requests, and each
 * answer is queued in output_ byte by byte with the time it is due. A single-shot timer then
 * writes out whatever has come due and re-arms itself for the next byte. Reading, parsing and
 * sending need the event loop of the object's own thread, while mutex_ guards the state that the
 * accessors share with it. That mutex is not recursive, so it is released before signals are
 * emitted or another locking method is called.
 */
#include "virtualcontroller/virtualcontroller.h"
#include <QFile>
#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {
constexpr std::uint8_t RequestMark = 0x11, WriteMark = 0x16, IdentityCode = 0x51;

// Data bytes in a block; 0 marks a code that is no block, which parse() uses to reject requests.
int lengthOf(std::uint8_t code) { return code == 0x52 ? 24 : code == 0x53 ? 11 : code == 0x54 ? 6 : 0; }

// Sums both ends inclusive and keeps the low 8 bits. The cast inside the loop matters because char
// may be signed.
std::uint8_t sum8(const QByteArray &b, int from, int to)
{
    unsigned s = 0;
    for (int i = from; i <= to; ++i)
        s += std::uint8_t(b[i]);
    return std::uint8_t(s);
}

// Cuts or pads with spaces, so that the fields behind it keep their offsets whatever length the
// option has.
QByteArray fixed(const QByteArray &text, int size) { return text.left(size).leftJustified(size, ' '); }

QByteArray identityFrame(const VirtualControllerOptions &o)
{
    QByteArray reply;
    reply.append(char(IdentityCode));
    // The fixed part is 18 bytes: 2 + 4 + 4 + 2 + 4 + 1 + 1. With identityLength 19 this byte is
    // 19 and one space is appended at the end; a length below 18 still gives 18.
    reply.append(char(o.identityByte1 >= 0 ? o.identityByte1 : std::max(o.identityLength, 18)));
    reply += fixed(o.manufacturer, 4) + fixed(o.model, 4) + fixed(o.hardware, 2) + fixed(o.firmware, 4);
    reply.append(char(o.voltageClass));
    reply.append(char(o.maxCurrent));
    reply += QByteArray(std::max(o.identityLength - 18, 0), ' ');
    return reply;
}
} // namespace

VirtualController::VirtualController(const VirtualControllerOptions &options, QObject *parent)
    : QObject(parent), options_(options)
{
    // A plausible set, so that a first Read Flash shows something sensible.
    blocks_[0x52] = QByteArray::fromHex("26190a141e28323c46505a64191e23282d32373c41463458");
    blocks_[0x53] = QByteArray::fromHex("0103190a0404ff0a040a28");
    blocks_[0x54] = QByteArray::fromHex("0b2300ffff0a");
    sendTimer_.setSingleShot(true);
    // Bytes are about 8.33 ms apart, too close for the looser timing of a coarse timer.
    sendTimer_.setTimerType(Qt::PreciseTimer);
    connect(&sendTimer_, &QTimer::timeout, this, &VirtualController::sendDue);
    clock_.start();
}

VirtualController::~VirtualController()
{
    if (!linkPath_.isEmpty())
        QFile::remove(linkPath_);
    if (slaveFd_ >= 0)
        ::close(slaveFd_);
    if (masterFd_ >= 0)
        ::close(masterFd_);
}

bool VirtualController::open(const QString &linkPath, QString *error)
{
    // Reads errno, so it has to be called straight after the call that failed.
    auto fail = [&](const char *what) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(strerror(errno)));
        return false;
    };
    // O_NONBLOCK lets readMaster() read until nothing is left without hanging in the last read.
    masterFd_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (masterFd_ < 0)
        return fail("posix_openpt");
    // Programs started beside it (a qrdctl under test) must not hold the line up after vanish().
    ::fcntl(masterFd_, F_SETFD, FD_CLOEXEC);
    if (::grantpt(masterFd_) != 0 || ::unlockpt(masterFd_) != 0)
        return fail("grantpt/unlockpt");
    slavePath_ = QString::fromLocal8Bit(::ptsname(masterFd_));
    // Holding the other end open keeps the line up while the program closes and reopens it.
    slaveFd_ = ::open(QFile::encodeName(slavePath_).constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slaveFd_ < 0)
        return fail("open slave");
    // Raw mode keeps the terminal from echoing answers back as if the program had sent them, and
    // from swallowing or changing binary bytes such as 0x11 or 0x0d. The speed set here does not
    // slow a pseudo-terminal; the pace comes from queueAnswer().
    termios tio{};
    ::tcgetattr(slaveFd_, &tio);
    ::cfmakeraw(&tio);
    ::cfsetispeed(&tio, B1200);
    ::cfsetospeed(&tio, B1200);
    ::tcsetattr(slaveFd_, TCSANOW, &tio);
    if (!linkPath.isEmpty()) {
        // QFile::link() does not overwrite, so a link left by an earlier run has to go first.
        QFile::remove(linkPath);
        if (!QFile::link(slavePath_, linkPath))
            return fail("symlink");
        linkPath_ = linkPath;
    }
    if (options_.deaf)
        return true;
    notifier_ = new QSocketNotifier(masterFd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &VirtualController::readMaster);
    return true;
}

QByteArray VirtualController::block(std::uint8_t code) const
{
    QMutexLocker lock(&mutex_);
    return blocks_.value(code);
}

void VirtualController::setBlock(std::uint8_t code, const QByteArray &data)
{
    QMutexLocker lock(&mutex_);
    blocks_[code] = data;
}

// Applies from the next request on; bytes already queued keep their times. The counters run on:
// raising corruptAnswers from 1 to 2 after one spoilt answer spoils just one more.
void VirtualController::setOptions(const VirtualControllerOptions &options)
{
    QMutexLocker lock(&mutex_);
    options_ = options;
}

QList<QByteArray> VirtualController::requests() const
{
    QMutexLocker lock(&mutex_);
    return requests_;
}

QList<double> VirtualController::requestTimes() const
{
    QMutexLocker lock(&mutex_);
    return requestTimes_;
}

QList<double> VirtualController::answerEndTimes() const
{
    QMutexLocker lock(&mutex_);
    return answerEndTimes_;
}

void VirtualController::vanish()
{
    if (notifier_) {
        notifier_->setEnabled(false);
        // vanish() can run inside this notifier's own signal, by way of readMaster() and parse(),
        // so it must not be deleted on the spot.
        notifier_->deleteLater();
        notifier_ = nullptr;
    }
    sendTimer_.stop();
    QMutexLocker lock(&mutex_);
    output_.clear();
    if (slaveFd_ >= 0)
        ::close(slaveFd_);
    if (masterFd_ >= 0)
        ::close(masterFd_);
    // The value -1 stops later reads and writes, and keeps the destructor from closing the
    // descriptors twice.
    slaveFd_ = masterFd_ = -1;
}

int VirtualController::requestsReceived() const
{
    QMutexLocker lock(&mutex_);
    return int(requests_.size());
}

int VirtualController::answersSent() const
{
    QMutexLocker lock(&mutex_);
    return answersSent_;
}

namespace {
// Bytes waiting to be read at this end of the pseudo-terminal. poll() first hands the kernel's
// bytes still on their way to this end over to it, so that none is missed.
int unreadAt(int fd)
{
    if (fd < 0)
        return 0;
    pollfd p{fd, POLLIN, 0};
    (void)::poll(&p, 1, 0);
    int n = 0;
    return ::ioctl(fd, FIONREAD, &n) == 0 ? n : 0;
}
} // namespace

bool VirtualController::quiet() const
{
    QMutexLocker lock(&mutex_);
    // The slave end is the program's: what waits there, the program has not read yet.
    return output_.isEmpty() && unreadAt(slaveFd_) == 0 && unreadAt(masterFd_) == 0;
}

int VirtualController::connectRequests() const
{
    QMutexLocker lock(&mutex_);
    return connects_;
}

bool VirtualController::idle() const
{
    QMutexLocker lock(&mutex_);
    return output_.isEmpty();
}

void VirtualController::readMaster()
{
    if (masterFd_ < 0)
        return;
    char buf[512];
    for (;;) {
        const ssize_t n = ::read(masterFd_, buf, sizeof buf);
        if (n <= 0)
            break;
        input_.append(buf, int(n));
    }
    parse();
}

// Takes as many whole requests from input_ as it holds. Returning early leaves a partial request
// there until readMaster() appends more.
void VirtualController::parse()
{
    for (;;) {
        // Skip anything that cannot start a request.
        int start = 0;
        while (start < input_.size() && std::uint8_t(input_[start]) != RequestMark
               && std::uint8_t(input_[start]) != WriteMark)
            ++start;
        input_.remove(0, start);
        if (input_.size() < 2)
            return;
        const std::uint8_t code = std::uint8_t(input_[1]);
        int length = 0;
        bool valid = false;
        if (std::uint8_t(input_[0]) == RequestMark) {
            if (code == IdentityCode) {
                length = 5;
                if (input_.size() < length)
                    return;
                valid = input_.left(5) == QByteArray::fromHex("115104b005");
            } else {
                length = 2;
                valid = lengthOf(code) > 0;
            }
        } else {
            if (input_.size() < 3)
                return;
            const int n = std::uint8_t(input_[2]);
            // Mark, code, count and sum surround the data: a write of block 0x54 has n = 6 and
            // takes 10 bytes, with the sum over bytes 1 to 8 compared with byte 9.
            length = n + 4;
            if (input_.size() < length)
                return;
            valid = lengthOf(code) == n && sum8(input_, 1, n + 2) == std::uint8_t(input_[n + 3]);
        }
        if (!valid) {
            // Only the mark is dropped, as a real request may start right behind it: in 11 11 52
            // the first pair is rejected and 11 52 is then found.
            input_.remove(0, 1);
            continue;
        }
        const QByteArray request = input_.left(length);
        input_.remove(0, length);
        int vanishAfter = 0;
        int silentAfter = 0;
        int seen = 0;
        {
            QMutexLocker lock(&mutex_);
            requests_.append(request);
            requestTimes_.append(double(clock_.nsecsElapsed()) / 1e6);
            vanishAfter = options_.vanishAfter;
            silentAfter = options_.silentAfter;
            seen = int(requests_.size());
        }
        emit requestReceived(request);
        // With vanishAfter 3 the third request is recorded and signalled but gets no answer.
        if (vanishAfter > 0 && seen >= vanishAfter) {
            vanish();
            return;
        }
        // With silentAfter 3 the third request is still answered and the fourth is the first to be
        // ignored.
        if (silentAfter > 0 && seen > silentAfter)
            continue;
        answer(request);
    }
}

void VirtualController::answer(const QByteArray &request)
{
    VirtualControllerOptions o;
    {
        QMutexLocker lock(&mutex_);
        o = options_;
    }
    const std::uint8_t asked = std::uint8_t(request[1]);
    // A confused controller answers for another block than the one asked for.
    const std::uint8_t code = o.answerAs.value(asked, asked);
    QByteArray reply;
    if (std::uint8_t(request[0]) == RequestMark && code == IdentityCode) {
        int seen;
        {
            QMutexLocker lock(&mutex_);
            seen = ++connects_;
        }
        if (seen <= o.ignoreConnects)
            return;
        reply = identityFrame(o);
    } else if (std::uint8_t(request[0]) == RequestMark) {
        const QByteArray data = block(code);
        reply.append(char(code));
        reply.append(char(data.size()));
        reply += data;
        // For 0x54 with its starting data, the size and data bytes add up to 572, so WithoutCode
        // gives 0x3c; WithCode adds 0x54 and gives 0x90.
        if (o.dataSum != DataSum::None)
            reply.append(char(sum8(reply, o.dataSum == DataSum::WithoutCode ? 1 : 0, int(reply.size()) - 1)));
        if (o.raiseAfterSum >= 0 && o.raiseAfterSum < data.size())
            reply[2 + o.raiseAfterSum] = char(std::uint8_t(reply[2 + o.raiseAfterSum]) + 1);
    } else {
        const int n = lengthOf(code);
        // An accepted write is acknowledged with the block's length as status. Refused writes, and
        // those answered as another block, leave the stored data alone.
        std::uint8_t status = std::uint8_t(n);
        if (o.refuse.contains(code))
            status = o.refuse.value(code);
        else if (code == asked && !o.ackWithoutStore.contains(code)) {
            QByteArray kept = request.mid(3, n);
            if (o.storeOther.contains(code) && o.storeOther.value(code) < kept.size()) {
                const int i = o.storeOther.value(code);
                kept[i] = char(std::uint8_t(kept[i]) + 1);
            }
            setBlock(code, kept);
        }
        reply.append(char(code));
        reply.append(char(status));
        // For an accepted write of 0x53 the sum is 0x53 + 0x0b = 0x5e.
        if (o.ackTail == AckTail::Sum)
            reply.append(char(sum8(reply, 0, 1)));
        else if (o.ackTail == AckTail::StatusAgain)
            reply.append(char(status));
    }
    // Spoils the first data byte of a data frame, or the status of a three-byte acknowledgement.
    // Two-byte replies are left alone and not counted.
    if (code != IdentityCode && reply.size() > 2) {
        QMutexLocker lock(&mutex_);
        if (corrupted_ < o.corruptAnswers) {
            // A bit lost on the line, after the checksum was made.
            reply[reply.size() > 3 ? 2 : 1] = char(reply[reply.size() > 3 ? 2 : 1] ^ (1 << (corrupted_ % 8)));
            ++corrupted_;
        }
    }
    // Checked this late, so a silent controller still stores writes and counts connects.
    if (o.silent)
        return;
    const bool block = code != IdentityCode;
    // Everything joined here counts as one answer, because only its final byte is marked last. The
    // repeat below is queued separately and counts as another.
    queueAnswer(reply + o.junkAfter + (block && o.identityAfterAnswer ? identityFrame(o) : QByteArray()),
                int(request.size()), block ? o.answerDelayMs : o.identityDelayMs);
    if (block && o.repeatAfterMs > 0)
        queueAnswer(reply + o.junkAfter, int(request.size()), o.answerDelayMs + o.repeatAfterMs);
}

// Example: a paced 2-byte request answered by 9 bytes without delay has its first byte due after 3
// byte times (25 ms) and its last after 11 (about 91.7 ms). Unpaced bytes share one due time and
// leave in a single write.
void VirtualController::queueAnswer(const QByteArray &bytes, int requestLength, int delayMs)
{
    VirtualControllerOptions o;
    {
        QMutexLocker lock(&mutex_);
        o = options_;
    }
    const double step = o.paced ? ByteMs : 0.0;
    const double now = double(clock_.nsecsElapsed()) / 1e6;
    // The request itself took its time on the line before the controller could answer.
    double due = now + requestLength * step + delayMs;
    QMutexLocker lock(&mutex_);
    // Answers never overlap: a new one starts no earlier than the last byte already queued.
    if (!output_.isEmpty())
        due = std::max(due, output_.back().due);
    for (int i = 0; i < bytes.size(); ++i) {
        due += step;
        // Since due accumulates, the pause shifts this byte and all that follow. For 9 bytes the
        // default middle is index 4.
        if (o.splitPauseMs > 0 && i == (o.splitAt >= 0 ? o.splitAt : bytes.size() / 2))
            due += o.splitPauseMs;
        output_.append({bytes[i], due, i == bytes.size() - 1});
    }
    lock.unlock();
    sendDue();
}

void VirtualController::sendDue()
{
    QMutexLocker lock(&mutex_);
    const double now = double(clock_.nsecsElapsed()) / 1e6;
    QByteArray burst;
    const int answeredBefore = answersSent_;
    // The timer waits whole milliseconds, rounded down: for a byte 8.33 ms away it waits 8, and
    // the half millisecond of tolerance lets that byte go at once instead of needing another
    // round.
    while (!output_.isEmpty() && output_.front().due <= now + 0.5) {
        burst.append(output_.front().byte);
        answersSent_ += output_.front().last;
        output_.removeFirst();
    }
    if (!burst.isEmpty() && masterFd_ >= 0) {
        (void)!::write(masterFd_, burst.constData(), size_t(burst.size()));
        if (output_.isEmpty())
            answerEndTimes_.append(now);
    }
    if (!output_.isEmpty()) {
        const int wait = std::max(0, int(output_.front().due - now));
        sendTimer_.start(wait);
    }
    // Copied under the lock, so that after unlocking each answer finished in this burst gets its
    // own signal with its own number.
    const int answered = answersSent_;
    lock.unlock();
    for (int n = answeredBefore + 1; n <= answered; ++n)
        emit answerSent(n);
}
