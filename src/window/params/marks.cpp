/*
 * Shows how the pages differ from the controller's values and tracks unsaved edits. Field changes
 * and page turns start a zero-length timer, which leads to one refresh(); that compares the pages
 * with the session's snapshots and updates the tints, the status note and the start value marks.
 * Two further states are kept apart from the snapshots: baseline_, set by noteBaseline() and
 * compared for unsaved edits, and startValues_, cleared block by block in valuesTaken().
 */
#include "window/params/marks.h"
#include "core/link/frames.h"
#include "core/link/session.h"
#include "window/app/appenv.h"
#include "window/app/notebook.h"
#include "window/link/statusview.h"
#include "window/params/controlmap.h"
#include "window/params/pagebinding.h"
#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QUndoStack>
#include <algorithm>

namespace {
const QColor MarkTint(255, 226, 140);

// Returns 0 for a page without a block, which refresh() takes as nothing to note.
std::uint8_t blockOfPage(int page)
{
    switch (page) {
    case 0: return frames::BasicCode;
    case 1: return frames::PedalAssistCode;
    case 2: return frames::ThrottleCode;
    default: return 0;
    }
}
} // namespace

PageMarks::PageMarks(const Collaborators &parts, bool confirmDiscard, QObject *parent)
    : QObject(parent), p_(parts), status_(parts.status), confirmDiscard_(confirmDiscard)
{
    // Each start() restarts the single shot, so filling thirty fields in one go leads to one
    // refresh once the event loop runs again.
    soon_.setSingleShot(true);
    soon_.setInterval(0);
    connect(&soon_, &QTimer::timeout, this, [this] { p_.messages.guarded([this] { refresh(); }); });
    for (int i = 0; i < int(params::Parameters.size()); ++i) {
        // textChanged also fires when code sets the text, so loads and reads are noticed as well
        // as typing.
        if (QLineEdit *e = p_.controls.edit(controlmap::fieldName(i)))
            connect(e, &QLineEdit::textChanged, &soon_, qOverload<>(&QTimer::start));
        else if (QComboBox *c = p_.controls.combo(controlmap::fieldName(i)))
            connect(c, &QComboBox::currentTextChanged, &soon_, qOverload<>(&QTimer::start));
    }
    connect(&p_.notebook, &Notebook::pageChanged, &soon_, qOverload<>(&QTimer::start));
    // The mark of the start values fills the strip under the page's lowest control.
    for (const controlmap::BlockControls &row : controlmap::BlockButtons) {
        QWidget *panel = p_.controls.widget(QLatin1String(row.panel));
        if (!panel)
            continue;
        // Measured before the label is created, so the label does not count itself. A lowest child
        // at y 200 with height 25 has its bottom at 224, which gives top 225.
        int top = 0;
        for (QWidget *child : panel->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            top = std::max(top, child->geometry().bottom() + 1);
        auto *mark = new QLabel(panel);
        mark->setObjectName(QStringLiteral("StartValuesMark%1").arg(params::pageIndex(row.block) + 1));
        // Four pixels stay free on each side: a panel 300 wide gives a mark 292 wide. The height
        // is at least 12, even if the controls reach the panel's bottom.
        mark->setGeometry(4, top, panel->width() - 8, std::max(12, panel->height() - top));
        mark->setAlignment(Qt::AlignCenter);
        QFont font = mark->font();
        font.setPixelSize(std::min(11, mark->height() - 1));
        mark->setFont(font);
        // A label does not paint its window colour unless this is on, and the tint would not show.
        mark->setAutoFillBackground(true);
        QPalette colours = mark->palette();
        colours.setColor(QPalette::Window, MarkTint);
        colours.setColor(QPalette::WindowText, QColor(110, 0, 0)); // dark red on the tint, also under a dark palette
        mark->setPalette(colours);
        startMarks_[params::pageIndex(row.block)] = mark;
    }
}

// Flags only go from true to false here, and blocks outside the scope keep theirs. The baseline is
// not touched; that takes a separate call to noteBaseline().
void PageMarks::valuesTaken(frames::BlockScope scope)
{
    for (std::uint8_t b : frames::Blocks)
        if (scope.covers(b))
            startValues_[params::pageIndex(b)] = false;
    refresh();
}

bool PageMarks::holdsStartValues(frames::BlockScope scope) const
{
    for (std::uint8_t b : frames::Blocks)
        if (scope.covers(b) && startValues_[params::pageIndex(b)])
            return true;
    return false;
}

void PageMarks::refresh()
{
    const ControllerSession &session = p_.session;
    const params::ParameterSet page = pagebinding::pageSet(p_.controls);
    // One set per block, filled only where a snapshot exists. The index is the code minus
    // BasicCode, so the codes must be consecutive.
    std::array<std::optional<params::ParameterSet>, 3> held;
    for (std::uint8_t b : frames::Blocks) {
        if (const std::optional<QByteArray> data = session.snapshot(b)) {
            held[b - frames::BasicCode].emplace();
            held[b - frames::BasicCode]->setBlock(b, *data);
        }
    }
    for (int i = 0; i < int(params::Parameters.size()); ++i) {
        const params::Parameter &p = params::Parameters[i];
        QWidget *field = controlmap::field(p_.controls, i);
        if (!field)
            continue;
        const std::optional<params::ParameterSet> &controller = held[p.block - frames::BasicCode];
        // Without a snapshot there is nothing to compare with, so the field counts as equal and
        // loses any earlier tint.
        const bool differs = controller && controller->storedText(i) != page.storedText(i);
        const bool marked = unmarked_.contains(field);
        if (differs) {
            // Saved at the first tint only. Saving again on a later refresh would store the tinted
            // palette as the original, and the field would never get its own colours back.
            if (!marked)
                unmarked_.insert(field, field->palette());
            QPalette tinted = unmarked_.value(field);
            tinted.setColor(QPalette::Base, MarkTint);
            tinted.setColor(QPalette::Button, MarkTint);
            // Dark text on the light tint, also under a dark desktop palette.
            tinted.setColor(QPalette::Text, QColor(Qt::black));
            tinted.setColor(QPalette::ButtonText, QColor(Qt::black));
            field->setPalette(tinted);
            field->setToolTip(p_.text("ui_controller_value").arg(controller->value(i).text));
        } else if (marked) {
            // take() also removes the entry, so the next difference saves the palette afresh.
            field->setPalette(unmarked_.take(field));
            field->setToolTip(QString());
        }
    }
    const std::uint8_t shown = blockOfPage(p_.notebook.current());
    // While the pages still hold the set the program started with (nothing read, loaded or
    // edited since), the note says whose values they are: system.el's, not this controller's.
    bool anyRead = false;
    for (std::uint8_t b : frames::Blocks)
        anyRead = anyRead || session.snapshot(b).has_value();
    // count() includes undone steps, so an edit followed by its undo still ends the start state.
    // hasUnsavedChanges() catches typing that is not a step yet, and needs the baseline to have
    // been noted at the start.
    const bool startSet = !anyRead && p_.steps.count() == 0 && !hasUnsavedChanges();
    if (!shown || session.snapshot(shown)) {
        status_.setNote(QString());
    } else if (startSet) {
        // A short note, so that the status text keeps its room; the whole of it, naming the
        // button that reads as the window shows it, is the tooltip.
        const auto *readFlash =
            qobject_cast<const QAbstractButton *>(p_.controls.widget(QLatin1String(controlmap::ReadFlashButton)));
        // Drops the shortcut marker: "&Read Flash" is shown as "Read Flash".
        const QString button = readFlash ? readFlash->text().remove(QLatin1Char('&')) : QString();
        status_.setNote(p_.text("ui_status_startset"), p_.text("ui_status_startset_tip").arg(button));
    } else {
        status_.setNote(p_.text("ui_status_notread"));
    }
    // Texts are set on each refresh, so a change of language reaches the marks with the next one.
    // A page whose panel was not found has no label.
    for (int page = 0; page < 3; ++page) {
        if (QLabel *mark = startMarks_[page]) {
            mark->setText(p_.text("ui_marks_startvalues"));
            mark->setToolTip(p_.text("ui_marks_startvalues_tip"));
            mark->setVisible(startValues_[page]);
        }
    }
}

// Parameters outside the scope keep their old baseline, so saving one block leaves edits in the
// other two unsaved.
void PageMarks::noteBaseline(frames::BlockScope scope)
{
    const params::ParameterSet page = pagebinding::pageSet(p_.controls);
    for (int i = 0; i < int(params::Parameters.size()); ++i)
        if (scope.covers(params::Parameters[i].block))
            baseline_.set(i, page.value(i));
}

// Compares with the baseline, not the controller, so a field can be tinted and still count as
// saved.
bool PageMarks::hasUnsavedChanges() const
{
    return !params::ParameterSet::diff(baseline_, pagebinding::pageSet(p_.controls)).isEmpty();
}

bool PageMarks::mayDiscard()
{
    // The question appears only when asking is on and something is unsaved. Answer 0 is Yes, the
    // first button; any other result keeps the edits.
    return !confirmDiscard_ || !hasUnsavedChanges()
           || p_.env.ask(p_.messages.parent(), p_.text("ui_discard"), {p_.text("ui_yes"), p_.text("ui_no")}) == 0;
}
