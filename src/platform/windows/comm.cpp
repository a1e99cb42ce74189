// The serial line on Win32 itself. One thread per open port does all of the port's I/O with
// overlapped calls; chunks end where the driver's interval timer sees 100 ms of silence
// (ReadIntervalTimeout), and every result reaches the GUI thread as a queued call.
#include "core/link/comm.h"
#include "platform/windows/portclaim.h"
#include "platform/windows/winerror.h"
#include <QMetaObject>
#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <windows.h>

namespace {
// A handle closed with its owner.
struct Handle {
    HANDLE h = INVALID_HANDLE_VALUE;
    Handle() = default;
    explicit Handle(HANDLE handle)
        : h(handle)
    {
    }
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
    case CommError::Reason::Missing: return QStringLiteral("%1: no such port; plug in the adapter or check the name").arg(e.device);
    case CommError::Reason::Denied:
    case CommError::Reason::Busy: return QStringLiteral("%1: busy, another program has it open").arg(e.device);
    case CommError::Reason::NotSerial: return QStringLiteral("%1: not a serial device").arg(e.device);
    case CommError::Reason::Other: break;
    }
    return QStringLiteral("%1: cannot be opened: %2").arg(e.device, e.detail.isEmpty() ? QString::fromUtf8(e.what()) : e.detail);
}

// The port's handle and its I/O thread. The thread owns every read and write; the GUI thread
// only queues bytes and asks it to stop.
struct TComm::Line {
    explicit Line(TComm &owner)
        : c(owner)
    {
    }
    ~Line() { stop(); }

    void start(HANDLE port);
    void stop();
    void run();
    bool writeQueued(OVERLAPPED &ov);
    void post(std::function<void(TComm &)> call);

    TComm &c;
    Handle port;
    QString claimed; // the port's name while this program claims it
    void *claim = nullptr;
    Handle wake{::CreateEventW(nullptr, FALSE, FALSE, nullptr)};
    std::thread thread;
    std::atomic<bool> stopping{false};
    std::mutex lock;
    std::deque<QByteArray> outgoing;
    // Which opening a queued result belongs to: a result of an earlier one is dropped.
    std::atomic<int> generation{0};
};

void TComm::Line::post(std::function<void(TComm &)> call)
{
    const int mine = generation.load();
    TComm *owner = &c;
    QMetaObject::invokeMethod(
        owner,
        [owner, mine, call = std::move(call)] {
            if (owner->line_ && owner->line_->generation.load() == mine && owner->line_->port.valid())
                call(*owner);
        },
        Qt::QueuedConnection);
}

void TComm::Line::start(HANDLE handle)
{
    port.reset(handle);
    stopping = false;
    {
        std::lock_guard<std::mutex> g(lock);
        outgoing.clear();
    }
    ++generation;
    thread = std::thread([this] { run(); });
}

void TComm::Line::stop()
{
    if (thread.joinable()) {
        stopping = true;
        ::SetEvent(wake.h);
        thread.join();
    }
    port.reset();
    if (!claimed.isEmpty())
        portclaim::release(claimed, &claim);
    claimed.clear();
    ++generation;
}

bool TComm::Line::writeQueued(OVERLAPPED &ov)
{
    for (;;) {
        QByteArray bytes;
        {
            std::lock_guard<std::mutex> g(lock);
            if (outgoing.empty())
                return true;
            bytes = std::move(outgoing.front());
            outgoing.pop_front();
        }
        DWORD written = 0;
        ::ResetEvent(ov.hEvent);
        BOOL ok = ::WriteFile(port.h, bytes.constData(), DWORD(bytes.size()), &written, &ov);
        if (!ok && ::GetLastError() == ERROR_IO_PENDING)
            ok = ::GetOverlappedResult(port.h, &ov, &written, TRUE);
        if (!ok || written != DWORD(bytes.size())) {
            const QString why = winerror::text(::GetLastError());
            post([why](TComm &t) { t.lose(QStringLiteral("write error on the line: %1").arg(why)); });
            return false;
        }
    }
}

