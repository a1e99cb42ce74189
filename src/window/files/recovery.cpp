#include "window/files/recovery.h"
#include "window/app/appenv.h"
#include "core/link/session.h"
#include "window/params/history.h"
#include "window/params/marks.h"
#include "window/params/pagebinding.h"
#include "core/files/profile.h"
#include "core/files/safefile.h"
#include "core/lang/shownname.h"
#include "core/system/termsignals.h"
#include <QFile>
#include <QFileInfo>
#include <QWidget>
#include <QDir>

namespace recovery {

QString filePath(const places::Places &places)
{
    return places.userDataDir + QStringLiteral("recovery.el");
}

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
        entries.append({params::sectionName(params::Parameters[i].block), params::Parameters[i].key, pages.storedText(i).toUtf8()});
    profile::Document doc;
    doc.setValues(entries);
    const QString path = filePath(from.env.places);
    QDir().mkpath(QFileInfo(path).absolutePath());
    return safefile::replaceFile(path, doc.content()).isEmpty();
}

void endOnSignals(const Pages &pages, std::function<void(int status)> end)
{
    QObject::connect(&TermSignals::instance(), &TermSignals::received, &pages.window, [pages, end = std::move(end)](int signal) {
        keepUnsavedEdits(pages);
        pages.session.close();
        end(128 + signal);
    });
}

void offer(const Pages &from)
{
    const QString path = filePath(from.env.places);
    if (!QFileInfo(path).isFile())
        return;
    const QString when = QFileInfo(path).lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    // Put back is the last button: Enter and Escape keep the edits in the pages, where a
    // write still needs its own confirmation.
    const int answer = from.env.ask(&from.window, from.text("ui_recovery_offer").arg(lang::shownName(when)),
                                    {from.text("ui_no"), from.text("ui_yes")});
    if (answer != 0) {
        params::ParameterSet set = pagebinding::pageSet(from.controls);
        set.loadPresent(path);
        pagebinding::showSet(from.controls, set);
        from.history.record();
    }
    QFile::remove(path);
}

} // namespace recovery
