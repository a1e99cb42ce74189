// Marks of what a write would change: a field whose value differs from what the controller
// holds is tinted, with the controller's value as its tooltip. The baseline of unsaved edits.
#include "window/params/controlmap.h"
#include "window/app/tform1.h"
#include "core/link/frames.h"
#include "ui_tform1.h"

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

void TForm1::refreshMarks()
{
    const params::ParameterSet page = pageSet();
    std::array<std::optional<params::ParameterSet>, 3> held;
    for (std::uint8_t b : {frames::BasicCode, frames::PedalAssistCode, frames::ThrottleCode}) {
        if (const std::optional<QByteArray> data = session_.snapshot(b)) {
            held[b - frames::BasicCode].emplace();
            held[b - frames::BasicCode]->setBlock(b, *data);
        }
    }
    for (int i = 0; i < int(params::Parameters.size()); ++i) {
        const params::Parameter &p = params::Parameters[i];
        QWidget *field = control(QLatin1String(controlmap::fieldName(p)));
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
            field->setPalette(tinted);
            field->setToolTip(uiText("ui_controller_value").arg(controller->value(i).text));
        } else if (marked) {
            field->setPalette(unmarked_.take(field));
            field->setToolTip(QString());
        }
    }
    const std::uint8_t shown = blockOfPage(ui()->TabbedNotebook1->currentIndex());
    statusNote_->setText(shown && !session_.snapshot(shown) ? uiText("ui_status_notread") : QString());
}

void TForm1::noteBaseline(std::uint8_t block)
{
    const params::ParameterSet page = pageSet();
    for (int i = 0; i < int(params::Parameters.size()); ++i)
        if (block == 0 || params::Parameters[i].block == block)
            baseline_.set(i, page.value(i));
}

bool TForm1::hasUnsavedChanges() const
{
    return !params::ParameterSet::diff(baseline_, pageSet()).isEmpty();
}
