// What each system gives the serial line: a byte pump. It opens and closes the port, sends
// bytes without waiting for them to leave, hands over received bytes as they come, and says
// when the line cannot go on. The chunks, the silence and the rules of a lost line are the
// core's (TComm, core/link/comm.cpp); each system implements this in
// src/platform/<system>/comm.cpp, together with makeLinePump().
#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>

class LinePump : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Opens the port (a name as the system lists it, or a device path) at the speed, 8N1,
    // no flow control, DTR and RTS on, both directions' buffers emptied. Throws CommError.
    virtual void open(const QString &name, int baud) = 0;
    // Closes the port at once, whatever the driver still holds; unsent bytes are dropped.
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // False when the driver refused the speed.
    virtual bool setBaudRate(int baud) = 0;
    // Starts sending the bytes, behind any still being sent, without waiting for them to
    // leave. False when they could not be handed to the driver: failed() follows.
    virtual bool write(const QByteArray &bytes) = 0;
    // The bytes received since the last call.
    virtual QByteArray readAll() = 0;

signals:
    // Bytes have come: readAll() has them.
    void readyRead();
    // The line cannot go on (in English: "the device went away", a read or write error).
    // The pump's owner closes it.
    void failed(const QString &reason);
};

// The pump of this system.
std::unique_ptr<LinePump> makeLinePump();
