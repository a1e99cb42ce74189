// "Parameter als Text" and its "Save" button.
#include "core/errors.h"
#include "core/files/safefile.h"
#include "core/files/textexport.h"
#include "ui_tform1.h"
#include "window/app/appenv.h"
#include "window/app/errortext.h"
#include "window/app/notebook.h"
#include "window/files/files.h"
#include "window/lang/helparea.h"
#include "window/lang/language.h"
#include "window/params/controlmap.h"
#include <QDir>
#include <QFileInfo>

// The text a named control shows now. "page:3" gives the caption of page 3; other names are looked
// up among the controls, and a widget of another type, or none, gives an empty text because
// qobject_cast then yields null.
QString FilesController::screenText(const QString &name) const
{
    if (name.startsWith(QLatin1String("page:")))
        return p_.notebook.caption(name.mid(5).toInt());
    QWidget *w = p_.controls.widget(name);
    if (auto *label = qobject_cast<QLabel *>(w))
        return label->text();
    if (auto *box = qobject_cast<QComboBox *>(w))
        return box->currentText();
    if (auto *field = qobject_cast<QLineEdit *>(w))
        return field->text();
    return {};
}

void FilesController::showAsText()
{
    p_.help.clear();
    textexport::Source screen;
    // The builder gets its texts through these three callbacks, which read the controls, so the
    // result includes edits not yet saved or written.
    screen.page = [this](int page) { return p_.notebook.caption(page); };
    screen.caption = [this](int parameter) {
        const QLabel *label = controlmap::captionLabel(p_.controls, parameter);
        return label ? label->text() : QString();
    };
    screen.value = [this](int parameter) { return screenText(QLatin1String(controlmap::fieldName(parameter))); };
    p_.help.setText(textexport::buildLines(screen).join(QLatin1Char('\n')));
    p_.help.show();
    p_.notebook.activatePage(QStringLiteral("Help"));
    p_.help.offerSave(true);
}

void FilesController::saveText()
{
    const QString fileName = p_.env.saveFileName(&p_.window);
    if (!fileName.isEmpty()) {
        // The chosen folder becomes the working directory even when the write below fails.
        QDir::setCurrent(QFileInfo(fileName).absolutePath());
        const QString failure = safefile::replaceFile(fileName, textexport::fileBytes(p_.help.text()));
        // A failed write leaves before the translation is forgotten below; a cancelled dialog does
        // reach that line.
        if (!failure.isEmpty())
            throw InOutError(createFailedText(fileName, failure));
    }
    p_.language.forgetTranslation();
}
