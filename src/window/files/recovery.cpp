#include "window/files/recovery.h"
#include "window/app/tform1.h"
#include "window/params/history.h"
#include "window/params/marks.h"
#include "window/params/pagebinding.h"
#include "core/files/profile.h"
#include "core/files/safefile.h"
#include "core/lang/shownname.h"
#include "core/system/termsignals.h"
#include <QFile>
#include <QFileInfo>
#include <QDir>

namespace recovery {

QString filePath(const TForm1 &form)
{
    return form.env().places.userDataDir + QStringLiteral("recovery.el");
}

bool keepUnsavedEdits(TForm1 &form)
{
    if (!form.parts().marks().hasUnsavedChanges())
        return false;
    // Installed without a home folder there is no data folder of the user's: none elsewhere.
    if (!form.env().places.portableMode() && form.env().places.backupDir.isEmpty())
        return false;
    // The pages as they are, also a field that holds no number yet: the text is kept as typed.
    const params::ParameterSet pages = pagebinding::pageSet(form.parts().controls());
    QList<profile::Entry> entries;
    for (int i = 0; i < int(params::Parameters.size()); ++i)
        entries.append({params::sectionName(params::Parameters[i].block), params::Parameters[i].key, pages.storedText(i).toUtf8()});
    profile::Document doc;
    doc.setValues(entries);
    const QString path = filePath(form);
    QDir().mkpath(QFileInfo(path).absolutePath());
    return safefile::replaceFile(path, doc.content()).isEmpty();
}

void endOnSignals(TForm1 &form, std::function<void(int status)> end)
{
    QObject::connect(&TermSignals::instance(), &TermSignals::received, &form, [&form, end](int signal) {
        keepUnsavedEdits(form);
        form.session().close();
        end(128 + signal);
    });
}

void offer(TForm1 &form)
{
    const QString path = filePath(form);
    if (!QFileInfo(path).isFile())
        return;
    const QString when = QFileInfo(path).lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    // Put back is the last button: Enter and Escape keep the edits in the pages, where a
    // write still needs its own confirmation.
    const int answer = form.env().ask(&form, form.uiText("ui_recovery_offer").arg(lang::shownName(when)),
                                      {form.uiText("ui_no"), form.uiText("ui_yes")});
    if (answer != 0) {
        params::ParameterSet set = pagebinding::pageSet(form.parts().controls());
        set.loadPresent(path);
        pagebinding::showSet(form.parts().controls(), set);
        form.parts().history().record();
    }
    QFile::remove(path);
}

} // namespace recovery
