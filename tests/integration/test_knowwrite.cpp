// Knowing what a write does: the changes view before it, the read-back after it, and undo
// of every change to the pages, against the virtual controller.
#include "connected.h"
#include "pdftext.h"
#include "window/files/files.h"
#include "window/params/changesdialog.h"
#include "window/params/history.h"
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QProcess>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTableWidget>

namespace {
void englishWith(FormFixture &f, const QByteArray &safety)
{
    f.put("language.txt", "0\r\n");
    f.put("settings.ini", "[Safety]\r\nConfirmUnreadWrite=0\r\nRecheckBeforeWrite=0\r\n" + safety);
}

} // namespace

class TestKnowWrite : public QObject
{
    Q_OBJECT
private slots:
    // The view lists exactly the parameters that differ from the controller, by their caption,
    // page and shown values; Cancel sends nothing.
    void reviewListsWhatWillChange_data()
    {
        QTest::addColumn<int>("change"); // 0 none, 1 a field, 2 a list entry, 3 all three blocks
        QTest::addColumn<bool>("flash");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::newRow("none") << 0 << false << "No value changes. Write all the same?" << QList<QStringList>{};
        QTest::newRow("one field") << 1 << false << "1 value will change:"
                                   << QList<QStringList>{{"Limited Current(A)", "Basic", "17 A", "19 A"}};
        QTest::newRow("a list entry") << 2 << false << "1 value will change:"
                                      << QList<QStringList>{{"Speed Limited", "Pedal Assist", "17Km/H", "25Km/H"}};
        QTest::newRow("all three blocks")
            << 3 << true << "3 values will change:"
            << QList<QStringList>{{"Limited Current(A)", "Basic", "17 A", "19 A"},
                                  {"Keep Current(%)", "Pedal Assist", "40 %", "41 %"},
                                  {"Start Voltage(x100mV)", "Throttle Handle", "1.1 V", "1.2 V"}};
    }
    void reviewListsWhatWillChange()
    {
        QFETCH(int, change);
        QFETCH(bool, flash);
        QFETCH(QString, heading);
        QFETCH(QList<QStringList>, rows);
        Connected c(unpaced(), [](FormFixture &f) {
            englishWith(f, "ReviewBeforeWrite=1\r\nVerifyAfterWrite=0\r\nConfirmDiscard=0\r\n");
        });
        QVERIFY(readAll(c));
        FormControls &u = c.ui();
        u.Edit26->setText("4"); // Current Decay as read: within its range for Write Flash
        if (change == 1 || change == 3)
            u.Edit1->setText("19");
        if (change == 2)
            u.ComboBox8->setCurrentIndex(u.ComboBox8->findText("25Km/H"));
        if (change == 3) {
            u.Edit31->setText("41");
            u.Edit28->setText("12");
        }
        QPushButton *write = flash ? u.BitBtn3 : change == 2 ? u.BitBtn7 : u.BitBtn4;
        const int before = int(c.controller->requests().size());
        c.f.answerChanges = [](const ChangesRequest &) { return ChangesAnswer{1, {}}; }; // Cancel
        write->click();
        QCOMPARE(c.f.changes.size(), 1);
        QCOMPARE(c.f.changes[0].heading, heading);
        QCOMPARE(c.f.changes[0].rows, rows);
        QCOMPARE(c.f.changes[0].buttons, (QStringList{"Write", "Cancel"}));
        QVERIFY(c.waitSettled());
        QCOMPARE(writeFrames(c, before), 0);

        c.f.answerChanges = {}; // Write
        write->click();
        QTRY_COMPARE_WITH_TIMEOUT(writeFrames(c, before), flash ? 3 : 1, 8000);
    }

    // Each change says what it does, worked out from the controller's 48 V and the region's law.
    void reviewSaysWhatEachChangeDoes()
    {
        Connected c(unpaced(), [](FormFixture &f) {
            englishWith(f, "ReviewBeforeWrite=1\r\nVerifyAfterWrite=0\r\nConfirmDiscard=0\r\nRegion=eu\r\n");
        });
        QVERIFY(readAll(c));
        FormControls &u = c.ui();
        u.Edit26->setText("4"); // Current Decay as read: within its range for Write Flash
        u.Edit1->setText("19");
        u.ComboBox8->setCurrentIndex(u.ComboBox8->findText("30Km/H"));
        c.f.answerChanges = [](const ChangesRequest &) { return ChangesAnswer{1, {}}; }; // Cancel
        u.BitBtn3->click();
        QCOMPARE(c.f.changes.size(), 1);
        QCOMPARE(c.f.changes[0].rows.size(), 2);
        QCOMPARE(c.f.changes[0].effectsColumn, QStringLiteral("What this change does"));
        QCOMPARE(c.f.changes[0].effects,
                 (QStringList{"up to about 910 W from a 48 V battery; more heat on long climbs",
                              "pedal assist stops above 30 km/h; more than the EU pedelec rule allows (25 km/h)"}));
    }

