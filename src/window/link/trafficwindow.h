// The traffic log's window: every frame of the session with its time, direction, bytes and
// meaning, and a button that saves the list as text.
#pragma once
#include "core/link/trafficlog.h"
#include <QWidget>
#include <functional>
#include <memory>

namespace Ui {
class TrafficWindow;
}

class TrafficWindow : public QWidget
{
    Q_OBJECT
public:
    // saveAs asks where to save (empty: cancelled); failures are reported through report.
    TrafficWindow(const TrafficLog &log, std::function<QString()> saveAs, std::function<void(const QString &)> report,
                  QWidget *parent = nullptr);
    ~TrafficWindow() override;

    void setTexts(const QString &title, const QString &save);
    // Shows the log as it is now; later entries are appended while the window is open.
    void refill();
    void append(const TrafficEntry &entry);
    QString text() const;
    void save();

private:
    const TrafficLog &log_;
    std::function<QString()> saveAs_;
    std::function<void(const QString &)> report_;
    std::unique_ptr<Ui::TrafficWindow> ui_;
};
