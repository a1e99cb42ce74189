// Read Flash and Write Flash (verified, as by default) in the window against the virtual controller at 1200 baud: each
// chain against the pure wire time of its bytes and against the protocol's floor (wire time,
// pauses and the silences that end answers), and the longest time the window's event loop did
// not run (a 5 ms heartbeat), during the chains and while connecting to a silent controller.
// Prints figures, asserts nothing.
#include "benchwindow.h"
#include "heartbeat.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <algorithm>
#include <cstdio>

namespace {
constexpr double ByteMs = VirtualController::ByteMs;
constexpr double GapMs = 100.0; // silence that ends an answer
constexpr double PauseMs = 50.0;
constexpr int Lengths[] = {24, 11, 6};

// Bytes on the line: requests and answers, as the controller frames them (what follows the
// data of a data frame: 1 byte or none; an acknowledgement: 2 or 3 bytes).
struct Framing {
    DataSum data;
    AckTail ack;
    const char *name;
    int dataTrailer() const { return data == DataSum::None ? 0 : 1; }
    int ackBytes() const { return ack == AckTail::None ? 2 : 3; }
};

double readWireMs(const Framing &f)
{
    double t = 0;
    for (int n : Lengths)
        t += (2 + n + 2 + f.dataTrailer()) * ByteMs;
    return t;
}

double writeWireMs(const Framing &f)
{
    double t = 0;
    for (int n : Lengths)
        t += (n + 4 + f.ackBytes()) * ByteMs;
    return t;
}

constexpr double floorOf(double wire, int steps = 3) { return wire + steps * (PauseMs + GapMs); }

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchWindow bench;
    VirtualController *controller = bench.controller;
    const int &messages = bench.messages;
    TForm1 &form = bench.show();
    form.ui()->Edit26->setText("5");
    // Start-up, with its first frame, is over before connecting is timed.
    QTest::qWait(300);
    Heartbeat heart;

    heart.start();
    if (!bench.connect())
        return 1;
    const double connectFreeze = heart.stopMs();

    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    auto measure = [&](QPushButton *button, double *freeze, int *requests) {
        std::vector<double> times;
        *freeze = 0;
        *requests = 0;
        for (int i = 0; i < rounds; ++i) {
            const int before = messages;
            const int asked = int(controller->requests().size());
            QElapsedTimer t;
            heart.start();
            t.start();
            button->click();
            if (!QTest::qWaitFor([&] { return messages > before; }, 10000))
                std::fprintf(stderr, "no answer within 10 s\n");
            times.push_back(t.nsecsElapsed() / 1e6);
            *freeze = std::max(*freeze, heart.stopMs());
            QTest::qWait(150);
            *requests = std::max(*requests, int(controller->requests().size()) - asked);
        }
        std::sort(times.begin(), times.end());
        return times[times.size() / 2];
    };
    // Against the floor with the silences that end answers, and without them (bytes and pauses).
    auto line = [](const char *what, double ms, double wire, int steps, double freeze, int requests) {
        const double bare = wire + steps * PauseMs;
        std::printf("  %-22s %7.1f ms   wire %6.1f ms   floor %6.1f ms (x%.3f)   without silences %6.1f ms (x%.3f)   "
                    "%d requests   "
                    "longest freeze %5.1f ms\n",
                    what, ms, wire, floorOf(wire, steps), ms / floorOf(wire, steps), bare, ms / bare, requests, freeze);
    };

    // Every usual framing; each is learned anew by a new connection, from its first answers.
    const Framing framings[] = {
        {DataSum::WithCode, AckTail::Sum, "data: sum with code; ack: 3 bytes, sum"},
        {DataSum::WithoutCode, AckTail::StatusAgain, "data: sum without code; ack: 3 bytes, status again"},
        {DataSum::None, AckTail::None, "data: no sum; ack: 2 bytes"},
        {DataSum::WithCode, AckTail::None, "data: sum with code; ack: 2 bytes"},
        {DataSum::None, AckTail::Sum, "data: no sum; ack: 3 bytes, sum"},
    };
    // The specified sequences first; the read before each write is measured on its own below.
    form.session().setRecheckBeforeWrite(false);
    std::printf("Median of %d rounds, 1200 baud, after the first answers of each connection:\n", rounds);
    for (const Framing &f : framings) {
        VirtualControllerOptions o;
        o.dataSum = f.data;
        o.ackTail = f.ack;
        controller->setOptions(o);
        form.ui()->BitBtn11->click();
        if (!bench.connect())
            return 1;
        // The first answers teach the framing: one round of each, not counted.
        for (QPushButton *b : {form.ui()->BitBtn2, form.ui()->BitBtn3}) {
            const int before = messages;
            b->click();
            if (!QTest::qWaitFor([&] { return messages > before; }, 10000))
                std::fprintf(stderr, "no answer within 10 s\n");
            QTest::qWait(150);
        }
        double freeze = 0;
        int requests = 0;
        for (const bool atLastByte : {false, true}) {
            form.session().setEndAtLastByte(atLastByte);
            std::printf("%s, answers end %s\n", f.name,
                        atLastByte ? "at their last byte" : "with the silence after them");
            const double read = measure(form.ui()->BitBtn2, &freeze, &requests);
            line("Read Flash", read, readWireMs(f), 3, freeze, requests);
            const double verified = measure(form.ui()->BitBtn3, &freeze, &requests);
            // Verified after each block: three writes and three read-backs, each with its pause and silence.
            line("Write Flash, verified", verified, writeWireMs(f) + readWireMs(f), 6, freeze, requests);
            form.session().setVerifyAfterWrite(false);
            const double plain = measure(form.ui()->BitBtn3, &freeze, &requests);
            line("Write Flash", plain, writeWireMs(f), 3, freeze, requests);
            // The Basic page's write: its frame and acknowledgement.
            const double page = measure(form.ui()->BitBtn4, &freeze, &requests);
            line("Basic page's Write", page, (24 + 4 + f.ackBytes()) * ByteMs, 1, freeze, requests);
            form.session().setVerifyAfterWrite(true);
        }
    }

    // What reading the blocks once more right before a write costs it.
    {
        double freeze = 0;
        int requests = 0;
        form.session().setRecheckBeforeWrite(true);
        form.session().setEndAtLastByte(false);
        std::printf("%s, answers end with the silence, each block read once more right before the write\n",
                    framings[4].name);
        const double rechecked = measure(form.ui()->BitBtn3, &freeze, &requests);
        const Framing &f = framings[4];
        line("Write Flash, verified", rechecked, writeWireMs(f) + 2 * readWireMs(f), 9, freeze, requests);
    }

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

    std::printf("Connecting:  longest freeze %5.1f ms until the identity, %5.1f ms over 2 s with a silent controller\n",
                connectFreeze, silentFreeze);
    return 0;
}
