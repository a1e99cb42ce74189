// Start-up time and peak memory of the tool's main window against a bare Qt Widgets window.
// Run as "bench_startup bare" or "bench_startup tool"; prints figures, asserts nothing.
#include "window/app/tform1.h"
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>
#include <cstdio>
#include <sys/resource.h>

int main(int argc, char **argv)
{
    QElapsedTimer clock;
    clock.start();
    QApplication app(argc, argv);
    const bool tool = argc > 1 && QByteArray(argv[1]) == "tool";
    std::unique_ptr<QMainWindow> window;
    if (tool) {
        AppEnv env = AppEnv::forProgram(QDir(QApplication::applicationDirPath() + "/..").absolutePath() + '/');
        env.rightsCheck = [] { return true; };
        window = std::make_unique<TForm1>(env);
    } else {
        // The bare program: a window with a menu and a line of text.
        window = std::make_unique<QMainWindow>();
        window->menuBar()->addMenu(QStringLiteral("File"));
        window->setCentralWidget(new QLabel(QStringLiteral("Hello")));
        window->resize(814, 525);
    }
    window->show();
    QTimer::singleShot(0, &app, &QApplication::quit);
    app.exec();
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%s: start-up %.1f ms, peak memory %ld KiB\n", tool ? "tool" : "bare", clock.nsecsElapsed() / 1e6, usage.ru_maxrss);
    return 0;
}
