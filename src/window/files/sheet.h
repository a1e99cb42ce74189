// The printed sheet (File > "Print..." and "Export PDF..."): the program and the date, the
// controller's identity when connected, and every parameter of the three pages with its
// caption in the current language, its value as the page shows it, and the controller's value
// beside it where the two differ.
#pragma once
#include "window/app/messages.h"
#include <QList>
#include <QString>

namespace Ui {
class TForm1;
}
class Connection;
class ControlIndex;
class ControllerSession;
class Notebook;
class SessionBackup;
class QWidget;
struct AppEnv;

namespace sheet {

// What the sheet is made of: the pages and their captions, the identity shown in the panel,
// the controller's values and the session's first reads, the clock, the dialogs.
struct Sources {
    QWidget &window;                  // the dialogs' parent
    const Ui::TForm1 &ui;             // the identity's labels of the right-hand panel
    const ControlIndex &controls;     // the pages' fields and captions
    const Notebook &notebook;         // the pages' captions
    const Connection &connection;     // whether a controller is connected
    const ControllerSession &session; // the controller's values
    const SessionBackup &backup;      // what the session first read of each block
    const AppEnv &env;
    Messages &messages;
    UiText text;
    int language = 0; // the window's language index, for the checklist's file
};

// The sheet as a rich text document's HTML; the install and safety checklist at its end, each
// item ticked as given (none: unticked).
QString html(const Sources &form, const QList<bool> &ticked = {});
// Asks for a printer and prints the sheet on it.
void print(const Sources &form);
// Asks for a file name and writes the sheet there as a PDF, through the safe writer.
void exportPdf(const Sources &form);

} // namespace sheet
