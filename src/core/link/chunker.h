// The chunks of the serial line: received bytes gathered until the line falls silent, and long
// runs split into chunks of at most MaxChunk bytes. It keeps no time itself: its owner says
// when the silence has come (TComm, with its gap timer).
#pragma once
#include <QByteArray>
#include <optional>

class Chunker
{
public:
    static constexpr int MaxChunk = 1024;

    // Bytes come from the line.
    void add(const QByteArray &bytes) { pending_ += bytes; }
    // The first MaxChunk bytes gathered, taken off, when there are that many: a long run is
    // handed over in pieces without waiting for the silence.
    std::optional<QByteArray> takeFull();
    // The silence: the bytes gathered, as a chunk, and the next one starts. Empty when
    // nothing has come.
    QByteArray end();
    // The bytes gathered so far, not yet a chunk.
    const QByteArray &pending() const { return pending_; }
    // Hands the bytes gathered to the caller (not as a chunk) and starts afresh.
    QByteArray take();
    void clear() { pending_.clear(); }

private:
    QByteArray pending_;
};
