// Read Flash and Write Flash (verified, as by default) in the window against the virtual controller at 1200 baud: each
// chain against the pure wire time of its bytes and against the protocol's floor (wire time,
// pauses and the silences that end answers), and the longest time the window's event loop did
// not run (a 5 ms heartbeat), during the chains and while connecting to a silent controller.
// Prints figures, asserts nothing.
#include "window/app/tform1.h"
#include "ui_tform1.h"
#include "virtualcontroller/virtualcontroller.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <cstdio>

namespace {
constexpr double ByteMs = VirtualController::ByteMs;
constexpr double GapMs = 100.0; // silence that ends an answer
constexpr double PauseMs = 50.0;
constexpr int Lengths[] = {24, 11, 6};

// Bytes on the line: requests and answers (code, length, data, checksum; acks are 3 bytes).
double readWireMs()
{
    double t = 0;
    for (int n : Lengths)
        t += (2 + n + 3) * ByteMs;
    return t;
}

double writeWireMs()
{
    double t = 0;
    for (int n : Lengths)
        t += (n + 4 + 3) * ByteMs;
    return t;
}

constexpr double floorOf(double wire, int steps = 3)
{
    return wire + steps * (PauseMs + GapMs);
}

// Write Flash as the window runs it by default: each block written, then read back.
double verifiedWriteWireMs()
{
    return writeWireMs() + readWireMs();
}

// The longest gap between the ticks of a 5 ms timer: how long the window could not react.
class Heartbeat
{
public:
    Heartbeat()
    {
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const qint64 now = clock_.nsecsElapsed();
            worst_ = std::max(worst_, now - last_);
            last_ = now;
        });
    }
    void start()
    {
        worst_ = 0;
        clock_.start();
        last_ = 0;
        timer_.start(5);
    }
    double stopMs()
    {
        timer_.stop();
        return worst_ / 1e6;
    }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 worst_ = 0;
};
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
    AppEnv env = AppEnv::forProgram(places::Places::portable(dir.path(), dir.path() + "/backups"));
    const QString port = controller->portPath();
    env.serialPorts = [port] { return QStringList{port}; };
    env.rightsCheck = [] { return SerialRights{true, {}}; };
    env.bannerTimerRuns = false;
    int messages = 0;
    env.message = [&](QWidget *, MessageKind, const QString &, const QString &) { ++messages; };
    env.showChanges = [](QWidget *, const ChangesRequest &r) { return ChangesAnswer{0, QList<bool>(r.blockChoices.size(), true)}; };
    TForm1 form(env);
    form.show();
    form.ui()->Edit26->setText("5");
    // Start-up, with its first frame, is over before connecting is timed.
    if (!QTest::qWaitForWindowExposed(&form))
        std::fprintf(stderr, "the window was not shown\n");
    QTest::qWait(300);
    Heartbeat heart;

    heart.start();
    form.ui()->BitBtn1->click();
    if (!QTest::qWaitFor([&] { return form.ui()->BitBtn2->isEnabled(); }, 5000)) {
        std::fprintf(stderr, "no connection\n");
        return 1;
    }
    const double connectFreeze = heart.stopMs();

    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    auto measure = [&](QPushButton *button, double *freeze) {
        std::vector<double> times;
        *freeze = 0;
        for (int i = 0; i < rounds; ++i) {
            const int before = messages;
            QElapsedTimer t;
            heart.start();
            t.start();
            button->click();
            if (!QTest::qWaitFor([&] { return messages > before; }, 10000))
                std::fprintf(stderr, "no answer within 10 s\n");
            times.push_back(t.nsecsElapsed() / 1e6);
            *freeze = std::max(*freeze, heart.stopMs());
            QTest::qWait(150);
        }
        std::sort(times.begin(), times.end());
        return times[times.size() / 2];
    };
    double readFreeze = 0, writeFreeze = 0;
    const double read = measure(form.ui()->BitBtn2, &readFreeze);
    const double write = measure(form.ui()->BitBtn3, &writeFreeze);

    // Connecting to a controller that never answers: the handshake repeats for two seconds.
    form.ui()->BitBtn11->click();
    VirtualControllerOptions silent;
    silent.silent = true;
    controller->setOptions(silent);
    heart.start();
    form.ui()->BitBtn1->click();
    QTest::qWait(2000);
    const double silentFreeze = heart.stopMs();
    form.ui()->BitBtn11->click();

    std::printf("Median of %d rounds, 1200 baud:\n", rounds);
    std::printf("Read Flash:  %7.1f ms   wire %6.1f ms (x%.2f)   protocol floor %6.1f ms (x%.3f)   longest freeze %5.1f ms\n",
                read, readWireMs(), read / readWireMs(), floorOf(readWireMs()), read / floorOf(readWireMs()), readFreeze);
    // Verified after each block: three writes and three read-backs, each with its pause and silence.
    std::printf("Write Flash, verified: %7.1f ms   wire %6.1f ms (x%.2f)   protocol floor %6.1f ms (x%.3f)   longest freeze %5.1f ms\n",
                write, verifiedWriteWireMs(), write / verifiedWriteWireMs(), floorOf(verifiedWriteWireMs(), 6),
                write / floorOf(verifiedWriteWireMs(), 6), writeFreeze);
    std::printf("Connecting:  longest freeze %5.1f ms until the identity, %5.1f ms over 2 s with a silent controller\n",
                connectFreeze, silentFreeze);
    thread.quit();
    thread.wait();
    delete controller;
    return 0;
}
