// Runs the built qrdctl with its data folder (XDG_DATA_HOME) in a test's own folder, never the
// real user's, and returns how it ended and what it printed.
#pragma once
#include "controllerthread.h"
#include "sampleblocks.h"
#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

struct Run {
    int status = -1; // the exit code; -1 when it crashed or did not end within two minutes
    QByteArray out;
    QByteArray err;
};

inline Run runQrdctl(const QString &dataHome, const QStringList &args, const QString &workingDir = {})
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    p.setProcessEnvironment(env);
    if (!workingDir.isEmpty())
        p.setWorkingDirectory(workingDir);
    p.start(QStringLiteral(QRDCTL_PATH), args);
    Run r;
    if (!p.waitForFinished(120000))
        return r;
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

// The rows of qrdctl's text output with their columns' padding folded.
inline QList<QByteArray> textRows(const QByteArray &out)
{
    QList<QByteArray> r;
    for (const QByteArray &line : out.split('\n'))
        if (!line.isEmpty())
            r << line.simplified();
    return r;
}

// The virtual controller holding the three sample blocks, for qrdctl to talk to.
struct SampleController {
    explicit SampleController(const VirtualControllerOptions &o) : controller(o)
    {
        controller->setBlock(0x52, sample::Basic);
        controller->setBlock(0x53, sample::Pedal);
        controller->setBlock(0x54, sample::Throttle);
    }
    // The write frames the controller has received since its request number `from`.
    int writeFrames(int from = 0) const
    {
        int n = 0;
        for (const QByteArray &req : controller->requests().mid(from))
            n += quint8(req[0]) == 0x16;
        return n;
    }
    ControllerThread controller;
};