    // The load review with the controller's column: every column, the last one too, is shown
    // whole, its header not cut ("Controlle"), in the languages with the longest headers.
    void theLoadReviewShowsEveryColumnWhole_data()
    {
        QTest::addColumn<QByteArray>("language");
        QTest::addColumn<QString>("last"); // the last column's header
        QTest::newRow("English") << QByteArray("0") << "In the controller";
        QTest::newRow("Spanish") << QByteArray("2") << "En el controlador";
        QTest::newRow("French") << QByteArray("3") << "Dans le contrôleur";
    }
    void theLoadReviewShowsEveryColumnWhole()
    {
        QFETCH(QByteArray, language);
        QFETCH(QString, last);
        Connected c(unpaced(), [&](FormFixture &f) {
            f.put("language.txt", language + "\r\n");
            f.put("shop.el", "[Basic]\r\nLC=19\r\n[Pedal Assist]\r\nKC=41\r\nWM=5\r\n[Throttle Handle]\r\nSV=12\r\n");
        });
        QVERIFY(readAll(c));
        QString header;
        QStringList cut; // the columns not shown whole
        c.f.answerChanges = [&](const ChangesRequest &request) {
            ChangesDialog d(c.f.form.get(), request);
            d.show();
            if (!QTest::qWaitForWindowExposed(&d))
                return ChangesAnswer{};
            auto *table = d.findChild<QTableWidget *>(QStringLiteral("ChangesTable"));
            QHeaderView *h = table->horizontalHeader();
            header = table->horizontalHeaderItem(table->columnCount() - 1)->text();
            for (int col = 0; col < table->columnCount(); ++col) {
                const QString text = table->horizontalHeaderItem(col)->text();
                const int right = h->sectionViewportPosition(col) + h->sectionSize(col);
                if (right > table->viewport()->width()
                    || h->sectionSize(col) < h->fontMetrics().horizontalAdvance(text))
                    cut << text;
            }
            if (table->horizontalScrollBar()->maximum() > 0)
                cut << QStringLiteral("(scrolls)");
            return ChangesAnswer{1, {}};
        };
        c.form().parts().files().LoadParameterFile(c.f.P + "shop.el");
        QCOMPARE(c.f.changes.size(), 1);
        QCOMPARE(header, last);
        QCOMPARE(cut, QStringList{});
    }

