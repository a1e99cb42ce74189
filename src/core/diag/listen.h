// The part of the connection check that talks: a port that opens may still have nothing
// behind it. Listening opens the port as Connect does, sends connect requests for a while and
// says whether anything answered. A connect request changes nothing in the controller.
#pragma once
#include "core/diag/doctor.h"

namespace diag {

struct Listening {
    int requests = 0;      // connect requests sent
    int bytesHeard = 0;    // bytes that came back, of any kind
    bool answered = false; // the controller's identity came
    QString lost;          // the line went away meanwhile: why
};

// Listens for `ms` milliseconds, or until the identity comes. Throws CommError when the port
// does not open.
Listening listen(const QString &port, int ms);

// What listening found, into a report on that port: when no identity came, the report's port
// cannot be used, and the conclusion says what to check.
// port: the port listened to, when the report is on every adapter (empty: the report's port).
void addListening(Report &report, const Listening &heard, const QString &port = {});

// The check of the port (empty: every adapter), and when it finds one that opens, `ms` of
// listening on it: a line where nothing answers is never called usable. ms <= 0: no listening.
Report diagnoseListening(const QString &port, const Roots &roots, int ms);

} // namespace diag
