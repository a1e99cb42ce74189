// The machine's serial ports, as the window and the command line offer them.
#pragma once
#include <QStringList>

// The machine's serial ports by name ("ttyUSB0"), in numeric order.
QStringList systemSerialPorts();

// Whether this user may open serial ports: root, or a user the system lets read and write a
// serial device (/dev/ttyUSB*, /dev/ttyACM*, else /dev/ttyS0); with none plugged in, a member
// of the usual group. group names the group that owns them (usually "dialout"), to join when
// not allowed; never root's or the consoles' group.
struct SerialRights {
    bool allowed = false;
    QString group;
};
SerialRights serialPortRights(const QString &devDir = QStringLiteral("/dev"));
