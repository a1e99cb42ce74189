// The window's safety net against the virtual controller: marks of what a write would
// change, backups, the question before writing unread values, one transfer at a time,
// the traffic log and the question on closing.
#include "asuser.h"
#include "connected.h"
#include "core/link/comm.h"
#include "core/params/parameterset.h"
#include "window/files/files.h"
#include "window/files/recovery.h"
#include "window/link/trafficwindow.h"
#include "window/params/history.h"
#include "window/params/marks.h"
#include <QLabel>
#include <QPlainTextEdit>
#include <csignal>
#include <pty.h>
#include <sys/stat.h>

namespace {
const QByteArray SafetyOn = "[Safety]\r\nConfirmUnreadWrite=1\r\nConfirmDiscard=1\r\nReviewBeforeWrite="
                            "0\r\nVerifyAfterWrite=0\r\nRecheckBeforeWrite=0\r\n";

void english(FormFixture &f) { f.put("language.txt", "0\r\n"); }

void englishWithQuestions(FormFixture &f)
{
    english(f);
    f.put("settings.ini", SafetyOn);
}

// English, no safety questions, and an answer time-out short enough for a test to wait for.
void englishWithShortTimeout(FormFixture &f)
{
    english(f);
    f.put("settings.ini", QByteArray(FormFixture::SafetyQuestionsOff) + "[Link]\r\nAnswerTimeoutMs=600\r\n");
}

int countOf(const QList<QByteArray> &requests, const QByteArray &start)
{
    return int(
        std::count_if(requests.begin(), requests.end(), [&](const QByteArray &r) { return r.startsWith(start); }));
}
} // namespace

class TestSafetyNet : public QObject
{
    Q_OBJECT
private slots:
    void marksShowWhatAWriteWouldChange()
    {
        Connected c(unpaced(), english);
        QVERIFY(c.connect());
        FormControls &u = c.ui();
        // The set the program started with is system.el's, and the note says so.
        QCOMPARE(c.form().parts().status().note(), QStringLiteral("Start values from system.el"));
        QCOMPARE(c.form().parts().status().noteTip(),
                 QStringLiteral("Not read from the controller yet: these values come from system.el, not from this "
                                "controller. \"Read Flash\" reads the controller's own."));
        u.Edit1->setText("12");
        QVERIFY(c.form().parts().marks().refreshDue());
        QTRY_VERIFY(!c.form().parts().marks().refreshDue()); // the marks have seen the edit
        QVERIFY(u.Edit1->toolTip().isEmpty());               // never read: no marks
        const QColor plain = u.Edit2->palette().color(QPalette::Base);

        u.BitBtn5->click(); // read Basic: the page now holds the controller's values
        QTRY_COMPARE_WITH_TIMEOUT(u.Edit1->text(), QStringLiteral("17"), 5000);
        QTRY_COMPARE(c.form().parts().status().note(), QString());
        QVERIFY(u.Edit1->toolTip().isEmpty());
        u.Edit1->setText("12");
        QTRY_COMPARE(u.Edit1->toolTip(), QStringLiteral("Controller: 17"));
        QVERIFY(u.Edit1->palette().color(QPalette::Base) != plain);
        QVERIFY(u.Edit2->toolTip().isEmpty());
        // The Pedal Assist page was never read: an edit there carries no mark.
        u.Edit23->setText("7");
        u.TabbedNotebook1->setCurrentIndex(1);
        QTRY_COMPARE(c.form().parts().status().note(), QStringLiteral("Not read from the controller yet"));
        QVERIFY(u.Edit23->toolTip().isEmpty());
        // Back to the controller's value: no mark.
        u.Edit1->setText("17");
        QTRY_VERIFY(u.Edit1->toolTip().isEmpty());
        QCOMPARE(u.Edit1->palette().color(QPalette::Base), plain);

        // A successful write clears the marks: the controller now holds the page.
        u.Edit1->setText("12");
        QTRY_VERIFY(!u.Edit1->toolTip().isEmpty());
        u.TabbedNotebook1->setCurrentIndex(0);
        u.BitBtn4->click();
        QTRY_COMPARE_WITH_TIMEOUT(c.f.texts(), QStringList{"Basic Set successfully."}, 5000);
        QTRY_VERIFY(u.Edit1->toolTip().isEmpty());
        QCOMPARE(u.Edit1->palette().color(QPalette::Base), plain);
    }

