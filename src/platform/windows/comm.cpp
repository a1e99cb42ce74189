// The Windows byte pump. Every read and write on the port is an overlapped call that completes
// through a QWinEventNotifier on the owner's thread, as Qt's own serial backend and the port
// watch do: no thread to start, join or hand results across, and nothing on the line that the
// window waits for. Reads return bytes as they come (ReadIntervalTimeout 1 ms, no total): the
// core's chunker sees every byte and ends an answer at its last. Closing cancels whatever the
// driver holds (CancelIoEx) and returns at once; it puts back the port's settings as they
// were found. Line errors (framing, parity, overrun, break) are read with ClearCommError when
// the line reports one (EV_ERR) and after every read, and logged.
#include "core/link/comm.h"
#include "core/link/linepump.h"
#include "core/logging.h"
#include "platform/windows/linefaults.h"
#include "platform/windows/portclaim.h"
#include "platform/windows/winerror.h"
#include <QWinEventNotifier>
#include <deque>
#include <utility>
#include <vector>
#include <windows.h>

namespace {
// A handle closed with its owner.
struct Handle {
    HANDLE h = INVALID_HANDLE_VALUE;
    Handle() = default;
    explicit Handle(HANDLE handle) : h(handle) {}
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
    ~Handle() { reset(); }
    void reset(HANDLE next = INVALID_HANDLE_VALUE)
    {
        if (h != INVALID_HANDLE_VALUE && h != nullptr)
            ::CloseHandle(h);
        h = next;
    }
    bool valid() const { return h != INVALID_HANDLE_VALUE && h != nullptr; }
};

bool applySpeed(HANDLE port, int baud)
{
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!::GetCommState(port, &dcb))
        return false;
    dcb.BaudRate = DWORD(baud);
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    dcb.fBinary = TRUE;
    dcb.fParity = FALSE;
    // No flow control of any kind: 0x11 and 0x13 are ordinary data bytes on this line.
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDsrSensitivity = FALSE;
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    dcb.fErrorChar = FALSE;
    dcb.fNull = FALSE;
    dcb.fAbortOnError = FALSE;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fRtsControl = RTS_CONTROL_ENABLE;
    return ::SetCommState(port, &dcb);
}

// One overlapped call: its OVERLAPPED with its event, and its bytes, which stay where they are
// until the system has finished with them.
struct Op {
    OVERLAPPED ov{};
    QByteArray bytes;
    DWORD events = 0; // what a WaitCommEvent saw
    bool pending = false;
    Op() { ov.hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr); }
    Op(const Op &) = delete;
    Op &operator=(const Op &) = delete;
    ~Op()
    {
        if (ov.hEvent)
            ::CloseHandle(ov.hEvent);
    }
    bool finished() const { return !pending || HasOverlappedIoCompleted(&ov); }
};

// Calls cancelled at a close that the driver had not finished yet: kept until it has, so that
// it never writes into freed memory, and looked at again at every close. Those still unfinished
// when the program ends are left to the system.
struct LeftBehind {
    std::vector<std::unique_ptr<Op>> ops;
    void sweep()
    {
        std::erase_if(ops, [](const std::unique_ptr<Op> &op) { return op->finished(); });
    }
    ~LeftBehind()
    {
        for (auto &op : ops) {
            if (!op->finished())
                (void)op.release();
        }
    }
};
LeftBehind &leftBehind()
{
    static LeftBehind kept;
    return kept;
}

class Win32Pump final : public LinePump
{
public:
    static constexpr DWORD ReadSize = 4096;

    Win32Pump()
    {
        connect(&readDone_, &QWinEventNotifier::activated, this, &Win32Pump::readDone);
        connect(&writeDone_, &QWinEventNotifier::activated, this, &Win32Pump::writeDone);
        connect(&errorSeen_, &QWinEventNotifier::activated, this, &Win32Pump::errorSeen);
    }
    ~Win32Pump() override { close(); }

    void open(const QString &name, int baud) override;
    void close() override;
    bool isOpen() const override { return port_.valid(); }
    bool setBaudRate(int baud) override;
    bool write(const QByteArray &bytes) override;
    QByteArray readAll() override { return std::exchange(received_, QByteArray()); }

private:
    DWORD startRead();
    void readDone();
    void startWrites();
    void writeDone();
    void startErrorWait();
    void errorSeen();
    void checkLineErrors();
    void fail(const QString &reason);
    void shut();

