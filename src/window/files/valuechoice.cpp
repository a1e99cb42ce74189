#include "window/files/valuechoice.h"
#include "core/files/history.h"
#include "core/link/session.h"
#include "window/app/tform1.h"
#include "window/lang/language.h"
#include "window/params/controlmap.h"
#include "window/params/guardtext.h"
#include "window/params/history.h"
#include "window/params/marks.h"
#include "window/params/pagebinding.h"

namespace valuechoice {

QString countsText(const UiText &text, int change, int unchanged, int missing)
{
    const auto count = [&text](const char *one, const char *many, int n) { return n == 1 ? text(one) : text(many).arg(n); };
    return QStringList{count("ui_choice_change_one", "ui_choice_change", change), count("ui_choice_unchanged_one", "ui_choice_unchanged", unchanged),
                       count("ui_choice_missing_one", "ui_choice_missing", missing)}
               .join(QStringLiteral(", "))
           + QLatin1Char('.');
}

std::optional<QList<int>> choose(TForm1 &form, const Source &source, bool *unchanged)
{
    const params::ParameterSet pages = pagebinding::pageSet(form.parts().controls());
    params::ParameterSet incoming = pages;
    int missing = 0;
    for (int i = 0; i < int(params::Parameters.size()); ++i) {
        if (source.blocks.contains(params::Parameters[i].block))
            incoming.set(i, source.values.value(i));
        else
            ++missing;
    }
    const QList<params::Difference> diff = params::ParameterSet::diff(pages, incoming);
    if (unchanged)
        *unchanged = diff.isEmpty();
    if (diff.isEmpty())
        return std::nullopt;
    ChangesRequest request;
    request.title = form.uiText("ui_history_restore_title");
    request.heading = form.uiText("ui_history_restore_heading").arg(source.name);
    request.counts = countsText([&form](const char *key) { return form.uiText(key); }, int(diff.size()), int(params::Parameters.size()) - missing - int(diff.size()), missing);
    request.columns = {form.uiText("ui_col_parameter"), form.uiText("ui_col_page"), form.uiText("ui_col_pages"), source.column};
    for (const params::Difference &d : diff) {
        const params::Parameter &p = params::Parameters[d.parameter];
        request.rows << QStringList{controlmap::caption(form.parts().controls(), d.parameter), form.parts().language().pageCaption(p.block),
                                    pages.shown(d.parameter).display(), incoming.shown(d.parameter).display()};
    }
    request.rowChoices = true;
    const auto &identity = form.session().identity();
    if (identity && !source.controller.isEmpty() && source.controller != history::identityKey(*identity))
        request.warnings << form.uiText("ui_choice_other_controller").arg(source.controller, history::identityKey(*identity));
    request.warnings << guardtext::warnings(form, incoming);
    request.buttons = {form.uiText("ui_load_take"), form.uiText("ui_cancel")};
    const ChangesAnswer answer = form.env().showChanges(&form, request);
    if (answer.button != 0)
        return std::nullopt;
    QList<int> chosen;
    for (int r = 0; r < diff.size(); ++r)
        if (answer.chosenRows.value(r, true))
            chosen << diff[r].parameter;
    return chosen;
}

int take(TForm1 &form, const params::ParameterSet &values, const QList<int> &chosen)
{
    if (chosen.isEmpty())
        return 0;
    params::ParameterSet pages = pagebinding::pageSet(form.parts().controls());
    for (int i : chosen)
        pages.set(i, values.value(i));
    pagebinding::showSet(form.parts().controls(), pages);
    form.parts().history().record();
    form.parts().marks().refresh();
    return int(chosen.size());
}

} // namespace valuechoice
