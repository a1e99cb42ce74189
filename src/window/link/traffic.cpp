/*
 * Logs each frame the session reports and each note with the current time, and passes the new
 * entry on to the traffic window once that exists. Entries go into the log first, because append
 * takes the last one from there.
 */
#include "window/link/traffic.h"
#include "window/app/tform1.h"
#include "window/link/trafficwindow.h"
#include <QTime>

TrafficRecord::TrafficRecord(TForm1 &form)
    : QObject(&form)
    , form_(form)
{
    connect(&form_.session(), &ControllerSession::traffic, this, [this](bool sent, const QByteArray &bytes) {
        log_.add(QTime::currentTime(), sent, bytes);
        append();
    });
}

// Defined here, where TrafficWindow is a complete type, as the unique_ptr needs to delete it.
TrafficRecord::~TrafficRecord() = default;

void TrafficRecord::append()
{
    if (window_)
        window_->append(log_.entries().back());
}

void TrafficRecord::note(const QString &text)
{
    log_.addNote(QTime::currentTime(), text);
    append();
}

void TrafficRecord::show()
{
    if (!window_) {
        window_ = std::make_unique<TrafficWindow>(
            log_, [this] { return form_.env().saveFileName(window_.get()); },
            [this](const QString &failure) { form_.showMessage(MessageKind::Error, failure); });
        window_->setAttribute(Qt::WA_QuitOnClose, false);
    }
    retranslate();
    window_->show();
    // Refilled at each show, since the window ignores entries that arrive while it is hidden.
    window_->refill();
    window_->raise();
}

void TrafficRecord::retranslate()
{
    if (window_)
        window_->setTexts(form_.uiText("ui_traffic_title"), form_.uiText("ui_traffic_save"));
}