    Handle port_;
    QString name_;
    void *claim_ = nullptr;
    // The port's settings as this program found them, put back at the close.
    DCB savedState_{};
    COMMTIMEOUTS savedTimeouts_{};
    bool saved_ = false;
    std::unique_ptr<Op> read_;
    std::unique_ptr<Op> write_;
    QWinEventNotifier readDone_;
    QWinEventNotifier writeDone_;
    // A wait for the line's errors (EV_ERR) beside the read and the write.
    std::unique_ptr<Op> errorWait_;
    QWinEventNotifier errorSeen_;
    int abortedWaits_ = 0; // in a row, with no read between them
    std::deque<QByteArray> outgoing_;
    QByteArray received_;
    int emptyReads_ = 0;
    bool statusUnknown_ = false; // ClearCommError failed once: said once a port
};

void Win32Pump::open(const QString &name, int baud)
{
    if (isOpen())
        return;
    const QString path = portDevicePath(name);
    const auto refused = [&](const char *what, CommError::Reason reason, const QString &detail) {
        CommError e(what, reason, name, {}, detail);
        qCDebug(logging::line) << "cannot open" << name << ":" << describeOpenFailure(e);
        return e;
    };
    void *claim = nullptr;
    if (!name.isEmpty() && !portclaim::claim(name, &claim))
        throw refused("Error opening serial port", CommError::Reason::Busy,
                      QStringLiteral("claimed by another program"));
    name_ = name;
    claim_ = std::exchange(claim, nullptr);
    // No sharing: a port held by another program is refused with access denied, which is
    // the Windows form of busy.
    HANDLE h = ::CreateFileW(reinterpret_cast<const wchar_t *>(path.utf16()), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                             OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD err = ::GetLastError();
        shut();
        const QString detail = winerror::text(err);
        if (err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND || name.isEmpty())
            throw refused("Error opening serial port", CommError::Reason::Missing, detail);
        if (err == ERROR_ACCESS_DENIED || err == ERROR_SHARING_VIOLATION || err == ERROR_BUSY)
            throw refused("Error opening serial port", CommError::Reason::Busy, detail);
        throw refused("Error opening serial port", CommError::Reason::Other, detail);
    }
    port_.reset(h);
    // From here on every failure closes the port again, its settings put back.
    const auto failOpen = [&](const char *what, CommError::Reason reason, DWORD err) {
        const QString detail = winerror::text(err);
        shut();
        return refused(what, reason, detail);
    };
    savedState_.DCBlength = sizeof savedState_;
    if (!::GetCommState(h, &savedState_) || !::GetCommTimeouts(h, &savedTimeouts_))
        throw failOpen("File handle is not a comm handle ", CommError::Reason::NotSerial, ::GetLastError());
    saved_ = true;
    if (!applySpeed(h, baud))
        throw failOpen("File handle is not a comm handle ", CommError::Reason::NotSerial, ::GetLastError());
    // Bytes as they come: a read ends 1 ms after a byte with nothing behind it, and waits for
    // the first as long as it takes. (MAXDWORD for the interval, the documented "at once"
    // form, never completes under Wine 8 when overlapped.) Writes have no time-out: closing
    // cancels them.
    COMMTIMEOUTS t{};
    t.ReadIntervalTimeout = 1;
    if (!::SetCommTimeouts(h, &t))
        throw failOpen("Error opening serial port", CommError::Reason::Other, ::GetLastError());
    // A port or a converter that refuses the modem lines is no reason to give up the port.
    if (!::EscapeCommFunction(h, SETDTR) || !::EscapeCommFunction(h, SETRTS))
        qCDebug(logging::line) << name_ << "refuses the modem lines:" << winerror::text(::GetLastError());
    if (!::PurgeComm(h, PURGE_RXCLEAR | PURGE_TXCLEAR | PURGE_RXABORT | PURGE_TXABORT))
        qCDebug(logging::line) << name_ << "buffers not emptied:" << winerror::text(::GetLastError());
    read_ = std::make_unique<Op>();
    write_ = std::make_unique<Op>();
    errorWait_ = std::make_unique<Op>();
    if (!read_->ov.hEvent || !write_->ov.hEvent || !errorWait_->ov.hEvent)
        throw failOpen("Error opening serial port", CommError::Reason::Other, ::GetLastError());
    readDone_.setHandle(read_->ov.hEvent);
    writeDone_.setHandle(write_->ov.hEvent);
    errorSeen_.setHandle(errorWait_->ov.hEvent);
    abortedWaits_ = 0;
    emptyReads_ = 0;
    statusUnknown_ = false;
    if (const DWORD err = startRead())
        throw failOpen("Error opening serial port", CommError::Reason::Other, err);
    writeDone_.setEnabled(true);
    if (::SetCommMask(h, EV_ERR))
        startErrorWait();
    else
        qCDebug(logging::line) << name_ << "reports no line errors:" << winerror::text(::GetLastError());
    qCDebug(logging::line) << "opened" << name_ << "at" << baud << "baud";
}

