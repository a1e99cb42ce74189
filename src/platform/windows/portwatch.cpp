#include "platform/portwatch.h"
#include <QTimer>
#include <QWinEventNotifier>
#include <windows.h>

// The system's serial map (HKLM\HARDWARE\DEVICEMAP\SERIALCOMM) gains and loses a value as
// adapters come and go; the registry signals an event on every change of it.
struct PortWatch::Watch {
    HKEY key = nullptr;
    HANDLE event = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
    QWinEventNotifier notifier;
    QTimer poll; // while there is no map to watch

    bool arm()
    {
        if (!key
            && ::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_NOTIFY | KEY_READ, &key)
                   != ERROR_SUCCESS) {
            key = nullptr;
            return false;
        }
        return ::RegNotifyChangeKeyValue(key, FALSE, REG_NOTIFY_CHANGE_LAST_SET | REG_NOTIFY_CHANGE_NAME, event, TRUE)
               == ERROR_SUCCESS;
    }
    ~Watch()
    {
        notifier.setEnabled(false);
        if (key)
            ::RegCloseKey(key);
        if (event)
            ::CloseHandle(event);
    }
};

PortWatch::PortWatch(QObject *parent) : QObject(parent), watch_(std::make_unique<Watch>())
{
    if (!watch_->event || !watch_->arm()) {
        // No map yet (no serial port seen since the start): ask every two seconds.
        watch_->poll.setInterval(2000);
        connect(&watch_->poll, &QTimer::timeout, this, &PortWatch::changed);
        watch_->poll.start();
        return;
    }
    watch_->notifier.setHandle(watch_->event);
    connect(&watch_->notifier, &QWinEventNotifier::activated, this, [this] {
        watch_->arm(); // the notification is good for one change only
        emit changed();
    });
    watch_->notifier.setEnabled(true);
}

PortWatch::~PortWatch() = default;
