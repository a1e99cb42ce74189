// The machine's serial ports, as the window and the command line offer them.
#pragma once
#include <QStringList>

// The machine's serial ports by name ("ttyUSB0"), in numeric order.
QStringList systemSerialPorts();
