#include "core/link/chunker.h"
#include <utility>

namespace {
// A copy of the bytes' own size: what a read appended may share the read's whole buffer
// (64 KiB on Linux), which every keeper of the chunk (the traffic log, the session) would hold on to.
QByteArray ownCopy(const QByteArray &bytes) { return QByteArray(bytes.constData(), bytes.size()); }
} // namespace

std::optional<QByteArray> Chunker::takeFull()
{
    if (pending_.size() < MaxChunk)
        return std::nullopt;
    QByteArray chunk = pending_.left(MaxChunk);
    pending_.remove(0, MaxChunk);
    return chunk;
}

QByteArray Chunker::end()
{
    QByteArray chunk = ownCopy(pending_);
    pending_.clear();
    return chunk;
}

QByteArray Chunker::take() { return ownCopy(std::exchange(pending_, QByteArray())); }
