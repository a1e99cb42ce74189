// The list of serial ports changes: an adapter was plugged in or pulled. Each platform
// implements it in src/platform/<system>/portwatch.cpp; `changed` may come more than once
// for one change, and the window reads the list again at most once a second.
#pragma once
#include <QObject>
#include <memory>

class PortWatch : public QObject
{
    Q_OBJECT
public:
    explicit PortWatch(QObject *parent = nullptr);
    ~PortWatch() override;

signals:
    void changed();

private:
    struct Watch;
    std::unique_ptr<Watch> watch_;
};
