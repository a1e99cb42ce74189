// The connection check in the window: Help > "Check connection..." shows the report in the
// user's language; a port that will not open, missing rights and a controller that never
// answers point at it; a --port that does not exist yet is offered all the same.
#include "connected.h"
#include "window/link/doctorwindow.h"
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

namespace {

const QString Hint = QStringLiteral("Help > Check connection... finds out why and says what to do.");

// The window, with the check reading an empty machine of its own (no adapter, no process).
struct Bench {
    // The language is the digit written to language.txt, "0" for English and "1" for German. The
    // change runs last, so a test can replace anything set up here before the window sees it.
    TForm1 &start(const QByteArray &language, const std::function<void(AppEnv &)> &change = {})
    {
        // Written before the window is made, so that it starts in this language.
        f.put("language.txt", language + "\r\n");
        AppEnv e = f.env();
        // The check looks below a temporary directory instead of the real root, so adapters on the
        // machine running the tests do not alter the report.
        e.machine = diag::Roots::under(machine.path());
        if (change)
            change(e);
        f.controls.reset();
        f.form = std::make_unique<TForm1>(e);
        f.form->show();
        // Only a warning: the tests go on, and those that need a visible window check it
        // themselves.
        if (!QTest::qWaitForWindowExposed(f.form.get()))
            qWarning("window not exposed");
        // Stopped so that its timeout does not fall into the middle of a test.
        f.form->Timer2.stop();
        return *f.form;
    }
    FormFixture f;
    QTemporaryDir machine;
};

} // namespace

