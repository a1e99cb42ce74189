// The start-up sequence and the banner step four seconds later.
#include "formfixture.h"

namespace {
// Starts the whole form on a fixture and checks what the user then sees: texts, port list,
// buttons, icons and messages. Each test sets ports, rights and stored files on the fixture before
// start(), because the start reads them while it runs. Timer2 then fires a later step that puts
// this text in the window title and toggles the icons, so the title is how a test knows that the
// step has run. Tests of the start alone mostly stop Timer2 first, so that the step cannot change
// the icons between two checks.
const QString Banner = QStringLiteral(
    "Biker against racism -Sag nein zu Rassismus  -Di no al racismo - Diga não ao racismo - Non au racisme ");

// Image1 stands for the whole set of icons. isHidden() tells only whether the widget itself was
// hidden; isVisible() would also be false when a parent, such as a page that is not current, is
// not showing.
bool iconsShown(FormFixture &f) { return !f.ui().Image1->isHidden(); }
} // namespace

class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void stateAfterFormShow()
    {
        FormFixture f;
        f.ports = {QStringLiteral("ttyUSB0"), QStringLiteral("ttyS3")};
        TForm1 &form = f.start();
        FormControls &u = f.ui();
        QCOMPARE(u.TabbedNotebook1->currentIndex(), 0);
        QCOMPARE(u.TabbedNotebook1->tabText(0), QStringLiteral("Basis")); // German at first start
        QCOMPARE(u.ComboBox1->count(), 2);
        QCOMPARE(u.ComboBox1->currentText(), QStringLiteral("ttyUSB0"));
        QCOMPARE(u.ComboBox2->currentText(), QStringLiteral("1200"));
        QCOMPARE(u.ComboBox4->count(), 16);
        // Index 12 matters beyond this test: WD=12 in a "system.el" selects this same entry.
        QCOMPARE(u.ComboBox4->itemText(12), QStringLiteral("700C"));
        QCOMPARE(u.ComboBox5->count(), 3);
        for (QPushButton *b :
             {u.BitBtn2, u.BitBtn3, u.BitBtn4, u.BitBtn5, u.BitBtn6, u.BitBtn7, u.BitBtn8, u.BitBtn9, u.BitBtn11})
            QVERIFY(!b->isEnabled());
        QVERIFY(u.BitBtn1->isEnabled() && !u.BitBtn1->isHidden());
        QVERIFY(!iconsShown(f));
        QVERIFY(u.Image27->isHidden() && u.StaticText1->isHidden());
        QVERIFY(!u.Parameterbuttonsenable1->isChecked());
        QCOMPARE(form.parts().language().helpCursor(), -1);
        QCOMPARE(form.session().linkState(), LinkState::Closed);
        // The start writes the chosen language back even when no file was there: index 1 is
        // German.
        QCOMPARE(f.read("language.txt"), QByteArray("1\r\n"));
        QCOMPARE(form.windowTitle(), QStringLiteral("Ostrel QRDxx Controller System"));
        QVERIFY(f.messages.isEmpty());
        // No "system.el": the defaults.
        QCOMPARE(u.ComboBox3->currentText(), QStringLiteral("10"));
        QCOMPARE(u.Edit1->text(), QStringLiteral("10"));
        QCOMPARE(u.ComboBox4->currentText(), QStringLiteral("26"));
        QCOMPARE(u.ComboBox5->currentIndex(), 0);
        QCOMPARE(u.ComboBox7->currentIndex(), 0);
    }

    void bannerStepAfterFourSeconds()
    {
        FormFixture f;
        f.bannerTimerRuns = true;
        TForm1 &form = f.start();
        QCOMPARE(form.Timer2.interval(), 4000);
        // On a slow machine the four seconds may be over before this line, and the title would
        // already be the banner. The old title is therefore checked only while the timer is still
        // pending.
        if (form.Timer2.isActive())
            QCOMPARE(form.windowTitle(), QStringLiteral("Ostrel QRDxx Controller System"));
        // The 60000 ms are only a ceiling; the wait ends as soon as the title matches.
        QTRY_COMPARE_WITH_TIMEOUT(form.windowTitle(), Banner, 60000);
        QCOMPARE(Banner.size(), 102);
        QVERIFY(iconsShown(f));
        QVERIFY(f.ui().Parameterbuttonsenable1->isChecked());
        QVERIFY(!f.ui().Memo1->isHidden());
        QCOMPARE(f.ui().TabbedNotebook1->currentIndex(), 0);
        QVERIFY(!form.Timer2.isActive());
    }

    void f2DuringTheFirstSecondsIsUndoneByTheTimer()
    {
        FormFixture f;
        TForm1 &form = f.start();
        // The timer's step flips the icons instead of switching them on. Shown here by hand, they
        // end hidden and the menu entry unchecked, the reverse of bannerStepAfterFourSeconds.
        f.ui().Parameterbuttonsenable1->trigger(); // F2
        QVERIFY(iconsShown(f));
        // What the timer's job undoes, not its four seconds (bannerStepAfterFourSeconds).
        form.Timer2.start(1);
        QTRY_COMPARE_WITH_TIMEOUT(form.windowTitle(), Banner, 60000);
        QVERIFY(!iconsShown(f));
        QVERIFY(!f.ui().Parameterbuttonsenable1->isChecked());
    }

    void rightsMessageOpenPastTheTimer()
    {
        FormFixture f;
        f.rights = false;
        // The user reads the message until the timer's job has run meanwhile.
        f.onMessage = [&f](const ShownMessage &) {
            f.form->Timer2.start(1);
            QTRY_COMPARE_WITH_TIMEOUT(f.form->windowTitle(), Banner, 60000);
        };
        TForm1 &form = f.start();
        QCOMPARE(f.messages.size(), 1);
        // In the user's language (German at a first start): which group, and the command.
        QCOMPARE(
            f.messages[0].text,
            QStringLiteral("Du darfst keine seriellen Ports benutzen: Dein Benutzer ist nicht in der Gruppe "
                           "„dialout“. Füge dich mit diesem Befehl der Gruppe hinzu: sudo usermod -aG dialout $USER - "
                           "und melde dich dann ab und wieder an."));
        QCOMPARE(f.messages[0].kind, MessageKind::Plain);
        QCOMPARE(form.windowTitle(), Banner);
        // The start's own toggle and the timer's are two flips, so either order ends in the same
        // state: icons shown.
        QVERIFY(iconsShown(f)); // the two toggles came in the other order
        QVERIFY(f.ui().BitBtn1->isHidden());
    }

    void failedRightsTestHidesConnectAndEmptiesThePortList()
    {
        FormFixture f;
        // Two ports are offered on purpose: the empty list below then comes from the missing
        // rights, not from a lack of ports.
        f.ports = {QStringLiteral("ttyUSB0"), QStringLiteral("ttyS3")};
        f.rights = false;
        TForm1 &form = f.start();
        form.Timer2.stop();
        QVERIFY(f.ui().BitBtn1->isHidden());
        QVERIFY(!f.ui().BitBtn11->isEnabled());
        QCOMPARE(f.messages.size(), 1);
        QCOMPARE(f.ui().ComboBox1->count(), 0);
        QCOMPARE(f.ui().ComboBox1->currentText(), QString());
    }

    // A stored index that names no language, or a file that holds no number at all, starts
    // like a first start: German, no raw names, no error, and every step of the start runs.
    void storedIndexOutsideTheLanguages_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("-1") << QByteArray("-1\r\n");
        QTest::newRow("9") << QByteArray("9\r\n");
        QTest::newRow("12") << QByteArray("12");
        QTest::newRow("a word") << QByteArray("drei");
        QTest::newRow("letters") << QByteArray("abc\r\n");
        // The length is given because the first byte is zero; without it the array would end there
        // and the row would test an empty file.
        QTest::newRow("binary") << QByteArray("\x00\xff\x7f\x01\xfe", 5);
    }
    void storedIndexOutsideTheLanguages()
    {
        QFETCH(QByteArray, stored);
        FormFixture f;
        f.put("language.txt", stored);
        TForm1 &form = f.start();
        form.Timer2.stop();
        QVERIFY(f.messages.isEmpty());
        QCOMPARE(f.ui().cl_box->currentText(), QStringLiteral("Deutsch"));
        QCOMPARE(f.ui().TabbedNotebook1->tabText(0), QStringLiteral("Basis"));
        QCOMPARE(f.ui().Label46->text(), QStringLiteral("Sprache"));
        QVERIFY(f.ui().Memo1->toPlainText().startsWith(QStringLiteral("Viel Erfolg mit diesem Programm.")));
        // The unusable content is replaced by the German index, so the next start reads a valid
        // one.
        QCOMPARE(f.read("language.txt"), QByteArray("1\r\n"));
        // The steps after the language ran: the status text, the help icons switched off.
        QVERIFY(!form.statusBar()->currentMessage().isEmpty() || !form.parts().status().text().isEmpty());
        QVERIFY(!iconsShown(f));
    }

    void rightsMessageInEnglish()
    {
        FormFixture f;
        // Index 0 is English. The message below comes out in that language, so the stored index is
        // applied before the rights message is shown.
        f.put("language.txt", "0\r\n");
        f.rights = false;
        // The message was already recorded during start(), so stopping the timer afterwards loses
        // nothing.
        f.start().Timer2.stop();
        QCOMPARE(f.texts(), QStringList{QStringLiteral(
                                "You may not use serial ports: your user is not in the group \"dialout\". Add yourself "
                                "with the command: sudo usermod -aG dialout $USER - then log out and log in again.")});
    }

    void noPortsLeavesTheListEmpty()
    {
        FormFixture f;
        TForm1 &form = f.start();
        form.Timer2.stop();
        QCOMPARE(f.ui().ComboBox1->count(), 0);
        // An empty combo box has no current entry, which Qt reports as index -1, not 0.
        QCOMPARE(f.ui().ComboBox1->currentIndex(), -1);
        QCOMPARE(f.ui().ComboBox1->currentText(), QString());
    }

    void systemElIsLoadedAtStart()
    {
        FormFixture f;
        f.put("system.el", "[Basic]\r\nLC=22\r\nWD=12\r\n[Throttle Handle]\r\nSC=55\r\n");
        TForm1 &form = f.start();
        form.Timer2.stop();
        QCOMPARE(f.ui().Edit1->text(), QStringLiteral("22"));
        // WD is a position in the list, not a wheel size: 12 selects the entry "700C", where the
        // default is "26".
        QCOMPARE(f.ui().ComboBox4->currentText(), QStringLiteral("700C"));
        QCOMPARE(f.ui().Edit30->text(), QStringLiteral("55"));
        // The file has no [Pedal Assist] section and none of its lines holds a 10. A partial file
        // still loads what it has, and this field shows its own value.
        QCOMPARE(f.ui().Edit23->text(), QStringLiteral("10"));
    }
};

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
