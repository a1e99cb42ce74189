#include "core/files/ziparchive.h"
#include <QSet>
#include <array>
#include <limits>

namespace ziparchive {

namespace {

constexpr std::array<quint32, 256> crcTable()
{
    std::array<quint32, 256> table{};
    for (quint32 n = 0; n < 256; ++n) {
        quint32 c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}
constexpr std::array<quint32, 256> CrcTable = crcTable();

void put16(QByteArray &out, quint32 v)
{
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}

void put32(QByteArray &out, quint32 v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// Raw deflate data (RFC 1951) of the bytes, or nothing when Qt's output is not what its
// documentation promises: 4 bytes of length, a zlib header without a preset dictionary
// (RFC 1950), the data, 4 bytes of Adler-32.
std::optional<QByteArray> deflated(const QByteArray &bytes)
{
    const QByteArray z = qCompress(bytes, 9);
    if (z.size() < 4 + 2 + 4)
        return std::nullopt;
    const auto cmf = quint8(z[4]), flg = quint8(z[5]);
    if ((cmf & 0x0F) != 8 || ((cmf << 8) | flg) % 31 != 0 || (flg & 0x20))
        return std::nullopt;
    return z.mid(6, z.size() - 6 - 4);
}

bool validName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name.contains(QLatin1Char(':')))
        return false;
    for (const QString &part : name.split(QLatin1Char('/')))
        if (part.isEmpty() || part == QLatin1String("..") || part == QLatin1String("."))
            return false;
    return true;
}

} // namespace

quint32 crc32(const QByteArray &bytes)
{
    quint32 c = 0xFFFFFFFFu;
    for (const char b : bytes)
        c = CrcTable[(c ^ quint8(b)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::optional<QByteArray> build(const QList<Entry> &entries, const QDateTime &time)
{
    constexpr qint64 Limit = std::numeric_limits<quint32>::max();
    if (entries.size() > 0xFFFF)
        return std::nullopt;
    // MS-DOS time and date, which cannot hold a year before 1980.
    const QDateTime local = time.toLocalTime();
    const QDate d = local.date().year() < 1980 ? QDate(1980, 1, 1) : local.date();
    const QTime t = local.date().year() < 1980 ? QTime(0, 0) : local.time();
    const quint32 dosTime = quint32(t.hour() << 11 | t.minute() << 5 | t.second() / 2);
    const quint32 dosDate = quint32((d.year() - 1980) << 9 | d.month() << 5 | d.day());
    constexpr quint32 Utf8Names = 1u << 11;

    QByteArray out, directory;
    QSet<QString> names;
    for (const Entry &e : entries) {
        if (!validName(e.name) || names.contains(e.name))
            return std::nullopt;
        names.insert(e.name);
        const QByteArray name = e.name.toUtf8();
        const std::optional<QByteArray> packed = deflated(e.bytes);
        const bool deflate = packed && packed->size() < e.bytes.size();
        const QByteArray &data = deflate ? *packed : e.bytes;
        if (e.bytes.size() > Limit || name.size() > 0xFFFF || out.size() + 30 + name.size() + data.size() > Limit)
            return std::nullopt;
        const quint32 crc = crc32(e.bytes);
        const auto offset = quint32(out.size());
        const auto header = [&](QByteArray &to, bool central) {
            put32(to, central ? 0x02014B50u : 0x04034B50u);
            if (central)
                // Made by Unix, version 2.0: readers take the names as they are, not as
                // MS-DOS code page 437 (which they would turn into other characters).
                put16(to, 3 << 8 | 20);
            put16(to, 20); // needed to extract: 2.0 (deflate)
            put16(to, Utf8Names);
            put16(to, deflate ? 8 : 0);
            put16(to, dosTime);
            put16(to, dosDate);
            put32(to, crc);
            put32(to, quint32(data.size()));
            put32(to, quint32(e.bytes.size()));
            put16(to, quint32(name.size()));
            put16(to, 0); // no extra field
            if (central) {
                put16(to, 0);              // no comment
                put16(to, 0);              // disk 0
                put16(to, 0);              // internal attributes
                put32(to, 0100644u << 16); // a regular file, rw-r--r--
                put32(to, offset);
            }
            to.append(name);
        };
        header(out, false);
        out.append(data);
        header(directory, true);
    }
    if (out.size() + directory.size() + 22 > Limit)
        return std::nullopt;
    const auto directoryAt = quint32(out.size());
    out.append(directory);
    put32(out, 0x06054B50u);
    put16(out, 0); // this disk
    put16(out, 0); // the directory's disk
    put16(out, quint32(entries.size()));
    put16(out, quint32(entries.size()));
    put32(out, quint32(directory.size()));
    put32(out, directoryAt);
    put16(out, 0); // no comment
    return out;
}

} // namespace ziparchive
