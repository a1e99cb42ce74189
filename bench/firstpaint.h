// Shared by the two start-up programs: report the first painted frame of a window and exit.
#pragma once
#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>

// Prints "painted <peak KiB>" when the window has painted for the first time, then ends the process.
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(QWidget *window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && !done_) {
            done_ = true;
            // After this paint has been handled the frame is on its way to the screen.
            QMetaObject::invokeMethod(
                qApp,
                [] {
                    rusage usage{};
                    getrusage(RUSAGE_SELF, &usage);
                    std::printf("painted %ld\n", usage.ru_maxrss);
                    std::fflush(stdout);
                    std::_Exit(0); // what follows the first frame is not start-up
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool done_ = false;
};
