// Marks of what a write would change: a field whose value differs from what the controller
// holds is tinted, with the controller's value as its tooltip; the status bar notes a page
// never read. And the baseline of unsaved edits: what was last read, written, loaded or saved.
// A page that holds the start set's values (system.el's, a placeholder, edited or not) says so
// under its buttons until a read or a load gives it other values.
#pragma once
#include "core/link/frames.h"
#include "core/params/parameterset.h"
#include "window/app/messages.h"
#include <QHash>
#include <QObject>
#include <QPalette>
#include <QTimer>
#include <array>
#include <cstdint>

class ControlIndex;
class ControllerSession;
class Notebook;
class QUndoStack;
class QLabel;
class QWidget;
class StatusView;
struct AppEnv;

class PageMarks : public QObject
{
    Q_OBJECT
public:
    struct Collaborators {
        const ControllerSession &session; // the controller's values
        const ControlIndex &controls;     // the pages' fields
        const Notebook &notebook;         // the page on show, for the status bar's note
        const QUndoStack &steps;          // no step yet: the pages hold the set the program started with
        StatusView &status;
        const AppEnv &env; // the question before closing with unsaved edits
        Messages &messages;
        UiText text;
    };
    // confirmDiscard: closing with unsaved edits asks first.
    PageMarks(const Collaborators &parts, bool confirmDiscard, QObject *parent = nullptr);

    // Now, and once after a burst of changes (every edit of a field, a page turned).
    void refresh();
    void refreshSoon() { soon_.start(); }
    // A refresh after a burst is still to come.
    bool refreshDue() const { return soon_.isActive(); }
    // The pages' values of the blocks count as saved.
    void noteBaseline(frames::BlockScope scope = frames::BlockScope::all());
    bool hasUnsavedChanges() const;
    // The pages of the scope now hold values read from the controller or loaded from a file.
    void valuesTaken(frames::BlockScope scope);
    // Whether a page of the scope still holds the start set's values.
    bool holdsStartValues(frames::BlockScope scope) const;
    // Closing: whether the edits may go (none unsaved, or the user says so).
    bool mayDiscard();

private:
    Collaborators p_;
    StatusView &status_;
    bool confirmDiscard_;
    QTimer soon_;
    QHash<QWidget *, QPalette> unmarked_;
    params::ParameterSet baseline_;
    std::array<bool, 3> startValues_{true, true, true}; // by page: Basic, Pedal Assist, Throttle Handle
    std::array<QLabel *, 3> startMarks_{};              // owned by the pages
};
