// What a backups folder of 100 and of 20,000 backups (each of another controller, as a shop's
// season of bikes leaves it) costs: the backup qrdctl makes before a write, and the window's
// first Read Flash against the virtual controller (its backup, made as the blocks come in).
// Each with the files read and the seconds it took, the window's also with the longest time its
// event loop did not run; "new": a folder that has no index yet (the first run after an
// update), "next" and the others: with the index an earlier run left. Prints figures, asserts
// nothing.
#include "benchwindow.h"
#include "core/files/backupstore.h"
#include "core/files/history.h"
#include "core/files/safefile.h"
#include "core/link/frames.h"
#include "heartbeat.h"
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <algorithm>
#include <cstdio>

namespace {
ControllerIdentity identity(int n)
{
    ControllerIdentity id;
    id.manufacturer = "OSTR";
    id.model = "QR01";
    id.hardware = "1.0";
    id.firmware = QStringLiteral("1.0.%1.%2").arg(n / 100).arg(n % 100);
    id.voltageClass = 2;
    id.maxCurrent = 25;
    return id;
}

params::ParameterSet someValues(int n)
{
    params::ParameterSet set;
    set.set(params::ParameterSet::indexOf(frames::PedalAssistCode, "KC"), {QString::number(1 + n % 100), -1});
    return set;
}

// count backups of as many controllers, each a day or more old, written straight to the disk
// (the program's own writer syncs every file: seeding would take the most of the run).
void seed(const QString &folder, int count)
{
    QDir().mkpath(folder);
    const QDateTime start = QDateTime::currentDateTime().addDays(-400);
    for (int i = 0; i < count; ++i) {
        const QDateTime time = start.addSecs(600LL * i);
        QByteArray content = someValues(i).fileContent({}, frames::Blocks);
        content += "[Controller]\r\nIdentity=" + history::identityKey(identity(i)).toUtf8() + "\r\n";
        const QString path = folder + "/QR01_" + time.toString("yyyy-MM-dd_HH-mm-ss") + ".el";
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
            std::fprintf(stderr, "cannot seed %s\n", qPrintable(path));
        f.flush();
        f.setFileTime(time, QFileDevice::FileModificationTime);
    }
}

struct Figures {
    qint64 reads;
    double seconds;
};

template <typename Step> Figures measure(Step step)
{
    const qint64 before = safefile::filesRead();
    QElapsedTimer t;
    t.start();
    step();
    return {safefile::filesRead() - before, t.nsecsElapsed() / 1e9};
}

// The backup step of `qrdctl write`, of a controller the folder does not know yet.
Figures qrdctlWrite(const QString &folder, int n)
{
    return measure([&] {
        history::backUpBeforeWrite(folder, identity(n), someValues(n), frames::Blocks, QString(),
                                   QDateTime::currentDateTime());
    });
}

// indexed: the folder's index made before (as any earlier run of the program leaves it).
void windowReadFlash(int count, bool indexed)
{
    BenchWindow w;
    seed(w.dir.path() + "/backups", count);
    if (indexed)
        backupstore::list(w.dir.path() + "/backups");
    w.show();
    if (!w.connect())
        return;
    const int messages = w.messages;
    Heartbeat beat;
    beat.start();
    const Figures f = measure([&] {
        w.form->ui()->BitBtn2->click();
        if (!QTest::qWaitFor([&] { return w.messages > messages; }, 120000))
            std::fprintf(stderr, "Read Flash did not end\n");
    });
    const double stall = beat.stopMs();
    // The backup's pruning runs beside the window: wait for it, so that the next run starts clean.
    const Figures rest = measure([&] { w.form.reset(); });
    std::printf("  window, first Read Flash%s %7lld files read, %7.2f s (the line alone: about 0.8 s); event loop "
                "stalled at most %.0f ms;"
                " closing: %lld files read, %.2f s\n",
                indexed ? ":     " : ", new:", f.reads, f.seconds, stall, rest.reads, rest.seconds);
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    for (int count : {100, 20000}) {
        std::printf("%d backups, each of another controller:\n", count);
        QTemporaryDir dir;
        const QString folder = dir.path() + "/backups";
        seed(folder, count);
        const Figures first = qrdctlWrite(folder, count + 1);
        const Figures second = qrdctlWrite(folder, count + 2);
        std::printf("  qrdctl write's backup, new:    %7lld files read, %7.2f s\n", first.reads, first.seconds);
        std::printf("  qrdctl write's backup, next:   %7lld files read, %7.2f s\n", second.reads, second.seconds);
        windowReadFlash(count, false);
        windowReadFlash(count, true);
        std::fflush(stdout);
    }
    return 0;
}
