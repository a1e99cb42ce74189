#include "window/files/presetwindow.h"
#include "core/link/session.h"
#include "window/app/tform1.h"
#include "window/lang/language.h"
#include "window/params/controlmap.h"
#include "window/params/guardtext.h"
#include "window/params/history.h"
#include "window/params/marks.h"
#include "window/params/pagebinding.h"

PresetApplier::PresetApplier(TForm1 &form)
    : QObject(&form)
    , form_(form)
{
}

void PresetApplier::choose()
{
    QStringList refused;
    const QList<presets::Preset> all = presets::list(form_.env().places, &refused);
    if (all.isEmpty()) {
        QStringList lines{form_.uiText("ui_preset_none").arg(presets::shippedFolder(form_.env().places), presets::userFolder(form_.env().places))};
        if (!refused.isEmpty())
            lines << QString() << form_.uiText("ui_preset_refused") << refused;
        form_.showMessage(MessageKind::Plain, lines.join(QLatin1Char('\n')));
        return;
    }
    QStringList items;
    for (const presets::Preset &p : all) {
        QString item = p.title;
        if (!p.author.isEmpty())
            item += QStringLiteral(" (%1)").arg(form_.uiText("ui_preset_by").arg(p.author));
        items << item;
    }
    const int chosen = form_.env().chooseItem(&form_, form_.uiText("ui_preset_title"), items, {form_.uiText("ui_ok"), form_.uiText("ui_cancel")});
    if (chosen < 0 || chosen >= all.size())
        return;
    apply(all[chosen]);
}

void PresetApplier::apply(const presets::Preset &preset)
{
    const auto &identity = form_.session().identity();
    if (identity) {
        if (const QStringList misfits = presets::misfits(preset, *identity); !misfits.isEmpty()) {
            form_.showMessage(MessageKind::Plain, form_.uiText("ui_preset_misfit").arg(preset.title) + QLatin1Char('\n') + misfits.join(QLatin1Char('\n')));
            return;
        }
    }
    const params::ParameterSet pages = pagebinding::pageSet(form_.parts().controls());
    const params::ParameterSet incoming = presets::applied(preset, pages);
    const QList<params::Difference> diff = params::ParameterSet::diff(pages, incoming);
    if (diff.isEmpty()) {
        form_.showMessage(MessageKind::Plain, form_.uiText("ui_preset_unchanged").arg(preset.title));
        return;
    }
    ChangesRequest request;
    request.title = form_.uiText("ui_preset_title");
    request.heading = form_.uiText("ui_preset_heading").arg(preset.title);
    request.counts = preset.description; // what the preset is for, in its author's words
    request.columns = {form_.uiText("ui_col_parameter"), form_.uiText("ui_col_page"), form_.uiText("ui_col_pages"), form_.uiText("ui_col_preset")};
    for (const params::Difference &d : diff) {
        const params::Parameter &p = params::Parameters[d.parameter];
        request.rows << QStringList{controlmap::caption(form_.parts().controls(), d.parameter), form_.parts().language().pageCaption(p.block),
                                    pages.shown(d.parameter).display(), incoming.shown(d.parameter).display()};
    }
    request.rowChoices = true;
    request.warnings = guardtext::warnings(form_, incoming);
    request.buttons = {form_.uiText("ui_preset_take"), form_.uiText("ui_cancel")};
    const ChangesAnswer answer = form_.env().showChanges(&form_, request);
    if (answer.button != 0)
        return;
    params::ParameterSet result = pages;
    int taken = 0;
    for (int r = 0; r < diff.size(); ++r) {
        if (!answer.chosenRows.value(r, true))
            continue;
        result.set(diff[r].parameter, incoming.value(diff[r].parameter));
        ++taken;
    }
    if (taken == 0)
        return;
    // One step: undo takes the whole preset back.
    pagebinding::showSet(form_.parts().controls(), result);
    form_.parts().history().record();
    form_.parts().marks().refresh();
    form_.showMessage(MessageKind::Plain, taken == 1 ? form_.uiText("ui_preset_applied_one").arg(preset.title)
                                                     : form_.uiText("ui_preset_applied").arg(taken).arg(preset.title));
}
