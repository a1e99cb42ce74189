#include "core/link/ports.h"
#include <QCollator>
#include <algorithm>
#include <windows.h>

QStringList systemSerialPorts()
{
    // The system's serial map: one value per port, its data the port's name ("COM3").
    QStringList names;
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return names;
    for (DWORD i = 0;; ++i) {
        wchar_t value[256];
        DWORD valueSize = 256;
        wchar_t data[256];
        DWORD dataSize = sizeof data;
        DWORD type = 0;
        const LONG r =
            ::RegEnumValueW(key, i, value, &valueSize, nullptr, &type, reinterpret_cast<BYTE *>(data), &dataSize);
        if (r == ERROR_NO_MORE_ITEMS)
            break;
        if (r != ERROR_SUCCESS || type != REG_SZ)
            continue;
        const QString name =
            QString::fromWCharArray(data, int(dataSize / sizeof(wchar_t))).section(QChar(0), 0, 0).trimmed();
        if (!name.isEmpty() && !names.contains(name))
            names << name;
    }
    ::RegCloseKey(key);
    QCollator order;
    order.setNumericMode(true);
    std::sort(names.begin(), names.end(), order);
    return names;
}

SerialRights serialPortRights(const diag::Roots &)
{
    // A COM port needs no rights beyond the user's own: every user may try, and a port that
    // will not open says why when it is opened.
    return {true, {}};
}