void TComm::Line::run()
{
    Handle readDone{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    Handle writeDone{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    OVERLAPPED readOv{};
    readOv.hEvent = readDone.h;
    OVERLAPPED writeOv{};
    writeOv.hEvent = writeDone.h;
    char buffer[TComm::MaxChunk];
    int emptyReads = 0;
    bool reading = false;
    while (!stopping) {
        if (!reading) {
            ::ResetEvent(readDone.h);
            DWORD got = 0;
            if (::ReadFile(port.h, buffer, sizeof buffer, &got, &readOv)) {
                // Done at once: the chunk was there already.
                ::SetEvent(readDone.h);
            } else if (::GetLastError() != ERROR_IO_PENDING) {
                const QString why = winerror::text(::GetLastError());
                post([why](TComm &t) { t.lose(QStringLiteral("read error on the line: %1").arg(why)); });
                return;
            }
            reading = true;
        }
        const HANDLE waits[2] = {readDone.h, wake.h};
        const DWORD which = ::WaitForMultipleObjects(2, waits, FALSE, INFINITE);
        if (stopping)
            break;
        if (which == WAIT_OBJECT_0 + 1) {
            if (!writeQueued(writeOv))
                break;
            continue;
        }
        DWORD got = 0;
        reading = false;
        if (!::GetOverlappedResult(port.h, &readOv, &got, FALSE)) {
            // A pulled adapter ends the read with an error (ERROR_BAD_COMMAND,
            // ERROR_ACCESS_DENIED, ERROR_OPERATION_ABORTED): the line is gone.
            const QString why = winerror::text(::GetLastError());
            post([why](TComm &t) { t.lose(QStringLiteral("the device went away: %1").arg(why)); });
            return;
        }
        if (got == 0) {
            // No timeout ends an empty read; a read that keeps completing empty is the end.
            if (++emptyReads > 100) {
                post([](TComm &t) { t.lose(QStringLiteral("end of file on the line")); });
                return;
            }
            ::Sleep(10);
            continue;
        }
        emptyReads = 0;
        QByteArray chunk(buffer, int(got));
        post([chunk](TComm &t) { emit t.OnReceiveData(chunk); });
    }
    if (reading) {
        ::CancelIo(port.h);
        DWORD got = 0;
        ::GetOverlappedResult(port.h, &readOv, &got, TRUE);
    }
}

TComm::TComm(QObject *parent)
    : QObject(parent)
    , line_(std::make_unique<Line>(*this))
{
}

TComm::~TComm()
{
    line_->stop();
}

bool TComm::isOpen() const
{
    return line_->port.valid();
}

// The bytes of a chunk still coming in sit in the pending read until the silence ends it, out
// of sight: a chunk that has been handed over is as far as can be told.
bool TComm::receiving() const
{
    return false;
}

QByteArray TComm::pendingBytes() const
{
    return {};
}

QByteArray TComm::takePending()
{
    return {};
}

void TComm::SetBaudRate(int baud)
{
    if (baud == baudRate_)
        return;
    baudRate_ = baud;
    if (line_->port.valid())
        applySpeed(line_->port.h, baud);
}

void TComm::StartComm()
{
    if (isOpen())
        return;
    const QString name = CommName.trimmed();
    const QString path = portDevicePath(name);
    void *claim = nullptr;
    if (!name.isEmpty() && !portclaim::claim(name, &claim))
        throw CommError("Error opening serial port", CommError::Reason::Busy, name, {}, QStringLiteral("claimed by another program"));
    // Given back unless the port opens.
    struct Unclaim {
        QString name;
        void *&claim;
        ~Unclaim()
        {
            if (claim)
                portclaim::release(name, &claim);
        }
    } unclaim{name, claim};
    // No sharing: a port held by another program is refused with access denied, which is
    // the Windows form of busy.
    HANDLE h = ::CreateFileW(reinterpret_cast<const wchar_t *>(path.utf16()), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                             OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD err = ::GetLastError();
        const QString detail = winerror::text(err);
        if (err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND || name.isEmpty())
            throw CommError("Error opening serial port", CommError::Reason::Missing, name, {}, detail);
        if (err == ERROR_ACCESS_DENIED || err == ERROR_SHARING_VIOLATION || err == ERROR_BUSY)
            throw CommError("Error opening serial port", CommError::Reason::Busy, name, {}, detail);
        throw CommError("Error opening serial port", CommError::Reason::Other, name, {}, detail);
    }
    Handle opened(h);
    if (!applySpeed(h, baudRate_))
        throw CommError("File handle is not a comm handle ", CommError::Reason::NotSerial, name, {}, winerror::text(::GetLastError()));
    // A chunk ends after 100 ms without a byte; a read with nothing yet waits for the first.
    COMMTIMEOUTS t{};
    t.ReadIntervalTimeout = ChunkGapMs;
    t.ReadTotalTimeoutMultiplier = 0;
    t.ReadTotalTimeoutConstant = 0;
    t.WriteTotalTimeoutMultiplier = 0;
    t.WriteTotalTimeoutConstant = 0;
    if (!::SetCommTimeouts(h, &t))
        throw CommError("Error opening serial port", CommError::Reason::Other, name, {}, winerror::text(::GetLastError()));
    // A port or a converter that refuses the modem lines is no reason to give up the port.
    ::EscapeCommFunction(h, SETDTR);
    ::EscapeCommFunction(h, SETRTS);
    ::PurgeComm(h, PURGE_RXCLEAR | PURGE_TXCLEAR | PURGE_RXABORT | PURGE_TXABORT);
    opened.h = INVALID_HANDLE_VALUE;
    ++openCount_;
    line_->claimed = name;
    line_->claim = claim;
    claim = nullptr;
    line_->start(h);
}

void TComm::StopComm()
{
    line_->stop();
}

bool TComm::WriteCommData(const QByteArray &bytes)
{
    if (!isOpen())
        return false;
    {
        std::lock_guard<std::mutex> g(line_->lock);
        line_->outgoing.push_back(bytes);
    }
    ::SetEvent(line_->wake.h);
    return true;
}

void TComm::lose(const QString &reason)
{
    if (!isOpen())
        return;
    StopComm();
    emit lost(reason);
}
