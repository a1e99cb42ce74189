// The serial line to the controller. Received bytes are gathered into chunks,
// each ended by 100 ms without a new byte (or at 1024 bytes), and handed over on the
// GUI thread through OnReceiveData. The chunks are the same on every system (comm.cpp); the
// port itself is the system's byte pump (linepump.h, src/platform/<system>/comm.cpp), which
// also gives describeOpenFailure() and portDevicePath().
#pragma once
#include "core/diag/doctor.h"
#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>

class LinePump;
#include <stdexcept>

class CommError : public std::runtime_error
{
public:
    // Why a port could not be opened, as far as the system tells.
    enum class Reason {
        Other,
        Missing,
        Denied,
        Busy,
        NotSerial
    };

    using std::runtime_error::runtime_error;
    CommError(const char *what, Reason reason, const QString &device, const QString &group, const QString &detail)
        : std::runtime_error(what), reason(reason), device(device), group(group), detail(detail)
    {}

    Reason reason = Reason::Other;
    QString device;       // the device path
    QString group;        // the group that owns the device (Denied)
    diag::Finding advice; // Denied: what helps, as the connection check words it (diag/rights.h)
    QString detail;       // the system's own words
    QString holder;       // Busy: the program that has the port open ("minicom (PID 4242)"), when it can be seen
    bool servicesMayClaim = false; // Busy: this system has services that take new adapters (ModemManager, brltty)
};

// Why a port could not be opened, in English, with what to do: the command line's words.
QString describeOpenFailure(const CommError &e);

// The device path of a port name: "ttyUSB0" is /dev/ttyUSB0; a name with a slash is a path,
// relative to the working folder when it does not start with one.
QString portDevicePath(const QString &name);

class TComm : public QObject
{
    Q_OBJECT
public:
    static constexpr int ChunkGapMs = 100;
    static constexpr int MaxChunk = 1024;

    explicit TComm(QObject *parent = nullptr);
    // Over a pump of the caller's (a test's); the default is the system's own.
    explicit TComm(std::unique_ptr<LinePump> pump, QObject *parent = nullptr);
    ~TComm() override;

    // Port to open: a name as the system lists it ("ttyUSB0") or a device path.
    QString CommName;

    int BaudRate() const { return baudRate_; }
    void SetBaudRate(int baud); // takes effect at once on an open port

    // Opens the port at the set speed, 8N1, no flow control, DTR and RTS on, both
    // directions' buffers emptied. Throws CommError with the user's message on failure.
    void StartComm();
    // Closes the port; bytes not yet gathered into a chunk are dropped.
    void StopComm();
    // Queues bytes for sending; false when the port is not open.
    bool WriteCommData(const QByteArray &bytes);
    bool isOpen() const;
    // Bytes have come that are not yet handed over as a chunk: the line is not quiet.
    bool receiving() const;
    // The bytes come so far that are not yet handed over as a chunk; takePending() hands them
    // over now (to the caller, not as a chunk) and starts the next chunk afresh.
    QByteArray pendingBytes() const;
    QByteArray takePending();
    // How often the port was opened: every restart counts.
    int openCount() const { return openCount_; }

signals:
    void OnReceiveData(const QByteArray &chunk);
    // New bytes have come into the chunk under way (pendingBytes()).
    void bytesArrived();
    // The port went away under the program (adapter pulled, the other end of a
    // pseudo-terminal closed, a read or write error). It is closed already when this comes,
    // and it comes once per loss.
    void lost(const QString &reason);

private:
    // The pump, the chunk under way and its silence timer.
    struct Line;
    void readAvailable();
    void deliverPending();
    void lose(const QString &reason);

    std::unique_ptr<Line> line_;
    int baudRate_ = 9600;
    int openCount_ = 0;
};
