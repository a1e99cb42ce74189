// The Windows side of the platform layer, run under Wine: port names, the user's folders and
// the connection check of a missing port (the safe writer's test, tests/unit/test_safefile.cpp,
// runs here too).
#include "core/diag/doctor.h"
#include "core/link/comm.h"
#include "core/link/ports.h"
#include "core/paths/places.h"
#include "platform/portwatch.h"
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <windows.h>

// The tests use the real registry, environment and port names of the system they run on, but put
// in their own entries and folders. The report test alone works on data filled in by hand.
class TestWinPlatform : public QObject
{
    Q_OBJECT
private slots:
    void portNamesAreInTheDeviceNamespace_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path");
        // In memory the expected path is \\.\COM1; the literal doubles each backslash.
        QTest::newRow("COM1") << "COM1"
                              << "\\\\.\\COM1";
        // Windows opens ports above COM9 only by this form of the name, so the prefix is needed
        // here and merely harmless for COM1.
        QTest::newRow("COM12") << "COM12"
                               << "\\\\.\\COM12";
        QTest::newRow("spaces") << " COM7 "
                                << "\\\\.\\COM7";
        // A name that has the prefix already must not get it a second time.
        QTest::newRow("given so") << "\\\\.\\COM10"
                                  << "\\\\.\\COM10";
    }
    void portNamesAreInTheDeviceNamespace()
    {
        QFETCH(QString, name);
        QFETCH(QString, path);
        QCOMPARE(portDevicePath(name), path);
    }

    // Adapters come and go in the system's serial map: the list follows it in numeric order,
    // and the watch says when it changed.
    void portListFollowsTheSerialMap()
    {
        // The call opens the key or creates it where the system has none yet. As a volatile key it
        // is not kept over a restart, and KEY_SET_VALUE is enough both to put values in and to
        // delete them.
        HKEY key = nullptr;
        QCOMPARE(::RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, nullptr,
                                   REG_OPTION_VOLATILE, KEY_SET_VALUE, nullptr, &key, nullptr),
                 LONG(ERROR_SUCCESS));
        // The watch is made once the key exists and before the first value goes in, so that the
        // new port is a change to it.
        PortWatch watch;
        QSignalSpy changed(&watch, &PortWatch::changed);
        // The registry takes the size in bytes with the closing zero counted: "COM22" is 6
        // characters of 2 bytes, 12 in all.
        const auto put = [&](const wchar_t *value, const wchar_t *port) {
            return ::RegSetValueExW(key, value, 0, REG_SZ, reinterpret_cast<const BYTE *>(port),
                                    DWORD((wcslen(port) + 1) * sizeof(wchar_t)));
        };
        // COM210 goes in first, and as text it would also sort before COM22, since "1" comes
        // before "2". Neither the order of entry nor that of the alphabet can therefore pass for
        // the numeric order checked below.
        QCOMPARE(put(L"\\Device\\QrdTest10", L"COM210"), LONG(ERROR_SUCCESS));
        QVERIFY(changed.wait(10000));
        QCOMPARE(put(L"\\Device\\QrdTest2", L"COM22"), LONG(ERROR_SUCCESS));
        // The list is asked for directly and has the second port without waiting for another
        // signal.
        QStringList ports = systemSerialPorts();
        QVERIFY2(ports.indexOf(QStringLiteral("COM22")) >= 0
                     && ports.indexOf(QStringLiteral("COM22")) < ports.indexOf(QStringLiteral("COM210")),
                 qPrintable(ports.join(QLatin1Char(' '))));
        // Signals of the additions are dropped from the count before the two values are removed.
        changed.clear();
        ::RegDeleteValueW(key, L"\\Device\\QrdTest10");
        ::RegDeleteValueW(key, L"\\Device\\QrdTest2");
        ::RegCloseKey(key);
        // wait() sees only signals that come after it is called, so one that is already counted
        // has to be accepted first, or the test would wait for a further one.
        QVERIFY(changed.count() > 0 || changed.wait(10000));
        ports = systemSerialPorts();
        QVERIFY(!ports.contains(QStringLiteral("COM210")) && !ports.contains(QStringLiteral("COM22")));
    }

    void everyUserMayConnect() { QVERIFY(serialPortRights().allowed); }

    void missingPortIsToldSo()
    {
        TComm c;
        c.CommName = QStringLiteral("COM250");
        // StartComm() has no return value to test: a failed open comes as a CommError. QFAIL ends
        // the test should the port open after all.
        try {
            c.StartComm();
            QFAIL("COM250 opened");
        } catch (const CommError &e) {
            // The reason is what code can branch on, the text below is what the user reads; both
            // have to say that the port is missing.
            QCOMPARE(e.reason, CommError::Reason::Missing);
            QCOMPARE(describeOpenFailure(e),
                     QStringLiteral("COM250: no such port; plug in the adapter or check the name"));
        }
        // A failed open leaves the object usable: it reports itself closed, and a write is refused
        // with false instead of another exception.
        QVERIFY(!c.isOpen());
        QVERIFY(!c.WriteCommData("x"));

        // The diagnosis is given only the name and has to reach the same result as the failed
        // open.
        const diag::Report r = diag::diagnose(QStringLiteral("COM250"));
        QVERIFY(!r.usable);
        QCOMPARE(r.conclusion().code, QStringLiteral("win-no-port"));
        QCOMPARE(r.conclusion().text(), QStringLiteral("The port COM250 does not exist."));
        QVERIFY(r.text().contains(QStringLiteral("Port COM250: does not exist")));
    }

    // The report in JSON: an adapter with its driver's version, its problem code and its place,
    // and each finding with its code, its texts and the values they are filled with.
    void reportInJson()
    {
        // The report is filled by hand, so the result does not depend on the adapters of the
        // machine.
        diag::Report r;
        r.port = QStringLiteral("COM5");
        r.usable = true;
        // The order counts, as the texts are filled by position: chip, ids, driver version,
        // problem code. The finding's text below reads "WCH CH340 (1a86:7523) ... 3.5.2019.1
        // (problem code 43)".
        const QStringList trouble{"WCH CH340", "1a86:7523", "3.5.2019.1", "43"};
        // After the code come whether the finding blocks, the values for its text and those for
        // its fix. Neither finding blocks, and the conclusion expected below is the text of "ok".
        r.findings << diag::Finding{"ok", false, {"COM5"}, {}}
                   << diag::Finding{"win-ch340-driver", false, trouble, {"3.5.2019.1"}};
        diag::UsbDevice d;
        d.node = QStringLiteral("COM5");
        d.vendorId = QStringLiteral("1a86");
        d.productId = QStringLiteral("7523");
        d.manufacturer = QStringLiteral("wch.cn");
        d.product = QStringLiteral("USB-SERIAL CH340 (COM5)");
        d.driver = QStringLiteral("CH341SER_A64");
        d.driverVersion = QStringLiteral("3.5.2019.1");
        d.problemCode = 43;
        d.chip = QStringLiteral("WCH CH340");
        // This field appears in the JSON under another name, "location".
        d.busId = QStringLiteral("Port_#0002.Hub_#0001");
        r.adapters << d;

        const QJsonObject json = r.toJson();
        QCOMPARE(json.value("conclusion"), QJsonValue("The port COM5 can be used."));
        // The problem code is a number here, while the same code among a finding's args is text.
        QCOMPARE(json.value("adapters").toArray(), (QJsonArray{QJsonObject{{"node", "COM5"},
                                                                           {"vendorId", "1a86"},
                                                                           {"productId", "7523"},
                                                                           {"manufacturer", "wch.cn"},
                                                                           {"product", "USB-SERIAL CH340 (COM5)"},
                                                                           {"driver", "CH341SER_A64"},
                                                                           {"driverVersion", "3.5.2019.1"},
                                                                           {"problemCode", 43},
                                                                           {"chip", "WCH CH340"},
                                                                           {"location", "Port_#0002.Hub_#0001"}}}));
        QCOMPARE(json.value("portless").toArray(), QJsonArray{});
        const QJsonArray findings = json.value("findings").toArray();
        QCOMPARE(findings.size(), 2);
        // Whole objects are compared, so a key too many fails like a missing one; the order of the
        // keys does not matter.
        QCOMPARE(findings.at(1).toObject(),
                 (QJsonObject{
                     {"code", "win-ch340-driver"},
                     {"blocking", false},
                     {"text",
                      "The adapter WCH CH340 (1a86:7523) does not work with its driver 3.5.2019.1 (problem code 43): "
                      "some driver versions fail with copies of the CH340 chip."},
                     {"fix", "Install the current CH341SER driver from WCH (the chip's maker), or another version than "
                             "3.5.2019.1; then unplug the adapter and plug it in again."},
                     {"args", QJsonArray::fromStringList(trouble)},
                     {"fixArgs", QJsonArray{"3.5.2019.1"}}}));
    }

    void installedFilesGoToTheApplicationData()
    {
        QTemporaryDir roaming, local, program;
        // Both variables must be set before Places is asked. They point into temporary folders,
        // which keeps the user's own files out of the test, and hold backslashes as Windows gives
        // them, while the results are expected with forward slashes.
        qputenv("APPDATA", QDir::toNativeSeparators(roaming.path()).toLocal8Bit());
        qputenv("LOCALAPPDATA", QDir::toNativeSeparators(local.path()).toLocal8Bit());
        const places::Places p = places::Places::installed(program.path(), program.path());
        // Settings and the language index go to the roaming folder; data and backups go to the
        // local one.
        QCOMPARE(p.configDir, roaming.path() + QStringLiteral("/qrdcontroller/"));
        QCOMPARE(p.userDataDir, local.path() + QStringLiteral("/qrdcontroller/"));
        QCOMPARE(p.backupDir, local.path() + QStringLiteral("/qrdcontroller/backups/"));
        QCOMPARE(p.languageIndexFile(), roaming.path() + QStringLiteral("/qrdcontroller/language.txt"));
        // A writable folder with the language pack is portable: everything beside the program.
        QVERIFY(QDir(program.path()).mkdir(QStringLiteral("language")));
        // The folder "language" is still empty: that it exists is enough for this decision.
        // APPDATA is still set too, yet the settings now go beside the program.
        const places::Places beside = places::Places::decide(program.path());
        QVERIFY(beside.portableMode());
        QCOMPARE(beside.configDir, program.path() + QLatin1Char('/'));
    }
};

// The tests that wait for signals need an event loop, so this main makes a QCoreApplication,
// without any windows.
QTEST_GUILESS_MAIN(TestWinPlatform)
#include "test_winplatform.moc"
