#include "window/params/review.h"
#include "core/link/frames.h"
#include "window/app/tform1.h"
#include "window/lang/language.h"
#include "window/params/controlmap.h"
#include "window/params/guardtext.h"
#include "core/files/history.h"
#include "core/link/session.h"
#include "window/params/pagebinding.h"

#include <QRegularExpression>

using frames::Blocks;
using frames::BlockScope;

namespace {
constexpr int Turkish = 7;

// A value as the language writes it: Turkish puts the percent sign before the number ("%20").
QString inLanguage(const QString &shown, int language)
{
    static const QRegularExpression Percent(QStringLiteral("^(-?[0-9]+) %$"));
    if (language == Turkish)
        if (const QRegularExpressionMatch m = Percent.match(shown); m.hasMatch())
            return QLatin1Char('%') + m.captured(1);
    return shown;
}
} // namespace

WriteReview::WriteReview(TForm1 &form, bool reviewBeforeWrite)
    : QObject(&form)
    , form_(form)
    , reviewBeforeWrite_(reviewBeforeWrite)
{
}

std::optional<params::ParameterSet> WriteReview::controllerSet(BlockScope scope) const
{
    params::ParameterSet set;
    for (std::uint8_t b : Blocks) {
        if (!scope.covers(b))
            continue;
        const std::optional<QByteArray> data = form_.session().snapshot(b);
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
        if (!scope.covers(p.block))
            continue;
        const int language = form_.parts().language().index();
        QStringList row{controlmap::caption(form_.parts().controls(), d.parameter), form_.parts().language().pageCaption(p.block),
                        inLanguage(from.shown(d.parameter).display(), language), inLanguage(to.shown(d.parameter).display(), language)};
        if (third)
            row << inLanguage(third->shown(d.parameter).display(), language);
        out << row;
    }
    return out;
}

bool WriteReview::confirmWrite(BlockScope scope)
{
    if (!reviewBeforeWrite_)
        return true;
    const std::optional<params::ParameterSet> controller = controllerSet(scope);
    if (!controller)
        return true; // nothing to compare with: the question about unread values came first
    ChangesRequest request;
    request.title = form_.uiText("ui_review_title");
    request.rows = rows(*controller, pagebinding::pageSet(form_.parts().controls()), scope);
    request.heading = request.rows.isEmpty()          ? form_.uiText("ui_review_none")
                      : request.rows.size() == 1      ? form_.uiText("ui_review_one")
                                                      : form_.uiText("ui_review_many").arg(request.rows.size());
    request.columns = {form_.uiText("ui_col_parameter"), form_.uiText("ui_col_page"), form_.uiText("ui_col_controller"),
                       form_.uiText("ui_col_new")};
    request.buttons = {form_.uiText("ui_review_write"), form_.uiText("ui_cancel")};
    request.warnings = guardtext::warnings(form_, pagebinding::pageSet(form_.parts().controls()));
    return form_.env().showChanges(&form_, request).button == 0;
}

QString WriteReview::mismatchText(std::uint8_t block, const QByteArray &sent, const QByteArray &held, const char *headingKey) const
{
    params::ParameterSet wanted, kept;
    wanted.setBlock(block, sent);
    kept.setBlock(block, held);
    QStringList lines{form_.uiText(headingKey).arg(form_.parts().language().pageCaption(block))};
    for (const params::Difference &d : params::ParameterSet::diff(wanted, kept)) {
        if (params::Parameters[d.parameter].block != block)
            continue;
        lines << form_.uiText("ui_verify_line")
                     .arg(controlmap::caption(form_.parts().controls(), d.parameter), inLanguage(wanted.shown(d.parameter).display(), form_.parts().language().index()),
                          inLanguage(kept.shown(d.parameter).display(), form_.parts().language().index()));
    }
    return lines.join(QLatin1Char('\n'));
}

std::optional<QList<std::uint8_t>> WriteReview::chooseBlocks(const QString &source, const params::ParameterSet &incoming, QList<int> *unticked,
                                                             int missing, const QString &sourceController)
{
    const params::ParameterSet pages = pagebinding::pageSet(form_.parts().controls());
    const std::optional<params::ParameterSet> controller = controllerSet(BlockScope::all());
    ChangesRequest request;
    request.title = form_.uiText("ui_load_title");
    request.rows = rows(pages, incoming, BlockScope::all(), controller ? &*controller : nullptr);
    QList<std::uint8_t> all(std::begin(Blocks), std::end(Blocks));
    if (request.rows.isEmpty())
        return all;
    request.heading = form_.uiText("ui_load_heading").arg(source);
    request.columns = {form_.uiText("ui_col_parameter"), form_.uiText("ui_col_page"), form_.uiText("ui_col_pages"),
                       form_.uiText("ui_col_file")};
    if (controller)
        request.columns << form_.uiText("ui_col_controller");
    for (std::uint8_t b : Blocks)
        request.blockChoices << form_.parts().language().pageCaption(b);
    request.buttons = {form_.uiText("ui_load_take"), form_.uiText("ui_cancel")};
    QList<int> differing;
    for (const params::Difference &d : params::ParameterSet::diff(pages, incoming))
        differing << d.parameter;
    request.rowChoices = true;
    request.counts = form_.uiText("ui_choice_counts").arg(differing.size()).arg(int(params::Parameters.size()) - missing - int(differing.size())).arg(missing);
    const auto &identity = form_.session().identity();
    if (identity && !sourceController.isEmpty() && sourceController != history::identityKey(*identity))
        request.warnings << form_.uiText("ui_choice_other_controller").arg(sourceController, history::identityKey(*identity));
    request.warnings << guardtext::warnings(form_, incoming);
    const ChangesAnswer answer = form_.env().showChanges(&form_, request);
    if (answer.button != 0)
        return std::nullopt;
    for (int r = 0; r < differing.size() && unticked; ++r)
        if (!answer.chosenRows.value(r, true))
            *unticked << differing[r];
    QList<std::uint8_t> chosen;
    for (int i = 0; i < 3; ++i)
        if (answer.chosen.value(i, true))
            chosen << Blocks[i];
    return chosen;
}
