/*
 * Keeps the undo history of the pages as whole parameter sets. record() compares the pages with
 * state_, the set the last step left, and pushes a PagesStep holding both when they differ; undo
 * and redo come back through apply(), which shows a stored set while applying_ keeps record()
 * quiet. wire() connects the fields and menu entries and ends with reset(), which makes the
 * current values the starting point. An event filter on the fields handles the undo, redo and
 * Escape keys.
 */
#include "window/params/history.h"
#include "core/link/frames.h"
#include "core/link/session.h"
#include "ui_tform1.h"
#include "window/app/messages.h"
#include "window/app/notebook.h"
#include "window/params/controlmap.h"
#include "window/params/pagebinding.h"
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QUndoCommand>

// One change of the pages: the whole set before and after, so that undo and redo put back
// exactly what was there, lists and all.
class PagesStep : public QUndoCommand
{
public:
    // Holds copies of both sets, so later edits cannot alter a step. The history reference stays
    // valid because the stack that owns the steps is a member of that history.
    PagesStep(PageHistory &history, const params::ParameterSet &before, const params::ParameterSet &after)
        : history_(history), before_(before), after_(after)
    {}
    void undo() override { history_.apply(before_); }
    // QUndoStack::push() calls redo() at once, so the first call just sets done_; later calls show
    // the set.
    void redo() override
    {
        if (done_) // pushed after the change was made: nothing to do the first time
            history_.apply(after_);
        done_ = true;
    }

private:
    PageHistory &history_;
    params::ParameterSet before_, after_;
    bool done_ = false;
};

namespace {
// The parameter a widget (a field, a list or a list's own line edit) stands for; -1 for none.
int parameterOf(const ControlIndex &controls, QObject *widget)
{
    // A list's own line edit is matched through its parent, the list. A null widget matches
    // nothing and gives -1.
    for (int i = 0; i < int(params::Parameters.size()); ++i) {
        QWidget *control = controls.widget(QLatin1String(controlmap::fieldName(i)));
        if (control && (control == widget || (widget && widget->parent() == control)))
            return i;
    }
    return -1;
}
} // namespace

// Keeps references, so the parts passed in must outlive the history. Qt accepts an undo limit only
// while the stack is empty, which it is here.
PageHistory::PageHistory(const ControllerSession &session, Ui::TForm1 &ui, const ControlIndex &controls,
                         const Notebook &notebook, UiText text, QObject *parent)
    : QObject(parent), session_(session), ui_(ui), controls_(controls), notebook_(notebook), text_(std::move(text))
{
    // Bounded: a long session of reads and writes keeps the newest steps, not every one.
    stack_.setUndoLimit(UndoLimit);
}

// A list's entry longer than its field ("By Display's Command") shows its start, as a list
// that cannot be typed in does, except while the user types in it.
static void showStartOfEntries(QLineEdit *typed)
{
    typed->setCursorPosition(0);
    // Setting the text from code leaves the cursor at its end and scrolls a long entry; the focus
    // test keeps the cursor where it is during typing.
    QObject::connect(typed, &QLineEdit::textChanged, typed, [typed] {
        if (!typed->hasFocus())
            typed->setCursorPosition(0);
    });
    QObject::connect(typed, &QLineEdit::editingFinished, typed, [typed] {
        if (!typed->hasFocus())
            typed->setCursorPosition(0);
    });
}

// Call once, when the fields exist: a second call would connect Undo again, and one click would
// take back two steps.
void PageHistory::wire()
{
    for (const params::Parameter &p : params::Parameters) {
        if (QLineEdit *e = controls_.edit(controlmap::fieldName(p))) {
            connect(e, &QLineEdit::editingFinished, this, &PageHistory::record);
            e->installEventFilter(this);
        } else if (QComboBox *c = controls_.combo(controlmap::fieldName(p))) {
            // activated comes from a user's choice, not from code setting the list, so showing a
            // set records no step here.
            connect(c, &QComboBox::activated, this, &PageHistory::record);
            c->installEventFilter(this);
            if (QLineEdit *typed = c->lineEdit()) {
                connect(typed, &QLineEdit::editingFinished, this, &PageHistory::record);
                typed->installEventFilter(this);
                showStartOfEntries(typed);
            }
        }
    }
    Ui::TForm1 &u = ui_;
    u.Undo1->setShortcuts(QKeySequence::Undo);
    u.Redo1->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    // The stack signals changes only, so the empty stack's state has to be set by hand.
    u.Undo1->setEnabled(false);
    u.Redo1->setEnabled(false);
    connect(&stack_, &QUndoStack::canUndoChanged, u.Undo1, &QAction::setEnabled);
    connect(&stack_, &QUndoStack::canRedoChanged, u.Redo1, &QAction::setEnabled);
    connect(u.Undo1, &QAction::triggered, this, &PageHistory::undo);
    connect(u.Redo1, &QAction::triggered, this, &PageHistory::redo);
    connect(u.RevertPage1, &QAction::triggered, this, &PageHistory::revertPage);
    reset();
}

