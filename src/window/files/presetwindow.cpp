/*
 * Lets the user pick a preset and puts the values they accept into the pages. The choice is handed
 * on to a second step, which checks the preset against the connected controller's identity,
 * compares the pages with and without it, and shows the differences for review. That comparison
 * and the final result both build on one snapshot of the pages, taken before the review opens.
 * Pages and undo history are changed only after the user has accepted at least one value; a
 * misfit, no difference or a cancel ends the run before that.
 */
#include "window/files/presetwindow.h"
#include "core/link/session.h"
#include "window/app/appenv.h"
#include "window/app/notebook.h"
#include "window/params/controlmap.h"
#include "window/params/guardtext.h"
#include "window/params/history.h"
#include "window/params/marks.h"
#include "window/params/pagebinding.h"
#include "window/params/valuetext.h"

PresetApplier::PresetApplier(const valuechoice::Pages &pages, Messages &messages, std::function<QString()> language,
                             QObject *parent)
    : QObject(parent), p_(pages), messages_(messages), language_(std::move(language))
{}

void PresetApplier::choose()
{
    QStringList refused;
    const QList<presets::Preset> all = presets::list(p_.env.places, &refused);
    if (all.isEmpty()) {
        QStringList lines{
            p_.text("ui_preset_none").arg(presets::shippedFolder(p_.env.places), presets::userFolder(p_.env.places))};
        if (!refused.isEmpty())
            lines << QString() << p_.text("ui_preset_refused") << refused;
        messages_.show(MessageKind::Plain, lines.join(QLatin1Char('\n')));
        return;
    }
    // Filled in the order of all, one item for each preset, because the index chosen below is used
    // to look up the preset in all.
    QStringList items;
    const QString language = language_();
    for (const presets::Preset &p : all) {
        const presets::Words words = p.words(language);
        QString item = words.title;
        if (!words.author.isEmpty())
            item += QStringLiteral(" (%1)").arg(p_.text("ui_preset_by").arg(words.author));
        items << item;
    }
    // A file of the user's that is no usable preset is named with the reason, as qrdctl does,
    // rather than left out without a word.
    QString heading = p_.text("ui_preset_title");
    if (!refused.isEmpty())
        heading +=
            QStringLiteral("\n\n") + p_.text("ui_preset_refused") + QLatin1Char('\n') + refused.join(QLatin1Char('\n'));
    const int chosen = p_.env.chooseItem(&p_.window, heading, items, {p_.text("ui_ok"), p_.text("ui_cancel")});
    // A negative index means nothing was chosen; the upper bound keeps the lookup below inside the
    // list.
    if (chosen < 0 || chosen >= all.size())
        return;
    apply(all[chosen]);
}

void PresetApplier::apply(const presets::Preset &preset)
{
    const presets::Words words = preset.words(language_());
    const auto &identity = p_.session.identity();
    // Without an identity there is nothing to compare with, so the check is skipped and the preset
    // can still be taken into the pages.
    if (identity) {
        if (const QStringList misfits = presets::misfits(preset, *identity); !misfits.isEmpty()) {
            messages_.show(MessageKind::Plain, p_.text("ui_preset_misfit").arg(words.title) + QLatin1Char('\n')
                                                   + misfits.join(QLatin1Char('\n')));
            return;
        }
    }
    const params::ParameterSet pages = pagebinding::pageSet(p_.controls);
    const params::ParameterSet incoming = presets::applied(preset, pages);
    const QList<params::Difference> diff = params::ParameterSet::diff(pages, incoming);
    if (diff.isEmpty()) {
        messages_.show(MessageKind::Plain, p_.text("ui_preset_unchanged").arg(words.title));
        return;
    }
    ChangesRequest request;
    request.title = p_.text("ui_preset_title");
    request.heading = p_.text("ui_preset_heading").arg(words.title);
    request.counts = words.description; // what the preset is for, in its author's words
    request.columns = {p_.text("ui_col_parameter"), p_.text("ui_col_page"), p_.text("ui_col_pages"),
                       p_.text("ui_col_preset")};
    // One row for each difference, in the same order: the answer's row r is read back as diff[r].
    for (const params::Difference &d : diff) {
        const params::Parameter &p = params::Parameters[d.parameter];
        request.rows << QStringList{controlmap::caption(p_.controls, d.parameter), p_.notebook.blockCaption(p.block),
                                    valuetext::written(pages.shown(d.parameter), p_.text),
                                    valuetext::written(incoming.shown(d.parameter), p_.text)};
    }
    request.rowChoices = true;
    // Worked out for the preset as a whole, before any row is unticked.
    request.warnings = guardtext::warnings(
        guardtext::Sources{p_.env.places, p_.session, p_.controls, p_.notebook, p_.text}, incoming, &pages);
    request.buttons = {p_.text("ui_preset_take"), p_.text("ui_cancel")};
    const ChangesAnswer answer = p_.env.showChanges(&p_.window, request);
    // Button 0 is the first in request.buttons, the one that takes the values; any other answer
    // leaves the pages alone.
    if (answer.button != 0)
        return;
    params::ParameterSet result = pages;
    int taken = 0;
    for (int r = 0; r < diff.size(); ++r) {
        // A row the answer has no entry for counts as ticked. With three differences and answers
        // for the first two, true and false, rows 0 and 2 are taken and taken ends at 2.
        if (!answer.chosenRows.value(r, true))
            continue;
        result.set(diff[r].parameter, incoming.value(diff[r].parameter));
        ++taken;
    }
    // With every row unticked, no empty undo step is recorded and no message claims a change.
    if (taken == 0)
        return;
    // One step: undo takes the whole preset back.
    pagebinding::showSet(p_.controls, result);
    p_.history.record();
    p_.marks.refresh();
    // The number is filled in before the title, since each arg() replaces the lowest place marker
    // left; a title that itself contains one is therefore not altered.
    messages_.show(MessageKind::Plain, taken == 1 ? p_.text("ui_preset_applied_one").arg(words.title)
                                                  : p_.text("ui_preset_applied").arg(taken).arg(words.title));
}
