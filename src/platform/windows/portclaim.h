// Exclusive access to a COM port. The driver refuses a second open of a port, but not every
// driver does (Wine's pseudo-terminal ports do not): every program of this tool also claims the
// port by a named object of the session, as the Linux side locks the device. Each claim is
// known to the process as well, so that the connection check can tell its own from another's.
#pragma once
#include <QString>

namespace portclaim {
// Claims the port; false when another program of this tool (or this one) has it.
bool claim(const QString &name, void **handle);
void release(const QString &name, void **handle);
// Whether this process has the port open.
bool heldHere(const QString &name);
} // namespace portclaim
