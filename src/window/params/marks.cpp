#include "window/params/marks.h"
#include "window/app/notebook.h"
#include "window/params/controlmap.h"
#include "window/app/tform1.h"
#include "window/params/pagebinding.h"
#include "window/params/history.h"
#include "window/link/statusview.h"
#include "core/link/frames.h"
#include "ui_tform1.h"
#include <QComboBox>
#include <QLineEdit>

namespace {
const QColor MarkTint(255, 226, 140);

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

PageMarks::PageMarks(TForm1 &form, StatusView &status, bool confirmDiscard)
    : QObject(&form)
    , form_(form)
    , status_(status)
    , confirmDiscard_(confirmDiscard)
{
    soon_.setSingleShot(true);
    soon_.setInterval(0);
    connect(&soon_, &QTimer::timeout, this, [this] { form_.guarded([this] { refresh(); }); });
    for (int i = 0; i < int(params::Parameters.size()); ++i) {
        if (QLineEdit *e = form.parts().controls().edit(controlmap::fieldName(i)))
            connect(e, &QLineEdit::textChanged, &soon_, qOverload<>(&QTimer::start));
        else if (QComboBox *c = form.parts().controls().combo(controlmap::fieldName(i)))
            connect(c, &QComboBox::currentTextChanged, &soon_, qOverload<>(&QTimer::start));
    }
    connect(&form.parts().notebook(), &Notebook::pageChanged, &soon_, qOverload<>(&QTimer::start));
}

void PageMarks::refresh()
{
    const ControllerSession &session = form_.session();
    const params::ParameterSet page = pagebinding::pageSet(form_.parts().controls());
    std::array<std::optional<params::ParameterSet>, 3> held;
    for (std::uint8_t b : frames::Blocks) {
        if (const std::optional<QByteArray> data = session.snapshot(b)) {
            held[b - frames::BasicCode].emplace();
            held[b - frames::BasicCode]->setBlock(b, *data);
        }
    }
    for (int i = 0; i < int(params::Parameters.size()); ++i) {
        const params::Parameter &p = params::Parameters[i];
        QWidget *field = controlmap::field(form_.parts().controls(), i);
        if (!field)
            continue;
        const std::optional<params::ParameterSet> &controller = held[p.block - frames::BasicCode];
        const bool differs = controller && controller->storedText(i) != page.storedText(i);
        const bool marked = unmarked_.contains(field);
        if (differs) {
            if (!marked)
                unmarked_.insert(field, field->palette());
            QPalette tinted = unmarked_.value(field);
            tinted.setColor(QPalette::Base, MarkTint);
            tinted.setColor(QPalette::Button, MarkTint);
            // Dark text on the light tint, also under a dark desktop palette.
            tinted.setColor(QPalette::Text, QColor(Qt::black));
            tinted.setColor(QPalette::ButtonText, QColor(Qt::black));
            field->setPalette(tinted);
            field->setToolTip(form_.uiText("ui_controller_value").arg(controller->value(i).text));
        } else if (marked) {
            field->setPalette(unmarked_.take(field));
            field->setToolTip(QString());
        }
    }
    const std::uint8_t shown = blockOfPage(form_.parts().notebook().current());
    // While the pages still hold the set the program started with (nothing read, loaded or
    // edited since), the note says whose values they are: system.el's, not this controller's.
    bool anyRead = false;
    for (std::uint8_t b : frames::Blocks)
        anyRead = anyRead || session.snapshot(b).has_value();
    const bool startSet = !anyRead && form_.parts().history().stack().count() == 0 && !hasUnsavedChanges();
    status_.setNote(shown && !session.snapshot(shown) ? form_.uiText(startSet ? "ui_status_startset" : "ui_status_notread") : QString());
}

void PageMarks::noteBaseline(frames::BlockScope scope)
{
    const params::ParameterSet page = pagebinding::pageSet(form_.parts().controls());
    for (int i = 0; i < int(params::Parameters.size()); ++i)
        if (scope.covers(params::Parameters[i].block))
            baseline_.set(i, page.value(i));
}

bool PageMarks::hasUnsavedChanges() const
{
    return !params::ParameterSet::diff(baseline_, pagebinding::pageSet(form_.parts().controls())).isEmpty();
}

bool PageMarks::mayDiscard()
{
    return !confirmDiscard_ || !hasUnsavedChanges()
           || form_.env().ask(&form_, form_.uiText("ui_discard"), {form_.uiText("ui_yes"), form_.uiText("ui_no")}) == 0;
}
