/*
 * Keeps a bounded record of frames and notes and turns its entries into lines of text. Nothing is
 * interpreted when an entry is stored: meaning() runs when a line is asked for, so the raw bytes
 * remain the record. A sent frame is recognised by building the expected frame again and comparing
 * it whole, a received chunk by its first byte and its length.
 */
#include "core/link/trafficlog.h"
#include "core/link/frames.h"
#include "core/params/paramtable.h"


void TrafficLog::add(const QTime &time, bool sent, const QByteArray &bytes)
{
    // Kept at its own size, never sharing a larger buffer it came in.
    entries_.push_back({time, sent, QByteArray(bytes.constData(), bytes.size()), {}});
    while (int(entries_.size()) > capacity_)
        entries_.pop_front();
}

void TrafficLog::addNote(const QTime &time, const QString &note)
{
    entries_.push_back({time, false, {}, note});
    while (int(entries_.size()) > capacity_)
        entries_.pop_front();
}

QString TrafficLog::meaning(bool sent, const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return QStringLiteral("nothing");
    // A sent frame has its block code in the second byte; a single byte gets code 0, so nothing is
    // read past the end.
    const std::uint8_t code = bytes.size() > 1 ? std::uint8_t(bytes[1]) : 0;
    if (sent) {
        if (bytes == frames::buildConnectRequest())
            return QStringLiteral("identity request");
        const QString name = QString::fromLatin1(params::sectionName(code));
        if (!name.isEmpty() && bytes == frames::buildReadRequest(code))
            return QStringLiteral("read request ") + name;
        // The length is compared first, so mid() yields exactly the block's data, with three bytes
        // before it and one after. Rebuilding the frame from that data checks those four as well.
        if (!name.isEmpty() && bytes.size() == frames::blockLength(code) + 4
            && bytes == frames::buildWriteFrame(code, bytes.mid(3, frames::blockLength(code))))
            return QStringLiteral("write %1, %2 bytes").arg(name).arg(frames::blockLength(code));
        return QStringLiteral("unknown frame, %1 bytes").arg(bytes.size());
    }
    const std::uint8_t first = std::uint8_t(bytes[0]);
    if (first == frames::IdentityCode)
        return bytes.size() >= frames::IdentityLength
                   ? QStringLiteral("identity")
                   : QStringLiteral("identity, cut short (%1 bytes)").arg(bytes.size());
    const QString name = QString::fromLatin1(params::sectionName(first));
    const int n = frames::blockLength(first);
    if (name.isEmpty())
        return QStringLiteral("unknown, %1 bytes").arg(bytes.size());
    // Data is tested before the acknowledgement because both begin with the block code.
    if (bytes.size() >= n + 2)
        return QStringLiteral("%1 data, %2 bytes").arg(name).arg(n);
    if (bytes.size() < 2)
        return QStringLiteral("%1, cut short").arg(name);
    const int status = std::uint8_t(bytes[1]);
    // The status is measured against the block length: for 10 bytes, 10 means accepted, 4 names
    // byte 4 as refused and 11 is unknown.
    if (status == n)
        return QStringLiteral("write ack %1: all bytes accepted").arg(name);
    if (status < n)
        return QStringLiteral("write ack %1: byte %2 refused").arg(name).arg(status);
    return QStringLiteral("write ack %1: unknown status %2").arg(name).arg(status);
}

QString TrafficLog::line(const TrafficEntry &entry)
{
    if (!entry.note.isEmpty())
        return QStringLiteral("%1  note      %2").arg(entry.time.toString(QStringLiteral("HH:mm:ss.zzz")), entry.note);
    // The meaning before the bytes: a long frame's bytes do not push it out of sight.
    return QStringLiteral("%1  %2  %3  %4")
        .arg(entry.time.toString(QStringLiteral("HH:mm:ss.zzz")),
             entry.sent ? QStringLiteral("sent    ") : QStringLiteral("received"),
             meaning(entry.sent, entry.bytes).leftJustified(40), QString::fromLatin1(entry.bytes.toHex(' ')));
}

QStringList TrafficLog::lines() const
{
    QStringList out;
    for (const TrafficEntry &e : entries_)
        out << line(e);
    return out;
}