    // The start set (system.el) is a placeholder: each page says so under its buttons until a
    // read or a load gives it other values (an edit does not), and the review of a write from
    // it says so first.
    void theStartValuesAreMarkedUntilAReadOrALoad()
    {
        Connected c(unpaced(), [](FormFixture &f) {
            english(f);
            f.put("settings.ini", "[Safety]\r\nConfirmUnreadWrite=1\r\nReviewBeforeWrite=1\r\nVerifyAfterWrite=0\r\n");
        });
        QVERIFY(c.connect());
        FormControls &u = c.ui();
        const auto marked = [&] {
            QList<bool> shown;
            for (int page = 1; page <= 3; ++page) {
                const QLabel *mark = c.form().findChild<QLabel *>(QStringLiteral("StartValuesMark%1").arg(page));
                shown << (mark && !mark->isHidden()
                          && mark->text() == QStringLiteral("Start values, not this controller's"));
            }
            return shown;
        };
        QCOMPARE(marked(), (QList<bool>{true, true, true}));
        u.Edit1->setText("12");
        QTest::keyClick(u.Edit1, Qt::Key_Tab);
        QCOMPARE(marked(), (QList<bool>{true, true, true}));
        // Writing the Basic page unread: "Read, back up and write" reads into the backup only.
        c.f.answer = [](const QString &, const QStringList &) { return 0; };
        c.f.answerChanges = [](const ChangesRequest &) { return ChangesAnswer{1, {}}; };
        u.BitBtn4->click();
        QTRY_COMPARE_WITH_TIMEOUT(c.f.changes.size(), 1, 5000);
        QCOMPARE(
            c.f.changes[0].heading,
            QStringLiteral(
                "These are start values (system.el), not values read from this controller.\n23 values will change:"));
        QCOMPARE(writeFrames(c), 0);
        QCOMPARE(marked(), (QList<bool>{true, true, true}));
        // A read of the page: its values are the controller's.
        QVERIFY(c.waitIdle());
        u.BitBtn5->click();
        QTRY_COMPARE_WITH_TIMEOUT(u.Edit1->text(), QStringLiteral("17"), 5000);
        QCOMPARE(marked(), (QList<bool>{false, true, true}));
        u.Edit1->setText("12");
        u.BitBtn4->click();
        QTRY_COMPARE_WITH_TIMEOUT(c.f.changes.size(), 2, 5000);
        QCOMPARE(c.f.changes[1].heading, QStringLiteral("1 value will change:"));
        // A file loaded into the other two pages.
        const QString file = c.f.P + "bike.el";
        c.f.put("bike.el", "[Pedal Assist]\r\nKC=30\r\n[Throttle Handle]\r\nSC=20\r\n");
        c.f.answerChanges = [](const ChangesRequest &r) {
            return ChangesAnswer{0, QList<bool>(r.blockChoices.size(), true)};
        };
        c.form().parts().files().LoadParameterFile(file);
        QCOMPARE(marked(), (QList<bool>{false, false, false}));
    }

    // Bikes of one model, one session after the other: a session whose values are those of
    // the newest backup makes none while it only reads, but its write is a job of its own,
    // with a backup of its own for the shop's note.
    void aWritingSessionHasABackupOfItsOwn()
    {
        Connected c(unpaced(), english);
        QVERIFY(readAll(c));
        const QString first = c.form().parts().backup().file();
        QVERIFY(!first.isEmpty());
        c.ui().BitBtn11->click(); // Close; the next bike
        QVERIFY(readAll(c));
        QVERIFY(c.form().parts().backup().file().isEmpty());
        c.ui().Edit1->setText("12");
        c.ui().BitBtn4->click();
        QTRY_COMPARE_WITH_TIMEOUT(c.f.texts(), QStringList{"Basic Set successfully."}, 5000);
        const QString job = c.form().parts().backup().file();
        QVERIFY(!job.isEmpty() && job != first);
        QVERIFY(FormFixture::readFile(job).contains("LC=17")); // as the controller held it before
        QVERIFY(FormFixture::readFile(job).contains("Identity=OSTR QR01 hw 1.0 fw 1.0.2.5 48V 25A"));
        QCOMPARE(QDir(c.f.P + "backups").entryList({"*.el"}).size(), 2);
        // A second write of the same session adds none.
        c.f.messages.clear();
        c.ui().Edit1->setText("13");
        c.ui().BitBtn4->click();
        QTRY_COMPARE_WITH_TIMEOUT(c.f.texts(), QStringList{"Basic Set successfully."}, 5000);
        QCOMPARE(c.form().parts().backup().file(), job);
        QCOMPARE(QDir(c.f.P + "backups").entryList({"*.el"}).size(), 2);
    }

