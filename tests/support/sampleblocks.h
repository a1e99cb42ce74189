// The three blocks most tests use: every list on an entry, and 0x11 and 0x13 among the bytes
// (ordinary data that software flow control would swallow).
#pragma once
#include "core/link/session.h"
#include <QByteArray>

namespace sample {
const QByteArray Basic = QByteArray::fromHex("2611"
                                             "0a141e28323c46505a13"
                                             "191e23282d32373c4146"
                                             "3458");
const QByteArray Pedal = QByteArray::fromHex("02ff110a0513ff11040a28");
const QByteArray Throttle = QByteArray::fromHex("0b1300ff1311");

// The virtual controller's identity, with another firmware: a second controller of the same model.
inline ControllerIdentity identity(const QString &firmware)
{
    ControllerIdentity id;
    id.manufacturer = "OSTR";
    id.model = "QR01";
    id.hardware = "1.0";
    id.firmware = firmware;
    id.voltageClass = 2;
    id.maxCurrent = 25;
    return id;
}
} // namespace sample
