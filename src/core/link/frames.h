// Frames exchanged with the controller: request builders and the 8-bit checksum.
#pragma once
#include <QByteArray>
#include <array>
#include <cstdint>

namespace frames {

// The line's one speed: the controller talks at 1200 baud, ten bits a byte.
constexpr int BaudRate = 1200;
constexpr std::uint8_t RequestMark = 0x11;
constexpr std::uint8_t WriteMark = 0x16;
constexpr std::uint8_t IdentityCode = 0x51;
constexpr std::uint8_t BasicCode = 0x52;
constexpr std::uint8_t PedalAssistCode = 0x53;
constexpr std::uint8_t ThrottleCode = 0x54;

// The three parameter blocks in the order of the pages, of Read Flash and of Write Flash.
constexpr std::array<std::uint8_t, 3> Blocks = {BasicCode, PedalAssistCode, ThrottleCode};

// What a transfer, a review or a baseline covers: one block, or all three.
class BlockScope
{
public:
    static constexpr BlockScope all() { return BlockScope(0); }
    static constexpr BlockScope one(std::uint8_t block) { return BlockScope(block); }
    constexpr bool isAll() const { return block_ == 0; }
    constexpr bool covers(std::uint8_t block) const { return block_ == 0 || block_ == block; }
    // The one block; only for a scope that is not all three.
    constexpr std::uint8_t block() const { return block_; }

private:
    constexpr explicit BlockScope(std::uint8_t block) : block_(block) {}
    std::uint8_t block_;
};

constexpr int BasicLength = 24;
constexpr int PedalAssistLength = 11;
constexpr int ThrottleLength = 6;

// Layout of an identity answer: the highest offset read is 17.
constexpr int IdentityLength = 18;
// No answer is longer than this; longer chunks are taken by their start.
constexpr int ReceiveCopySize = 291;

// Data length of a block code, 0 for anything that is no block.
int blockLength(std::uint8_t code);

// Plain 8-bit sum of bytes[from..to] (inclusive), modulo 256.
std::uint8_t FrameChecksum(const QByteArray &bytes, int from, int to);

QByteArray buildConnectRequest();
QByteArray buildReadRequest(std::uint8_t code);
// 0x16, code, n, data..., checksum over code..last data byte.
QByteArray buildWriteFrame(std::uint8_t code, const QByteArray &data);

} // namespace frames
