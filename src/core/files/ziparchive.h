// A zip archive made in memory (PKWARE's APPNOTE: local headers, the data, the central
// directory, its end record; names in UTF-8). Each entry is deflated with the zlib that Qt
// carries (qCompress, its zlib header and Adler-32 taken off) or stored when that is not
// smaller. No encryption, no ZIP64: an archive that would need it is refused.
#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace ziparchive {

struct Entry {
    QString name; // a relative path with '/' between folders
    QByteArray bytes;
};

// The CRC-32 of ISO 3309 (as zip, gzip and PNG use it).
quint32 crc32(const QByteArray &bytes);

// The archive's bytes, every entry stamped with the time (local time, as zip keeps it);
// nothing when an entry or the archive would outgrow the format (4 GiB, 65535 entries) or a
// name is empty, absolute, has "..", a backslash or occurs twice.
std::optional<QByteArray> build(const QList<Entry> &entries, const QDateTime &time);

} // namespace ziparchive