// Closes the handle and gives up the claim; the settings go back first, and what the driver
// still holds is cancelled, without waiting for it.
void Win32Pump::shut()
{
    readDone_.setEnabled(false);
    writeDone_.setEnabled(false);
    errorSeen_.setEnabled(false);
    outgoing_.clear();
    received_.clear();
    if (port_.valid()) {
        const bool busy = (read_ && read_->pending) || (write_ && !write_->finished());
        if (!::CancelIoEx(port_.h, nullptr) && ::GetLastError() != ERROR_NOT_FOUND)
            qCWarning(logging::line) << name_ << "calls not cancelled:" << winerror::text(::GetLastError());
        else if (busy)
            qCDebug(logging::line) << "cancelled the calls under way on" << name_;
        // The output dropped first, so that no setting waits for it to drain.
        ::PurgeComm(port_.h, PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR);
        if (saved_ && (!::SetCommState(port_.h, &savedState_) || !::SetCommTimeouts(port_.h, &savedTimeouts_)))
            qCDebug(logging::line) << name_ << "settings not put back (the port may be gone):"
                                   << winerror::text(::GetLastError());
        port_.reset();
        qCDebug(logging::line) << "closed" << name_;
    }
    saved_ = false;
    for (std::unique_ptr<Op> *op : {&read_, &write_, &errorWait_}) {
        if (*op && !(*op)->finished())
            leftBehind().ops.push_back(std::move(*op));
        op->reset();
    }
    leftBehind().sweep();
    if (!leftBehind().ops.empty())
        qCDebug(logging::line) << leftBehind().ops.size() << "cancelled calls not yet finished by the driver";
    if (claim_)
        portclaim::release(name_, &claim_);
    claim_ = nullptr;
}

void Win32Pump::close() { shut(); }

bool Win32Pump::setBaudRate(int baud)
{
    if (!isOpen())
        return false;
    if (applySpeed(port_.h, baud))
        return true;
    qCWarning(logging::line) << name_ << "refused" << baud << "baud:" << winerror::text(::GetLastError());
    return false;
}

void Win32Pump::fail(const QString &reason)
{
    if (!isOpen())
        return;
    qCDebug(logging::line) << name_ << ":" << reason;
    emit failed(reason);
}

// Starts the next read; the error code when it could not start, 0 when it did.
DWORD Win32Pump::startRead()
{
    Op &op = *read_;
    op.bytes.resize(ReadSize);
    if (!::ReadFile(port_.h, op.bytes.data(), ReadSize, nullptr, &op.ov)) {
        const DWORD err = ::GetLastError();
        if (err != ERROR_IO_PENDING)
            return err;
    }
    op.pending = true;
    readDone_.setEnabled(true);
    return 0;
}

void Win32Pump::readDone()
{
    if (!isOpen() || !read_->pending)
        return;
    Op &op = *read_;
    DWORD got = 0;
    if (!::GetOverlappedResult(port_.h, &op.ov, &got, FALSE)) {
        const DWORD err = ::GetLastError();
        if (err == ERROR_IO_INCOMPLETE)
            return; // woken early: the event of a call already finished
        op.pending = false;
        fail(linefaults::failure(true, err));
        return;
    }
    op.pending = false;
    abortedWaits_ = 0;
    checkLineErrors();
    const bool any = got > 0;
    if (any) {
        emptyReads_ = 0;
        received_.append(op.bytes.constData(), int(got));
    } else if (++emptyReads_ > 100) {
        // A read with no time-out but the interval's ends only with a byte; one that keeps
        // ending without any is the end of the line (the far end of a pseudo-terminal gone).
        fail(QStringLiteral("end of file on the line"));
        return;
    }
    if (const DWORD err = startRead()) {
        fail(linefaults::failure(true, err));
        return;
    }
    if (any)
        emit readyRead();
}

void Win32Pump::startErrorWait()
{
    Op &op = *errorWait_;
    op.events = 0;
    if (!::WaitCommEvent(port_.h, &op.events, &op.ov)) {
        const DWORD err = ::GetLastError();
        if (err != ERROR_IO_PENDING) {
            qCDebug(logging::line) << name_ << "no wait for line errors:" << winerror::text(err);
            return;
        }
    }
    op.pending = true;
    errorSeen_.setEnabled(true);
}

