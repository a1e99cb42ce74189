// The keyboard's reach into the main window: shortcuts for the buttons and menu entries,
// accelerator letters in the menus, F1 for the help of the field in focus, the list of
// shortcuts, and the focus's return to the control that started an action.
#pragma once
#include "window/app/messages.h"
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <functional>

namespace Ui {
class TForm1;
}
class ControlIndex;
class HelpArea;
class Notebook;
class QAction;
class QMainWindow;
class QWidget;
struct AppEnv;

class KeyboardReach : public QObject
{
    Q_OBJECT
public:
    // What the keys reach: the window (its shortcuts, its focus), the controls, the pages, the
    // help area; and the view's own handlers for a help number and a page the user turned.
    struct Collaborators {
        QMainWindow &window;          // holds the shortcuts; the list's parent; where the focus is
        Ui::TForm1 &ui;               // the buttons and menu entries that get keys
        const ControlIndex &controls; // the field in focus, the transfer buttons
        Notebook &notebook;
        HelpArea &help;
        const AppEnv &env;  // the list's message box
        Messages &messages; // a key's step runs guarded
        UiText text;
        std::function<void(int helpNumber)> showHelp; // as a help icon shows it (HelpIconClick)
        std::function<void()> pageTurned;             // as the user's own page change (TabbedNotebook1Click)
        // A key none of whose buttons can act now (forController: it reads or writes the
        // controller): the user hears why.
        std::function<void(const QKeySequence &keys, bool forController)> cannotAct;
    };
    explicit KeyboardReach(const Collaborators &parts, QObject *parent = nullptr);

    struct Shortcut {
        QKeySequence keys;
        QString name; // what it does, in the current language
    };
    // Every shortcut of the main window, in the order the list shows them.
    QList<Shortcut> shortcuts() const;
    // Help > "Keyboard shortcuts".
    void showList();
    // Accelerator letters for the menu bar and every menu, after the captions changed.
    void markMenus();
    void retranslate(); // its menu entry ("Keyboard shortcuts") in the language now
    // F1: the help of the parameter whose field has the focus; elsewhere the Help page.
    void fieldHelp();

    // The control that has the focus as the user starts an action.
    void noteOrigin();
    // After a message box: the focus goes back to that control, at once or as soon as it can
    // take it again (a transfer's buttons are off until the transfer has ended).
    void returnFocus();
    void controlsChanged();
    // Something put the focus where it belongs after its message: no return owed any more.
    void focusTaken();

private:
    // A window-wide shortcut that presses the first of the given buttons that is on show and on.
    // forController: the buttons read or write the controller (what cannotAct is told).
    QAction *pressing(const char *name, const QKeySequence &keys, const QList<QWidget *> &buttons,
                      bool forController = false);
    // Ctrl+Tab and Ctrl+Shift+Tab anywhere in the window, as the user's own page change.
    void turnPage(int step);

    Collaborators p_;
    QList<QAction *> actions_;
    QPointer<QWidget> origin_;
    bool returnOwed_ = false;
    QPointer<QWidget> leftAt_; // where the focus was when the return became owed
};

// The caption with an accelerator marker before the first letter not in taken, word starts
// first ("Cancel" with C taken: "C&ancel"; an "&" of the caption is doubled); the letter marked
// joins taken, so that the controls marked with one set never share a letter.
QString withAccelerator(const QString &plain, QSet<QChar> &taken);

// A caption without its accelerator marker: "&Load" is "Load", "Save && exit" is "Save & exit".
QString withoutAccelerator(const QString &text);

// Escape closes the window, as its close box would.
void closeOnEscape(QWidget *window);

// In a window that is not a dialog, Enter presses the button that has the focus as well.
void enterPressesButtons(QWidget *window);
