// Parameter sets in ".el" files: the pages as a parameter set, and back.
#include "window/app/tform1.h"
#include "window/params/marks.h"
#include "window/params/history.h"
#include "window/params/review.h"
#include "core/params/parameterset.h"
#include <QDir>
#include <QFileInfo>

params::ParameterSet TForm1::pageSet() const
{
    params::ParameterSet set;
    for (int i = 0; i < int(params::Parameters.size()); ++i)
        set.set(i, readField(params::Parameters[i]));
    return set;
}

void TForm1::showSet(const params::ParameterSet &set)
{
    for (int i = 0; i < int(params::Parameters.size()); ++i)
        writeField(params::Parameters[i], set.value(i));
}

void TForm1::ReadParameterFile(const QString &path)
{
    params::ParameterSet set;
    set.load(path);
    showSet(set);
    marks_->noteBaseline();
}

// File > Load: as at start, and the user hears of every value the file did not give.
void TForm1::LoadParameterFile(const QString &path)
{
    params::ParameterSet set;
    const params::LoadReport report = set.load(path);
    if (!report.parameterFile) {
        showMessage(MessageKind::Plain, uiText("ui_not_parameter_file").arg(QFileInfo(path).fileName()));
        return;
    }
    const std::optional<QList<std::uint8_t>> blocks = review_->chooseBlocks(QFileInfo(path).fileName(), set);
    if (!blocks)
        return;
    takeBlocks(set, *blocks);
    for (std::uint8_t b : *blocks)
        marks_->noteBaseline(b); // what a file holds counts as saved
    reportFileProblems(path, report, set);
}

void TForm1::takeBlocks(const params::ParameterSet &set, const QList<std::uint8_t> &blocks)
{
    params::ParameterSet pages = pageSet();
    for (int i = 0; i < int(params::Parameters.size()); ++i)
        if (blocks.contains(params::Parameters[i].block))
            pages.set(i, set.value(i));
    showSet(pages);
    history_->record();
    marks_->refresh();
}

void TForm1::reportFileProblems(const QString &path, const params::LoadReport &report, const params::ParameterSet &set)
{
    if (report.problems.isEmpty())
        return;
    QStringList lines{uiText("ui_file_problems").arg(QFileInfo(path).fileName())};
    for (const params::FileProblem &problem : report.problems) {
        const params::Parameter &p = params::Parameters[problem.parameter];
        const QString name = QStringLiteral("%1/%2").arg(QLatin1String(params::sectionName(p.block)), QLatin1String(p.key));
        const QString now = set.shown(problem.parameter).display();
        switch (problem.kind) {
        case params::FileProblem::Missing: lines << uiText("ui_file_missing").arg(name, now); break;
        case params::FileProblem::Unreadable: lines << uiText("ui_file_unreadable").arg(name, problem.text, now); break;
        case params::FileProblem::OutOfRange: lines << uiText("ui_file_outofrange").arg(name, problem.text); break;
        }
    }
    showMessage(MessageKind::Plain, lines.join(QLatin1Char('\n')));
}

void TForm1::WriteParameterFile(const QString &path)
{
    const QString target = env().places.parameterFileForWriting(path);
    if (target != path)
        QDir().mkpath(env().places.configDir);
    pageSet().save(target);
    marks_->noteBaseline();
}
