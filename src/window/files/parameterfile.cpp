// Parameter sets in ".el" files: the pages as a parameter set, and back.
#include "core/errors.h"
#include "core/files/history.h"
#include "core/lang/shownname.h"
#include "core/params/parameterset.h"
#include "window/app/appenv.h"
#include "window/app/errortext.h"
#include "window/files/fileproblems.h"
#include "window/files/files.h"
#include "window/params/history.h"
#include "window/params/marks.h"
#include "window/params/pagebinding.h"
#include "window/params/review.h"
#include <QDir>
#include <QFileInfo>

FilesController::FilesController(const Collaborators &parts, QObject *parent)
    : QObject(parent)
    , p_(parts)
    // Installed, the user's files start in the home folder, not in the program's.
    , startDirectory_(parts.env.places.portableMode() ? QDir::currentPath() : parts.env.places.homeDir)
{}

// Asks nothing and drops the load report. The whole set goes into the pages and counts as saved
// from then on, with no undo step recorded here.
void FilesController::ReadParameterFile(const QString &path)
{
    params::ParameterSet set;
    set.load(path);
    pagebinding::showSet(p_.controls, set);
    p_.marks.noteBaseline();
}

// File > Load: as at start, and the user hears of every value the file did not give.
void FilesController::LoadParameterFile(const QString &path)
{
    params::ParameterSet set;
    const params::LoadReport report = set.load(path);
    // Checked before the review opens, so a file of another kind leaves the pages, the history and
    // the marks as they were.
    if (!report.parameterFile) {
        p_.messages.show(MessageKind::Plain,
                         p_.text("ui_not_parameter_file").arg(lang::shownName(QFileInfo(path).fileName())));
        return;
    }
    QList<int> unticked;
    // No value in the result means the load was called off. unticked comes back with indexes into
    // params::Parameters, the form takeBlocks compares against.
    const std::optional<QList<std::uint8_t>> blocks =
        p_.review.chooseBlocks(lang::shownName(QFileInfo(path).fileName()), set, &unticked, missingValues(report),
                               history::controllerOf(path));
    if (!blocks)
        return;
    takeBlocks(set, *blocks, unticked);
    // Block by block, so a block left out of the choice gets no new baseline from this load.
    for (std::uint8_t b : *blocks) {
        p_.marks.noteBaseline(frames::BlockScope::one(b)); // what a file holds counts as saved
        p_.marks.valuesTaken(frames::BlockScope::one(b));
    }
    reportProblems(path, report, set);
}

int FilesController::missingValues(const params::LoadReport &report)
{
    int n = 0;
    // The comparison adds 1 or 0: two Missing problems and one OutOfRange give 2.
    for (const params::FileProblem &p : report.problems)
        n += p.kind == params::FileProblem::Missing;
    return n;
}

void FilesController::takeBlocks(const params::ParameterSet &set, const QList<std::uint8_t> &blocks,
                                 const QList<int> &unticked)
{
    // Starts from the pages as they stand, so whatever is not taken keeps its present value. If a
    // chosen block holds parameters 4, 5 and 6 and unticked holds 5, only 4 and 6 come from the
    // file.
    params::ParameterSet pages = pagebinding::pageSet(p_.controls);
    for (int i = 0; i < int(params::Parameters.size()); ++i)
        if (blocks.contains(params::Parameters[i].block) && !unticked.contains(i))
            pages.set(i, set.value(i));
    pagebinding::showSet(p_.controls, pages);
    // Recorded after the pages show the new values, and once for all blocks, so the load is a
    // single step.
    p_.history.record();
    p_.marks.refresh();
}

void FilesController::reportProblems(const QString &path, const params::LoadReport &report,
                                     const params::ParameterSet &set)
{
    if (const QString said = fileproblems::text(p_.text, QFileInfo(path).fileName(), report, set); !said.isEmpty())
        p_.messages.show(MessageKind::Plain, said);
}

void FilesController::WriteParameterFile(const QString &path)
{
    const QString target = p_.env.places.parameterFileForWriting(path);
    if (target != path)
        QDir().mkpath(p_.env.places.configDir);
    try {
        pagebinding::pageSet(p_.controls).save(target);
    } catch (const InOutError &e) {
        // Names the target, which can differ from the path asked for, and keeps the reason. The
        // throw also skips noteBaseline below, so a failed save never marks the pages as saved.
        throw InOutError(writeIntoFailedText(target), e.reason);
    }
    p_.marks.noteBaseline();
}
