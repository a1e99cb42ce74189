/*
 * Builds the tables, headings and warnings for the changes view and turns the user's answer into a
 * decision. Before a write, the controller's snapshots are compared with the pages; before a load,
 * the pages are compared with the incoming set. Both go through the same row builder, which limits
 * the differences to a scope of blocks. After a write, the bytes sent and the bytes held are
 * decoded into two sets and compared in the same way, as text. Nothing here writes to the
 * controller or the pages: callers get a yes or no, a text or the chosen blocks.
 */
#include "window/params/review.h"
#include "core/files/history.h"
#include "core/files/settings.h"
#include "core/link/frames.h"
#include "core/link/session.h"
#include "core/params/changeeffects.h"
#include "core/params/guards.h"
#include "window/app/appenv.h"
#include "window/app/notebook.h"
#include "window/files/valuechoice.h"
#include "window/params/controlmap.h"
#include "window/params/guardtext.h"
#include "window/params/pagebinding.h"
#include "window/params/valuetext.h"

#include <QRegularExpression>

using frames::Blocks;
using frames::BlockScope;


WriteReview::WriteReview(const Collaborators &parts, bool reviewBeforeWrite, QObject *parent)
    : QObject(parent), p_(parts), reviewBeforeWrite_(reviewBeforeWrite)
{}

// Gives nothing as soon as one covered block has no snapshot, so callers never compare with a
// half-known controller. Blocks outside the scope keep the values of a fresh set, so whoever uses
// the result must leave those blocks out.
std::optional<params::ParameterSet> WriteReview::controllerSet(BlockScope scope) const
{
    params::ParameterSet set;
    for (std::uint8_t b : Blocks) {
        if (!scope.covers(b))
            continue;
        const std::optional<QByteArray> data = p_.session.snapshot(b);
        if (!data)
            return std::nullopt;
        set.setBlock(b, *data);
    }
    return set;
}

QList<QStringList> WriteReview::rows(const params::ParameterSet &from, const params::ParameterSet &to, BlockScope scope,
                                     const params::ParameterSet *third) const
{
    QList<QStringList> out;
    for (const params::Difference &d : params::ParameterSet::diff(from, to)) {
        const params::Parameter &p = params::Parameters[d.parameter];
        // The difference is taken over whole sets, and a set from controllerSet may hold real
        // values for the covered blocks only. Without this check the other blocks would be listed
        // as changes.
        if (!scope.covers(p.block))
            continue;
        QStringList row{controlmap::caption(p_.controls, d.parameter), p_.notebook.blockCaption(p.block),
                        valuetext::written(from.shown(d.parameter), p_.text),
                        valuetext::written(to.shown(d.parameter), p_.text)};
        // The third value only adds a cell to rows that already differ between the first two sets;
        // it never adds a row. The caller must add a matching column title.
        if (third)
            row << valuetext::written(third->shown(d.parameter), p_.text);
        out << row;
    }
    return out;
}

QStringList WriteReview::effects(const params::ParameterSet &from, const params::ParameterSet &to,
                                 BlockScope scope) const
{
    const auto &identity = p_.session.identity();
    const guards::Region *region = guards::region(ProgramSettings::load(p_.env.places).region);
    QStringList out;
    // The identity may be unknown, for which a null pointer is passed on. Effects are worked out
    // for the full sets and then limited to the scope by the block of their parameter, as the rows
    // are.
    for (const changeeffects::Effect &e :
         changeeffects::effects(from, to, identity ? &*identity : nullptr, region, p_.text))
        if (scope.covers(params::Parameters[e.parameter].block))
            out << e.effect;
    return out;
}

bool WriteReview::confirmWrite(BlockScope scope, bool startValues)
{
    if (!reviewBeforeWrite_)
        return true;
    const std::optional<params::ParameterSet> controller = controllerSet(scope);
    if (!controller)
        return true; // nothing to compare with: the question about unread values came first
    ChangesRequest request;
    request.title = p_.text("ui_review_title");
    request.rows = rows(*controller, pagebinding::pageSet(p_.controls), scope);
    // No row, one row and several rows each have their own text, and only the last takes the
    // count. With no differences the view is still shown, and the write still needs its
    // confirmation.
    request.heading = request.rows.isEmpty()     ? p_.text("ui_review_none")
                      : request.rows.size() == 1 ? p_.text("ui_review_one")
                                                 : p_.text("ui_review_many").arg(request.rows.size());
    if (startValues)
        request.heading = p_.text("ui_review_startvalues") + QLatin1Char('\n') + request.heading;
    request.columns = {p_.text("ui_col_parameter"), p_.text("ui_col_page"), p_.text("ui_col_controller"),
                       p_.text("ui_col_new")};
    request.buttons = {p_.text("ui_review_write"), p_.text("ui_cancel")};
    request.effects = effects(*controller, pagebinding::pageSet(p_.controls), scope);
    request.effectsColumn = p_.text("ui_col_effect");
    // The wheel and the speed sensor change only with the Basic block.
    const params::ParameterSet *before = scope.covers(frames::BasicCode) ? &*controller : nullptr;
    // Warnings are worked out from all three pages, not just the blocks written, while the set to
    // compare with is passed only when it holds real Basic values.
    request.warnings =
        guardtext::warnings(guardtext::Sources{p_.env.places, p_.session, p_.controls, p_.notebook, p_.text},
                            pagebinding::pageSet(p_.controls), before);
    // The answer is a position in request.buttons: 0 is the write button, put first above. Any
    // other answer stops the write, so the order of the buttons must not change on its own.
    return p_.env.showChanges(&p_.window, request).button == 0;
}

