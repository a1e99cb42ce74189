// SIGINT, SIGTERM and SIGHUP as a Qt signal on the main thread, so that the program can close
// its port (and the port's lock with it) and end in order instead of dying where it stands.
#pragma once
#include <QObject>

class QSocketNotifier;

class TermSignals : public QObject
{
    Q_OBJECT
public:
    // The one instance; the handlers are installed the first time it is asked for.
    static TermSignals &instance();

signals:
    void received(int signal);

private:
    TermSignals();
    void readPipe();
    QSocketNotifier *notifier_ = nullptr;
};