    // One file a session, with the controller's values as it reported them; restoring puts
    // them into the pages and sends nothing.
    void backupHoldsTheControllersValuesAndRestores()
    {
        Connected c(unpaced(), english);
        QVERIFY(c.connect());
        FormControls &u = c.ui();
        u.BitBtn5->click();
        QTRY_COMPARE_WITH_TIMEOUT(u.Edit1->text(), QStringLiteral("17"), 5000);
        const QString file = c.f.P + "backups/QR01_2015-03-05_14-07-09.el";
        QCOMPARE(c.form().parts().backup().file(), file);
        QVERIFY(FormFixture::readFile(file).contains("LC=17"));
        QVERIFY(!FormFixture::readFile(file).contains("SC=")); // only what the controller reported

        // Write Flash afterwards changes the controller, not its backup.
        u.Edit1->setText("12");
        u.Edit26->setText("5"); // the start-up value 10 is out of its range
        u.BitBtn3->click();
        QTRY_COMPARE_WITH_TIMEOUT(c.f.texts(), QStringList{"Write Flash successfully."}, 5000);
        QVERIFY(FormFixture::readFile(file).contains("LC=17"));
        u.BitBtn6->click(); // the Pedal Assist block joins the same file
        QTRY_VERIFY_WITH_TIMEOUT(FormFixture::readFile(file).contains("SC=10"), 5000);
        QVERIFY(FormFixture::readFile(file).contains("LC=17"));
        QCOMPARE(QDir(c.f.P + "backups").entryList(QDir::Files).size(), 1);

        u.Edit1->setText("9");
        u.Edit23->setText("4");
        const int sent = c.requests();
        c.f.chooseIndex = 0;
        c.ui().RestoreBackup1->trigger();
        QCOMPARE(c.f.choices, QStringList{"2015-03-05 14:07:09   QR01"});
        QCOMPARE(c.f.choiceButtons, QStringList({"OK", "Cancel"}));
        QCOMPARE(u.Edit1->text(), QStringLiteral("17"));
        QCOMPARE(u.Edit23->text(), QStringLiteral("10"));
        QVERIFY(c.waitSettled());
        QCOMPARE(c.requests(), sent);
    }

