// A stand-in for the motor controller on a pseudo-terminal: answers identity, read and
// write requests from three blocks kept in memory, paced at 1200 baud, with switches
// for the faults a real line shows.
#pragma once
#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QTimer>
#include <cstdint>

class QSocketNotifier;

// The ways a controller may end its answers: what follows a data frame's data, and an
// acknowledgement's status.
enum class DataSum {
    WithCode,
    WithoutCode,
    None
};
enum class AckTail {
    None,
    Sum,
    StatusAgain
};

struct VirtualControllerOptions {
    QByteArray manufacturer = "OSTR";
    QByteArray model = "QR01";
    QByteArray hardware = "10";
    QByteArray firmware = "1025";
    std::uint8_t voltageClass = 2;
    std::uint8_t maxCurrent = 25;
    bool silent = false;                       // never answers anything
    int ignoreConnects = 0;                    // connect requests left unanswered before the identity
    int splitPauseMs = 0;                      // pause in the middle of every answer
    QByteArray junkAfter;                      // bytes sent right behind every answer
    QMap<std::uint8_t, std::uint8_t> refuse;   // block code -> status of its write acknowledgement
    bool paced = true;                         // 8.33 ms a byte, both directions
    QMap<std::uint8_t, std::uint8_t> answerAs; // block code -> block whose answer it gets instead
    int vanishAfter = 0;                       // after this many requests the line goes away (0: never)
    int identityDelayMs = 0;                   // a slow controller: time it takes before each identity
    int corruptAnswers = 0;                    // the next n block answers get one bit flipped (another each time)
    // How this controller frames its answers. The defaults are one of the usual ways, chosen
    // so that no program may take them for the only one.
    DataSum dataSum = DataSum::WithoutCode;
    AckTail ackTail = AckTail::StatusAgain;
    int identityLength = 19;             // 18 bytes carry the identity; what follows is padding
    int identityByte1 = -1;              // what the identity's second byte holds (-1: its length)
    int splitAt = -1;                    // with splitPauseMs: the pause comes before this byte (-1: the middle)
    int repeatAfterMs = 0;               // every block answer comes once more, this long after the request
    bool identityAfterAnswer = false;    // an identity nobody asked for right behind every block answer
    int raiseAfterSum = -1;              // data byte k of every data frame one higher, after its sum was made
    QList<std::uint8_t> ackWithoutStore; // writes of these blocks are acknowledged, not kept
    QMap<std::uint8_t, int> storeOther;  // block code -> data byte kept one higher than sent
    bool deaf = false;                   // never reads the line: what the program sends piles up in the driver
    int silentAfter = 0;                 // after this many requests nothing is answered any more (0: never)
    int answerDelayMs = 0; // a slow controller: time it takes before each block answer (data or acknowledgement)
};

class VirtualController : public QObject
{
    Q_OBJECT
public:
    static constexpr double ByteMs = 10.0 * 1000.0 / 1200.0; // start + 8 data + stop bits

    explicit VirtualController(const VirtualControllerOptions &options = {}, QObject *parent = nullptr);
    ~VirtualController() override;

    // Creates the pseudo-terminal; linkPath (optional) becomes a symbolic link to it.
    bool open(const QString &linkPath, QString *error = nullptr);
    QString portPath() const { return slavePath_; }

    // Thread-safe views for tests and the command line.
    QByteArray block(std::uint8_t code) const;
    void setBlock(std::uint8_t code, const QByteArray &data);
    void setOptions(const VirtualControllerOptions &options);
    QList<QByteArray> requests() const; // every well-formed request received, in order
    int connectRequests() const;
    bool idle() const; // nothing left to send
    // When each request was complete, and when the last byte of each answer left, in ms
    // on one clock: the gaps the program leaves on the line.
    QList<double> requestTimes() const;
    QList<double> answerEndTimes() const;
    // How many well-formed requests have come, and how many answers have gone out whole
    // (their last byte written to the line).
    int requestsReceived() const;
    int answersSent() const;
    // Nothing on the line either way: every answer written and read by the program, every
    // byte the program sent read and parsed here. Call it on the controller's own thread
    // (ControllerThread::quiet() in the tests), between its reads.
    bool quiet() const;
    // Closes both ends of the pseudo-terminal, as a pulled adapter would.
    void vanish();

signals:
    void requestReceived(const QByteArray &request);
    // The last byte of an answer has gone out; count is answersSent().
    void answerSent(int count);

private:
    void readMaster();
    void parse();
    void answer(const QByteArray &request);
    void queueAnswer(const QByteArray &bytes, int requestLength, int delayMs = 0);
    void sendDue();

    VirtualControllerOptions options_;
    int masterFd_ = -1;
    int slaveFd_ = -1;
    QString slavePath_;
    QString linkPath_;
    QSocketNotifier *notifier_ = nullptr;
    QByteArray input_;
    struct Out {
        char byte;
        double due;        // ms on clock_
        bool last = false; // the last byte of an answer
    };
    QList<Out> output_;
    QElapsedTimer clock_;
    QTimer sendTimer_{this}; // a child, so that it moves along to the controller's thread
    mutable QMutex mutex_;
    QMap<std::uint8_t, QByteArray> blocks_;
    QList<QByteArray> requests_;
    int connects_ = 0;
    int corrupted_ = 0;
    QList<double> requestTimes_;
    QList<double> answerEndTimes_;
    int answersSent_ = 0;
};
