// The connection check in the window: Help > "Check connection..." runs the diagnosis of the
// core off the GUI thread and shows its report in a window of its own; and the watch on a
// Connect that gets no answer.
#pragma once
#include "core/diag/doctor.h"
#include <QDialog>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

class QDialogButtonBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QThread;

// The report: the conclusion and what to do in the user's language, the facts below it (in
// English, as they go into a question to others), and Copy.
class DoctorWindow : public QDialog
{
    Q_OBJECT
public:
    // A text of the window's additions in the current language, by its key.
    using Text = std::function<QString(const char *key)>;

    explicit DoctorWindow(Text text, QWidget *parent = nullptr);

    void showRunning();
    void showReport(const diag::Report &report);
    // The texts again, in the language chosen now.
    void retranslate();
    bool running() const { return !report_; }
    // The report on show; none while the check runs.
    const std::optional<diag::Report> &report() const { return report_; }

    QString conclusionText() const;
    QString fixText() const;
    // What Copy puts on the clipboard: the findings as shown, then the facts.
    QString reportText() const;
    void copy();

private:
    void render();
    QString said(const diag::Finding &f) const;
    QString fixSaid(const diag::Finding &f) const;

    Text text_;
    std::optional<diag::Report> report_;
    QLabel *conclusion_ = nullptr;
    QLabel *fix_ = nullptr;
    QLabel *others_ = nullptr;
    QLabel *factsHeading_ = nullptr;
    QPlainTextEdit *facts_ = nullptr;
    QPushButton *copy_ = nullptr;
    QDialogButtonBox *buttons_ = nullptr;
};

// A finding's conclusion, and what to do about it led by "What to do:" (empty when nothing is
// to be done), in the user's language: as the check's window and Connect say them.
QString findingSaid(const DoctorWindow::Text &text, const diag::Finding &f);
QString findingFixSaid(const DoctorWindow::Text &text, const diag::Finding &f);

class ConnectionDoctor : public QObject
{
    Q_OBJECT
public:
    ConnectionDoctor(diag::Roots machine, DoctorWindow::Text text, QObject *parent = nullptr);
    ~ConnectionDoctor() override;

    // Shows the report window and checks the port (a name or a path; empty: every adapter).
    // listen: a port that opens is listened to as well (only while the window has no line).
    void check(const QString &port, bool listen = false);
    DoctorWindow *window() const { return window_.get(); }
    void retranslate();

    // Connect was pressed: noAnswer comes when no identity has come within ms.
    void setAnswerTime(int ms) { wait_.setInterval(ms); }
    void watch() { wait_.start(); }
    void stopWatching() { wait_.stop(); }
    bool watching() const { return wait_.isActive(); }

signals:
    void noAnswer();
    // A report is on show.
    void reportShown();

private:
    void start(const QString &port);

    diag::Roots machine_;
    DoctorWindow::Text text_;
    std::unique_ptr<DoctorWindow> window_;
    std::unique_ptr<QThread> thread_;
    std::optional<QString> again_; // asked again while a check ran: that port next
    bool listen_ = false;
    QTimer wait_;
};
