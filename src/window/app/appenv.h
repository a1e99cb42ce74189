// What the main window takes from its surroundings. The real program uses forProgram();
// tests hand in their own folder, ports, rights result, clock, dialogs and message boxes.
#pragma once
#include "core/files/settings.h"
#include "core/link/ports.h"
#include "core/paths/places.h"
#include "window/app/messages.h"
#include <QDateTime>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>

class QPrinter;
class QWidget;

// A list of changes to confirm: a heading, a table, optionally a check box per block, buttons.
struct ChangesRequest {
    QString title;
    QString heading;
    QStringList columns;
    QList<QStringList> rows;
    QStringList blockChoices; // one check box each, checked at first; empty: none
    QStringList buttons;      // the last one cancels
    bool rowChoices = false;  // a check box per row (in its first column), checked at first
    QStringList warnings;     // shown above the table; they stop nothing
    QString counts;           // a line under the heading ("3 will change, 39 unchanged")
    // What each row's change does, one per row, shown as one more column under effectsColumn;
    // empty: no such column.
    QStringList effects = {};
    QString effectsColumn = {};
};

struct ChangesAnswer {
    int button = -1;             // index of the button pressed; -1 closed
    QList<bool> chosen;          // per block choice
    QList<bool> chosenRows = {}; // per row, with rowChoices; a row it lacks counts as chosen
};

struct AppEnv {
    places::Places places; // where every file is read and written
    std::function<QStringList()> serialPorts;
    std::function<SerialRights()> rightsCheck;
    // Where the connection check (Help > "Check connection...") reads the machine.
    diag::Roots machine;
    std::function<QDateTime()> now;
    // Shows a modal message box; returns when the user has confirmed it.
    Messages::Show message;
    // The open dialog of "Load transl. file" (empty: cancelled).
    std::function<QString(QWidget *parent, const QString &directory)> openFileName;
    // The save dialog of the text export (empty: cancelled).
    std::function<QString(QWidget *parent)> saveFileName;
    // The save dialog of "Export PDF...", starting with the suggested name (empty: cancelled).
    std::function<QString(QWidget *parent, const QString &suggested)> savePdfName;
    // The save dialog of "Save support bundle...", starting at the suggested path (empty: cancelled).
    std::function<QString(QWidget *parent, const QString &suggested)> saveBundleName;
    // The print dialog: sets up the printer; false when cancelled.
    std::function<bool(QWidget *parent, QPrinter &printer)> choosePrinter;
    // The job sheet's checklist before it is printed: a check box per item; what was ticked,
    // nothing when cancelled. Not set: nothing is asked and nothing is ticked.
    std::function<std::optional<QList<bool>>(QWidget *parent, const QString &title, const QString &intro,
                                             const QStringList &items, const QStringList &buttons)>
        tickChecklist;
    // Asks a question with the given buttons; returns the index of the one pressed, -1 when
    // the question was closed without an answer.
    std::function<int(QWidget *parent, const QString &text, const QStringList &buttons)> ask;
    // Lets the user pick one of the items; -1 when cancelled.
    std::function<int(QWidget *parent, const QString &title, const QStringList &items, const QStringList &buttons)>
        chooseItem;
    // Shows a list of changes and waits for the answer.
    std::function<ChangesAnswer(QWidget *parent, const ChangesRequest &request)> showChanges;
    // Hands an address or a folder to the desktop.
    std::function<bool(const QUrl &)> openUrl;
    // The screen area the window must fit into at start, or else it shows its scroll bars;
    // none given: the window is left as designed.
    std::function<QRect()> screenArea;
    // Whether the four-second start-up job runs by itself; tests that drive it start Timer2 themselves.
    bool bannerTimerRuns = true;

    // extraPort (from --port) is offered first and selected, whether or not it exists yet:
    // Connect then says why it cannot be opened.
    static AppEnv forProgram(const places::Places &places, const QString &extraPort = {});
};
