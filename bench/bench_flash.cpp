// Read Flash and Write Flash against the virtual controller at 1200 baud, compared with the time
// the line and the protocol's own pauses take: prints figures, asserts nothing.
#include "window/app/tform1.h"
#include "ui_tform1.h"
#include "virtualcontroller/virtualcontroller.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <cstdio>

namespace {
constexpr double ByteMs = VirtualController::ByteMs;
constexpr double GapMs = 100.0; // silence that ends an answer
constexpr double PauseMs = 50.0;
constexpr int Lengths[] = {24, 11, 6};

// Request bytes, answer bytes and the pauses, block after block.
double readFloorMs()
{
    double t = 0;
    for (int n : Lengths)
        t += PauseMs + 2 * ByteMs + (n + 3) * ByteMs + GapMs;
    return t;
}

double writeFloorMs()
{
    double t = 0;
    for (int n : Lengths)
        t += PauseMs + (n + 4) * ByteMs + 3 * ByteMs + GapMs;
    return t;
}
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QThread thread;
    auto *controller = new VirtualController;
    controller->moveToThread(&thread);
    thread.start();
    QMetaObject::invokeMethod(controller, [&] { controller->open(QString()); }, Qt::BlockingQueuedConnection);

    QTemporaryDir dir;
    AppEnv env = AppEnv::forProgram(dir.path() + '/');
    const QString port = controller->portPath();
    env.serialPorts = [port] { return QStringList{port}; };
    env.rightsCheck = [] { return true; };
    int messages = 0;
    env.message = [&](QWidget *, MessageKind, const QString &, const QString &) { ++messages; };
    TForm1 form(env);
    form.show();
    form.Timer2.stop();
    form.ui()->Edit26->setText("5");
    form.ui()->BitBtn1->click();
    if (!QTest::qWaitFor([&] { return form.ui()->BitBtn2->isEnabled(); }, 5000)) {
        std::fprintf(stderr, "no connection\n");
        return 1;
    }
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
    auto measure = [&](QPushButton *button) {
        double total = 0;
        for (int i = 0; i < rounds; ++i) {
            const int before = messages;
            QElapsedTimer t;
            t.start();
            button->click();
            if (!QTest::qWaitFor([&] { return messages > before; }, 10000))
                std::fprintf(stderr, "no answer within 10 s\n");
            total += t.nsecsElapsed() / 1e6;
            QTest::qWait(50);
        }
        return total / rounds;
    };
    const double read = measure(form.ui()->BitBtn2);
    const double write = measure(form.ui()->BitBtn3);
    std::printf("Read Flash:  %7.1f ms  (line and pauses %6.1f ms, ratio %.3f)\n", read, readFloorMs(), read / readFloorMs());
    std::printf("Write Flash: %7.1f ms  (line and pauses %6.1f ms, ratio %.3f)\n", write, writeFloorMs(), write / writeFloorMs());
    thread.quit();
    thread.wait();
    delete controller;
    return 0;
}
