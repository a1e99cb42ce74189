/*
 * Runs the connection diagnosis on a worker thread and shows its result in a dialog.
 * ConnectionDoctor::check opens the dialog in its running state and starts the thread; when that
 * ends, the report goes back to the GUI thread and into the dialog, or is dropped if another check
 * was asked for meanwhile. DoctorWindow keeps only the report and rebuilds its texts from it in
 * render, so a change of language needs no new check. The same timer that watches for a missing
 * answer also sets how long a check listens.
 */
#include "window/link/doctorwindow.h"
#include "core/diag/findings.h"
#include "core/diag/listen.h"
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

namespace {
// The key of a finding's text in the language folders: "held-by" is "ui_diag_held_by", its
// fix "ui_diag_held_by_fix".
QByteArray findingKey(const QString &code, const char *suffix = "")
{
    // Only the code's hyphens are replaced; the suffix is added as it stands and brings its own
    // underscore.
    return "ui_diag_" + code.toLatin1().replace('-', '_') + suffix;
}

} // namespace

DoctorWindow::DoctorWindow(Text text, QWidget *parent) : QDialog(parent), text_(std::move(text))
{
    setObjectName(QStringLiteral("DoctorWindow"));
    resize(640, 480);
    auto *layout = new QVBoxLayout(this);
    conclusion_ = new QLabel(this);
    conclusion_->setObjectName(QStringLiteral("DoctorConclusion"));
    QFont bold = conclusion_->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.25);
    conclusion_->setFont(bold);
    fix_ = new QLabel(this);
    fix_->setObjectName(QStringLiteral("DoctorFix"));
    others_ = new QLabel(this);
    others_->setObjectName(QStringLiteral("DoctorOthers"));
    for (QLabel *l : {conclusion_, fix_, others_}) {
        l->setWordWrap(true);
        // Plain text, so that a "<" in a device name or a system message is shown and not taken
        // for markup.
        l->setTextFormat(Qt::PlainText);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(l);
    }
    // The facts are the system's own words, for whoever helps: they stay in English, and say so.
    factsHeading_ = new QLabel(this);
    factsHeading_->setObjectName(QStringLiteral("DoctorFactsHeading"));
    layout->addWidget(factsHeading_);
    facts_ = new QPlainTextEdit(this);
    facts_->setObjectName(QStringLiteral("DoctorFacts"));
    facts_->setReadOnly(true);
    facts_->setLineWrapMode(QPlainTextEdit::NoWrap);
    facts_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    layout->addWidget(facts_, 1);
    buttons_ = new QDialogButtonBox(QDialogButtonBox::Close, this);
    copy_ = buttons_->addButton(QString(), QDialogButtonBox::ActionRole);
    copy_->setObjectName(QStringLiteral("DoctorCopy"));
    layout->addWidget(buttons_);
    connect(copy_, &QPushButton::clicked, this, &DoctorWindow::copy);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Comes last, since render touches every widget made above.
    showRunning();
}

void DoctorWindow::showRunning()
{
    // No report means running: running(), the disabled Copy and the hidden labels all follow from
    // this.
    report_.reset();
    render();
}

void DoctorWindow::showReport(const diag::Report &report)
{
    report_ = report;
    render();
}

void DoctorWindow::retranslate() { render(); }

QString findingSaid(const DoctorWindow::Text &text, const diag::Finding &f)
{
    return diag::filled(text(findingKey(f.code).constData()), f.args);
}

QString findingFixSaid(const DoctorWindow::Text &text, const diag::Finding &f)
{
    // The finding itself decides whether there is a fix; without one the language text is not
    // looked up, and the empty result makes render hide the label.
    if (f.fix().isEmpty())
        return {};
    return text("ui_doctor_todo") + QLatin1Char(' ')
           + diag::filled(text(findingKey(f.code, "_fix").constData()), f.fixArgs);
}

QString DoctorWindow::said(const diag::Finding &f) const { return findingSaid(text_, f); }

QString DoctorWindow::fixSaid(const diag::Finding &f) const { return findingFixSaid(text_, f); }

