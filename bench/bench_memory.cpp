// The window's memory over many Read Flash + Write Flash cycles against the virtual controller
// (without the line's pacing; the protocol's own pauses stay): resident memory after the first
// ten cycles, at the end, and the growth per cycle in between, with an edit (one undo step)
// before every write. Prints figures, asserts nothing.
//   bench_memory [cycles]   (default 60; the target is flat memory over 1000)
#include "benchwindow.h"
#include "window/params/history.h"
#include <QApplication>
#include <QFile>
#include <QTest>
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
long heapKiB() { return long(mallinfo2().uordblks / 1024); }
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int cycles = argc > 1 ? std::max(11, std::atoi(argv[1])) : 60;
    VirtualControllerOptions options;
    options.paced = false;
    BenchWindow bench(options);
    const int &messages = bench.messages;
    TForm1 &form = bench.show();
    if (!bench.connect())
        return 1;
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
        run(form.ui()->BitBtn3);         // Write Flash, verified
        if (i == 10) {
            afterTen = residentKiB();
            heapAfterTen = heapKiB();
        }
    }
    const long atEnd = residentKiB();
    const long heapAtEnd = heapKiB();
    std::printf("Read Flash + Write Flash, %d cycles (an edit before each write):\n", cycles);
    std::printf("resident memory: %ld KiB connected, %ld KiB after 10 cycles, %ld KiB after %d\n", atStart, afterTen,
                atEnd, cycles);
    std::printf("growth after the first 10: %ld KiB in all, %.1f KiB per cycle; undo steps kept: %d\n",
                atEnd - afterTen, double(atEnd - afterTen) / (cycles - 10), form.parts().history().stack().count());
    std::printf("heap in use: %ld KiB after 10 cycles, %ld KiB at the end, %.1f KiB per cycle\n", heapAfterTen,
                heapAtEnd, double(heapAtEnd - heapAfterTen) / (cycles - 10));
    form.ui()->BitBtn11->click();
    return 0;
}
