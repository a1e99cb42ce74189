// Program entry: the main window first, then the four secondary windows, then the message loop.
#include "window/app/parts.h"
#include "window/app/tform1.h"
#include "window/files/files.h"
#include "window/files/recovery.h"
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#ifndef QRD_VERSION
#define QRD_VERSION "unknown"
#endif

namespace {
void nameTheProgram()
{
    QCoreApplication::setApplicationName(QStringLiteral("qrdcontroller"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QRD_VERSION));
}
} // namespace

int main(int argc, char **argv)
{
    QCommandLineParser cli;
    cli.setApplicationDescription(QStringLiteral("Configuration tool for the motor controller."));
    const QCommandLineOption help = cli.addHelpOption();
    const QCommandLineOption version = cli.addVersionOption();
    const QCommandLineOption port(QStringLiteral("port"),
                                  QStringLiteral("Serial port to offer first, e.g. the virtual controller's."),
                                  QStringLiteral("path"));
    cli.addOption(port);
    cli.addPositionalArgument(QStringLiteral("file"),
                              QStringLiteral("A parameter file (.el) to load, as File > Load does."),
                              QStringLiteral("[file]"));
    // --help and --version print and end without a display: they are answered before the
    // window's application, which needs one, is made.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (cli.parse(arguments) && (cli.isSet(help) || cli.isSet(version) || cli.isSet(QStringLiteral("help-all")))) {
        QCoreApplication printing(argc, argv);
        nameTheProgram();
        cli.process(printing); // prints and ends the program
        return 0;
    }
    QApplication app(argc, argv);
    nameTheProgram();
    // The desktop entry the window belongs to (on Wayland, the window's app id). On X11 a window
    // is matched by its class (WM_CLASS), which Qt takes from the application name above:
    // "qrdcontroller", the entry's StartupWMClass.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.ostrel.qrdcontroller"));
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
