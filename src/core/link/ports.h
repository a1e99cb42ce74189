// The machine's serial ports, as the window and the command line offer them.
#pragma once
#include <QStringList>

// The machine's serial ports by name ("ttyUSB0"), in numeric order.
QStringList systemSerialPorts();

// Whether this user may open serial ports: root, the owner of a serial device, or a member
// of the group that owns them (the group of /dev/ttyS0 or of any /dev/ttyUSB*, /dev/ttyACM*,
// usually "dialout"). group names the group to join when not allowed.
struct SerialRights {
    bool allowed = false;
    QString group;
};
SerialRights serialPortRights(const QString &devDir = QStringLiteral("/dev"));
