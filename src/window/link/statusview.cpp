/*
 * Keeps the status bar's text, note and progress bar. The whole text is held apart from what the
 * label shows, so it can be shortened anew whenever the width or font changes. Progress is an
 * estimate from the clock, not a count of bytes received: startTransfer sets the range, each
 * startStep moves the base on, and a timer fills in between until endTransfer.
 */
#include "window/link/statusview.h"
#include "core/link/frames.h"
#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <algorithm>

namespace {
// At the line's speed, ten bits a byte.
constexpr double MsPerByte = 10.0 * 1000.0 / frames::BaudRate;
} // namespace

StatusView::StatusView(QStatusBar *bar)
    : QObject(bar), text_(new QLabel(bar)), note_(new QLabel(bar)), progress_(new QProgressBar(bar))
{
    text_->setObjectName(QStringLiteral("StatusText"));
    // A message longer than the room it has (a reason in the system's own words, say) ends in
    // "..." rather than being cut unseen; its whole text is the tooltip. It never widens the
    // window.
    text_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The label's own resizes and font changes lead to fit(), through eventFilter.
    text_->installEventFilter(this);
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
        // Counts in tenths of a byte and stops at the step's end, so a late answer holds the bar
        // there. For steps of 8 and 12 bytes the range is 200: the first step stops at 80, the
        // second runs from 80 to 200.
        const int within = std::min(int(double(stepClock_.elapsed() * 10) / MsPerByte), stepBytes_ * 10);
        progress_->setValue(bytesDone_ * 10 + within);
    });
}

void StatusView::show(const QString &text)
{
    whole_ = text;
    text_->setToolTip(text);
    fit();
}

void StatusView::fit()
{
    const int room = text_->contentsRect().width();
    // Before the layout has given the label a width, the whole text is set; the resize that
    // follows shortens it.
    text_->setText(room > 0 ? text_->fontMetrics().elidedText(whole_, Qt::ElideRight, room) : whole_);
}

bool StatusView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == text_ && (event->type() == QEvent::Resize || event->type() == QEvent::FontChange))
        fit();
    // The event is passed on, so the label still handles it itself.
    return QObject::eventFilter(watched, event);
}

QString StatusView::text() const { return whole_; }
QString StatusView::shownText() const { return text_->text(); }
void StatusView::setNote(const QString &note, const QString &tip)
{
    note_->setText(note);
    note_->setToolTip(tip);
}
QString StatusView::noteTip() const { return note_->toolTip(); }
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
    // The previous step counts as done in full, however far the clock had got.
    bytesDone_ += stepBytes_;
    stepBytes_ = bytes;
    stepClock_.start();
}

void StatusView::endTransfer()
{
    progress_->hide();
    tick_.stop();
}

// isHidden tells of the bar's own hide(), so the value is also given while the main window is not
// on screen.
int StatusView::progressValue() const { return progress_->isHidden() ? -1 : progress_->value(); }