    // After the acknowledgement the block is read back; only what the controller really
    // holds counts, and a difference is named parameter by parameter.
    void verifyAfterWrite_data()
    {
        QTest::addColumn<bool>("flash");
        QTest::addColumn<int>("ackWithoutStore");
        QTest::addColumn<int>("storeOther");
        QTest::addColumn<QString>("message");
        QTest::newRow("page write, kept") << false << 0 << 0 << "Basic Set successfully.";
        QTest::newRow("page write, acknowledged but not kept")
            << false << 0x52 << 0
            << "The controller acknowledged the block \"Basic\" but holds values other than those sent:\nLimited "
               "Current(A): sent 19 A, the "
               "controller holds 17 A";
        QTest::newRow("Write Flash, Pedal Assist kept otherwise")
            << true << 0 << 0x53
            << "The controller acknowledged the block \"Pedal Assist\" but holds values other than those sent:\nKeep "
               "Current(%): sent 41 %, "
               "the controller holds 42 %\n\nWrite Flash stopped before it finished:\nBasic: written\nPedal Assist: "
               "acknowledged, "
               "but not kept as sent\nThrottle Handle: not sent";
    }
    void verifyAfterWrite()
    {
        QFETCH(bool, flash);
        QFETCH(int, ackWithoutStore);
        QFETCH(int, storeOther);
        QFETCH(QString, message);
        Connected c(unpaced(), [](FormFixture &f) {
            englishWith(f, "ReviewBeforeWrite=0\r\nVerifyAfterWrite=1\r\nConfirmDiscard=0\r\n");
        });
        QVERIFY(readAll(c));
        VirtualControllerOptions o = unpaced();
        if (ackWithoutStore)
            o.ackWithoutStore << std::uint8_t(ackWithoutStore);
        if (storeOther)
            o.storeOther.insert(std::uint8_t(storeOther), 10); // Keep Current
        c.controller->setOptions(o);
        FormControls &u = c.ui();
        u.Edit1->setText("19");
        u.Edit31->setText("41");
        const int before = int(c.controller->requests().size());
        (flash ? u.BitBtn3 : u.BitBtn4)->click();
        QTRY_COMPARE_WITH_TIMEOUT(c.f.texts().size(), 1, 8000);
        QCOMPARE(c.f.texts()[0], message);
        const QList<QByteArray> sent = c.controller->requests().mid(before);
        QCOMPARE(sent.value(1), QByteArray::fromHex("1152")); // the write, then its read-back
        if (ackWithoutStore)                                  // the marks show what the controller really holds
            QTRY_COMPARE(u.Edit1->toolTip(), QStringLiteral("Controller: 17"));
        if (flash) {
            QVERIFY(c.waitSettled());
            QCOMPARE(writeFrames(c, before), 2); // nothing after the block that was not kept
        }
        QTRY_VERIFY(u.BitBtn3->isEnabled());
    }

