// The machine's serial ports, as the window and the command line offer them.
#pragma once
#include "core/diag/roots.h"
#include <QStringList>

// The machine's serial ports by name ("ttyUSB0"), in numeric order.
QStringList systemSerialPorts();

// Whether this user may open serial ports: root, or a user the system lets read and write a
// USB serial device (/dev/ttyUSB*, /dev/ttyACM*). With none plugged in: a member of the serial
// group (in this login or in the group file), a user the program's udev rule will give the
// adapter to, or one who may open /dev/ttyS0; a ttyS0 of root's (as in containers) says
// nothing. group names the group that owns the devices (usually "dialout"), to join when not
// allowed; never root's or the consoles' group. Everything is read where `roots` say.
struct SerialRights {
    bool allowed = false;
    QString group;
};
SerialRights serialPortRights(const diag::Roots &roots = {});
