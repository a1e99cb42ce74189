// Ending by a signal (SIGTERM, SIGHUP, SIGINT: a logout, a shutdown, Ctrl+C): the port is
// closed and the program ends without asking anything, for nobody may be there to answer.
// Edits that were neither saved nor written are kept in a recovery file, which the next start
// offers to put back into the pages; the file goes once the question is answered.
#pragma once
#include "window/app/messages.h"
#include <QString>
#include <functional>

class ControlIndex;
class ControllerSession;
class PageHistory;
class PageMarks;
class QWidget;
struct AppEnv;
namespace places {
struct Places;
}

namespace recovery {

// What the recovery uses: the pages and whether they hold unsaved edits, the line it closes,
// the question at start and the step it records.
struct Pages {
    QWidget &window;              // the question's parent; the signals are followed while it lives
    ControllerSession &session;   // closed on a signal
    const ControlIndex &controls; // the pages' fields
    const PageMarks &marks;       // whether the pages hold unsaved edits
    PageHistory &history;         // the values put back are one step that can be undone
    const AppEnv &env;            // the places and the question
    UiText text;
};

// The recovery file of these places: "recovery.el" in the user's data folder (portable:
// beside the program).
QString filePath(const places::Places &places);

// Keeps the pages in the recovery file when they hold unsaved edits; false when they held
// none or the file could not be written.
bool keepUnsavedEdits(const Pages &pages);

// Whether the recovery file holds the pages as they are: closing then loses nothing, as the
// next start offers them.
bool pagesKept(const Pages &pages);

// From now on a signal keeps the edits, closes the port and calls end(128 + signal) (the
// program: QCoreApplication::exit, which, unlike quit(), asks no window whether it may close).
// A session's end (a logoff, a shutdown: the application's commitDataRequest) keeps the edits
// too, and the window then closes without asking.
void endOnSignals(const Pages &pages, std::function<void(int status)> end);

// At start: a recovery file left by a signal is offered; Yes puts its values into the pages
// (as an undoable step, nothing sent), and either answer removes the file.
void offer(const Pages &pages);

} // namespace recovery
