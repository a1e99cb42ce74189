// The virtual controller on its own thread, as a real controller runs beside the program.
#pragma once
#include "virtualcontroller/virtualcontroller.h"
#include <QThread>
#include <memory>

// The controller without its 1200-baud pacing: each answer is written at once. For the tests
// whose subject is not the line's timing; the program's own pauses and waits stay as they are.
inline VirtualControllerOptions unpaced(VirtualControllerOptions o = {})
{
    o.paced = false;
    return o;
}

class ControllerThread
{
public:
    explicit ControllerThread(const VirtualControllerOptions &options = {})
    {
        controller = new VirtualController(options);
        controller->moveToThread(&thread);
        QObject::connect(&thread, &QThread::finished, controller, &QObject::deleteLater);
        thread.start();
        bool opened = false;
        QMetaObject::invokeMethod(
            controller, [&] { opened = controller->open(QString()); }, Qt::BlockingQueuedConnection);
        ok = opened;
        path = controller->portPath();
    }
    ~ControllerThread()
    {
        thread.quit();
        thread.wait();
    }
    VirtualController *operator->() const { return controller; }
    // VirtualController::quiet(), asked on the controller's thread between its reads.
    bool quiet() const
    {
        bool q = false;
        QMetaObject::invokeMethod(
            controller, [&] { q = controller->quiet(); }, Qt::BlockingQueuedConnection);
        return q;
    }

    QThread thread;
    VirtualController *controller = nullptr;
    QString path;
    bool ok = false;
};