class TestDoctorWindow : public QObject
{
    Q_OBJECT
private slots:
    void entryOpensTheReport_data()
    {
        QTest::addColumn<QByteArray>("language");
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("conclusion"); // %1: the port
        QTest::addColumn<QString>("fix");
        QTest::newRow("English")
            << QByteArray("0") << "Check connection..."
            << "Connection check"
            << "The port %1 does not exist."
            << "What to do: Plug in the adapter and choose the port it gets, usually ttyUSB0 or ttyACM0.";
        QTest::newRow("German")
            << QByteArray("1") << "Verbindung prüfen..."
            << "Verbindungsprüfung"
            << "Den Port %1 gibt es nicht."
            << "Was zu tun ist: Steck den Adapter ein und wähle den Port, den er bekommt, meist ttyUSB0 oder ttyACM0.";
    }
    void entryOpensTheReport()
    {
        QFETCH(QByteArray, language);
        QFETCH(QString, menu);
        QFETCH(QString, title);
        QFETCH(QString, conclusion);
        QFETCH(QString, fix);
        Bench b;
        TForm1 &form = b.start(language);
        FormControls &u = b.f.ui();
        const auto entries = u.Help1->actions();
        QVERIFY(entries.contains(u.CheckConnection1)); // an entry of Help
        QCOMPARE(shownCaption(u.CheckConnection1->text()), menu);

        u.ComboBox1->setEditText(QStringLiteral("ttyUSB7"));
        QSignalSpy shown(form.parts().connection().doctor(), &ConnectionDoctor::reportShown);
        u.CheckConnection1->trigger();
        DoctorWindow *w = form.parts().connection().doctor()->window();
        QVERIFY(w && w->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(shown.count(), 1, 60000);
        const QString port = b.machine.path() + QStringLiteral("/dev/ttyUSB7");
        QCOMPARE(w->windowTitle(), title);
        QCOMPARE(w->conclusionText(), conclusion.arg(port));
        QCOMPARE(w->fixText(), fix);

        // Copy takes what is shown and the facts below it, which stay in English.
        w->findChild<QPushButton *>(QStringLiteral("DoctorCopy"))->click();
        const QString copied = QGuiApplication::clipboard()->text();
        QVERIFY2(copied.startsWith(conclusion.arg(port) + '\n' + fix + "\n\n"), qPrintable(copied));
        QVERIFY2(copied.contains(QStringLiteral("\nPort %1: does not exist\nUSB serial adapters: none\n").arg(port)),
                 qPrintable(copied));
    }

    // The report on show follows a change of language.
    void reportFollowsTheLanguage()
    {
        Bench b;
        TForm1 &form = b.start("0");
        b.f.ui().ComboBox1->setEditText(QString());
        QSignalSpy shown(form.parts().connection().doctor(), &ConnectionDoctor::reportShown);
        b.f.ui().CheckConnection1->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(shown.count(), 1, 60000);
        DoctorWindow *w = form.parts().connection().doctor()->window();
        QCOMPARE(w->conclusionText(), QStringLiteral("No USB serial adapter is plugged in."));
        b.f.ui().cl_box->setCurrentIndex(1);
        QCOMPARE(w->windowTitle(), QStringLiteral("Verbindungsprüfung"));
        QCOMPARE(w->conclusionText(), QStringLiteral("Es ist kein USB-Seriell-Adapter eingesteckt."));
        QCOMPARE(w->fixText(),
                 QStringLiteral("Was zu tun ist: Steck den Adapter ein. Ist er eingesteckt, versuche eine andere "
                                "USB-Buchse oder ein anderes Kabel."));
        QCOMPARE(shownCaption(b.f.ui().CheckConnection1->text()), QStringLiteral("Verbindung prüfen..."));
    }

    // A line where nothing answers: the conclusion and what to do are in the user's language,
    // and the facts below them say that they stay in English.
    void silentLineInEachLanguage_data()
    {
        QTest::addColumn<QByteArray>("language");
        QTest::addColumn<QString>("conclusion"); // %1 the port, %2 the requests as \d+
        QTest::addColumn<QString>("fix");        // %1 the port
        QTest::addColumn<QString>("facts");
        QTest::newRow("German")
            << QByteArray("1")
            << "Der Port %1 lässt sich öffnen, aber niemand antwortet: %2 Verbindungsanfragen blieben ohne Antwort."
            << "Was zu tun ist: Prüfe, ob der Controller Strom hat und sein Schlüsselschalter an ist, ob das Kabel an "
               "beiden Enden fest steckt, ob %1 der Port des Adapters ist und ob die Leitung weder vertauscht noch "
               "locker ist (TX des Adapters an RX des Controllers)."
            << "Technische Angaben (englisch, für den Support):";
        QTest::newRow("French")
            << QByteArray("3")
            << "Le port %1 s'ouvre, mais rien n'y répond\u00a0: %2 demandes de connexion sont restées sans réponse."
            << "Que faire\u00a0: Vérifiez que le contrôleur est alimenté et son contacteur à clé allumé, que le câble "
               "est bien branché aux deux bouts, que %1 est bien le port de l'adaptateur et que la ligne n'est ni "
               "croisée ni desserrée (TX de l'adaptateur vers RX du contrôleur)."
            << "Détails techniques (en anglais, pour l'assistance)\u00a0:";
        QTest::newRow("Turkish")
            << QByteArray("7")
            << "%1 portu açılıyor, ancak hiçbir şey yanıt vermiyor: %2 bağlantı isteği yanıtsız kaldı."
            << "Yapmanız gerekenler: Kontrolcünün elektriği olduğunu ve kontak anahtarının açık olduğunu, kablonun iki "
               "ucunun da sıkıca takılı olduğunu, %1 portunun adaptörün portu olduğunu ve hattın ters bağlı ya da "
               "gevşek olmadığını (adaptörün TX'i kontrolcünün RX'ine) kontrol edin."
            << "Teknik bilgiler (İngilizce, destek için):";
    }
    void silentLineInEachLanguage()
    {
        QFETCH(QByteArray, language);
        QFETCH(QString, conclusion);
        QFETCH(QString, fix);
        QFETCH(QString, facts);
        VirtualControllerOptions o;
        o.silent = true;
        Connected c(o, [&](FormFixture &f) { f.put("language.txt", language + "\r\n"); });
        const QString port = QFileInfo(c.controller.path).canonicalFilePath(); // the check names the line itself
        QSignalSpy shown(c.form().parts().connection().doctor(), &ConnectionDoctor::reportShown);
        c.ui().CheckConnection1->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(shown.count(), 1, 60000);
        DoctorWindow *w = c.form().parts().connection().doctor()->window();
        const QString said = QRegularExpression::escape(conclusion.arg(port, QStringLiteral("@")))
                                 .replace(QStringLiteral("\\@"), QStringLiteral("[0-9]+"));
        QVERIFY2(QRegularExpression(QLatin1Char('^') + said + QLatin1Char('$')).match(w->conclusionText()).hasMatch(),
                 qPrintable(w->conclusionText()));
        QCOMPARE(w->fixText(), fix.arg(port));
        auto *heading = w->findChild<QLabel *>(QStringLiteral("DoctorFactsHeading"));
        QVERIFY(heading && heading->isVisible());
        QCOMPARE(heading->text(), facts);
    }

    // After the message, the status bar points at the check.
    void messagesPointAtTheCheck_data()
    {
        QTest::addColumn<bool>("rights");
        QTest::newRow("a port that will not open") << true;
        QTest::newRow("no rights at start") << false;
    }
    void messagesPointAtTheCheck()
    {
        QFETCH(bool, rights);
        Bench b;
        b.f.rights = rights;
        TForm1 &form = b.start("0");
        if (rights) {
            QCOMPARE(form.parts().status().text(), QStringLiteral("Not connected"));
            b.f.ui().ComboBox1->setEditText(QStringLiteral("/dev/ttyNOSUCHPORT"));
            b.f.ui().BitBtn1->click();
        }
        QCOMPARE(b.f.messages.size(), 1);
        QCOMPARE(form.parts().status().text(), Hint);
        b.f.ui().cl_box->setCurrentIndex(1);
        QCOMPARE(form.parts().status().text(),
                 QStringLiteral("Help > Verbindung prüfen... findet den Grund und sagt, was zu tun ist."));
    }

    // A controller that never answers: after the answer time the status bar says what to check.
    void silentControllerPointsAtTheCheck()
    {
        VirtualControllerOptions o;
        o.silent = true;
        Connected c(o, [](FormFixture &f) {
            f.put("language.txt", "0\r\n");
            f.put("settings.ini", QByteArray(FormFixture::SafetyQuestionsOff) + "[Link]\r\nAnswerTimeoutMs=200\r\n");
        });
        const QString port = c.controller.path;
        c.ui().BitBtn1->click();
        QCOMPARE(c.form().parts().status().text(), QStringLiteral("Waiting for the controller on %1...").arg(port));
        QTRY_COMPARE_WITH_TIMEOUT(
            c.form().parts().status().text(),
            QStringLiteral("No answer from the controller on %1. Help > Check connection... looks for the cause.")
                .arg(port),
            60000);
        QVERIFY(c.form().session().retrying()); // it keeps asking
        // Close ends the wait.
        c.ui().BitBtn1->click();
        QVERIFY(c.form().parts().connection().doctor()->watching());
        c.ui().BitBtn11->click();
        QVERIFY(!c.form().parts().connection().doctor()->watching());
        QCOMPARE(c.form().parts().status().text(), QStringLiteral("Not connected"));
    }

    // Connect waits on a controller that never answers: the check closes that line, listens on
    // it itself, says that nothing answers and what to check, and then gives the line back.
    void checkListensOnTheLineConnectWaitsOn()
    {
        VirtualControllerOptions o;
        o.silent = true;
        Connected c(o, [](FormFixture &f) {
            f.put("language.txt", "0\r\n");
            f.put("settings.ini", QByteArray(FormFixture::SafetyQuestionsOff) + "[Link]\r\nAnswerTimeoutMs=300\r\n");
        });
        const QString port = c.controller.path;
        c.ui().BitBtn1->click();
        QCOMPARE(c.form().session().linkState(), LinkState::Open);
        QSignalSpy shown(c.form().parts().connection().doctor(), &ConnectionDoctor::reportShown);
        c.ui().CheckConnection1->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(shown.count(), 1, 60000);
        DoctorWindow *w = c.form().parts().connection().doctor()->window();
        const QString conclusion = w->conclusionText();
        QVERIFY2(conclusion.startsWith(QStringLiteral("The port %1 opens, but nothing answers on it: ").arg(port))
                     && conclusion.endsWith(QStringLiteral(" connect requests got no reply.")),
                 qPrintable(conclusion));
        QCOMPARE(w->fixText(),
                 QStringLiteral(
                     "What to do: Check that the controller is powered and its key switch is on, that the cable is "
                     "plugged in firmly at both ends, that %1 is the adapter's port, and that the line is neither "
                     "crossed nor loose (the adapter's TX to the controller's RX).")
                     .arg(port));
        QVERIFY(!w->reportText().contains(QStringLiteral("can be used")));
        // Connect has its line back and goes on asking.
        QCOMPARE(c.form().session().linkState(), LinkState::Open);
        QCOMPARE(c.form().parts().status().text(), QStringLiteral("Waiting for the controller on %1...").arg(port));
        QTRY_VERIFY_WITH_TIMEOUT(c.form().session().retrying(), 60000);
    }

    // Connect on another port while connected: the last controller's identity goes at once,
    // the status bar says what the window waits for, and the pointer shows it is waiting.
    void anotherConnectForgetsTheLastController()
    {
        VirtualControllerOptions o;
        o.silent = true;
        ControllerThread silent(o);
        Connected c(unpaced(), [&](FormFixture &f) {
            f.put("language.txt", "0\r\n");
            f.put("settings.ini", QByteArray(FormFixture::SafetyQuestionsOff) + "[Link]\r\nAnswerTimeoutMs=300\r\n");
            f.ports << silent.path;
        });
        QVERIFY(c.connect());
        QCOMPARE(c.ui().Label7->text(), QStringLiteral("Model:QR01"));
        QCOMPARE(c.form().cursor().shape(), Qt::ArrowCursor);
        c.ui().ComboBox1->setCurrentIndex(c.ui().ComboBox1->findText(silent.path));
        c.ui().BitBtn1->click();
        QCOMPARE(c.ui().Label7->text(), QStringLiteral("Model:"));
        QCOMPARE(c.ui().Label6->text(), QStringLiteral("Manufacturer:"));
        QVERIFY(!c.ui().BitBtn2->isEnabled());
        QCOMPARE(c.form().parts().status().text(),
                 QStringLiteral("Waiting for the controller on %1...").arg(silent.path));
        QCOMPARE(c.form().cursor().shape(), Qt::BusyCursor);
        // When the answer time is over, the status bar says so and the pointer is plain again.
        QTRY_COMPARE_WITH_TIMEOUT(
            c.form().parts().status().text(),
            QStringLiteral("No answer from the controller on %1. Help > Check connection... looks for the cause.")
                .arg(silent.path),
            60000);
        QCOMPARE(c.form().cursor().shape(), Qt::ArrowCursor);
    }

    // The identity ends the wait: nothing is pointed at later.
    void identityEndsTheWait()
    {
        // This controller answers. The answer time of 60 s is long, so that the wait ends through
        // the identity and not by running out.
        Connected c({}, [](FormFixture &f) {
            f.put("settings.ini", QByteArray(FormFixture::SafetyQuestionsOff) + "[Link]\r\nAnswerTimeoutMs=60000\r\n");
        });
        c.ui().BitBtn1->click();
        QVERIFY(c.form().parts().connection().doctor()->watching());
        // The enabled button is the sign that the controller has been identified; the wait has to
        // be over by then.
        QTRY_VERIFY_WITH_TIMEOUT(c.ui().BitBtn2->isEnabled(), 60000);
        QVERIFY(!c.form().parts().connection().doctor()->watching());
    }

    // --port with a port that is not there yet: offered and chosen all the same; Connect says why.
    void commandLinePortThatDoesNotExistYet()
    {
        Bench b;
        b.start("0", [&](AppEnv &e) {
            e.serialPorts =
                AppEnv::forProgram(places::Places::portable(b.f.P), QStringLiteral("/dev/ttyUSB7")).serialPorts;
        });
        QCOMPARE(b.f.ui().ComboBox1->itemText(0), QStringLiteral("/dev/ttyUSB7"));
        QCOMPARE(b.f.ui().ComboBox1->currentText(), QStringLiteral("/dev/ttyUSB7"));
        b.f.form->parts().connection().refreshPortList();
        QCOMPARE(b.f.ui().ComboBox1->currentText(), QStringLiteral("/dev/ttyUSB7"));
        b.f.ui().BitBtn1->click();
        QCOMPARE(b.f.texts(), QStringList{QStringLiteral(
                                  "Error opening serial port\r\n\r\nThe port /dev/ttyUSB7 does not exist. Plug in the "
                                  "adapter and choose its port from the list.")});
    }
};

// The test class is declared in this source file, so the moc code for its Q_OBJECT has to be
// included below.
QTEST_MAIN(TestDoctorWindow)
#include "test_doctorwindow.moc"
