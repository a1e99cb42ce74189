// Start-up as a user waits for it: from starting the process to its first painted frame, for
// the tool, for its main window's form alone (the designer's layout set up and shown, same
// fonts, no program logic) and for a bare Qt Widgets program (bench_bare), in turns. Prints the
// median and spread of each and of the ratios, and the peak memory; asserts nothing.
//   bench_startup [rounds]        the comparison (default 15 rounds)
//   bench_startup --child         one start of the tool (used by the comparison)
//   bench_startup --form          one start of the form alone
#include "firstpaint.h"
#include "ui_tform1.h"
#include "window/app/tform1.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QProcess>
#include <algorithm>
#include <vector>

namespace {
struct Start {
    double ms = -1;
    long peakKiB = 0;
};

Start timeStart(const QString &program, const QStringList &args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    p.start(program, args);
    Start s;
    while (p.waitForReadyRead(20000)) {
        const QByteArray line = p.readLine();
        if (line.startsWith("painted ")) {
            s.ms = clock.nsecsElapsed() / 1e6;
            s.peakKiB = line.mid(8).trimmed().toLong();
            break;
        }
    }
    p.waitForFinished(20000);
    return s;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void report(const char *what, std::vector<double> v, const char *unit)
{
    std::sort(v.begin(), v.end());
    std::printf("%-22s median %8.2f %s   spread %8.2f .. %8.2f\n", what, median(v), unit, v.front(), v.back());
}
} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && QByteArray(argv[1]) == "--child") {
        QApplication app(argc, argv);
        AppEnv env = AppEnv::forProgram(
            places::Places::portable(QDir(QApplication::applicationDirPath() + "/..").absolutePath()));
        env.rightsCheck = [] { return SerialRights{true, {}, {}}; };
        TForm1 window(env);
        FirstPaint painted(&window);
        window.show();
        return app.exec();
    }
    if (argc > 1 && QByteArray(argv[1]) == "--form") {
        QApplication app(argc, argv);
        QApplication::setFont(sansFont(11));
        QApplication::setFont(sansFont(11), "QLineEdit");
        QApplication::setFont(sansFont(11), "QComboBox");
        QMainWindow window;
        Ui::TForm1 ui;
        ui.setupUi(&window);
        FirstPaint painted(&window);
        window.show();
        return app.exec();
    }
    QCoreApplication app(argc, argv);
    const int pairs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const QString dir = QCoreApplication::applicationDirPath();
    std::vector<double> tool, bare, form, ratio, formRatio, toolMem, bareMem, memRatio;
    for (int i = 0; i < pairs + 1; ++i) {
        // Alternating which goes first; the first pair only warms the caches.
        Start b, t, f;
        if (i % 2) {
            t = timeStart(dir + "/bench_startup", {"--child"});
            f = timeStart(dir + "/bench_startup", {"--form"});
            b = timeStart(dir + "/bench_bare", {});
        } else {
            b = timeStart(dir + "/bench_bare", {});
            f = timeStart(dir + "/bench_startup", {"--form"});
            t = timeStart(dir + "/bench_startup", {"--child"});
        }
        if (t.ms < 0 || b.ms < 0 || f.ms < 0) {
            std::fprintf(stderr, "a start did not paint\n");
            return 1;
        }
        if (i == 0)
            continue;
        tool.push_back(t.ms);
        bare.push_back(b.ms);
        form.push_back(f.ms);
        ratio.push_back(t.ms / b.ms);
        formRatio.push_back(t.ms / f.ms);
        toolMem.push_back(t.peakKiB / 1024.0);
        bareMem.push_back(b.peakKiB / 1024.0);
        memRatio.push_back(double(t.peakKiB) / double(b.peakKiB));
    }
    std::printf("Start to first painted frame, %d rounds (offscreen platform):\n", pairs);
    report("bare Qt Widgets", bare, "ms");
    report("form alone", form, "ms");
    report("tool", tool, "ms");
    report("tool / bare", ratio, "x ");
    report("tool / form alone", formRatio, "x ");
    report("peak memory bare", bareMem, "MiB");
    report("peak memory tool", toolMem, "MiB");
    report("memory tool / bare", memRatio, "x ");
    return 0;
}
