// The window when the line fails under it: a controller that vanishes mid-transfer.
#include "controllerthread.h"
#include "formfixture.h"
#include "settled.h"

// Runs the real form against a virtual controller on its own thread and fails the line in two ways
// after a good connect. Each test clicks BitBtn1, waits for a transfer button to become enabled,
// starts the transfer and waits for the message. A vanished line must leave the session closed,
// while a silent one must leave it open and idle.
class TestLinkFaults : public QObject
{
    Q_OBJECT
private slots:
    void aVanishedLineClosesTheConnectionAndSaysSo()
    {
        VirtualControllerOptions o;
        o.vanishAfter = 3; // the identity, the Basic frame, then gone on the Pedal Assist frame
        ControllerThread controller(o);
        FormFixture f;
        f.put("language.txt", "0\r\n"); // the texts below are the English ones
        f.ports = {controller.path};
        f.start();
        FormControls &u = f.ui();
        u.Edit26->setText(QStringLiteral("5"));
        u.BitBtn1->click();
        QVERIFY(QTest::qWaitFor([&] { return u.BitBtn3->isEnabled(); }, 5000));
        QCOMPARE(u.Label7->text(), QStringLiteral("Model:QR01"));
        u.BitBtn3->click();
        QTRY_COMPARE_WITH_TIMEOUT(f.messages.size(), 1, 5000);
        // Index 0 exists here, because a failed QTRY_COMPARE above returns from the test.
        QVERIFY2(f.messages[0].text.startsWith(QStringLiteral("The connection to the controller was lost")),
                 qPrintable(f.messages[0].text));
        // Settling first gives a late second message time to arrive before the count is compared
        // again.
        QVERIFY(waitSettled(controller, f.form->session()));
        QCOMPARE(f.messages.size(), 1); // said once
        QVERIFY(!f.form->session().comm().isOpen());
        QCOMPARE(f.form->session().linkState(), LinkState::Closed);
        QCOMPARE(f.form->session().pending(), PendingRequest::Idle);
        for (QPushButton *b :
             {u.BitBtn2, u.BitBtn3, u.BitBtn4, u.BitBtn5, u.BitBtn6, u.BitBtn7, u.BitBtn8, u.BitBtn9, u.BitBtn11})
            QVERIFY(!b->isEnabled());
        QCOMPARE(u.Label7->text(), QStringLiteral("Model:"));
        QVERIFY(u.BitBtn1->isEnabled()); // Connect again when the line is back
    }

    void aSilentControllerEndsTheTransferWithAMessage()
    {
        ControllerThread controller;
        FormFixture f;
        // With 400 ms per answer, the 10000 ms wait below leaves room for 25 timeouts in a row.
        f.put("settings.ini", QByteArray(FormFixture::SafetyQuestionsOff) + "[Link]\r\nAnswerTimeoutMs=400\r\n");
        f.put("language.txt", "0\r\n");
        f.ports = {controller.path};
        f.start();
        FormControls &u = f.ui();
        u.BitBtn1->click();
        QVERIFY(QTest::qWaitFor([&] { return u.BitBtn2->isEnabled(); }, 5000));
        VirtualControllerOptions silent;
        silent.silent = true;
        // Silenced only after the connect, which needs answers to enable BitBtn2.
        controller->setOptions(silent);
        u.BitBtn2->click();
        // The whole list is compared, so an extra message fails too.
        QTRY_COMPARE_WITH_TIMEOUT(f.texts(),
                                  QStringList{"The controller did not answer. Check the cable and the port."}, 10000);
        QCOMPARE(f.form->session().pending(), PendingRequest::Idle);
        QVERIFY(f.form->session().comm().isOpen()); // the line itself is still there
        QVERIFY(u.BitBtn2->isEnabled());
    }
};

// The form's widgets need the application object that QTEST_MAIN creates.
QTEST_MAIN(TestLinkFaults)
#include "test_linkfaults.moc"
