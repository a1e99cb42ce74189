// "Parameter als Text" and its "Save" button.
#include "window/app/tform1.h"
#include "window/params/controlmap.h"
#include "core/files/safefile.h"
#include "core/files/textexport.h"
#include "core/params/wholenumber.h"
#include "ui_tform1.h"
#include <QDir>
#include <QFileInfo>

QString TForm1::screenText(const QString &name) const
{
    if (name.startsWith(QLatin1String("page:")))
        return ui()->TabbedNotebook1->tabText(name.mid(5).toInt());
    QWidget *w = control(name);
    if (auto *label = qobject_cast<QLabel *>(w))
        return label->text();
    if (auto *box = qobject_cast<QComboBox *>(w))
        return box->currentText();
    if (auto *field = qobject_cast<QLineEdit *>(w))
        return field->text();
    return {};
}

void TForm1::speichern1Click()
{
    ui()->Memo1->clear();
    textexport::Source screen;
    screen.page = [this](int page) { return ui()->TabbedNotebook1->tabText(page); };
    screen.caption = [this](int parameter) {
        const QLabel *label = controlmap::captionLabel(*this, parameter);
        return label ? label->text() : QString();
    };
    screen.value = [this](int parameter) { return screenText(QLatin1String(controlmap::fieldName(parameter))); };
    ui()->Memo1->setPlainText(textexport::buildLines(screen).join(QLatin1Char('\n')));
    ui()->Memo1->setVisible(true);
    activatePage(QStringLiteral("Help"));
    ui()->Button5->setVisible(true);
}

void TForm1::Button5Click()
{
    const QString fileName = env().saveFileName(this);
    if (!fileName.isEmpty()) {
        QDir::setCurrent(QFileInfo(fileName).absolutePath());
        const QString failure = safefile::replaceFile(fileName, textexport::fileBytes(ui()->Memo1->toPlainText()));
        if (!failure.isEmpty())
            throw InOutError(QStringLiteral("Datei \"%1\" kann nicht erstellt werden. %2").arg(fileName, failure));
    }
    TranslationFileLoaded = false;
}
