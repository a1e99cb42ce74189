// A controller session with the virtual controller beside it on a pseudo-terminal, holding the
// three sample blocks; what the session writes comes from `toWrite`. The line is unpaced: the
// program's own pauses and silences are what these tests look at.
#pragma once
#include "controllerthread.h"
#include "core/link/session.h"
#include "sampleblocks.h"
#include <QMap>
#include <QSignalSpy>
#include <QTest>

struct Line {
    explicit Line(const VirtualControllerOptions &o = {}) : controller(unpaced(o))
    {
        controller->setBlock(0x52, sample::Basic);
        controller->setBlock(0x53, sample::Pedal);
        controller->setBlock(0x54, sample::Throttle);
        session.setBlockSource(
            [this](std::uint8_t block) -> std::optional<QByteArray> { return toWrite.value(block); });
        toWrite = {{0x52, QByteArray(24, 0x11)},
                   {0x53, QByteArray(11, 0x13)},
                   {0x54, QByteArray::fromHex("131113110000")}};
    }
    bool connect()
    {
        QSignalSpy identity(&session, &ControllerSession::identityReceived);
        session.connectTo(controller.path);
        return identity.wait(5000) || identity.size() == 1;
    }
    bool waitIdle(int ms = 10000)
    {
        return QTest::qWaitFor([&] { return session.pending() == PendingRequest::Idle && controller->idle(); }, ms);
    }

    ControllerThread controller;
    ControllerSession session;
    QMap<std::uint8_t, QByteArray> toWrite;
};
