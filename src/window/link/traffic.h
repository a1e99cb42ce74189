// The traffic log of the session as the window keeps it: every frame and note, and the
// window that shows them (Help > the traffic entry), made when first asked for.
#pragma once
#include "core/link/trafficlog.h"
#include <QObject>
#include <memory>

class TForm1;
class TrafficWindow;

class TrafficRecord : public QObject
{
    Q_OBJECT
public:
    explicit TrafficRecord(TForm1 &form);
    ~TrafficRecord() override;

    void note(const QString &text); // a line of the program's own between the frames
    void show();
    void retranslate();
    const TrafficLog &log() const { return log_; }
    TrafficWindow *window() const { return window_.get(); }

private:
    void append();
    TForm1 &form_;
    TrafficLog log_;
    std::unique_ptr<TrafficWindow> window_;
};
