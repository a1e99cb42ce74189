/*
 * Collects the session's frames and the program's notes in one log, and shows them in a window
 * made on first request. Entries are logged whether or not the window exists, and each new one is
 * also handed to it.
 */
#include "window/link/traffic.h"
#include "core/link/session.h"
#include "window/app/appenv.h"
#include "window/link/trafficwindow.h"
#include <QAction>
#include <QTime>

TrafficRecord::TrafficRecord(ControllerSession &session, const AppEnv &env, Messages &messages, UiText text,
                             QAction *menuEntry, QObject *parent)
    : QObject(parent), env_(env), messages_(messages), text_(std::move(text)), menuEntry_(menuEntry)
{
    connect(&session, &ControllerSession::traffic, this, [this](bool sent, const QByteArray &bytes) {
        log_.add(QTime::currentTime(), sent, bytes);
        append();
    });
}

TrafficRecord::~TrafficRecord() = default;

void TrafficRecord::append()
{
    // Takes the last entry, so the log must be added to first.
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
            log_, [this] { return env_.saveFileName(window_.get()); },
            [this](const QString &failure) { messages_.show(MessageKind::Error, failure); });
        window_->setAttribute(Qt::WA_QuitOnClose, false);
    }
    retranslate();
    window_->show();
    // The window takes no entries while hidden, so each show loads the log afresh.
    window_->refill();
    window_->raise();
}

void TrafficRecord::retranslate()
{
    menuEntry_->setText(text_("ui_traffic_menu"));
    if (window_)
        window_->setTexts(text_("ui_traffic_title"), text_("ui_traffic_save"));
}
