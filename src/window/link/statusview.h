// The main window's status bar: what runs or what happened (one line, ended by "..." when it
// does not fit, its whole text as the tooltip), a note on the page on show, and a transfer's
// progress, advanced by the time the line needs for each byte.
#pragma once
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class QLabel;
class QProgressBar;
class QStatusBar;

class StatusView : public QObject
{
    Q_OBJECT
public:
    explicit StatusView(QStatusBar *bar);

    void show(const QString &text);
    // The whole text; shownText() is what the bar shows of it (ending in "..." when too long).
    QString text() const;
    QString shownText() const;
    // The note beside the text, and its tooltip (the note's whole story, when it is short).
    void setNote(const QString &note, const QString &tip = QString());
    QString noteTip() const;
    QString note() const;
    // The language the text on show is in (-1: none yet).
    int language() const { return language_; }
    void setLanguage(int language) { language_ = language; }

    // A transfer of so many bytes on the line begins: the progress bar shows from nothing.
    void startTransfer(int bytes);
    // Its next step (a request and its answer) of so many bytes goes out.
    void startStep(int bytes);
    // The transfer has ended: the progress bar goes.
    void endTransfer();
    // The progress bar's value; -1 while it is hidden.
    int progressValue() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fit();
    QString whole_;
    QLabel *text_;
    QLabel *note_;
    QProgressBar *progress_;
    QTimer tick_;
    QElapsedTimer stepClock_;
    int bytesDone_ = 0;
    int stepBytes_ = 0;
    int language_ = -1;
};
