// "Parameter als Text" and its "Save" button.
#include "window/app/errortext.h"
#include "window/files/files.h"
#include "window/lang/helparea.h"
#include "window/app/notebook.h"
#include "window/app/tform1.h"
#include "window/lang/language.h"
#include "window/params/controlmap.h"
#include "core/files/safefile.h"
#include "core/files/textexport.h"
#include "core/errors.h"
#include "ui_tform1.h"
#include <QDir>
#include <QFileInfo>

QString FilesController::screenText(const QString &name) const
{
    if (name.startsWith(QLatin1String("page:")))
        return form_.parts().notebook().caption(name.mid(5).toInt());
    QWidget *w = form_.parts().controls().widget(name);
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
    form_.parts().helpArea().clear();
    textexport::Source screen;
    screen.page = [this](int page) { return form_.parts().notebook().caption(page); };
    screen.caption = [this](int parameter) {
        const QLabel *label = controlmap::captionLabel(form_.parts().controls(), parameter);
        return label ? label->text() : QString();
    };
    screen.value = [this](int parameter) { return screenText(QLatin1String(controlmap::fieldName(parameter))); };
    form_.parts().helpArea().setText(textexport::buildLines(screen).join(QLatin1Char('\n')));
    form_.parts().helpArea().show();
    form_.activatePage(QStringLiteral("Help"));
    form_.parts().helpArea().offerSave(true);
}

void FilesController::saveText()
{
    const QString fileName = form_.env().saveFileName(&form_);
    if (!fileName.isEmpty()) {
        QDir::setCurrent(QFileInfo(fileName).absolutePath());
        const QString failure = safefile::replaceFile(fileName, textexport::fileBytes(form_.parts().helpArea().text()));
        if (!failure.isEmpty())
            throw InOutError(createFailedText(fileName, failure));
    }
    form_.parts().language().forgetTranslation();
}
