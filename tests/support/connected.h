// The main window with the virtual controller on a pseudo-terminal, holding the three sample
// blocks, ready to connect.
#pragma once
#include "controllerthread.h"
#include "formfixture.h"
#include "sampleblocks.h"
#include "settled.h"

struct Connected {
    explicit Connected(const VirtualControllerOptions &o = {}, const std::function<void(FormFixture &)> &prepare = {})
        : controller(o)
    {
        controller->setBlock(0x52, sample::Basic);
        controller->setBlock(0x53, sample::Pedal);
        controller->setBlock(0x54, sample::Throttle);
        f.ports = {controller.path};
        if (prepare)
            prepare(f);
        f.start();
        form().Timer2.stop();
    }
    TForm1 &form() { return *f.form; }
    FormControls &ui() { return f.ui(); }
    bool connect()
    {
        ui().BitBtn1->click();
        return QTest::qWaitFor([&] { return ui().BitBtn2->isEnabled(); }, 5000);
    }
    int requests() const { return controller->requestsReceived(); }
    QByteArray lastRequest() const { return controller->requests().value(requests() - 1); }
    bool waitIdle(int ms = 5000)
    {
        return QTest::qWaitFor([&] { return controller->idle(); }, ms);
    }
    // Nothing more can come or go without a new transfer (tests/support/settled.h).
    bool waitSettled(int ms = 5000) { return ::waitSettled(controller, form().session(), ms); }

    // Declared before f, so destroyed after it: the window goes while the controller still runs.
    ControllerThread controller;
    FormFixture f;
};

// How many write requests the controller has been sent (from the request numbered from on).
inline int writeFrames(const Connected &c, int from = 0)
{
    int n = 0;
    for (const QByteArray &r : c.controller->requests().mid(from))
        n += quint8(r[0]) == 0x16;
    return n;
}

// Connected, every block read, the messages so far forgotten.
inline bool readAll(Connected &c)
{
    if (!c.connect())
        return false;
    c.ui().BitBtn2->click();
    if (!QTest::qWaitFor([&] { return c.f.texts().contains("Read Flash successfully."); }, 8000))
        return false;
    c.f.messages.clear();
    return c.waitIdle();
}