    void onlyTheNewestHundredBackupsAreKept_data()
    {
        QTest::addColumn<int>("year");
        QTest::newRow("clock right") << 2015;
        QTest::newRow("clock behind the older backups") << 2013; // this session's file stays
    }
    void onlyTheNewestHundredBackupsAreKept()
    {
        QFETCH(int, year);
        Connected c(unpaced(), [year](FormFixture &f) {
            english(f);
            f.now = QDateTime(QDate(year, 3, 5), QTime(14, 7, 9));
        });
        QDir().mkpath(c.f.P + "backups");
        // 102 older backups of two models, and one file that is not a backup.
        for (int i = 0; i < 102; ++i)
            c.f.put(QStringLiteral("backups/%1_2014-01-01_00-%2-%3.el")
                        .arg(i % 2 ? "QR01" : "QR02")
                        .arg(i / 60, 2, 10, QLatin1Char('0'))
                        .arg(i % 60, 2, 10, QLatin1Char('0')),
                    "[Basic]\r\nLC=1\r\n");
        c.f.put("backups/notes.el", "mine");
        // Names this program never makes: a user's own file, an impossible date.
        c.f.put("backups/holiday_2000-01-01_00-00-00.el", "mine");
        c.f.put("backups/QR01_2000-13-45_99-00-00.el", "mine");
        QVERIFY(c.connect());
        c.ui().BitBtn5->click();
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(c.form().parts().backup().file()), 5000);
        // 100 kept, and besides them each controller's first backup (its values as they came),
        // once the pruning beside the window has run.
        QTRY_COMPARE_WITH_TIMEOUT(QDir(c.f.P + "backups").entryList(QDir::Files).size(), 105, 10000);
        const QStringList left = QDir(c.f.P + "backups").entryList(QDir::Files);
        QVERIFY(left.contains("holiday_2000-01-01_00-00-00.el"));
        QVERIFY(left.contains("QR01_2000-13-45_99-00-00.el"));
        QVERIFY(left.contains("QR02_2014-01-01_00-00-00.el"));
        QVERIFY(left.contains("QR01_2014-01-01_00-00-01.el"));
        QVERIFY(!left.contains("QR02_2014-01-01_00-00-02.el")); // the oldest of the others went
        QVERIFY(left.contains("QR01_2014-01-01_00-00-03.el"));
        QVERIFY(left.contains("notes.el"));
        QVERIFY(left.contains(QFileInfo(c.form().parts().backup().file()).fileName()));
    }

    void restoreWithoutBackupsSaysSo()
    {
        Connected c(unpaced(), english);
        c.ui().RestoreBackup1->trigger();
        QCOMPARE(c.f.texts(),
                 QStringList{"There are no backups yet. One is saved each time the values of a controller are "
                             "first read."});
        QVERIFY(c.f.choices.isEmpty());
    }

    // The new entries speak the chosen language like every other caption.
    void newEntriesFollowTheLanguage()
    {
        FormFixture f;
        english(f);
        f.start().Timer2.stop();
        QCOMPARE(shownCaption(f.ui().RestoreBackup1->text()), QStringLiteral("Restore backup..."));
        QCOMPARE(shownCaption(f.ui().ShowTraffic1->text()), QStringLiteral("Show traffic"));
        QCOMPARE(f.form->parts().status().text(), QStringLiteral("Not connected"));
        f.ui().cl_box->setCurrentIndex(1);
        QCOMPARE(shownCaption(f.ui().RestoreBackup1->text()), QStringLiteral("Sicherung wiederherstellen..."));
        QCOMPARE(shownCaption(f.ui().ShowTraffic1->text()), QStringLiteral("Datenverkehr anzeigen"));
        f.ui().TabbedNotebook1->setCurrentIndex(0);
        QTRY_COMPARE(f.form->parts().status().note(), QStringLiteral("Startwerte aus system.el"));
        QCOMPARE(f.form->parts().status().noteTip(),
                 QStringLiteral("Noch nicht vom Controller gelesen: Diese Werte stammen aus system.el, nicht von "
                                "diesem Controller. „Flash auslesen“ liest die Werte dieses Controllers."));
    }

    void unreadWriteAsksFirst_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("flash");
        QTest::newRow("read, back up and write") << 0 << false;
        QTest::newRow("write without backup") << 1 << false;
        QTest::newRow("cancel") << 2 << false;
        QTest::newRow("closed") << -1 << false;
        QTest::newRow("flash: read, back up and write") << 0 << true;
        QTest::newRow("flash: cancel") << 2 << true;
    }
    void unreadWriteAsksFirst()
    {
        QFETCH(int, answer);
        QFETCH(bool, flash);
        Connected c(unpaced(), englishWithQuestions);
        QVERIFY(c.connect());
        FormControls &u = c.ui();
        QStringList offered;
        c.f.answer = [&](const QString &, const QStringList &buttons) {
            offered = buttons;
            return answer;
        };
        u.Edit1->setText("12");
        u.Edit26->setText("5");
        const int before = c.requests();
        (flash ? u.BitBtn3 : u.BitBtn4)->click();
        QCOMPARE(c.f.questions,
                 QStringList{"The controller's current values have not been read. Read and back them up first?"});
        QCOMPARE(offered, QStringList({"Read, back up and write", "Write without backup", "Cancel"}));
        if (answer == 2 || answer == -1) {
            QVERIFY(c.waitSettled());
            QCOMPARE(c.requests(), before); // nothing sent
            QVERIFY(u.BitBtn4->isEnabled());
            return;
        }
        const QString done = flash ? "Write Flash successfully." : "Basic Set successfully.";
        QTRY_COMPARE_WITH_TIMEOUT(c.f.texts(), QStringList{done}, 8000);
        const QList<QByteArray> sent = c.controller->requests().mid(before);
        if (answer == 1) {
            QCOMPARE(countOf(sent, QByteArray::fromHex("11")), 0);
            QVERIFY(c.form().parts().backup().file().isEmpty());
        } else {
            // Read first, then write; the pages keep the user's values, the backup the controller's.
            const int reads = flash ? 3 : 1;
            QCOMPARE(countOf(sent.mid(0, reads), QByteArray::fromHex("11")), reads);
            QCOMPARE(sent.size(), 2 * reads);
            QVERIFY(sent[reads].startsWith(QByteArray::fromHex("1652")));
            QCOMPARE(u.Edit1->text(), QStringLiteral("12"));
            QVERIFY(FormFixture::readFile(c.form().parts().backup().file()).contains("LC=17"));
        }
        QCOMPARE(quint8(c.controller->block(0x52)[1]), quint8(12));
        // Known now: the next write asks nothing.
        c.f.texts().clear();
        u.BitBtn4->click();
        QCOMPARE(c.f.questions.size(), 1);
    }

    // While a chain runs the transfer buttons are off; a second press sends nothing, and the
    // status bar tells what runs.
    void oneTransferAtATime()
    {
        Connected c(unpaced(), english);
        QVERIFY(c.connect());
        FormControls &u = c.ui();
        const int before = c.requests();
        QList<QPushButton *> transfer = {u.BitBtn2, u.BitBtn3, u.BitBtn4, u.BitBtn5,
                                         u.BitBtn6, u.BitBtn7, u.BitBtn8, u.BitBtn9};
        u.BitBtn2->click();
        for (QPushButton *b : transfer)
            QVERIFY(!b->isEnabled());
        QVERIFY(u.BitBtn11->isEnabled()); // Close stays
        c.form().BitBtn6Click();          // even called directly: nothing leaves
        c.form().BitBtn3Click();
        QTRY_COMPARE_WITH_TIMEOUT(c.form().parts().status().text(), QStringLiteral("Reading Pedal Assist (2 of 3)..."),
                                  5000);
        const int early = c.form().parts().status().progressValue();
        QTRY_VERIFY(c.form().parts().status().progressValue() > early);
        QTRY_COMPARE_WITH_TIMEOUT(c.f.texts(), QStringList{"Read Flash successfully."}, 5000);
        QTRY_VERIFY(u.BitBtn2->isEnabled());
        for (QPushButton *b : transfer)
            QVERIFY(b->isEnabled());
        QCOMPARE(c.form().parts().status().progressValue(), -1);
        QCOMPARE(c.form().parts().status().text(), QStringLiteral("Connected to QR01 on ") + c.controller.path);
        const QList<QByteArray> sent = c.controller->requests().mid(before);
        QCOMPARE(sent, QList<QByteArray>(
                           {QByteArray::fromHex("1152"), QByteArray::fromHex("1153"), QByteArray::fromHex("1154")}));
    }

    // A tab click gives up the outstanding request, not the line: nothing else goes out until
    // its answer has come (and is dropped), or until its time-out, which says nothing.
    void tabClickKeepsTheLineUntilTheAnswer()
    {
        Connected c(unpaced(), englishWithShortTimeout);
        QVERIFY(c.connect());
        FormControls &u = c.ui();
        QTabBar *bar = u.TabbedNotebook1->tabBar();
        const int before = c.requests();
        u.BitBtn5->click(); // read Basic
        QTRY_COMPARE(c.requests(), before + 1);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
        QCOMPARE(c.form().session().pending(), PendingRequest::Idle);
        QVERIFY(!u.BitBtn6->isEnabled());
        c.form().BitBtn6Click(); // called directly: nothing leaves into the answer
        QTRY_VERIFY(u.BitBtn6->isEnabled());
        QCOMPARE(c.requests(), before + 1);
        QCOMPARE(u.Edit1->text(), QStringLiteral("10")); // the answer was dropped
        QVERIFY(c.f.messages.isEmpty());

        // A controller that has gone quiet: the time-out frees the line without a message.
        VirtualControllerOptions quiet = unpaced();
        quiet.silent = true;
        c.controller->setOptions(quiet);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
        u.BitBtn5->click();
        QTRY_COMPARE(c.requests(), before + 2);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
        QVERIFY(!u.BitBtn6->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(u.BitBtn6->isEnabled(), 5000);
        QVERIFY(c.f.messages.isEmpty());
    }

    // A write given up by a tab click while its re-check's answer is owed leaves nothing behind:
    // the Basic page's Read afterwards gets its own answer, and the write frame the re-check
    // would have led to never goes out. The controller takes 800 ms for each answer.
    void tabClickDuringARecheckWritesNothing()
    {
        Connected c(unpaced(), [](FormFixture &f) {
            english(f);
            f.put("settings.ini",
                  QByteArray(FormFixture::SafetyQuestionsOff).replace("RecheckBeforeWrite=0", "RecheckBeforeWrite=1")
                      + "[Link]\r\nAnswerTimeoutMs=3000\r\n");
        });
        QVERIFY(readAll(c));
        FormControls &u = c.ui();
        VirtualControllerOptions slow = unpaced();
        slow.answerDelayMs = 800;
        c.controller->setOptions(slow);
        u.Edit1->setText(QStringLiteral("20")); // LC
        const int from = c.requests();
        u.BitBtn4->click(); // the Basic page's Write
        QTRY_VERIFY_WITH_TIMEOUT(c.requests() > from && c.lastRequest() == QByteArray::fromHex("1152"), 5000);
        QTabBar *bar = u.TabbedNotebook1->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
        const int clicked = c.requests();
        QTRY_VERIFY_WITH_TIMEOUT(!c.form().session().busy(), 5000); // the answer came and was dropped
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
        u.BitBtn5->click(); // the Basic page's Read
        QTRY_VERIFY_WITH_TIMEOUT(c.requests() > clicked && !c.form().session().busy(), 8000);
        QVERIFY(c.waitIdle());
        QCOMPARE(writeFrames(c, clicked), 0);
        QCOMPARE(c.controller->requests().mid(clicked), QList<QByteArray>{QByteArray::fromHex("1152")});
        QCOMPARE(quint8(c.controller->block(0x52)[1]), quint8(17)); // LC as it was
        QCOMPARE(u.Edit1->text(), QStringLiteral("17"));            // the read's answer, shown
        QVERIFY2(c.f.messages.isEmpty(), qPrintable(c.f.texts().join('\n')));
    }

    // A tab click in the pause before a chain's next request: that request still goes out,
    // and if it is never answered its time-out frees the line all the same.
    void tabClickInThePauseBeforeTheNextRequest()
    {
        Connected c(unpaced(), englishWithShortTimeout);
        QVERIFY(c.connect());
        FormControls &u = c.ui();
        QTabBar *bar = u.TabbedNotebook1->tabBar();
        const int before = c.requests();
        bool clicked = false;
        QObject::connect(&c.form().session(), &ControllerSession::blockReceived, &c.form(), [&] {
            if (clicked)
                return;
            clicked = true;
            VirtualControllerOptions quiet = unpaced();
            quiet.silent = true;
            c.controller->setOptions(quiet);
            // Once the first answer is handled, the next request waits for its pause.
            QTimer::singleShot(0, &c.form(),
                               [&] { QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center()); });
        });
        u.BitBtn2->click(); // Read Flash
        QTRY_VERIFY(clicked);
        QTRY_COMPARE(c.requests(), before + 2);
        QTRY_VERIFY_WITH_TIMEOUT(u.BitBtn2->isEnabled(), 5000);
        QVERIFY(c.f.messages.isEmpty());
    }

    // A refused byte ends the transfer too: the buttons come back.
    void refusalGivesTheButtonsBack()
    {
        VirtualControllerOptions o = unpaced();
        o.refuse[0x53] = 3;
        Connected c(o, english);
        QVERIFY(c.connect());
        c.ui().BitBtn3->click();
        QTRY_COMPARE_WITH_TIMEOUT(c.f.texts().size(), 1, 5000);
        QTRY_VERIFY(c.ui().BitBtn3->isEnabled());
    }

    // A transfer that ends without its result says so, and what was already written.
    void unfinishedTransfersSaySo_data()
    {
        QTest::addColumn<int>("refuseBlock");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("corrupt");
        QTest::addColumn<bool>("flash");
        QTest::addColumn<bool>("silentAtRecheck"); // read first; silent when asked once more before the write
        QTest::addColumn<QString>("message");
        QTest::newRow("Write Flash, Pedal Assist refused") << 0x53 << 3 << 0 << true << false
                                                           << "The Start Current setting error,Please reset.\n\nWrite "
                                                              "Flash stopped before it finished:\nBasic: written\n"
                                                              "Pedal Assist: refused\nThrottle Handle: not sent";
        QTest::newRow("Basic page write, unknown status")
            << 0x52 << 200 << 0 << false << false
            << "The controller refused the block \"Basic\" with the unknown status 200.";
        QTest::newRow("Write Flash, Basic acknowledgement damaged twice")
            << 0 << 0 << 2 << true << false
            << "The answers for Basic were damaged twice: nothing was taken. Check the cable and try again.\n\n"
               "Write Flash stopped before it finished:\nBasic: no valid answer, may or may not be written\n"
               "Pedal Assist: not sent\nThrottle Handle: not sent";
        // No frame went out: nothing may or may not be written.
        QTest::newRow("Write Flash, silent at the re-check")
            << 0 << 0 << 0 << true << true
            << "The controller did not answer. Check the cable and the port.\n\n"
               "Write Flash stopped before it finished:\nBasic: not sent\nPedal Assist: not sent\nThrottle Handle: not "
               "sent";
    }
    void unfinishedTransfersSaySo()
    {
        QFETCH(int, refuseBlock);
        QFETCH(int, status);
        QFETCH(int, corrupt);
        QFETCH(bool, flash);
        QFETCH(bool, silentAtRecheck);
        QFETCH(QString, message);
        Connected c(unpaced(), [&](FormFixture &f) {
            english(f);
            if (silentAtRecheck)
                f.put(
                    "settings.ini",
                    QByteArray(FormFixture::SafetyQuestionsOff).replace("RecheckBeforeWrite=0", "RecheckBeforeWrite=1")
                        + "[Link]\r\nAnswerTimeoutMs=600\r\n");
        });
        QVERIFY(silentAtRecheck ? readAll(c) : c.connect());
        VirtualControllerOptions o = unpaced();
        o.silent = silentAtRecheck;
        if (refuseBlock)
            o.refuse.insert(std::uint8_t(refuseBlock), std::uint8_t(status));
        o.corruptAnswers = corrupt;
        c.controller->setOptions(o);
        c.ui().Edit26->setText(QStringLiteral("5")); // Current Decay within its range
        (flash ? c.ui().BitBtn3 : c.ui().BitBtn4)->click();

        QTRY_COMPARE_WITH_TIMEOUT(c.f.texts().size(), 1, 8000);
        QCOMPARE(c.f.texts()[0], message);
        QTRY_VERIFY(c.ui().BitBtn3->isEnabled());
        if (corrupt)
            QVERIFY(c.form().parts().traffic().log().lines().join('\n').contains("): asked once more"));
    }

    // A damaged answer is never shown: the page keeps what it had.
    void aDamagedReadFillsNothing()
    {
        VirtualControllerOptions o = unpaced();
        o.corruptAnswers = 2;
        Connected c(unpaced(), english);
        QVERIFY(c.connect());
        c.controller->setOptions(o);
        const QString before = c.ui().Edit1->text();
        c.ui().BitBtn5->click();
        QTRY_COMPARE_WITH_TIMEOUT(c.f.texts().size(), 1, 8000);
        QVERIFY(c.f.texts()[0].startsWith("The answers for Basic were damaged twice"));
        QCOMPARE(c.ui().Edit1->text(), before);
    }

    // A slow controller answers the repeated identity request too: Read Flash, offered at the
    // first identity and pressed at once, still reads everything.
    void aSlowIdentityDoesNotEatTheRead()
    {
        VirtualControllerOptions o; // paced: the second identity is owed while the first is on the line
        o.identityDelayMs = 500;
        Connected c(o, english);
        c.ui().BitBtn1->click();
        QTRY_VERIFY_WITH_TIMEOUT(!c.ui().Label7->text().endsWith(':'), 5000); // the first identity
        QVERIFY(c.ui().BitBtn2->isEnabled()); // at once, though the second is still owed
        c.ui().BitBtn2->click();
        QTRY_COMPARE_WITH_TIMEOUT(c.f.texts(), QStringList{"Read Flash successfully."}, 8000);
        QCOMPARE(c.ui().Edit1->text(), QStringLiteral("17"));
    }

    void trafficLogListsEveryFrame()
    {
        Connected c(unpaced(), english);
        QVERIFY(c.connect());
        c.ui().BitBtn5->click();
        QTRY_COMPARE_WITH_TIMEOUT(c.ui().Edit1->text(), QStringLiteral("17"), 5000);
        c.ui().ShowTraffic1->trigger();
        TrafficWindow *w = c.form().parts().traffic().window();
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->windowTitle(), QStringLiteral("Traffic with the controller"));
        const QStringList lines = w->text().split('\n');
        QVERIFY(lines.size() >= 4);
        QRegularExpression shape("^\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d  ((sent    |received)  .{40}  [0-9a-f]{2}( "
                                 "[0-9a-f]{2})*|note      .+)$");
        for (const QString &line : lines)
            QVERIFY2(shape.match(line).hasMatch(), qPrintable(line));
        QVERIFY(lines.filter(QRegularExpression("sent      identity request +11 51 04 b0 05$")).size() >= 1);
        QCOMPARE(lines.filter(QRegularExpression("received  identity +51 ")).size(), 1);
        QCOMPARE(lines.filter(QRegularExpression("sent      read request Basic +11 52$")).size(), 1);
        QCOMPARE(lines.filter(QRegularExpression("received  Basic data, 24 bytes +52 18 26 11 ")).size(), 1);
        // Later frames join the open window.
        c.ui().BitBtn4->click();
        QTRY_VERIFY_WITH_TIMEOUT(w->text().contains("write ack Basic: all bytes accepted"), 5000);
        QVERIFY(w->text().contains("write Basic, 24 bytes"));
        c.f.saveFile = c.f.P + "traffic.txt";
        w->save();
        const QByteArray saved = FormFixture::readFile(c.f.saveFile);
        QCOMPARE(saved, (w->text() + '\n').toUtf8());
    }

    void closingWithUnsavedEditsAsks()
    {
        FormFixture f;
        english(f);
        f.put("settings.ini", SafetyOn);
        TForm1 &form = f.start();
        form.Timer2.stop();
        QVERIFY(form.close()); // nothing edited: no question
        QVERIFY(f.questions.isEmpty());
        form.show();
        f.ui().Edit5->setText("44");
        f.answer = [](const QString &, const QStringList &buttons) { return int(buttons.indexOf("No")); };
        QVERIFY(!form.close());
        QCOMPARE(f.questions, QStringList{"Discard changes?"});
        QVERIFY(form.isVisible());
        // Saved: nothing to lose.
        form.parts().files().WriteParameterFile(f.P + "mine.el");
        QVERIFY(form.close());
        QCOMPARE(f.questions.size(), 1);
        form.show();
        f.ui().Edit5->setText("45");
        f.answer = [](const QString &, const QStringList &buttons) { return int(buttons.indexOf("Yes")); };
        f.ui().Bye1->trigger();
        QCOMPARE(f.questions.size(), 2);
        QVERIFY(!form.isVisible());
    }

    void closingWithoutTheQuestion()
    {
        FormFixture f;
        TForm1 &form = f.start();
        form.Timer2.stop();
        f.ui().Edit5->setText("44");
        QVERIFY(form.close()); // ConfirmDiscard=0
        QVERIFY(f.questions.isEmpty());
    }

    void portListFollowsTheAdapters()
    {
        FormFixture f;
        f.ports = {"ttyS0", "ttyUSB0"};
        TForm1 &form = f.start();
        form.Timer2.stop();
        f.ui().ComboBox1->setCurrentIndex(1);
        f.ports = {"ttyS0", "ttyACM0", "ttyUSB0"};
        form.parts().connection().refreshPortList();
        QCOMPARE(f.ui().ComboBox1->count(), 3);
        QCOMPARE(f.ui().ComboBox1->currentText(), QStringLiteral("ttyUSB0")); // the choice stays
        f.ports = {"ttyS0"};
        form.parts().connection().refreshPortList();
        QCOMPARE(f.ui().ComboBox1->count(), 1);
    }

    // Denied, the message names the device's group and the command that helps; checked as
    // an ordinary user, since root may open anything.
    void portWithoutPermission()
    {
        if (::geteuid() != 0)
            QSKIP("needs root to run the check as another user");
        int master = -1, slave = -1;
        char name[256] = {};
        QVERIFY(::openpty(&master, &slave, name, nullptr, nullptr) == 0);
        constexpr gid_t Dialout = 20;
        QVERIFY(::chown(name, 0, Dialout) == 0);
        QVERIFY(::chmod(name, 0660) == 0);
        const QByteArray seen = runAsUser(NobodyUid, NogroupGid, {}, [&] {
            TComm comm;
            comm.CommName = QString::fromLocal8Bit(name);
            try {
                comm.StartComm();
            } catch (const CommError &e) {
                return QByteArray(e.what()) + '|' + QByteArray::number(int(e.reason)) + '|' + e.group.toUtf8();
            }
            return QByteArray("opened");
        });
        ::close(slave);
        ::close(master);
        QCOMPARE(seen, QByteArray("Error opening serial port|") + QByteArray::number(int(CommError::Reason::Denied))
                           + "|dialout");

        FormFixture f;
        english(f);
        f.start().Timer2.stop();
        const CommError denied("Error opening serial port", CommError::Reason::Denied, "/dev/ttyUSB0", "dialout", "");
        QCOMPARE(
            f.form->parts().connection().failureText(denied),
            QStringLiteral("You may not open /dev/ttyUSB0: it belongs to the group \"dialout\". Add yourself to that "
                           "group with the command: sudo usermod -aG dialout $USER - then log out and log in again."));
        const CommError busy("Error opening serial port", CommError::Reason::Busy, "/dev/ttyUSB0", "", "");
        QVERIFY(f.form->parts().connection().failureText(busy).startsWith(
            "The port /dev/ttyUSB0 is busy: another program holds it."));
        QVERIFY(!f.form->parts().connection().failureText(busy).contains("ModemManager"));
        CommError taken = busy;
        taken.servicesMayClaim = true; // as the Linux line says, not the Windows one
        QCOMPARE(f.form->parts().connection().failureText(taken),
                 QStringLiteral(
                     "The port /dev/ttyUSB0 is busy: another program holds it. Close that program. On some systems "
                     "ModemManager or brltty take USB-serial adapters; remove or stop them."));
    }

    // Another program holding the port: busy, not denied.
    void portHeldByAnotherProgram()
    {
        ControllerThread controller;
        TComm first;
        first.CommName = controller.path;
        first.StartComm();
        TComm second;
        second.CommName = controller.path;
        try {
            second.StartComm();
            QSKIP("this system lets a second process open the port");
        } catch (const CommError &e) {
            QCOMPARE(int(e.reason), int(CommError::Reason::Busy));
        }
    }

    // Told to end with unsaved edits (a logout, a shutdown), the window asks nothing: the port
    // is closed, the program ends, and the edits wait in a recovery file, which the next start
    // offers back and removes once answered.
    void aSignalEndsAtOnceAndTheEditsComeBack_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<int>("answer"); // to the offer at the next start: 1 Yes, 0 No, -1 closed
        QTest::addColumn<QString>("lcAfter");
        QTest::newRow("SIGTERM, put back") << int(SIGTERM) << 1 << "22";
        QTest::newRow("SIGHUP, not put back") << int(SIGHUP) << 0 << "10";
        QTest::newRow("SIGTERM, question closed") << int(SIGTERM) << -1 << "22";
    }
    void aSignalEndsAtOnceAndTheEditsComeBack()
    {
        QFETCH(int, signal);
        QFETCH(int, answer);
        QFETCH(QString, lcAfter);
        Connected c({}, englishWithQuestions);
        QVERIFY(c.connect());
        int ended = -1;
        recovery::endOnSignals(c.form(), [&](int status) { ended = status; });
        c.ui().Edit1->setText("22");
        c.ui().Edit23->setText("7");
        ::raise(signal);
        QTRY_COMPARE(ended, 128 + signal);
        QCOMPARE(c.f.questions, QStringList{}); // no "Discard changes?"
        QCOMPARE(c.form().session().linkState(), LinkState::Closed);
        const QString kept = recovery::filePath(c.form());
        QCOMPARE(kept, c.f.P + "recovery.el");
        const QByteArray file = c.f.read("recovery.el");
        QVERIFY2(file.contains("LC=22\r\n")
                     && file.contains("[Pedal Assist]\r\nPT=0\r\nDA=0\r\nSL=0\r\nSSM=0\r\nWM=0\r\nSC=7\r\n"),
                 file);

        // The next start in the same folder.
        c.f.answer = [answer](const QString &, const QStringList &) { return answer; };
        c.f.form.reset();
        c.f.start().Timer2.stop();
        QCOMPARE(c.f.questions.size(), 1);
        QVERIFY2(c.f.questions[0].startsWith("The program was ended with changes that were neither saved nor written"),
                 qPrintable(c.f.questions[0]));
        QCOMPARE(c.ui().Edit1->text(), lcAfter);
        QVERIFY(!QFile::exists(kept));
        // Put back, they are edits like any other: undo takes them out again, closing asks.
        if (lcAfter == "22") {
            c.form().parts().history().undo();
            QCOMPARE(c.ui().Edit1->text(), QStringLiteral("10"));
        }
        // Nothing left to offer at the start after that.
        c.f.questions.clear();
        c.f.form.reset();
        c.f.start().Timer2.stop();
        QCOMPARE(c.f.questions, QStringList{});
    }

    // Without unsaved edits a signal leaves no recovery file.
    void aSignalWithoutEditsKeepsNothing()
    {
        Connected c({}, englishWithQuestions);
        int ended = -1;
        recovery::endOnSignals(c.form(), [&](int status) { ended = status; });
        ::raise(SIGTERM);
        QTRY_COMPARE(ended, 128 + SIGTERM);
        QVERIFY(!QFile::exists(c.f.P + "recovery.el"));
    }
};

QTEST_MAIN(TestSafetyNet)
#include "test_safetynet.moc"
