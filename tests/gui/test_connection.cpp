// The connection part on its own: built from the designed controls, a session, the message
// boxes, the status bar and the help area, without a main window. Each text it asks for is
// shown here as "<key> arguments", so that the test sees which text it chose and what filled it.
#include "controllerthread.h"
#include "core/files/settings.h"
#include "core/link/session.h"
#include "designed.h"
#include "ui_tform1.h"
#include "window/app/appenv.h"
#include "window/app/messages.h"
#include "window/lang/helparea.h"
#include "window/link/connection.h"
#include "window/link/statusview.h"
#include <QMainWindow>
#include <QSignalSpy>
#include <QTest>

namespace {
// One recorded message box. The box's caption isn't kept, so the tests can check only its kind and
// text.
struct Shown {
    MessageKind kind;
    QString text;
};

// Each test builds its own bench, so no port list, message or session state carries over. The base
// is constructed before the members, so their initializers can already use its window and
// controls.
struct Bench : Designed {
    explicit Bench(QStringList ports = {}, SerialRights rights = {true, QString(), {}})
    {
        // Both lambdas hold copies, because they are called after the constructor's parameters are
        // gone.
        env.serialPorts = [ports] { return ports; };
        env.rightsCheck = [rights] { return rights; };
        connection = std::make_unique<Connection>(session, ui, env, messages, text, status, help, settings);
    }

    AppEnv env;
    QList<Shown> shown;
    // Appends to the list instead of opening a modal box, which would block the test.
    Messages messages{&window, [this](QWidget *, MessageKind kind, const QString &, const QString &text) {
                          shown.append({kind, text});
                      }};
    // QString's arg() replaces the lowest numbered marker, so the key takes %1 while %2 and %3
    // stay for the arguments filled in later. The key ui_rights filled with dialout gives
    // "<ui_rights> dialout %3"; because such a marker may be left over, the tests compare only the
    // start or a part of a text.
    UiText text = [](const char *key) { return QStringLiteral("<%1> %2 %3").arg(QLatin1String(key)); };
    ControllerSession session;
    StatusView status{ui.StatusBar1};
    HelpArea help{ui.Memo1, ui.Button5};
    ProgramSettings settings;
    // Declared last, so it is destroyed first, while the session, controls and settings it was
    // built with still exist.
    std::unique_ptr<Connection> connection;
};
} // namespace

class TestConnection : public QObject
{
    Q_OBJECT
private slots:
    void withoutTheRightsNoPortIsOffered()
    {
        // A port is present, so the empty list below comes from the refused rights and not from a
        // missing adapter.
        Bench b({QStringLiteral("ttyUSB0")}, {false, QStringLiteral("dialout"), {}});
        b.connection->fillPortList();
        b.connection->checkRights();
        QCOMPARE(b.shown.size(), 1);
        QCOMPARE(b.shown[0].kind, MessageKind::Plain);
        QVERIFY2(b.shown[0].text.startsWith(QLatin1String("<ui_rights> dialout")), qPrintable(b.shown[0].text));
        QVERIFY(b.status.text().startsWith(QLatin1String("<ui_doctor_hint>")));
        QCOMPARE(b.ui.ComboBox1->count(), 0);
        // The window is never shown here, so isVisible() would be false in any case; isHidden()
        // tells that the button itself was hidden.
        QVERIFY(b.ui.BitBtn1->isHidden());
        // An adapter plugged in later does not bring the list back.
        b.connection->refreshPortList();
        QCOMPARE(b.ui.ComboBox1->count(), 0);
    }

    void aPortThatCannotOpenSaysWhyAndStartsNoSession()
    {
        const QString missing = QStringLiteral("/nonexistent/ttyQRD9");
        Bench b({missing});
        b.connection->fillPortList();
        // Disabled beforehand, so the check below shows that a failed open does not enable it.
        b.ui.BitBtn11->setEnabled(false);
        QSignalSpy started(b.connection.get(), &Connection::sessionStarted);
        b.connection->open();
        QCOMPARE(b.shown.size(), 1);
        QCOMPARE(b.shown[0].kind, MessageKind::Error);
        QVERIFY2(b.shown[0].text.contains(QStringLiteral("\r\n\r\n<ui_port_missing> ") + missing),
                 qPrintable(b.shown[0].text));
        QCOMPARE(started.size(), 0);
        QVERIFY(!b.ui.BitBtn11->isEnabled());
        QCOMPARE(b.session.linkState(), LinkState::Closed);
    }

    // Connect, the identity, Close: what the others follow comes as signals, in this order.
    void connectAndCloseSayWhatChanged()
    {
        ControllerThread controller(unpaced());
        QVERIFY(controller.ok);
        Bench b({controller.path});
        b.connection->fillPortList();
        // Shown first, so that the check after open() proves that connecting hides it.
        b.help.show();
        QSignalSpy started(b.connection.get(), &Connection::sessionStarted);
        QSignalSpy connected(b.connection.get(), &Connection::connectedChanged);
        QSignalSpy panel(b.connection.get(), &Connection::panelChanged);
        b.window.show();
        b.connection->open();
        QVERIFY(b.shown.isEmpty());
        QCOMPARE(started.size(), 1);
        QVERIFY(!b.help.shown()); // the pages are what Connect is about
        QVERIFY(b.status.text().startsWith(QStringLiteral("<ui_status_waiting> ") + controller.path));
        // The identity arrives while this waits and runs the event loop; the checks above see the
        // state before it.
        QTRY_COMPARE_WITH_TIMEOUT(connected.size(), 1, 10000);
        QCOMPARE(connected[0][0].toBool(), true);
        QVERIFY(b.connection->connected());
        QCOMPARE(b.ui.Label7->text(), QStringLiteral("Model:QR01"));
        QCOMPARE(panel.size(), 1);
        QVERIFY(b.status.text().startsWith(QStringLiteral("<ui_status_connected> QR01 ") + controller.path));

        b.connection->close();
        // The spies count from before open(), so the close adds a second entry. It is checked
        // without waiting: close() must have emitted it before returning.
        QCOMPARE(connected.size(), 2);
        QCOMPARE(connected[1][0].toBool(), false);
        QVERIFY(!b.connection->connected());
        QVERIFY(!b.ui.BitBtn11->isEnabled());
        QCOMPARE(b.ui.Label7->text(), QStringLiteral("Model:"));
        QCOMPARE(panel.size(), 2);
        QVERIFY(b.status.text().startsWith(QLatin1String("<ui_status_closed>")));
    }
};

QTEST_MAIN(TestConnection)
#include "test_connection.moc"
