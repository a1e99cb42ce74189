/*
 * Builds the request and write frames as byte arrays and supplies the block lengths and the
 * checksum they rest on.
 */
#include "core/link/frames.h"
#include <algorithm>

namespace frames {

int blockLength(std::uint8_t code)
{
    switch (code) {
    case BasicCode: return BasicLength;
    case PedalAssistCode: return PedalAssistLength;
    case ThrottleCode: return ThrottleLength;
    default: return 0;
    }
}

// The range is clipped to the bytes there are, so an empty one sums to 0.
std::uint8_t FrameChecksum(const QByteArray &bytes, int from, int to)
{
    unsigned sum = 0;
    for (int i = std::max(from, 0); i <= to && i < bytes.size(); ++i)
        sum += static_cast<std::uint8_t>(bytes[i]);
    return static_cast<std::uint8_t>(sum & 0xFF);
}

QByteArray buildConnectRequest()
{
    QByteArray f;
    f.append(char(RequestMark));
    f.append(char(IdentityCode));
    f.append(char(0x04));
    f.append(char(0xB0));
    // The mark is left out of the sum: 0x51 + 0x04 + 0xB0 = 0x105, which leaves 0x05.
    f.append(char(FrameChecksum(f, 1, 3)));
    return f;
}

QByteArray buildReadRequest(std::uint8_t code)
{
    QByteArray f;
    f.append(char(RequestMark));
    f.append(char(code));
    return f;
}

QByteArray buildWriteFrame(std::uint8_t code, const QByteArray &data)
{
    QByteArray f;
    f.append(char(WriteMark));
    f.append(char(code));
    f.append(char(data.size()));
    f.append(data);
    // Summed before the checksum is appended, so size - 1 is still the last data byte.
    f.append(char(FrameChecksum(f, 1, int(f.size()) - 1)));
    return f;
}

} // namespace frames