QString WriteReview::mismatchText(std::uint8_t block, const QByteArray &sent, const QByteArray &held,
                                  const char *headingKey) const
{
    // Both sets start out alike and get only this one block, so a difference can come only from
    // the bytes sent and held. If these decode to equal values, the text is the heading alone.
    params::ParameterSet wanted, kept;
    wanted.setBlock(block, sent);
    kept.setBlock(block, held);
    QStringList lines{p_.text(headingKey).arg(p_.notebook.blockCaption(block))};
    for (const params::Difference &d : params::ParameterSet::diff(wanted, kept)) {
        if (params::Parameters[d.parameter].block != block)
            continue;
        // All three texts are filled in by one call, so a per cent sign followed by a digit in a
        // caption or value is not taken for a place to fill.
        lines << p_.text("ui_verify_line")
                     .arg(controlmap::caption(p_.controls, d.parameter),
                          valuetext::written(wanted.shown(d.parameter), p_.text),
                          valuetext::written(kept.shown(d.parameter), p_.text));
    }
    return lines.join(QLatin1Char('\n'));
}

std::optional<QList<std::uint8_t>> WriteReview::chooseBlocks(const QString &source,
                                                             const params::ParameterSet &incoming, QList<int> *unticked,
                                                             int missing, const QString &sourceController)
{
    const params::ParameterSet pages = pagebinding::pageSet(p_.controls);
    const std::optional<params::ParameterSet> controller = controllerSet(BlockScope::all());
    ChangesRequest request;
    request.title = p_.text("ui_load_title");
    // The controller's values are an extra column, shown only when all three blocks have been
    // read; the choice itself is between pages and source.
    request.rows = rows(pages, incoming, BlockScope::all(), controller ? &*controller : nullptr);
    QList<std::uint8_t> all(std::begin(Blocks), std::end(Blocks));
    // With nothing to choose, every block is returned without showing the view, and unticked is
    // left as it was.
    if (request.rows.isEmpty())
        return all;
    request.heading = p_.text("ui_load_heading").arg(source);
    request.columns = {p_.text("ui_col_parameter"), p_.text("ui_col_page"), p_.text("ui_col_pages"),
                       p_.text("ui_col_file")};
    if (controller)
        request.columns << p_.text("ui_col_controller");
    for (std::uint8_t b : Blocks)
        request.blockChoices << p_.notebook.blockCaption(b);
    request.buttons = {p_.text("ui_load_take"), p_.text("ui_cancel")};
    // Keeps the parameter behind each row. This works because rows() walks the same difference in
    // the same order with every block in scope; a filter added to one must be added to the other.
    QList<int> differing;
    for (const params::Difference &d : params::ParameterSet::diff(pages, incoming))
        differing << d.parameter;
    request.rowChoices = true;
    // The middle count, the equal values, is what remains: with 40 parameters, 5 differing and 3
    // missing it is 32.
    request.counts = valuechoice::countsText(p_.text, int(differing.size()),
                                             int(params::Parameters.size()) - missing - int(differing.size()), missing);
    const auto &identity = p_.session.identity();
    // Needs both identities: with no controller identified, or a source that names none, there is
    // nothing to compare.
    if (identity && !sourceController.isEmpty() && sourceController != history::identityKey(*identity))
        request.warnings
            << p_.text("ui_choice_other_controller").arg(sourceController, history::identityKey(*identity));
    request.warnings << guardtext::warnings(
        guardtext::Sources{p_.env.places, p_.session, p_.controls, p_.notebook, p_.text}, incoming, &pages);
    const ChangesAnswer answer = p_.env.showChanges(&p_.window, request);
    if (answer.button != 0)
        return std::nullopt;
    // A row without an answer counts as ticked. If the differing parameters are 4, 9 and 17 and
    // only row 1 was unticked, 9 is added. Without a list to fill, the loop does not run.
    for (int r = 0; r < differing.size() && unticked; ++r)
        if (!answer.chosenRows.value(r, true))
            *unticked << differing[r];
    QList<std::uint8_t> chosen;
    // The check boxes were added in the order of Blocks, so position i stands for Blocks[i].
    // Unticking all three gives an empty list, which is not the same as the nothing returned on
    // cancel.
    for (int i = 0; i < 3; ++i)
        if (answer.chosen.value(i, true))
            chosen << Blocks[i];
    return chosen;
}
