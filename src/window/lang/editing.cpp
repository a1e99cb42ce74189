// Editing help texts on the Help page, and the version box.
#include "window/app/tform1.h"
#include "core/lang/langfiles.h"
#include "core/params/wholenumber.h"
#include "ui_tform1.h"
#include <QDir>
#include "core/files/safefile.h"
#include <QTextDocument>

void TForm1::Editmode1Click()
{
    Ui::TForm1 &u = *ui();
    activatePage(QStringLiteral("Help"));
    u.Button6->setVisible(u.Button6->isHidden());
    u.Button7->setVisible(u.Button7->isHidden());
    if (languageIndex() == 1) {
        u.Memo1->setPlainText(QStringLiteral("Du kannst hier direkt die die Beschreibungs und Hilfsparameter bearbeiten und mit anderen teilen."));
        u.Memo1->appendPlainText(QString());
        u.Memo1->appendPlainText(QStringLiteral("Die Sprachdateien findest du im Verzeichnis Language->Länderordner."));
        u.Memo1->appendPlainText(QStringLiteral("Alle Textdateien sind UTF8 codiert nicht alle Windowseditoren können die Sprachdateien direkt ändern, deshalb diese Möglichkeit hier."));
    } else {
        u.Memo1->setPlainText(QStringLiteral("You can edit the language files directly here."));
        u.Memo1->appendPlainText(QString());
    }
}

void TForm1::Button6Click()
{
    const QString folder = env().places.languageRoot();
    QDir::setCurrent(folder);
    const QString chosen = env().openFileName(this, folder);
    if (chosen.isEmpty())
        return;
    // A file of the installed pack reads as the user's edited copy when there is one.
    const QString file = chosen.startsWith(folder) ? env().places.languageFile(chosen.mid(folder.size())) : chosen;
    openDialogFileName = file;
    setWindowTitle(file);
    // Help texts are small; anything that is no regular file cannot be one.
    const safefile::ReadResult read = safefile::readRegularFile(file, 16 * 1024 * 1024);
    if (read.status != safefile::ReadStatus::Ok)
        throw InOutError(QStringLiteral("E/A-Fehler: %1 kann nicht gelesen werden (%2)")
                             .arg(file, read.status == safefile::ReadStatus::Missing ? QStringLiteral("no regular file")
                                                                                     : read.error));
    const lang::EditableText loaded = lang::editableText(read.bytes);
    translationLineEnds = loaded.lineEnds;
    ui()->Memo1->setPlainText(loaded.text);
    TranslationFileLoaded = true;
}

void TForm1::Button7Click()
{
    if (!TranslationFileLoaded) {
        showMessage(MessageKind::Plain, QStringLiteral("Please load helptopic translation file first"));
        return;
    }
    // The raw text: the plain-text view would turn no-break spaces into blanks.
    QString text = ui()->Memo1->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    // Installed, an edited text of the pack is saved as the user's own copy.
    const QString target = env().places.languageFileForWriting(openDialogFileName);
    if (target != openDialogFileName)
        QDir().mkpath(QFileInfo(target).absolutePath());
    const QString failure = safefile::replaceFile(target, lang::savedTranslationFile(text, translationLineEnds));
    lang::forgetTexts();
    if (!failure.isEmpty())
        throw InOutError(QStringLiteral("E/A-Fehler: %1 kann nicht geschrieben werden (%2)").arg(target, failure));
}

void TForm1::Mersion1Click()
{
    showMessage(MessageKind::Plain,
                QStringLiteral("Program Vers. 1.0.5\r\nLanguage pack  Vers. ") + lang::ReadPackVersion(env().places)
                    + QStringLiteral("\r\nIm Verzeichniss language findet ihr die Textdateien zum erklären der "
                                     "Parameter.\r\nYou will find all help files to edit in the directory language."));
}
