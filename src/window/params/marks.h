// Marks of what a write would change: a field whose value differs from what the controller
// holds is tinted, with the controller's value as its tooltip; the status bar notes a page
// never read. And the baseline of unsaved edits: what was last read, written, loaded or saved.
#pragma once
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
    PageMarks(TForm1 &form, StatusView &status);

    // Now, and once after a burst of changes (every edit of a field, a page turned).
    void refresh();
    void refreshSoon() { soon_.start(); }
    // The pages' values of the block (0: all three) count as saved.
    void noteBaseline(std::uint8_t block = 0);
    bool hasUnsavedChanges() const;

private:
    TForm1 &form_;
    StatusView &status_;
    QTimer soon_;
    QHash<QWidget *, QPalette> unmarked_;
    params::ParameterSet baseline_;
};