void PageHistory::reset()
{
    stack_.clear();
    state_ = pagebinding::pageSet(controls_);
}

void PageHistory::record()
{
    if (applying_ || stopped_)
        return;
    const params::ParameterSet now = pagebinding::pageSet(controls_);
    // Leaving a field unchanged ends here. A needless push would also drop the steps waiting to be
    // redone.
    if (params::ParameterSet::diff(state_, now).isEmpty())
        return;
    const params::ParameterSet before = state_;
    state_ = now;
    stack_.push(new PagesStep(*this, before, now));
}

void PageHistory::undo()
{
    // With 26 changed to 20 and the field not yet left, this pushes 26 to 20, and the undo below
    // returns to 26 instead of taking back an older step.
    record(); // an edit not yet confirmed is a step of its own first
    stack_.undo();
}

void PageHistory::redo() { stack_.redo(); }

void PageHistory::apply(const params::ParameterSet &set)
{
    // Without the flag, a field signal raised while the set is being shown could record a
    // half-filled page as a step.
    applying_ = true;
    pagebinding::showSet(controls_, set);
    applying_ = false;
    state_ = set;
    emit pagesChanged();
}

void PageHistory::revertPage()
{
    const int page = notebook_.current();
    if (page < 0 || page > 2)
        return;
    // Relies on the three block codes following each other in page order, from BasicCode.
    const std::uint8_t block = std::uint8_t(frames::BasicCode + page);
    const std::optional<QByteArray> held = session_.snapshot(block);
    if (!held)
        return;
    // Recorded before and after: pending edits become one step and the revert another, so a single
    // undo brings the edits back.
    record();
    pagebinding::decodePage(controls_, block, *held);
    record();
    emit pagesChanged();
}

bool PageHistory::eventFilter(QObject *watched, QEvent *event)
{
    if (stopped_)
        return false;
    // Remembers the value for Escape, under the widget that got the focus, and lets the event go
    // on.
    if (event->type() == QEvent::FocusIn) {
        const int i = parameterOf(controls_, watched);
        if (i >= 0)
            atFocus_.insert(qobject_cast<QWidget *>(watched), pagebinding::readField(controls_, params::Parameters[i]));
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    auto *typed = qobject_cast<QLineEdit *>(watched);
    if (key->matches(QKeySequence::Undo)) {
        if (typed && typed->isUndoAvailable() && !typed->isReadOnly())
            return false; // the field's own typing comes first
        undo();
        return true;
    }
    // Both key pairs are tested as well as the platform's own Redo, which may be just one of them.
    if (key->matches(QKeySequence::Redo) || (key->key() == Qt::Key_Y && key->modifiers() == Qt::ControlModifier)
        || (key->key() == Qt::Key_Z && key->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier))) {
        if (typed && typed->isRedoAvailable())
            return false;
        redo();
        return true;
    }
    if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
        auto *widget = qobject_cast<QWidget *>(watched);
        const int i = parameterOf(controls_, watched);
        if (i < 0 || !atFocus_.contains(widget))
            return false;
        // No step is pushed here. If the field held 26 and gets 26 back, record() later finds no
        // difference.
        pagebinding::writeField(controls_, params::Parameters[i], atFocus_.value(widget));
        return true;
    }
    return false;
}

void PageHistory::retranslate()
{
    ui_.Undo1->setText(text_("ui_undo"));
    ui_.Redo1->setText(text_("ui_redo"));
    ui_.RevertPage1->setText(text_("ui_revert"));
}
