/*
 * Shows the log it is given by reference, which must outlive it, and saves it as text. Asking for
 * a path and reporting a failure are left to the two functions passed in.
 */
#include "window/link/trafficwindow.h"
#include "core/files/safefile.h"
#include "ui_trafficwindow.h"
#include "window/app/keyboard.h"
#include <QDir>

TrafficWindow::TrafficWindow(const TrafficLog &log, std::function<QString()> saveAs,
                             std::function<void(const QString &)> report, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , log_(log)
    , saveAs_(std::move(saveAs))
    , report_(std::move(report))
    , ui_(std::make_unique<Ui::TrafficWindow>())
{
    ui_->setupUi(this);
    // The view keeps at least 10000 lines, or as many as the log has entries when the window is
    // made: 300 entries give 10000, 12500 give 12500. Beyond that the oldest lines leave the view,
    // not the log.
    ui_->TrafficText->setMaximumBlockCount(log.entries().size() > 10000 ? int(log.entries().size()) : 10000);
    connect(ui_->SaveButton, &QPushButton::clicked, this, &TrafficWindow::save);
    closeOnEscape(this);
}

TrafficWindow::~TrafficWindow() = default;

void TrafficWindow::setTexts(const QString &title, const QString &save)
{
    setWindowTitle(title);
    ui_->SaveButton->setText(save);
}

void TrafficWindow::refill() { ui_->TrafficText->setPlainText(log_.lines().join(QLatin1Char('\n'))); }

void TrafficWindow::append(const TrafficEntry &entry)
{
    // Skipped while hidden; refill brings such entries in.
    if (isVisible())
        ui_->TrafficText->appendPlainText(TrafficLog::line(entry));
}

QString TrafficWindow::text() const { return ui_->TrafficText->toPlainText(); }

void TrafficWindow::save()
{
    const QString path = saveAs_();
    if (path.isEmpty())
        return;
    // The whole log, not only what the window still shows.
    const QString failure =
        safefile::replaceFile(path, (log_.lines().join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    // An empty text means the file was written.
    if (!failure.isEmpty())
        report_(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), failure));
}
