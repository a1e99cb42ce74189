// The serial line's chunks, once for every system, over the system's byte pump: a chunk ends
// with a single-shot timer restarted on every read, or at MaxChunk bytes.
#include "core/link/comm.h"
#include "core/link/chunker.h"
#include "core/link/linepump.h"
#include <QTimer>

static_assert(TComm::MaxChunk == Chunker::MaxChunk);

struct TComm::Line {
    std::unique_ptr<LinePump> pump;
    Chunker chunk;
    QTimer gap;
};

TComm::TComm(QObject *parent) : TComm(makeLinePump(), parent) {}

TComm::TComm(std::unique_ptr<LinePump> pump, QObject *parent) : QObject(parent), line_(std::make_unique<Line>())
{
    Line &l = *line_;
    l.pump = std::move(pump);
    l.gap.setSingleShot(true);
    l.gap.setTimerType(Qt::PreciseTimer);
    l.gap.setInterval(ChunkGapMs);
    connect(&l.gap, &QTimer::timeout, this, &TComm::deliverPending);
    connect(l.pump.get(), &LinePump::readyRead, this, &TComm::readAvailable);
    connect(l.pump.get(), &LinePump::failed, this, &TComm::lose);
}

TComm::~TComm() { line_->pump->close(); }

bool TComm::isOpen() const { return line_->pump->isOpen(); }

bool TComm::receiving() const { return !line_->chunk.pending().isEmpty(); }

QByteArray TComm::pendingBytes() const { return line_->chunk.pending(); }

QByteArray TComm::takePending()
{
    line_->gap.stop();
    return line_->chunk.take();
}

void TComm::SetBaudRate(int baud)
{
    if (baud == baudRate_)
        return;
    baudRate_ = baud;
    if (line_->pump->isOpen())
        line_->pump->setBaudRate(baud);
}

void TComm::StartComm()
{
    Line &l = *line_;
    if (l.pump->isOpen())
        return;
    l.pump->open(CommName.trimmed(), baudRate_);
    ++openCount_;
    l.gap.stop();
    l.chunk.clear();
}

void TComm::StopComm()
{
    Line &l = *line_;
    l.gap.stop();
    l.chunk.clear();
    l.pump->close();
}

bool TComm::WriteCommData(const QByteArray &bytes)
{
    if (!line_->pump->isOpen())
        return false;
    return line_->pump->write(bytes);
}

// Once per loss, and closed before anyone hears of it: what the pump says after it is closed
// (a cancelled read, a second error) is no new loss.
void TComm::lose(const QString &reason)
{
    if (!line_->pump->isOpen())
        return;
    StopComm();
    emit lost(reason);
}

void TComm::readAvailable()
{
    Line &l = *line_;
    if (!l.pump->isOpen())
        return;
    l.chunk.add(l.pump->readAll());
    // Whoever takes a chunk may close the line, which drops the rest of the run.
    while (const auto full = l.chunk.takeFull())
        emit OnReceiveData(*full);
    if (!l.chunk.pending().isEmpty()) {
        l.gap.start();
        emit bytesArrived();
    }
}

void TComm::deliverPending()
{
    const QByteArray chunk = line_->chunk.end();
    if (!chunk.isEmpty())
        emit OnReceiveData(chunk);
}
