// Parameter sets in ".el" files, "Restore backup...", "Parameter als Text" and its file,
// and screenshots: what the window reads and writes besides the controller.
#pragma once
#include "core/params/parameterset.h"
#include <QObject>
#include <QString>

class TForm1;

class FilesController : public QObject
{
    Q_OBJECT
public:
    explicit FilesController(TForm1 &form);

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
    void takeBlocks(const params::ParameterSet &set, const QList<std::uint8_t> &blocks, const QList<int> &unticked = {});
    static int missingValues(const params::LoadReport &report);
    void reportProblems(const QString &path, const params::LoadReport &report, const params::ParameterSet &set);
    QString screenText(const QString &name) const;

    TForm1 &form_;
    QString startDirectory_;
};
