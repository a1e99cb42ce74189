// StopComm with a write the driver holds: the port given is one whose far end never reads (the
// virtual controller with --deaf); a write of 256 KiB fills the driver's buffer and the rest
// stays with the driver. Prints how long each close took, asserts nothing. The same program
// runs on Linux and, built for Windows, under Wine (bench/line-windows.sh runs both).
#include "core/link/comm.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: bench_stopcomm PORT [rounds]\n");
        return 2;
    }
    const int rounds = args.size() > 2 ? args[2].toInt() : 5;
    QList<double> ms;
    for (int i = 0; i < rounds; ++i) {
        TComm comm;
        comm.CommName = args[1];
        comm.SetBaudRate(1200);
        try {
            comm.StartComm();
        } catch (const CommError &e) {
            std::fprintf(stderr, "%s\n", qPrintable(describeOpenFailure(e)));
            return 3;
        }
        comm.WriteCommData(QByteArray(256 * 1024, 'x'));
        // Room for the driver to take what it can.
        QEventLoop loop;
        QTimer::singleShot(100, &loop, &QEventLoop::quit);
        loop.exec();
        QElapsedTimer t;
        t.start();
        comm.StopComm();
        ms << t.nsecsElapsed() / 1e6;
    }
    std::sort(ms.begin(), ms.end());
    std::printf("StopComm with a write held by the driver (%d rounds): median %.2f ms, longest %.2f ms\n", rounds,
                ms[ms.size() / 2], ms.last());
    return 0;
}
