/*
 * Turns the problems of a load report into one message: a heading with the file name, then a line
 * per problem in the report's order. The sentences come through the caller's lookup, which thereby
 * decides the language.
 */
#include "window/files/fileproblems.h"
#include "core/lang/shownname.h"
#include "core/params/paramtable.h"
#include <QStringList>

namespace fileproblems {

QString text(const UiText &text, const QString &fileName, const params::LoadReport &report,
             const params::ParameterSet &set)
{
    if (report.problems.isEmpty())
        return {};
    QStringList lines{text("ui_file_problems").arg(lang::shownName(fileName))};
    for (const params::FileProblem &problem : report.problems) {
        const params::Parameter &p = params::Parameters[problem.parameter];
        const QString name =
            QStringLiteral("%1/%2").arg(QLatin1String(params::sectionName(p.block)), QLatin1String(p.key));
        // Read from the given set, so the caller must pass the values the pages have after the
        // load, not before.
        const QString now = set.shown(problem.parameter).display();
        switch (problem.kind) {
        case params::FileProblem::Missing: lines << text("ui_file_missing").arg(name, now); break;
        case params::FileProblem::Unreadable: lines << text("ui_file_unreadable").arg(name, problem.text, now); break;
        case params::FileProblem::OutOfRange: lines << text("ui_file_outofrange").arg(name, problem.text); break;
        }
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace fileproblems
