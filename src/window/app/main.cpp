// Program entry: the main window first, then the four secondary windows, then the message loop.
#include "window/app/tform1.h"
#include <QApplication>
#include <QDir>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("qrdcontroller"));
    TForm1 Form1(AppEnv::forProgram(QDir(QApplication::applicationDirPath()).absolutePath() + QLatin1Char('/')));
    Form1.show();
    return app.exec();
}
