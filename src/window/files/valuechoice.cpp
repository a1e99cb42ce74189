/*
 * Compares a source's values with those on the pages, lets the user pick among the differences,
 * and puts the picked ones into the pages. The choosing step only reads the pages and hands back
 * parameter indices; the taking step uses those indices to copy values from the set it is given.
 * Both start from the pages' current set, so a parameter that is not picked keeps its page value.
 */
#include "window/files/valuechoice.h"
#include "core/files/history.h"
#include "core/link/session.h"
#include "window/app/appenv.h"
#include "window/app/notebook.h"
#include "window/params/controlmap.h"
#include "window/params/guardtext.h"
#include "window/params/history.h"
#include "window/params/marks.h"
#include "window/params/pagebinding.h"
#include "window/params/valuetext.h"

namespace valuechoice {

// With all three counts at zero the result is a lone full stop.
QString countsText(const UiText &text, int change, int unchanged, int missing)
{
    // A count of none is left out: "1 will change, 41 unchanged.", not "..., 0 missing from the file."
    QStringList parts;
    const auto count = [&](const char *one, const char *many, int n) {
        if (n > 0)
            parts << (n == 1 ? text(one) : text(many).arg(n));
    };
    count("ui_choice_change_one", "ui_choice_change", change);
    count("ui_choice_unchanged_one", "ui_choice_unchanged", unchanged);
    count("ui_choice_missing_one", "ui_choice_missing", missing);
    return parts.join(QStringLiteral(", ")) + QLatin1Char('.');
}

std::optional<QList<int>> choose(const Pages &to, const Source &source, bool *unchanged)
{
    const params::ParameterSet pages = pagebinding::pageSet(to.controls);
    // Starts as a copy of the pages, so a parameter whose block the source lacks compares equal
    // and never becomes a row.
    params::ParameterSet incoming = pages;
    int missing = 0;
    for (int i = 0; i < int(params::Parameters.size()); ++i) {
        if (source.blocks.contains(params::Parameters[i].block))
            incoming.set(i, source.values.value(i));
        else
            ++missing;
    }
    const QList<params::Difference> diff = params::ParameterSet::diff(pages, incoming);
    // Set on both outcomes, so that a caller can tell an empty result for want of differences from
    // a cancelled dialog.
    if (unchanged)
        *unchanged = diff.isEmpty();
    if (diff.isEmpty())
        return std::nullopt;
    ChangesRequest request;
    request.title = to.text("ui_history_restore_title");
    request.heading = to.text("ui_history_restore_heading").arg(source.name);
    // Missing parameters are taken off the total, or they would count as unchanged: of 40 with 10
    // missing and 3 differing, 27 are unchanged.
    request.counts =
        countsText(to.text, int(diff.size()), int(params::Parameters.size()) - missing - int(diff.size()), missing);
    request.columns = {to.text("ui_col_parameter"), to.text("ui_col_page"), to.text("ui_col_pages"), source.column};
    for (const params::Difference &d : diff) {
        const params::Parameter &p = params::Parameters[d.parameter];
        request.rows << QStringList{controlmap::caption(to.controls, d.parameter), to.notebook.blockCaption(p.block),
                                    valuetext::written(pages.shown(d.parameter), to.text),
                                    valuetext::written(incoming.shown(d.parameter), to.text)};
    }
    request.rowChoices = true;
    const auto &identity = to.session.identity();
    if (identity && !source.controller.isEmpty() && source.controller != history::identityKey(*identity))
        request.warnings
            << to.text("ui_choice_other_controller").arg(source.controller, history::identityKey(*identity));
    // The guards get the whole incoming set, before any row is unticked.
    request.warnings << guardtext::warnings(
        guardtext::Sources{to.env.places, to.session, to.controls, to.notebook, to.text}, incoming, &pages);
    // The order matters: button 0 is the one that takes the values.
    request.buttons = {to.text("ui_history_restore_take"), to.text("ui_cancel")};
    const ChangesAnswer answer = to.env.showChanges(&to.window, request);
    if (answer.button != 0)
        return std::nullopt;
    QList<int> chosen;
    // Row r stands for diff[r]; a row without an answer counts as chosen. Unticking every row
    // gives an empty list, not a cancel.
    for (int r = 0; r < diff.size(); ++r)
        if (answer.chosenRows.value(r, true))
            chosen << diff[r].parameter;
    return chosen;
}

int take(const Pages &to, const params::ParameterSet &values, const QList<int> &chosen)
{
    if (chosen.isEmpty())
        return 0;
    params::ParameterSet pages = pagebinding::pageSet(to.controls);
    for (int i : chosen)
        pages.set(i, values.value(i));
    pagebinding::showSet(to.controls, pages);
    // Recorded once, after all the values are in.
    to.history.record();
    to.marks.refresh();
    return int(chosen.size());
}

} // namespace valuechoice
