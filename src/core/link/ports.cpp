#include "core/link/ports.h"
#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

QStringList systemSerialPorts()
{
    // Serial devices are the ttys backed by a driver; the legacy UART driver also lists
    // ports without hardware, which report the type 0 (unknown).
    const QString root = QStringLiteral("/sys/class/tty/");
    QStringList names;
    const QStringList entries = QDir(root).entryList(QDir::Dirs | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : entries) {
        if (!QFileInfo::exists(root + name + QStringLiteral("/device/driver")))
            continue;
        QFile type(root + name + QStringLiteral("/type"));
        if (type.open(QIODevice::ReadOnly) && type.readAll().trimmed() == "0")
            continue;
        names << name;
    }
    QCollator order;
    order.setNumericMode(true);
    std::sort(names.begin(), names.end(), order);
    return names;
}

