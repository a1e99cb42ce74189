// The machine's serial ports, as the window and the command line offer them.
#pragma once
#include "core/diag/doctor.h"
#include "core/diag/roots.h"
#include <QStringList>

// The machine's serial ports by name ("ttyUSB0"), in numeric order.
QStringList systemSerialPorts();

// Whether this user may open serial ports: root, or a user the system lets read and write a
// USB serial device (/dev/ttyUSB*, /dev/ttyACM*). With none plugged in: a member of the serial
// group (in this login or in the group file), a user the program's udev rule will give the
// adapter to, or one who may open /dev/ttyS0; a ttyS0 of root's (as in containers) says
// nothing. group names the group that owns the devices (usually "dialout"), to join when not
// allowed; never a privileged group (diag/rights.h). When an adapter is plugged in that joining
// no group would open (root's alone, or a group without read and write), `advice` says what
// helps instead, as Connect and the connection check say it. Everything is read where `roots`
// say.
struct SerialRights {
    bool allowed = false;
    QString group;
    diag::Finding advice; // "denied" for such an adapter; empty otherwise
};
SerialRights serialPortRights(const diag::Roots &roots = {});
