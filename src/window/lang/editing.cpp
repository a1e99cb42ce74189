// Editing help texts on the Help page, and the version box.
#include "core/errors.h"
#include "core/files/safefile.h"
#include "core/lang/langfiles.h"
#include "core/lang/shownname.h"
#include "ui_tform1.h"
#include "window/app/appenv.h"
#include "window/app/notebook.h"
#include "window/lang/helparea.h"
#include "window/lang/language.h"
#include <QDir>
#include <QTextDocument>

void LanguageController::editMode()
{
    Ui::TForm1 &u = p_.ui;
    HelpArea &help = p_.help;
    p_.notebook.activatePage(QStringLiteral("Help"));
    u.Button6->setVisible(u.Button6->isHidden());
    u.Button7->setVisible(u.Button7->isHidden());
    if (index() == 1) {
        help.setText(QStringLiteral(
            "Du kannst hier direkt die die Beschreibungs und Hilfsparameter bearbeiten und mit anderen teilen."));
        help.appendLine(QString());
        help.appendLine(QStringLiteral("Die Sprachdateien findest du im Verzeichnis Language->Länderordner."));
        help.appendLine(QStringLiteral("Alle Textdateien sind UTF8 codiert nicht alle Windowseditoren können die "
                                       "Sprachdateien direkt ändern, deshalb diese Möglichkeit hier."));
    } else {
        help.setText(QStringLiteral("You can edit the language files directly here."));
        help.appendLine(QString());
    }
}

void LanguageController::loadTranslation()
{
    const QString folder = p_.env.places.languageRoot();
    QDir::setCurrent(folder);
    const QString chosen = p_.env.openFileName(&p_.window, folder);
    if (chosen.isEmpty())
        return;
    // A file of the installed pack reads as the user's edited copy when there is one.
    const QString file = chosen.startsWith(folder) ? p_.env.places.languageFile(chosen.mid(folder.size())) : chosen;
    // Help texts are small; anything that is no regular file cannot be one. One above the limit
    // is refused whole: loaded cut, a save would cut the file itself.
    constexpr int LimitMiB = 16;
    const safefile::ReadResult read = safefile::readRegularFile(file, qint64(LimitMiB) * 1024 * 1024);
    if (read.status == safefile::ReadStatus::TooLarge) {
        translationLoaded_ = false; // Save must not put this text into another file
        p_.messages.show(MessageKind::Plain, text("ui_file_too_large").arg(lang::shownName(file)).arg(LimitMiB));
        return;
    }
    openDialogFileName_ = file;
    p_.window.setWindowTitle(file);
    if (read.status != safefile::ReadStatus::Ok)
        throw InOutError(InOutError::Action::Read, file,
                         read.status == safefile::ReadStatus::Missing ? QStringLiteral("no regular file") : read.error);
    const lang::EditableText loaded = lang::editableText(read.bytes);
    lineEnds_ = loaded.lineEnds;
    p_.help.setText(loaded.text);
    translationLoaded_ = true;
}

void LanguageController::saveTranslation()
{
    if (!translationLoaded_) {
        p_.messages.show(MessageKind::Plain, QStringLiteral("Please load helptopic translation file first"));
        return;
    }
    // The raw text: the plain-text view would turn no-break spaces into blanks.
    QString text = p_.help.rawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    // Installed, an edited text of the pack is saved as the user's own copy.
    const QString target = p_.env.places.languageFileForWriting(openDialogFileName_);
    if (target != openDialogFileName_)
        QDir().mkpath(QFileInfo(target).absolutePath());
    const QString failure = safefile::replaceFile(target, lang::savedTranslationFile(text, lineEnds_));
    lang::forgetTexts();
    if (!failure.isEmpty())
        throw InOutError(InOutError::Action::Write, target, failure);
}

void LanguageController::showVersion()
{
    p_.messages.show(
        MessageKind::Plain,
        QStringLiteral("Program Vers. 1.0.5\r\nLanguage pack  Vers. ") + lang::ReadPackVersion(p_.env.places)
            + QStringLiteral("\r\nIm Verzeichniss language findet ihr die Textdateien zum erklären der "
                             "Parameter.\r\nYou will find all help files to edit in the directory language."));
}
