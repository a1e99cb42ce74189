// Marks of what a write would change: a field whose value differs from what the controller
// holds is tinted, with the controller's value as its tooltip; the status bar notes a page
// never read. And the baseline of unsaved edits: what was last read, written, loaded or saved.
#pragma once
#include "core/link/frames.h"
#include "core/params/parameterset.h"
#include <QHash>
#include <QObject>
#include <QPalette>
#include <QTimer>
#include <cstdint>

class StatusView;
class TForm1;
class QWidget;

class PageMarks : public QObject
{
    Q_OBJECT
public:
    // confirmDiscard: closing with unsaved edits asks first.
    PageMarks(TForm1 &form, StatusView &status, bool confirmDiscard);

    // Now, and once after a burst of changes (every edit of a field, a page turned).
    void refresh();
    void refreshSoon() { soon_.start(); }
    // The pages' values of the blocks count as saved.
    void noteBaseline(frames::BlockScope scope = frames::BlockScope::all());
    bool hasUnsavedChanges() const;
    // Closing: whether the edits may go (none unsaved, or the user says so).
    bool mayDiscard();

private:
    TForm1 &form_;
    StatusView &status_;
    bool confirmDiscard_;
    QTimer soon_;
    QHash<QWidget *, QPalette> unmarked_;
    params::ParameterSet baseline_;
};