    // Every change to the pages is a step: an edit, a file loaded, a read; the marks and the
    // question on closing follow.
    void undoAndRedo()
    {
        Connected c(unpaced(), [](FormFixture &f) {
            englishWith(f, "ReviewBeforeWrite=0\r\nVerifyAfterWrite=0\r\nConfirmDiscard=1\r\n");
            f.put("shop.el", "[Basic]\r\nLC=21\r\n[Pedal Assist]\r\nKC=33\r\n[Throttle Handle]\r\nSV=9\r\n");
        });
        QVERIFY(readAll(c));
        FormControls &u = c.ui();
        PageHistory &history = c.form().parts().history();
        u.TabbedNotebook1->setCurrentIndex(0);

        // An edit, confirmed by leaving the field, then Ctrl+Z in the next field.
        u.Edit1->setFocus();
        u.Edit1->selectAll();
        QTest::keyClicks(u.Edit1, "22");
        QTest::keyClick(u.Edit1, Qt::Key_Tab);
        QTRY_COMPARE(u.Edit1->toolTip(), QStringLiteral("Controller: 17"));
        QVERIFY(QApplication::focusWidget() != u.Edit1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(u.Edit1->text(), QStringLiteral("17"));
        c.f.onMessage = nullptr;
        QTRY_VERIFY(u.Edit1->toolTip().isEmpty());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(u.Edit1->text(), QStringLiteral("22"));

        // A file loaded is one step.
        c.form().parts().files().LoadParameterFile(c.f.P + "shop.el");
        QCOMPARE(u.Edit1->text(), QStringLiteral("21"));
        QCOMPARE(u.Edit31->text(), QStringLiteral("33"));
        history.undo();
        QCOMPARE(u.Edit1->text(), QStringLiteral("22"));
        QCOMPARE(u.Edit31->text(), QStringLiteral("40"));
        history.redo();
        QCOMPARE(u.Edit31->text(), QStringLiteral("33"));

        // A read that replaced the page is a step too.
        u.BitBtn5->click();
        QTRY_COMPARE_WITH_TIMEOUT(u.Edit1->text(), QStringLiteral("17"), 5000);
        history.undo();
        QCOMPARE(u.Edit1->text(), QStringLiteral("21"));
        QTRY_COMPARE(u.Edit1->toolTip(), QStringLiteral("Controller: 17"));

        // Escape puts back what the field held when it got the focus.
        u.Edit2->setFocus();
        const QString had = u.Edit2->text();
        QTest::keyClick(u.Edit2, Qt::Key_End);
        QTest::keyClicks(u.Edit2, "9");
        QTest::keyClick(u.Edit2, Qt::Key_Escape);
        QCOMPARE(u.Edit2->text(), had);

        // Revert the page to the controller's values: a step that can be undone as well.
        u.Edit1->setText("23");
        history.revertPage();
        QCOMPARE(u.Edit1->text(), QStringLiteral("17"));
        c.f.onMessage = nullptr;
        history.undo();
        QCOMPARE(u.Edit1->text(), QStringLiteral("23"));

        // A restore is a change: closing asks.
        c.f.answer = [](const QString &, const QStringList &) { return 1; }; // No: stay
        c.form().close();
        QCOMPARE(c.f.questions.value(0), QStringLiteral("Discard changes?"));
    }

    // By keyboard alone: Ctrl+L connects, Space on Read Flash reads, and after the message the
    // focus is back on the button (it was off during the transfer); F5 in a field reads again
    // and the focus returns to the field. The sheet then names the controller and shows its
    // value beside the page's where they differ.
    // The history keeps its newest 100 steps, so that a long session stays flat in memory;
    // undo walks back through those and stops at the oldest kept.
    void undoHistoryIsBounded()
    {
        FormFixture f;
        f.start().Timer2.stop();
        PageHistory &history = f.form->parts().history();
        for (int i = 1; i <= 150; ++i) {
            f.ui().Edit1->setText(QString::number(i % 90 + 1));
            history.record();
        }
        QCOMPARE(history.stack().count(), 100);
        for (int i = 0; i < 120; ++i)
            history.undo();
        QCOMPARE(f.ui().Edit1->text(), QString::number(50 % 90 + 1)); // the state before the oldest step kept
        history.redo();
        QCOMPARE(f.ui().Edit1->text(), QString::number(51 % 90 + 1));
    }

    void keyboardOnlyAndTheSheet()
    {
        Connected c(unpaced(), [](FormFixture &f) {
            englishWith(f, "ReviewBeforeWrite=0\r\nVerifyAfterWrite=0\r\nConfirmDiscard=0\r\n");
        });
        FormControls &u = c.ui();
        c.form().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&c.form()));
        QTest::keySequence(&c.form(), QKeySequence(Qt::CTRL | Qt::Key_L));
        QVERIFY(QTest::qWaitFor([&] { return u.BitBtn2->isEnabled(); }, 5000));
        u.BitBtn2->setFocus();
        QTest::keyClick(u.BitBtn2, Qt::Key_Space);
        QVERIFY(QTest::qWaitFor([&] { return c.f.texts().contains("Read Flash successfully."); }, 8000));
        QVERIFY(QTest::qWaitFor([&] { return u.BitBtn2->isEnabled(); }, 5000));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(u.BitBtn2));

        u.TabbedNotebook1->setCurrentIndex(0);
        u.Edit1->setText("19");
        u.Edit1->setFocus();
        c.f.messages.clear();
        c.f.onMessage = [&](const ShownMessage &) { u.cl_box->setFocus(); }; // as the box takes the focus
        QTest::keyClick(u.Edit1, Qt::Key_F5);
        QVERIFY(QTest::qWaitFor([&] { return c.f.texts().contains("Read Flash successfully."); }, 8000));
        QVERIFY(QTest::qWaitFor([&] { return u.BitBtn2->isEnabled(); }, 5000));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(u.Edit1));
        QCOMPARE(u.Edit1->text(), QStringLiteral("17"));
        c.f.onMessage = nullptr;

        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        u.Edit1->setText("19");
        c.f.saveFile = c.f.P + "sheet.pdf";
        u.ExportPdf1->trigger();
        const std::optional<QString> read = pdfText(c.f.P + "sheet.pdf");
        QVERIFY(read);
        const QString text = read->simplified();
        for (const char *part : {"Controller parameters", "Model:", "Parameter Value In the controller",
                                 "Limited Current(A) 19 A 17 A", "Basic", "Pedal Assist", "Throttle Handle"})
            QVERIFY2(text.contains(QLatin1String(part)), qPrintable(QLatin1String(part) + "\n" + text));
        QVERIFY(!text.contains("Not connected"));
    }

    // The install and safety checklist is ticked in the window before the sheet is made and
    // printed with it, each item ticked or not, in the sheet's language; cancelled, no sheet.
    void sheetCarriesTheTickedChecklist_data()
    {
        QTest::addColumn<QByteArray>("language");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("English") << QByteArray("0")
                                 << QStringList{
                                        "Install and safety checklist",
                                        "[x] Brake cut-off works: with a brake lever pulled, the motor stops at once",
                                        "[ ] PAS sensor and speed magnet seated: the sensor is fixed, the magnet "
                                        "passes it at the right distance",
                                        "[x] Throttle returns to zero: released, it springs back and the motor stops",
                                        "[ ] The legal class label on the bike matches the settings written"};
        QTest::newRow("German")
            << QByteArray("1")
            << QStringList{"Einbau- und Sicherheits-Checkliste",
                           "[x] Bremsabschaltung funktioniert: Bei gezogenem Bremshebel stoppt der Motor sofort",
                           "[ ] Das Klassenschild am Rad passt zu den geschriebenen Einstellungen"};
    }
    void sheetCarriesTheTickedChecklist()
    {
        QFETCH(QByteArray, language);
        QFETCH(QStringList, lines);
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        Connected c(unpaced(), [&](FormFixture &f) {
            englishWith(f, "ReviewBeforeWrite=0\r\nVerifyAfterWrite=0\r\nConfirmDiscard=0\r\n");
            f.put("language.txt", language + "\r\n");
        });
        c.f.saveFile = c.f.P + "sheet.pdf";
        c.f.checklistTicks = std::nullopt; // Cancel: no sheet
        c.ui().ExportPdf1->trigger();
        QCOMPARE(c.f.checklistAsked, QStringList{lines[0]});
        QVERIFY(!QFileInfo::exists(c.f.saveFile));
        QCOMPARE(c.f.checklistItems.size(), 4);

        c.f.checklistTicks = QList<bool>{true, false, true, false};
        c.ui().ExportPdf1->trigger();
        const std::optional<QString> read = pdfText(c.f.P + "sheet.pdf");
        QVERIFY(read);
        const QString text = read->simplified();
        for (const QString &line : lines)
            QVERIFY2(text.contains(line), qPrintable(line + "\n" + text));
    }

    // The sheet in the chosen language: the controller's identity in its words, and values
    // as a person writes them (no "x100mV" or "x10ms"; Turkish per cent before the number).
    void sheetInTheChosenLanguage_data()
    {
        QTest::addColumn<QByteArray>("language");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("percent"); // a per cent as the language writes it, as a pattern
        QTest::newRow("German") << QByteArray("1")
                                << QStringList{"Hersteller: OSTR", "Modell: QR01", "Hardware-Version: V1.0",
                                               "Nennspannung: 48V", "Höchststrom: 25 A"}
                                << "[0-9]+ %";
        QTest::newRow("Turkish") << QByteArray(
            "7") << QStringList{"Üretici: OSTR", "Model: QR01", "Donanım sürümü: V1.0", "Azami akım: 25 A"}
                                 << "%[0-9]+";
    }
    void sheetInTheChosenLanguage()
    {
        QFETCH(QByteArray, language);
        QFETCH(QStringList, lines);
        QFETCH(QString, percent);
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        Connected c(unpaced(), [&](FormFixture &f) {
            englishWith(f, "ReviewBeforeWrite=0\r\nVerifyAfterWrite=0\r\nConfirmDiscard=0\r\n");
            f.put("language.txt", language + "\r\n");
        });
        QVERIFY(c.connect());
        c.ui().BitBtn2->click();
        QVERIFY(QTest::qWaitFor([&] { return c.f.texts().size() == 1; }, 8000)); // the verdict of the read
        QVERIFY(c.waitIdle());
        c.f.saveFile = c.f.P + "sheet.pdf";
        c.ui().ExportPdf1->trigger();
        const std::optional<QString> read = pdfText(c.f.P + "sheet.pdf");
        QVERIFY(read);
        const QString text = *read;
        for (const QString &line : lines)
            QVERIFY2(text.contains(line), qPrintable(line + "\n" + text));
        QVERIFY2(!text.contains("Manufacturer:") && !text.contains("Harware Ver:"), qPrintable(text));
        QVERIFY2(!text.contains(QRegularExpression("[0-9] x100mV|[0-9] x10ms")),
                 qPrintable(text)); // the captions keep theirs
        QVERIFY2(text.contains(" ms") && text.contains(QRegularExpression("[0-9],[0-9] V")), qPrintable(text));
        QVERIFY2(text.contains(QRegularExpression(percent)), qPrintable(text));
    }
};

QTEST_MAIN(TestKnowWrite)
#include "test_knowwrite.moc"
