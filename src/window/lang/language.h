// The window's language: its captions, the help and FAQ texts, the help texts' edit mode,
// and Qt's own texts. The one owner of what the language pack gave the window.
#pragma once
#include "window/app/messages.h"
#include <QList>
#include <QObject>
#include <QString>
#include <array>
#include <cstdint>

namespace Ui {
class TForm1;
}
class ControlIndex;
class HelpArea;
class Notebook;
class QTranslator;
class QWidget;
class StatusView;
struct AppEnv;

class LanguageController : public QObject
{
    Q_OBJECT
public:
    struct Collaborators {
        QWidget &window;              // its title names a loaded help file; the open dialog's parent
        Ui::TForm1 &ui;               // the language box, the help icons, the edit mode's buttons
        const ControlIndex &controls; // every caption by its control's name
        const AppEnv &env;            // the language pack, the open dialog
        Messages &messages;
        StatusView &status; // its text said again in the new language
        Notebook &notebook; // the page captions, the Help page
        HelpArea &help;     // the help and FAQ texts and what the area shows
    };
    LanguageController(const Collaborators &parts, QObject *parent = nullptr);

    // The chosen language: its index in the language box, -1 for typed text that names none.
    int index() const;
    // A text of the window's additions in the current language.
    QString text(const char *key) const;
    // A page's caption in the current language.
    QString pageCaption(std::uint8_t block) const;

    void change();             // the language box changed: every caption and text anew
    void showHelp(int number); // a help icon: help text 1..23 on the Help page
    void showFaq(int k);       // an FAQ entry 1..4
    void nextHelp();           // "==>": the next help text in turn
    void restartHelp() { helpCursor_ = -1; }
    void toggleHelpIcons(); // F2 / "Show parameter icons"
    void editMode();        // "Edit mode": the load and save buttons of help texts
    void loadTranslation(); // "Load transl. file"
    void saveTranslation(); // "Save transl. file"
    void showVersion();
    // Anything else shown in the help area ends the editing of a loaded file.
    void forgetTranslation() { translationLoaded_ = false; }

    const QString &helpText(int number) const;
    const QString &faqText(int k) const;
    int helpCursor() const { return helpCursor_; }
    bool translationLoaded() const { return translationLoaded_; }

signals:
    // Another language: each part sets its own texts now (its menu entries, its windows).
    void languageChanged();
    // After every text of the language is set (the menus' captions complete).
    void captionsChanged();

private:
    Collaborators p_;
    bool translationLoaded_ = false;
    int helpCursor_ = -1;
    QString openDialogFileName_;           // the file "Save transl. file" writes
    QList<QByteArray> lineEnds_;           // of the loaded file's lines, kept when it is saved
    QTranslator *qtTranslation_ = nullptr; // Qt's own texts in the language; a child of this
};
