// Shared by the benchmarks that measure the window: the longest gap between the ticks of a 5 ms
// timer, which is how long the window could not react.
#pragma once
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <algorithm>

class Heartbeat
{
public:
    Heartbeat()
    {
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const qint64 now = clock_.nsecsElapsed();
            worst_ = std::max(worst_, now - last_);
            last_ = now;
        });
    }
    void start()
    {
        worst_ = 0;
        clock_.start();
        last_ = 0;
        timer_.start(5);
    }
    double stopMs()
    {
        timer_.stop();
        return double(worst_) / 1e6;
    }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 worst_ = 0;
};
