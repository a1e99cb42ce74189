// Waiting for the line to come to rest instead of sleeping: a test of what does not happen
// (no retry, no second message, nothing sent) waits until nothing more can come without a new
// request, and then looks once.
#pragma once
#include "controllerthread.h"
#include "core/link/comm.h"
#include "core/link/session.h"
#include <QCoreApplication>
#include <QTest>

// Nothing on the line either way: the controller has sent every answer it owes (the late and
// the repeated ones too) and has read every byte the program sent; the program has read every
// byte of the answers and handed them over as chunks (their silence has passed).
inline bool lineQuiet(const ControllerThread &controller, const TComm &comm)
{
    // Asked while this thread, the program's, stands still: nothing it reads can change here.
    return controller.quiet() && !comm.receiving();
}

// The line is quiet and the session holds nothing for later: no request waits for its pause,
// no connect request for its retry. Only a new transfer or a new answer can send anything now.
inline bool settled(const ControllerThread &controller, const ControllerSession &session)
{
    return lineQuiet(controller, session.comm()) && !session.sending() && !session.retrying();
}

// Each wait first handles what the program has already posted to itself (a signal queued, a
// timer due now), so that an outcome on its way is seen even when the line is at rest already.
inline bool waitQuiet(const ControllerThread &controller, const TComm &comm, int ms = 5000)
{
    QCoreApplication::processEvents();
    return QTest::qWaitFor([&] { return lineQuiet(controller, comm); }, ms);
}

inline bool waitSettled(const ControllerThread &controller, const ControllerSession &session, int ms = 5000)
{
    QCoreApplication::processEvents();
    return QTest::qWaitFor([&] { return settled(controller, session); }, ms);
}
