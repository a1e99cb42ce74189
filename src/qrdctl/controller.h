// The controller as the command line uses it: one call, one answer, each wait bounded.
#pragma once
#include "core/link/session.h"
#include "core/params/parameterset.h"
#include <QString>

class QEventLoop;
#include <stdexcept>

// A failure with the exit status it ends the program with.
struct Failure : std::runtime_error {
    Failure(int status, const QString &message)
        : std::runtime_error(message.toStdString())
        , status(status)
    {
    }
    int status;
};

enum Exit { Ok = 0, Refused = 1, BadUse = 2, NoLine = 3 };

class Controller
{
public:
    // Opens the port and waits for the identity; NoLine when it cannot.
    Controller(const QString &port, int timeoutMs, bool showProgress);
    ~Controller();

    const ControllerIdentity &identity() const { return *session_.identity(); }
    // Reads all three blocks into a set.
    params::ParameterSet readAll();
    // Writes one block of the set; Refused with the controller's message when it refuses a byte.
    void write(const params::ParameterSet &set, std::uint8_t block);

private:
    enum class Outcome { None, Done, Refused, TimedOut, Lost };
    Outcome wait(int ms);
    void finish(Outcome o);
    void progress(const QString &what);

    ControllerSession session_;
    int timeoutMs_;
    bool progress_;
    Outcome outcome_ = Outcome::None;
    QEventLoop *loop_ = nullptr;
    QString reason_;
    int refusedStatus_ = -1;
    std::uint8_t refusedBlock_ = 0;
};
