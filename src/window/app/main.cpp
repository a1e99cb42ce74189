// Program entry: the main window first, then the four secondary windows, then the message loop.
#include "window/app/tform1.h"
#include "window/files/files.h"
#include "window/app/parts.h"
#include "window/files/recovery.h"
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#ifndef QRD_VERSION
#define QRD_VERSION "unknown"
#endif

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("qrdcontroller"));
    QApplication::setApplicationVersion(QStringLiteral(QRD_VERSION));
    // The desktop entry the window belongs to (on Wayland, the window's app id). On X11 a window
    // is matched by its class (WM_CLASS), which Qt takes from the application name above:
    // "qrdcontroller", the entry's StartupWMClass.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.ostrel.qrdcontroller"));
    QCommandLineParser cli;
    cli.setApplicationDescription(QStringLiteral("Configuration tool for the motor controller."));
    cli.addHelpOption();
    cli.addVersionOption();
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Serial port to offer first, e.g. the virtual controller's."),
                                  QStringLiteral("path"));
    cli.addOption(port);
    cli.addPositionalArgument(QStringLiteral("file"), QStringLiteral("A parameter file (.el) to load, as File > Load does."),
                              QStringLiteral("[file]"));
    cli.process(app);
    // Portable when the program's folder is writable, else installed: decided once, here.
    const places::Places places = places::Places::decide(QDir(QApplication::applicationDirPath()).absolutePath());
    TForm1 Form1(AppEnv::forProgram(places, cli.value(port)));
    // Interrupted or told to end (a logout, a shutdown): the port closed, unsaved edits kept
    // for the next start, and the program ends without a question nobody may be there to
    // answer. exit(), unlike quit(), asks no window whether it may close.
    recovery::endOnSignals(Form1, [](int status) { QCoreApplication::exit(status); });
    Form1.show();
    // A file opened with the program (its icon, "Open with"): loaded as File > Load loads it,
    // the user choosing its pages; nothing of it goes to the controller by itself.
    if (!cli.positionalArguments().isEmpty()) {
        const QString file = QFileInfo(cli.positionalArguments().constFirst()).absoluteFilePath();
        QTimer::singleShot(0, &Form1, [&Form1, file] { Form1.parts().files().LoadParameterFile(file); });
    }
    return app.exec();
}
