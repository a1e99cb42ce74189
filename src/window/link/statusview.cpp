/*
 * Shows a message, a note and a transfer's progress in the status bar. The calls come in the order
 * startTransfer, startStep for each request, endTransfer; in between, a 50 ms timer estimates the
 * position from the time passed in the current step.
 */
#include "window/link/statusview.h"
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <algorithm>

namespace {
// At 1200 baud, ten bits a byte.
constexpr double MsPerByte = 10.0 * 1000.0 / 1200.0;
} // namespace

StatusView::StatusView(QStatusBar *bar)
    : QObject(bar)
    , text_(new QLabel(bar))
    , note_(new QLabel(bar))
    , progress_(new QProgressBar(bar))
{
    text_->setObjectName(QStringLiteral("StatusText"));
    // A long message is cut at the window's edge (its whole text is the tooltip); it never
    // widens the window.
    text_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    note_->setObjectName(QStringLiteral("StatusNote"));
    progress_->setObjectName(QStringLiteral("TransferProgress"));
    progress_->setMaximumWidth(160);
    progress_->setTextVisible(false);
    progress_->hide();
    bar->addWidget(text_, 1);
    bar->addPermanentWidget(note_);
    bar->addPermanentWidget(progress_);

    tick_.setInterval(50);
    connect(&tick_, &QTimer::timeout, this, [this] {
        // The bar has ten units per byte: 21 ms into a step gives 210 / 8.33, cut to 25 units. The
        // cap holds the bar at the step's end when an answer is late.
        const int within = std::min(int(stepClock_.elapsed() * 10 / MsPerByte), stepBytes_ * 10);
        progress_->setValue(bytesDone_ * 10 + within);
    });
}

void StatusView::show(const QString &text)
{
    text_->setText(text);
    text_->setToolTip(text);
}

QString StatusView::text() const { return text_->text(); }
void StatusView::setNote(const QString &note) { note_->setText(note); }
QString StatusView::note() const { return note_->text(); }

void StatusView::startTransfer(int bytes)
{
    bytesDone_ = 0;
    stepBytes_ = 0;
    progress_->setRange(0, bytes * 10);
    progress_->setValue(0);
    progress_->show();
    tick_.start();
}

void StatusView::startStep(int bytes)
{
    // The step before now counts in full, however long it took. Steps of 10 and 20 bytes begin at
    // 0 and 100 of 300 units.
    bytesDone_ += stepBytes_;
    stepBytes_ = bytes;
    stepClock_.start();
}

void StatusView::endTransfer()
{
    progress_->hide();
    tick_.stop();
}

int StatusView::progressValue() const
{
    // isVisible would also be false while the main window itself is not on show.
    return progress_->isHidden() ? -1 : progress_->value();
}
