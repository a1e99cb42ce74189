// The bare Qt Widgets program that start-up is compared with: a window with a menu and a line
// of text, the same size as the tool's.
#include "firstpaint.h"
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("File"));
    window.setCentralWidget(new QLabel(QStringLiteral("Hello")));
    window.resize(814, 525);
    FirstPaint painted(&window);
    window.show();
    return app.exec();
}
