#include "window/files/recovery.h"
#include "core/files/profile.h"
#include "core/files/safefile.h"
#include "core/lang/shownname.h"
#include "core/link/session.h"
#include "core/system/termsignals.h"
#include "window/app/appenv.h"
#include "window/files/fileproblems.h"
#include "window/params/history.h"
#include "window/params/marks.h"
#include "window/params/pagebinding.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSessionManager>
#include <QWidget>
#include <algorithm>
#include <memory>

namespace recovery {

QString filePath(const places::Places &places) { return places.userDataDir + QStringLiteral("recovery.el"); }

bool keepUnsavedEdits(const Pages &from)
{
    if (!from.marks.hasUnsavedChanges())
        return false;
    // Installed without a home folder there is no data folder of the user's: none elsewhere.
    if (!from.env.places.portableMode() && from.env.places.backupDir.isEmpty())
        return false;
    // The pages as they are, also a field that holds no number yet: the text is kept as typed.
    const params::ParameterSet pages = pagebinding::pageSet(from.controls);
    QList<profile::Entry> entries;
    for (int i = 0; i < int(params::Parameters.size()); ++i)
        entries.append({params::sectionName(params::Parameters[i].block), params::Parameters[i].key,
                        pages.storedText(i).toUtf8()});
    profile::Document doc;
    doc.setValues(entries);
    const QString path = filePath(from.env.places);
    QDir().mkpath(QFileInfo(path).absolutePath());
    return safefile::replaceFile(path, doc.content()).isEmpty();
}

bool pagesKept(const Pages &from)
{
    const QString path = filePath(from.env.places);
    if (!QFileInfo(path).isFile())
        return false;
    const params::ParameterSet pages = pagebinding::pageSet(from.controls);
    params::ParameterSet kept = pages;
    kept.loadPresent(path);
    for (int i = 0; i < int(params::Parameters.size()); ++i)
        if (kept.storedText(i) != pages.storedText(i))
            return false;
    return true;
}

void endOnSignals(const Pages &pages, std::function<void(int status)> end)
{
    QObject::connect(&TermSignals::instance(), &TermSignals::received, &pages.window,
                     [pages, end = std::move(end)](int signal) {
                         keepUnsavedEdits(pages);
                         pages.session.close();
                         end(128 + signal);
                     });
    // A logoff or a shutdown: Windows tells a window program so by its session-end messages,
    // not by a signal, and a desktop's session manager may do the same; the system may end
    // the program right after. The edits are kept then, and the program goes on as it was:
    // the logoff may still be cancelled. The window then closes without asking while the
    // pages are as kept (pagesKept); should the program end by itself with nothing left
    // unsaved, the file is no longer needed.
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!app)
        return;
    auto kept = std::make_shared<bool>(false);
    QObject::connect(app, &QGuiApplication::commitDataRequest, &pages.window,
                     [pages, kept](QSessionManager &) { *kept = keepUnsavedEdits(pages) || *kept; });
    QObject::connect(app, &QCoreApplication::aboutToQuit, &pages.window, [pages, kept] {
        if (*kept && !pages.marks.hasUnsavedChanges())
            QFile::remove(filePath(pages.env.places));
    });
}

namespace {
// Whether the file is one the program kept: its own regular file (not a link to another),
// a parameter file with at least one value that is a number. Anything else (random bytes, an
// empty or oversized file) holds no edits to put back.
bool usable(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isFile() || info.size() > profile::MaxFileSize)
        return false;
    params::ParameterSet probe;
    const params::LoadReport report = probe.loadPresent(path);
    if (!report.parameterFile)
        return false;
    const auto unread = std::count_if(report.problems.begin(), report.problems.end(), [](const params::FileProblem &p) {
        return p.kind != params::FileProblem::OutOfRange;
    });
    return unread < qsizetype(params::Parameters.size());
}

// The values no list entry or byte stands for, which File > Load names too. A key the file
// lacks, or text that is no number (a field that held none yet), leaves the page as it is.
params::LoadReport outOfRangeOnly(params::LoadReport report)
{
    report.problems.removeIf([](const params::FileProblem &p) { return p.kind != params::FileProblem::OutOfRange; });
    return report;
}
} // namespace

void offer(const Pages &from)
{
    const QString path = filePath(from.env.places);
    const QFileInfo info(path);
    if (!info.isSymLink() && !info.exists())
        return;
    if (!usable(path)) {
        // Nothing to put back: the file goes (a link goes itself, never what it points to).
        if (info.isSymLink() || info.isFile())
            QFile::remove(path);
        return;
    }
    const QString when = QFileInfo(path).lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    // Put back is the last button: Enter and Escape keep the edits in the pages, where a
    // write still needs its own confirmation.
    const int answer = from.env.ask(&from.window, from.text("ui_recovery_offer").arg(lang::shownName(when)),
                                    {from.text("ui_no"), from.text("ui_yes")});
    if (answer != 0) {
        params::ParameterSet set = pagebinding::pageSet(from.controls);
        const params::LoadReport report = outOfRangeOnly(set.loadPresent(path));
        pagebinding::showSet(from.controls, set);
        from.history.record();
        // A value no list entry or byte stands for is named, as File > Load names it.
        if (!report.problems.isEmpty() && from.env.message)
            from.env.message(&from.window, MessageKind::Plain, QStringLiteral("Ostrel QRDxx Controller System"),
                             fileproblems::text(from.text, info.fileName(), report, set));
    }
    QFile::remove(path);
}

} // namespace recovery
