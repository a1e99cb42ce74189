// The traffic log of the session as the window keeps it: every frame and note, and the
// window that shows them (Help > the traffic entry), made when first asked for.
#pragma once
#include "core/link/trafficlog.h"
#include "window/app/messages.h"
#include <QObject>
#include <memory>

class ControllerSession;
class QAction;
class TrafficWindow;
struct AppEnv;

class TrafficRecord : public QObject
{
    Q_OBJECT
public:
    // menuEntry: Help > the traffic entry, whose caption it sets.
    TrafficRecord(ControllerSession &session, const AppEnv &env, Messages &messages, UiText text, QAction *menuEntry,
                  QObject *parent = nullptr);
    ~TrafficRecord() override;

    void note(const QString &text); // a line of the program's own between the frames
    void show();
    void retranslate(); // its menu entry and its window in the language now
    const TrafficLog &log() const { return log_; }
    TrafficWindow *window() const { return window_.get(); }

private:
    void append();
    const AppEnv &env_;
    Messages &messages_;
    UiText text_;
    QAction *menuEntry_;
    TrafficLog log_;
    std::unique_ptr<TrafficWindow> window_;
};