// The line reported an error, or the wait for one ended without: Wine ends it now and then
// with ERROR_OPERATION_ABORTED, which is waited out again, but not for ever without a read in
// between. Whatever the wait says, every read looks at the line's errors as well.
void Win32Pump::errorSeen()
{
    if (!isOpen() || !errorWait_->pending)
        return;
    Op &op = *errorWait_;
    DWORD unused = 0;
    if (!::GetOverlappedResult(port_.h, &op.ov, &unused, FALSE)) {
        const DWORD err = ::GetLastError();
        if (err == ERROR_IO_INCOMPLETE)
            return;
        op.pending = false;
        if (err == ERROR_OPERATION_ABORTED && ++abortedWaits_ <= 3) {
            startErrorWait();
            return;
        }
        errorSeen_.setEnabled(false);
        qCDebug(logging::line) << name_ << "no more waits for line errors:" << winerror::text(err);
        return;
    }
    op.pending = false;
    if (op.events & EV_ERR)
        checkLineErrors();
    startErrorWait();
}

void Win32Pump::checkLineErrors()
{
    DWORD errors = 0;
    COMSTAT status{};
    if (!::ClearCommError(port_.h, &errors, &status)) {
        if (!std::exchange(statusUnknown_, true))
            qCDebug(logging::line) << name_ << "gives no line status:" << winerror::text(::GetLastError());
        return;
    }
    if (const QString found = linefaults::lineErrors(errors); !found.isEmpty())
        qCWarning(logging::line) << name_ << "line error:" << found;
}

bool Win32Pump::write(const QByteArray &bytes)
{
    if (!isOpen())
        return false;
    outgoing_.push_back(bytes);
    startWrites();
    return isOpen();
}

// The next bytes queued go to the driver, unless a write is under way.
void Win32Pump::startWrites()
{
    Op &op = *write_;
    if (op.pending || outgoing_.empty())
        return;
    op.bytes = std::move(outgoing_.front());
    outgoing_.pop_front();
    ::ResetEvent(op.ov.hEvent);
    if (!::WriteFile(port_.h, op.bytes.constData(), DWORD(op.bytes.size()), nullptr, &op.ov)) {
        const DWORD err = ::GetLastError();
        if (err != ERROR_IO_PENDING) {
            fail(linefaults::failure(false, err));
            return;
        }
    }
    op.pending = true;
}

void Win32Pump::writeDone()
{
    if (!isOpen() || !write_->pending)
        return;
    Op &op = *write_;
    DWORD sent = 0;
    if (!::GetOverlappedResult(port_.h, &op.ov, &sent, FALSE)) {
        const DWORD err = ::GetLastError();
        if (err == ERROR_IO_INCOMPLETE)
            return;
        op.pending = false;
        fail(linefaults::failure(false, err));
        return;
    }
    op.pending = false;
    ::ResetEvent(op.ov.hEvent); // idle until the next write
    if (sent != DWORD(op.bytes.size())) {
        fail(QStringLiteral("write error on the line: %1 of %2 bytes sent").arg(sent).arg(op.bytes.size()));
        return;
    }
    startWrites();
}
} // namespace

QString portDevicePath(const QString &name)
{
    // Every name in the device namespace: COM10 and above open only so, and the form works
    // for COM1..COM9 as well.
    const QString n = name.trimmed();
    if (n.startsWith(QLatin1String("\\\\.\\")) || n.startsWith(QLatin1String("//./")))
        return QStringLiteral("\\\\.\\") + n.mid(4);
    return QStringLiteral("\\\\.\\") + n;
}

QString describeOpenFailure(const CommError &e)
{
    switch (e.reason) {
    case CommError::Reason::Missing:
        return QStringLiteral("%1: no such port; plug in the adapter or check the name").arg(e.device);
    case CommError::Reason::Denied:
    case CommError::Reason::Busy: return QStringLiteral("%1: busy, another program has it open").arg(e.device);
    case CommError::Reason::NotSerial: return QStringLiteral("%1: not a serial device").arg(e.device);
    case CommError::Reason::Other: break;
    }
    return QStringLiteral("%1: cannot be opened: %2")
        .arg(e.device, e.detail.isEmpty() ? QString::fromUtf8(e.what()) : e.detail);
}

std::unique_ptr<LinePump> makeLinePump() { return std::make_unique<Win32Pump>(); }
