// The three blocks most tests use: every list on an entry, and 0x11 and 0x13 among the bytes
// (ordinary data that software flow control would swallow).
#pragma once
#include <QByteArray>

namespace sample {
const QByteArray Basic = QByteArray::fromHex("2611" "0a141e28323c46505a13" "191e23282d32373c4146" "3458");
const QByteArray Pedal = QByteArray::fromHex("02ff110a0513ff11040a28");
const QByteArray Throttle = QByteArray::fromHex("0b1300ff1311");
} // namespace sample
