// Undo and redo of everything that changes the pages: an edited field (one step when it is
// left or confirmed), a file loaded, a backup restored, a block read. Escape in a field puts
// back what it held when it got the focus; a field's own typing history comes first.
#pragma once
#include "core/params/parameterset.h"
#include "window/app/messages.h"
#include <QHash>
#include <QObject>
#include <QUndoStack>

namespace Ui {
class TForm1;
}
class ControlIndex;
class ControllerSession;
class Notebook;
class QWidget;

class PageHistory : public QObject
{
    Q_OBJECT
public:
    // The steps kept; older ones are forgotten, so that memory stays flat however long a session.
    static constexpr int UndoLimit = 100;
    // ui: Undo, Redo and "Revert page to controller values" in the File menu.
    PageHistory(const ControllerSession &session, Ui::TForm1 &ui, const ControlIndex &controls,
                const Notebook &notebook, UiText text, QObject *parent = nullptr);

    // Watches every field and wires Undo, Redo and "Revert page to controller values".
    void wire();
    // The window is going: nothing it does now is a step.
    void stop() { stopped_ = true; }
    // Forgets every step: what the pages hold now is where history starts (after start-up).
    void reset();
    // The pages changed by a load, a restore, a read: one step, if anything changed.
    void record();
    void undo();
    void redo();
    // The shown page back to the controller's values, when they are known.
    void revertPage();
    void retranslate(); // its menu entries in the language now
    QUndoStack &stack() { return stack_; }

signals:
    // An undo, a redo or a revert changed what the pages hold.
    void pagesChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void apply(const params::ParameterSet &set);
    const ControllerSession &session_;
    Ui::TForm1 &ui_;
    const ControlIndex &controls_;
    const Notebook &notebook_;
    UiText text_;
    QUndoStack stack_;
    params::ParameterSet state_; // the pages as the last step left them
    bool applying_ = false;
    bool stopped_ = false;
    QHash<QWidget *, params::FieldValue> atFocus_;
    friend class PagesStep;
};
