// Parameter sets in ".el" files, "Restore backup...", "Parameter als Text" and its file,
// and screenshots: what the window reads and writes besides the controller.
#pragma once
#include "core/params/parameterset.h"
#include "window/app/messages.h"
#include <QObject>
#include <QString>

namespace Ui {
class TForm1;
}
class ControlIndex;
class HelpArea;
class LanguageController;
class Notebook;
class PageHistory;
class PageMarks;
class QWidget;
class WriteReview;
struct AppEnv;

class FilesController : public QObject
{
    Q_OBJECT
public:
    // What the files use: the pages, where their text and pictures are shown, the questions
    // before a set goes into the pages, and what follows a set taken (undo, the marks).
    struct Collaborators {
        QWidget &window;              // the dialogs' parent, and what a screenshot shows without an active window
        Ui::TForm1 &ui;               // the help icons' state, the screenshot's picture, its menu entry
        const ControlIndex &controls; // the pages' fields and captions
        Notebook &notebook;           // the pages' captions, the Help page
        HelpArea &help;               // where the text and the screenshot's name are shown
        LanguageController &language; // the help icons hidden before a screenshot, the translation forgotten
        PageHistory &history;         // a set taken is one step that can be undone
        PageMarks &marks;             // what counts as saved
        WriteReview &review;          // the blocks a file or backup brings, chosen by the user
        const AppEnv &env;
        Messages &messages;
        UiText text;
    };
    explicit FilesController(const Collaborators &parts, QObject *parent = nullptr);

    // The set at start: every value the file gives, the defaults for the rest, silently.
    void ReadParameterFile(const QString &path);
    // File > Load: the user chooses the pages to change and hears of every value the file did not give.
    void LoadParameterFile(const QString &path);
    void WriteParameterFile(const QString &path);
    void restoreBackup();
    void showAsText(); // "Parameter als Text"
    void saveText();   // its "Save" button
    void screenshot(int page, bool hideIconsFirst, const QString &statusPrefix);
    void showScreenshots();
    void retranslate(); // its menu entry ("Restore backup...") in the language now
    // Where the Save and Load windows start: the working folder at program start, or the
    // home folder when installed.
    const QString &startDirectory() const { return startDirectory_; }

private:
    // The given blocks of the set into the pages, as one step that can be undone.
    void takeBlocks(const params::ParameterSet &set, const QList<std::uint8_t> &blocks,
                    const QList<int> &unticked = {});
    static int missingValues(const params::LoadReport &report);
    void reportProblems(const QString &path, const params::LoadReport &report, const params::ParameterSet &set);
    QString screenText(const QString &name) const;

    Collaborators p_;
    QString startDirectory_;
};
