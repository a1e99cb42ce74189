/*
 * Signals reach Qt's event loop through a socket pair: onSignal writes the number at one end, the
 * notifier at the other calls readPipe, and that emits received() outside the handler.
 */
#include "core/system/termsignals.h"
#include <QSocketNotifier>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int pipeFds[2] = {-1, -1};

void onSignal(int signal)
{
    // Only what is safe in a handler: one byte into the pipe, the signal's number.
    const char byte = char(signal);
    (void)!::write(pipeFds[0], &byte, 1);
}
} // namespace

TermSignals &TermSignals::instance()
{
    static TermSignals *one = new TermSignals; // lives as long as the process
    return *one;
}

TermSignals::TermSignals()
{
    // The pair comes before the handlers, which write to it; without it the signals keep their
    // previous action.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pipeFds) != 0)
        return;
    ::fcntl(pipeFds[0], F_SETFL, O_NONBLOCK);
    ::fcntl(pipeFds[1], F_SETFL, O_NONBLOCK);
    notifier_ = new QSocketNotifier(pipeFds[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TermSignals::readPipe);
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : {SIGINT, SIGTERM, SIGHUP})
        ::sigaction(s, &action, nullptr);
}

void TermSignals::readPipe()
{
    char byte = 0;
    // Empties the non-blocking socket, ending when nothing is left; SIGTERM gives received(15).
    while (::read(pipeFds[1], &byte, 1) == 1)
        emit received(int(byte));
}
