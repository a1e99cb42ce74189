#include "core/system/termsignals.h"
#include <QMetaObject>
#include <csignal>
#include <windows.h>

namespace {
// Console events by the numbers of the POSIX signals they stand for: Ctrl+C is SIGINT,
// Ctrl+Break SIGTERM, a closed console, a logoff or a shutdown the hang-up (1).
constexpr int HangUp = 1;

BOOL WINAPI onConsoleEvent(DWORD event)
{
    int signal = 0;
    switch (event) {
    case CTRL_C_EVENT: signal = SIGINT; break;
    case CTRL_BREAK_EVENT: signal = SIGTERM; break;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT: signal = HangUp; break;
    default: return FALSE;
    }
    // This runs on a thread of the system's: the main thread gets the event queued.
    TermSignals *one = &TermSignals::instance();
    QMetaObject::invokeMethod(
        one, [one, signal] { emit one->received(signal); }, Qt::QueuedConnection);
    if (signal == HangUp) {
        // The process ends when this returns: the main thread closes the port and ends the
        // process meanwhile; the system gives it some seconds at most.
        ::Sleep(5000);
    }
    return TRUE;
}
} // namespace

TermSignals &TermSignals::instance()
{
    static TermSignals *one = new TermSignals; // lives as long as the process
    return *one;
}

TermSignals::TermSignals() { ::SetConsoleCtrlHandler(onConsoleEvent, TRUE); }
