// Comm1: the serial line to the controller. Received bytes are gathered into chunks,
// each ended by 100 ms without a new byte (or at 1024 bytes), and handed over on the
// GUI thread through OnReceiveData.
#pragma once
#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QTimer>
#include <stdexcept>

class CommError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class TComm : public QObject
{
    Q_OBJECT
public:
    static constexpr int ChunkGapMs = 100;
    static constexpr int MaxChunk = 1024;

    explicit TComm(QObject *parent = nullptr);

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
    bool isOpen() const { return port_.isOpen(); }
    // How often StartComm has opened the port: a restart shows as one more.
    int openCount() const { return openCount_; }

signals:
    void OnReceiveData(const QByteArray &chunk);

private:
    void readAvailable();
    void deliverPending();
    void portError(QSerialPort::SerialPortError error);

    QSerialPort port_;
    QTimer gap_;
    QByteArray pending_;
    int baudRate_ = 9600;
    int openCount_ = 0;
};
