/*
 * A watch on the /dev folder passes directory changes on as changed(), without saying which node
 * came or went.
 */
#include "platform/portwatch.h"
#include <QFileSystemWatcher>

// Device nodes come and go in /dev.
struct PortWatch::Watch {
    QFileSystemWatcher dev;
};

PortWatch::PortWatch(QObject *parent) : QObject(parent), watch_(std::make_unique<Watch>())
{
    watch_->dev.addPath(QStringLiteral("/dev"));
    connect(&watch_->dev, &QFileSystemWatcher::directoryChanged, this, &PortWatch::changed);
}

PortWatch::~PortWatch() = default;
