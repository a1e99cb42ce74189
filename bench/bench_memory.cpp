// The window's memory over many Read Flash + Write Flash cycles against the virtual controller
// (without the line's pacing; the protocol's own pauses stay): resident memory after the first
// ten cycles, at the end, and the growth per cycle in between, with an edit (one undo step)
// before every write. Prints figures, asserts nothing.
//   bench_memory [cycles]   (default 60; the target is flat memory over 1000)
#include "window/app/tform1.h"
#include "window/params/history.h"
#include "ui_tform1.h"
#include "virtualcontroller/virtualcontroller.h"
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <cstdio>
#include <malloc.h>
#include <unistd.h>

namespace {
// Resident memory in KiB, from the kernel's own count.
long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}
// Heap bytes in use (not what the allocator keeps in reserve): growth here is kept data.
long heapKiB()
{
    return long(mallinfo2().uordblks / 1024);
}
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int cycles = argc > 1 ? std::max(11, std::atoi(argv[1])) : 60;
    QThread thread;
    VirtualControllerOptions options;
    options.paced = false;
    auto *controller = new VirtualController(options);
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
    env.ask = [](QWidget *, const QString &, const QStringList &) { return 0; };
    env.showChanges = [](QWidget *, const ChangesRequest &r) { return ChangesAnswer{0, QList<bool>(r.blockChoices.size(), true)}; };
    TForm1 form(env);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        std::fprintf(stderr, "the window was not shown\n");
    form.ui()->BitBtn1->click();
    if (!QTest::qWaitFor([&] { return form.ui()->BitBtn2->isEnabled(); }, 5000)) {
        std::fprintf(stderr, "no connection\n");
        return 1;
    }
    const auto run = [&](QPushButton *button) {
        const int before = messages;
        button->click();
        if (!QTest::qWaitFor([&] { return messages > before && form.ui()->BitBtn2->isEnabled(); }, 20000))
            std::fprintf(stderr, "no answer within 20 s\n");
    };
    long afterTen = 0, heapAfterTen = 0;
    const long atStart = residentKiB();
    for (int i = 1; i <= cycles; ++i) {
        run(form.ui()->BitBtn2); // Read Flash
        form.ui()->Edit1->setText(QString::number(15 + i % 5));
        form.parts().history().record(); // the edit, as leaving the field makes it
        run(form.ui()->BitBtn3); // Write Flash, verified
        if (i == 10) {
            afterTen = residentKiB();
            heapAfterTen = heapKiB();
        }
    }
    const long atEnd = residentKiB();
    const long heapAtEnd = heapKiB();
    std::printf("Read Flash + Write Flash, %d cycles (an edit before each write):\n", cycles);
    std::printf("resident memory: %ld KiB connected, %ld KiB after 10 cycles, %ld KiB after %d\n", atStart, afterTen, atEnd, cycles);
    std::printf("growth after the first 10: %ld KiB in all, %.1f KiB per cycle; undo steps kept: %d\n", atEnd - afterTen,
                double(atEnd - afterTen) / (cycles - 10), form.parts().history().stack().count());
    std::printf("heap in use: %ld KiB after 10 cycles, %ld KiB at the end, %.1f KiB per cycle\n", heapAfterTen, heapAtEnd,
                double(heapAtEnd - heapAfterTen) / (cycles - 10));
    form.ui()->BitBtn11->click();
    thread.quit();
    thread.wait();
    delete controller;
    return 0;
}
