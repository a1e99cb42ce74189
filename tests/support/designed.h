// The window's designed controls on a plain main window, without the view: for tests that build
// one part from its collaborators.
#pragma once
#include "ui_tform1.h"
#include <QMainWindow>

struct Designed {
    Designed() { ui.setupUi(&window); }
    QMainWindow window;
    Ui::TForm1 ui;
};
