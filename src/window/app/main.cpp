// Program entry: the main window first, then the four secondary windows, then the message loop.
#include "window/app/tform1.h"
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("qrdcontroller"));
    QCommandLineParser cli;
    cli.setApplicationDescription(QStringLiteral("Configuration tool for the motor controller."));
    cli.addHelpOption();
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Serial port to offer first, e.g. the virtual controller's."),
                                  QStringLiteral("path"));
    cli.addOption(port);
    cli.process(app);
    // Portable when the program's folder is writable, else installed: decided once, here.
    const places::Places places = places::Places::decide(QDir(QApplication::applicationDirPath()).absolutePath());
    TForm1 Form1(AppEnv::forProgram(places, cli.value(port)));
    Form1.show();
    return app.exec();
}
