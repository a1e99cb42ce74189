// Ending by a signal (SIGTERM, SIGHUP, SIGINT: a logout, a shutdown, Ctrl+C): the port is
// closed and the program ends without asking anything, for nobody may be there to answer.
// Edits that were neither saved nor written are kept in a recovery file, which the next start
// offers to put back into the pages; the file goes once the question is answered.
#pragma once
#include <QString>
#include <functional>

class TForm1;

namespace recovery {

// The recovery file of these places: "recovery.el" in the user's data folder (portable:
// beside the program).
QString filePath(const TForm1 &form);

// Keeps the pages in the recovery file when they hold unsaved edits; false when they held
// none or the file could not be written.
bool keepUnsavedEdits(TForm1 &form);

// From now on a signal keeps the edits, closes the port and calls end(128 + signal) (the
// program: QCoreApplication::exit, which, unlike quit(), asks no window whether it may close).
void endOnSignals(TForm1 &form, std::function<void(int status)> end);

// At start: a recovery file left by a signal is offered; Yes puts its values into the pages
// (as an undoable step, nothing sent), and either answer removes the file.
void offer(TForm1 &form);

} // namespace recovery