// Sets every text from report_ and text_, in both states, so it can be called at any time after
// the constructor.
void DoctorWindow::render()
{
    setWindowTitle(text_("ui_doctor_title"));
    copy_->setText(text_("ui_doctor_copy"));
    copy_->setEnabled(report_.has_value());
    if (!report_) {
        conclusion_->setText(text_("ui_doctor_running"));
        for (QLabel *l : {fix_, others_})
            l->clear();
        fix_->hide();
        others_->hide();
        factsHeading_->hide();
        facts_->clear();
        return;
    }
    conclusion_->setText(said(report_->conclusion()));
    fix_->setText(fixSaid(report_->conclusion()));
    fix_->setVisible(!fix_->text().isEmpty());
    QStringList others;
    // Starts at 1: findings[0] is left out of this list. With three findings, the second and third
    // get a bullet, each followed by its indented fix if it has one.
    for (qsizetype i = 1; i < report_->findings.size(); ++i) {
        const diag::Finding &f = report_->findings[i];
        others << QStringLiteral("\u2022 ") + said(f);
        if (!fixSaid(f).isEmpty())
            others << QStringLiteral("   ") + fixSaid(f);
    }
    others_->setText(others.join(QLatin1Char('\n')));
    others_->setVisible(!others.isEmpty());
    factsHeading_->setText(text_("ui_doctor_facts"));
    factsHeading_->show();
    facts_->setPlainText(report_->facts().join(QLatin1Char('\n')));
}

QString DoctorWindow::conclusionText() const { return conclusion_->text(); }
QString DoctorWindow::fixText() const { return fix_->text(); }

// Reads the labels, not the report, so the copy is in the language on show. Each empty QString()
// gives a blank line between the parts.
QString DoctorWindow::reportText() const
{
    QStringList parts{conclusion_->text()};
    if (!fix_->text().isEmpty())
        parts << fix_->text();
    if (!others_->text().isEmpty())
        parts << QString() << others_->text();
    parts << QString() << facts_->toPlainText();
    return parts.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void DoctorWindow::copy() { QGuiApplication::clipboard()->setText(reportText()); }

ConnectionDoctor::ConnectionDoctor(diag::Roots machine, DoctorWindow::Text text, QObject *parent)
    : QObject(parent), machine_(std::move(machine)), text_(std::move(text))
{
    // One Connect gives at most one noAnswer; watch() starts the time afresh.
    wait_.setSingleShot(true);
    connect(&wait_, &QTimer::timeout, this, &ConnectionDoctor::noAnswer);
}

ConnectionDoctor::~ConnectionDoctor()
{
    // The check reads files and listens for a few seconds at most; it ends soon.
    if (thread_)
        thread_->wait();
}

void ConnectionDoctor::check(const QString &port, bool listen)
{
    // Set even while a check runs: start reads it when the waiting check begins, so the latest
    // request decides.
    listen_ = listen;
    if (!window_) {
        // Made at the first check and then kept; closing only hides it. It must not keep the
        // program running once the main window is closed.
        window_ = std::make_unique<DoctorWindow>(text_);
        window_->setAttribute(Qt::WA_QuitOnClose, false);
    }
    window_->showRunning();
    window_->show();
    window_->raise();
    window_->activateWindow();
    // Only one thread runs at a time. A request during a check just replaces again_, so of several
    // only the last port is checked next.
    if (thread_)
        again_ = port; // the check under way may have looked before the change that brought this
    else
        start(port);
}

void ConnectionDoctor::start(const QString &port)
{
    // Reading /proc of every process takes a moment: never on the GUI thread.
    auto report = std::make_shared<diag::Report>();
    // Listens as long as Connect would wait for an answer; 0 when no listening was asked for.
    const int listenMs = listen_ ? wait_.interval() : 0;
    // The worker gets copies of the port, the roots and the time, and touches no member of this
    // object. The shared report stays alive until both lambdas are gone.
    thread_.reset(QThread::create(
        [report, port, machine = machine_, listenMs] { *report = diag::diagnoseListening(port, machine, listenMs); }));
    // With this as context the lambda runs on the GUI thread, after the worker has written the
    // report, so no lock is needed.
    connect(thread_.get(), &QThread::finished, this, [this, report] {
        // finished is emitted just before the thread really ends, and a QThread must not be
        // destroyed while it runs.
        thread_->wait();
        thread_.reset();
        // The report just made is dropped unseen and the window stays in its running state. again_
        // is emptied before start, or the check would repeat without end.
        if (again_) {
            const QString next = *again_;
            again_.reset();
            start(next);
            return;
        }
        window_->showReport(*report);
        emit reportShown();
    });
    thread_->start();
}

void ConnectionDoctor::retranslate()
{
    if (window_)
        window_->retranslate();
}
