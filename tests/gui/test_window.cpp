// Behaviour of the main window shell: pages, scroll bars, the number filter, secondary windows.
#include "formfixture.h"
#include "window/app/auxwindows.h"
#include "window/files/filewindow.h"
#include "window/params/controlmap.h"
#include <QClipboard>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

// Drives the main window through its widgets, menu actions and click handlers, then compares what
// the widgets, the session and the written files hold. Each test function builds its own
// FormFixture and calls start(), which returns the form, so no window state carries over from one
// run to the next. Slots ending in _data fill a table, and Qt Test runs the slot of the same name
// once per row. Apart from the first test, each one stops Timer2 right after the start, so its
// ticks cannot change the window between a step and its check. Requests are only marked as pending
// in the session by hand, which lets a test see whether an action clears them.
class TestWindow : public QObject
{
    Q_OBJECT
private slots:
    // The parameter set outside the window names each list entry as the page's list does.
    void listEntriesOfTheSetAreThoseOfThePages()
    {
        FormFixture f;
        f.start();
        int lists = 0;
        // Parameters that are not stored as a list index have no entries to compare and are passed
        // over. For the others, the entry count is compared before the texts, so a list that is
        // too long or too short fails on its size first.
        for (const params::Parameter &p : params::Parameters) {
            if (!params::ParameterSet::storedAsIndex(p))
                continue;
            ++lists;
            const QComboBox *box = f.form->parts().controls().combo(controlmap::fieldName(p));
            QCOMPARE(box->count(), p.listSize);
            for (int i = 0; i < box->count(); ++i)
                QCOMPARE(params::listEntry(p, i), box->itemText(i));
        }
        // Guards against an empty pass: if storedAsIndex() stopped matching, the loop would
        // compare nothing and still succeed. A parameter added or removed as a list needs this
        // number changed too.
        QCOMPARE(lists, 10);
    }

    void tabChangeAndClick()
    {
        FormFixture f;
        TForm1 &form = f.start();
        form.Timer2.stop();
        // A page change made by the program clears the loaded-file flag but is no click.
        f.loadTranslation();
        QVERIFY(form.parts().language().translationLoaded());
        // The request, the hidden Memo1 and the visible Button5 are the opposite of what a user's
        // click leaves behind. The program's page change must keep all three, and the click
        // further down must turn all three round.
        form.session().setPending(PendingRequest::BlockRead);
        f.ui().Memo1->setVisible(false);
        f.ui().Button5->setVisible(true);
        f.ui().TabbedNotebook1->setCurrentIndex(2);
        QVERIFY(!form.parts().language().translationLoaded());
        QCOMPARE(form.session().pending(), PendingRequest::BlockRead);
        // isHidden() reads the widget's own flag. isVisible() would also be false when only a
        // parent or the page is not shown, and so could not tell the two cases apart.
        QVERIFY(f.ui().Memo1->isHidden());

        // A click on the tab strip is the user's: the outstanding read is forgotten.
        QTabBar *bar = f.ui().TabbedNotebook1->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
        QCOMPARE(f.ui().TabbedNotebook1->currentIndex(), 1);
        QCOMPARE(form.session().pending(), PendingRequest::Idle);
        QVERIFY(!f.ui().Memo1->isHidden());
        QVERIFY(f.ui().Button5->isHidden());

        // The mouse wheel does not turn pages.
        QWheelEvent wheel(bar->tabRect(1).center(), bar->mapToGlobal(bar->tabRect(1).center()), {}, {0, -120},
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // An angle of -120 is one notch down, which a plain QTabBar would take as a step to the
        // next tab. sendEvent() delivers it at once, so the index can be compared on the next
        // line.
        QApplication::sendEvent(bar, &wheel);
        QCOMPARE(f.ui().TabbedNotebook1->currentIndex(), 1);

        // Arrow keys on the tab strip count as the user's own changes too.
        form.session().setPending(PendingRequest::FlashRead);
        bar->setFocus();
        QTest::keyClick(bar, Qt::Key_Right);
        QCOMPARE(f.ui().TabbedNotebook1->currentIndex(), 2);
        QCOMPARE(form.session().pending(), PendingRequest::Idle);
        // Set once more for the same reason, now for Ctrl+Tab, which is sent to the notebook
        // itself and not to its tab strip.
        form.session().setPending(PendingRequest::FlashRead);
        QTest::keyClick(f.ui().TabbedNotebook1, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(f.ui().TabbedNotebook1->currentIndex(), 3);
        QCOMPARE(form.session().pending(), PendingRequest::Idle);
    }

    // Only a page change by the left button counts as the user's click; other buttons
    // and a click on the page already shown leave the outstanding read and the Help page alone.
    void onlyALeftClickThatChangesThePageCounts_data()
    {
        // The button travels as an int and is cast back at the click. The type named in QFETCH
        // must be the column's own type, or the test stops there.
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("counts");
        QTest::newRow("left, other page") << int(Qt::LeftButton) << 1 << true;
        QTest::newRow("right, other page") << int(Qt::RightButton) << 1 << false;
        QTest::newRow("middle, other page") << int(Qt::MiddleButton) << 1 << false;
        // The test starts on page 2, so this row clicks the tab that is already current.
        QTest::newRow("left, same page") << int(Qt::LeftButton) << 2 << false;
    }
    void onlyALeftClickThatChangesThePageCounts()
    {
        QFETCH(int, button);
        QFETCH(int, tab);
        QFETCH(bool, counts);
        FormFixture f;
        TForm1 &form = f.start();
        form.Timer2.stop();
        f.ui().TabbedNotebook1->setCurrentIndex(2);
        form.session().setPending(PendingRequest::BlockRead);
        f.ui().Memo1->setVisible(false);
        f.ui().Button5->setVisible(true);
        QTabBar *bar = f.ui().TabbedNotebook1->tabBar();
        QTest::mouseClick(bar, Qt::MouseButton(button), {}, bar->tabRect(tab).center());
        // In the same-page row both outcomes are page 2, so the index proves nothing there. The
        // request and the two widgets below make the difference: a counted click gives Idle, Memo1
        // shown and Button5 hidden, and any other click leaves them as set above.
        QCOMPARE(f.ui().TabbedNotebook1->currentIndex(), counts ? tab : 2);
        QCOMPARE(form.session().pending(), counts ? PendingRequest::Idle : PendingRequest::BlockRead);
        QCOMPARE(f.ui().Memo1->isHidden(), !counts);
        QCOMPARE(f.ui().Button5->isHidden(), counts);
    }

    // By default an editable QComboBox adds typed text to its list when Return is pressed. Here
    // the list must keep its 16 entries, and the parameter file must carry -1, the index QComboBox
    // uses for no entry, not the typed 31.
    void typedListTextIsNoNewEntry()
    {
        FormFixture f;
        TForm1 &form = f.start();
        form.Timer2.stop();
        QComboBox *wd = f.ui().ComboBox4;
        f.ui().TabbedNotebook1->setCurrentIndex(0);
        wd->setFocus();
        // Selecting the old text makes the typed digits replace it instead of being added to it.
        wd->lineEdit()->selectAll();
        QTest::keyClicks(wd, QStringLiteral("31"));
        QTest::keyClick(wd, Qt::Key_Return);
        QCOMPARE(wd->count(), 16);
        form.parts().files().WriteParameterFile(f.P + "typed.el");
        QVERIFY(f.read("typed.el").contains("WD=-1\r\n"));
    }

    void showScrollbarsTwice()
    {
        FormFixture f;
        TForm1 &form = f.start();
        form.Timer2.stop();
        f.ui().Showscrollbars1->trigger(); // as from the menu
        QVERIFY(f.ui().Showscrollbars1->isChecked());
        QCOMPARE(form.pos(), QPoint(1, 1));
        auto *scroll = form.findChild<QScrollArea *>("ScrollBox");
        QCOMPARE(scroll->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        // The scroll range is worked out when the layout runs in the event loop, so this check
        // retries, while the policy above is set at once.
        QTRY_COMPARE(scroll->verticalScrollBar()->maximum(), 1000);
        // The second trigger unchecks the entry and must bring back the fixed window size, the
        // position and the hidden scroll bars.
        f.ui().Showscrollbars1->trigger();
        QVERIFY(!f.ui().Showscrollbars1->isChecked());
        // 808 x 600, and the status bar below the client area.
        QCOMPARE(form.frameGeometry().size(), QSize(808, 600 + f.ui().StatusBar1->sizeHint().height()));
        QCOMPARE(form.pos(), QPoint(1, 1));
        QCOMPARE(scroll->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    }

    void resizingChangesOnlyPanelHeights()
    {
        FormFixture f;
        TForm1 &form = f.start();
        form.Timer2.stop();
        // The sizes are taken before the resize, as the checks are about differences: 80 more in
        // height must reach Panel2 and Panel3 in full, while 50 more in width must leave the
        // panel's width and the button alone.
        const QRect button = f.ui().BitBtn4->geometry();
        const QRect panel2 = f.ui().Panel2->geometry();
        const int page = f.ui().Panel3->height();
        form.resize(form.width() + 50, form.height() + 80);
        // Retried because the new layout may arrive only with later events. Once this height is
        // right, the remaining values are compared without waiting.
        QTRY_COMPARE(f.ui().Panel2->height(), panel2.height() + 80);
        QCOMPARE(f.ui().Panel2->width(), panel2.width());
        QCOMPARE(f.ui().Panel3->height(), page + 80);
        QCOMPARE(f.ui().BitBtn4->geometry(), button);
        QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
    }

    // The help area hidden by Connect (or a transfer) shows again when help is asked for.
    void helpShowsWhenAskedFor_data()
    {
        QTest::addColumn<int>("how"); // 0 help icon, 1 FAQ entry, 2 "Parameter als Text"
        QTest::newRow("help icon") << 0;
        QTest::newRow("FAQ entry") << 1;
        QTest::newRow("parameters as text") << 2;
    }
    void helpShowsWhenAskedFor()
    {
        QFETCH(int, how);
        FormFixture f;
        TForm1 &form = f.start();
        form.Timer2.stop();
        f.ui().Memo1->setVisible(false); // as Connect, Close and the transfers leave it
        // The handlers are called directly, so these rows check what the handlers do, not whether
        // the icon or the menu entry is connected to them.
        if (how == 0)
            form.HelpIconClick(2);
        else if (how == 1)
            form.FaqClick(1);
        else
            form.speichern1Click();
        QVERIFY(!f.ui().Memo1->isHidden());
        QVERIFY(!f.ui().Memo1->toPlainText().isEmpty());
    }

    // The editing keys work in number fields as in any field; a paste puts in digits only.
    void numberFieldEditingKeys_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("keys"); // a: Ctrl+A, c: Ctrl+C, x: Ctrl+X, v: Ctrl+V, z: Ctrl+Z, h: Home, e: End, l:
                                           // Left, d: Delete, m: Paste from the context menu; digits typed
        QTest::addColumn<QString>("result");
        // "25" is typed and selected, and the 2 that follows replaces the whole selection, leaving
        // "2".
        QTest::newRow("select all, then type") << ""
                                               << "25a2"
                                               << "2";
        QTest::newRow("cut all, undo") << ""
                                       << "25axz"
                                       << "25";
        // End drops the selection after the copy. Without it the paste would replace the selected
        // 25 and give "25" instead of "2525".
        QTest::newRow("copy and paste") << ""
                                        << "25acev"
                                        << "2525";
        QTest::newRow("paste digits") << "42"
                                      << "v"
                                      << "42";
        // A paste is taken or refused as a whole. Dropping only the space would give "742", but
        // the field has to stay at "7".
        QTest::newRow("paste refused: not only digits") << "4 2"
                                                        << "7v"
                                                        << "7";
        QTest::newRow("paste refused: a sign") << "-5"
                                               << "7v"
                                               << "7";
        // Typing gives 123, Home and Delete leave 23, End and Left put the cursor between 2 and 3,
        // and the 9 goes in there: 293.
        QTest::newRow("home, delete, end, left") << ""
                                                 << "123hdel9"
                                                 << "293";
        // The 'm' step calls paste() without any key event, so a filter that watched only the
        // keyboard would miss it. Here the digits must still arrive, after the 7.
        QTest::newRow("menu paste of digits") << "42"
                                              << "7m"
                                              << "742";
        QTest::newRow("menu paste refused") << "4 2"
                                            << "7m"
                                            << "7";
    }
    void numberFieldEditingKeys()
    {
        QFETCH(QString, clipboard);
        QFETCH(QString, keys);
        QFETCH(QString, result);
        FormFixture f;
        TForm1 &form = f.start();
        form.Timer2.stop();
        QLineEdit *edit = f.ui().Edit1;
        f.ui().TabbedNotebook1->setCurrentIndex(0);
        edit->setFocus();
        edit->clear();
        // The clipboard is shared by the whole application, so it is set for each row. Otherwise a
        // row could paste what an earlier one had copied or cut.
        QGuiApplication::clipboard()->setText(clipboard);
        // Each character of the row's key string is one step, and a character without a case of
        // its own, such as a digit, is typed as it stands.
        for (QChar k : keys) {
            switch (k.unicode()) {
            case 'a': QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier); break;
            case 'c': QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier); break;
            case 'x': QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier); break;
            case 'v': QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier); break;
            case 'z': QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier); break;
            case 'h': QTest::keyClick(edit, Qt::Key_Home); break;
            case 'e': QTest::keyClick(edit, Qt::Key_End); break;
            case 'l': QTest::keyClick(edit, Qt::Key_Left); break;
            case 'd': QTest::keyClick(edit, Qt::Key_Delete); break;
            case 'm': edit->paste(); break; // what the context menu's Paste does
            default: QTest::keyClicks(edit, QString(k)); break;
            }
        }
        QCOMPARE(edit->text(), result);
    }

    void numberFieldsTakeOnlyDigits()
    {
        FormFixture f;
        TForm1 &form = f.start();
        form.Timer2.stop();
        for (int i : {1, 23, 31}) {
            QLineEdit *edit = form.findChild<QLineEdit *>(QStringLiteral("Edit%1").arg(i));
            // The field's grandparent is its notebook page. The page has to be current first,
            // since a field on a hidden page cannot receive the focus.
            f.ui().TabbedNotebook1->setCurrentWidget(edit->parentWidget()->parentWidget());
            edit->setFocus();
            edit->clear();
            // Every printable ASCII character, then digits and letters of other scripts.
            QString ascii;
            // Runs from the space to the tilde, 0x20 to 0x7E. The ten digits come in rising order,
            // so a correct filter leaves exactly "0123456789".
            for (char16_t c = 0x20; c < 0x7F; ++c)
                ascii += QChar(c);
            QTest::keyClicks(edit, ascii);
            // The Arabic-Indic three and the fullwidth one are decimal digits in Unicode, so a
            // filter built on QChar::isDigit() would let them through. Only 0 to 9 may pass. The
            // characters are sent as event text because they have no key code of their own here.
            for (const char16_t c : {u'ü', u'\u00B2', u'\u0663', u'\uFF11', u'\u00A0', u'\u2212'})
                QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(QChar(c)), Qt::NoModifier);
            QTest::keyClick(edit, Qt::Key_Return); // (Escape puts back the value the field had: see its own test)
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(edit->text(), QStringLiteral("0123456789"));
            // Backspace at the end takes the 9, then Home and Delete take the 0, leaving
            // "12345678". This shows that the filter does not swallow the editing keys.
            QTest::keyClick(edit, Qt::Key_Backspace);
            QTest::keyClick(edit, Qt::Key_Home);
            QTest::keyClick(edit, Qt::Key_Delete);
            QCOMPARE(edit->text(), QStringLiteral("12345678"));
        }
        // Text the program puts in is not filtered.
        form.parts().controls().edit("Edit1")->setText(QStringLiteral("abc"));
        QCOMPARE(form.parts().controls().edit("Edit1")->text(), QStringLiteral("abc"));
    }

    void secondaryWindowsComeToFrontOnce()
    {
        FormFixture f;
        TForm1 &form = f.start();
        form.Timer2.stop();
        form.c1Click();
        QVERIFY(form.parts().windows().Form3()->isVisible());
        // Counted after the first opening, so the window just shown is already included and a
        // second one would raise the number.
        const int before = QApplication::topLevelWidgets().size();
        form.c1Click(); // the same window again, no second one
        QCOMPARE(QApplication::topLevelWidgets().size(), before);

        form.Image27Click();
        TForm6 *summary = form.parts().windows().Form6();
        QVERIFY(summary->isVisible());
        // A position and size chosen by the test, so that the comparison after reopening shows the
        // geometry was kept through the double click that hides the window.
        summary->setGeometry(200, 150, 500, 300);
        summary->Image1DblClick();
        QVERIFY(!summary->isVisible());
        form.Image27Click();
        QVERIFY(summary->isVisible());
        QCOMPARE(summary->geometry(), QRect(200, 150, 500, 300));
        auto *picture = summary->findChild<QLabel *>("Image1");
        QVERIFY(picture->hasScaledContents());
        // The picture has to fill the whole window, 500 by 300. Its size follows from the layout
        // after showing, hence the retry.
        QTRY_COMPARE(picture->size(), QSize(500, 300));
    }

    void webLinksGoToTheDesktopOnlyAsWebAddresses()
    {
        FormFixture f;
        // The settings are written before start(), so that the form finds the links when it is set
        // up. The second address is a local file, which must not be handed to the desktop.
        f.put(
            "settings.ini",
            QByteArray(FormFixture::SafetyQuestionsOff)
                + "[Links]\r\nCaption1=Forum\r\nAddress1=https://example.org/forum\r\nAddress2=file:///etc/passwd\r\n");
        TForm1 &form = f.start();
        form.Timer2.stop();
        QCOMPARE(shownCaption(f.ui().InternetLink1->text()), QStringLiteral("Forum"));
        form.InternetLinkClick(1);
        form.InternetLinkClick(2);
        // Comparing the whole list checks both clicks at once: the web address was opened exactly
        // once, and the file address added nothing.
        QCOMPARE(f.opened, QList<QUrl>{QUrl("https://example.org/forum")});
    }

    // "Bye" and the close box end the program, also while a secondary window is open.
    void closingTheMainWindowEndsTheProgram_data()
    {
        QTest::addColumn<QString>("other");
        QTest::addColumn<bool>("closeBox");
        // Each name gives two rows, one for the menu entry and one for the close box, ten runs in
        // all.
        for (const char *other : {"", "About", "Summary", "Save", "Load"}) {
            QTest::newRow(qPrintable(QStringLiteral("Bye %1").arg(other))) << other << false;
            QTest::newRow(qPrintable(QStringLiteral("close box %1").arg(other))) << other << true;
        }
    }
    void closingTheMainWindowEndsTheProgram()
    {
        QFETCH(QString, other);
        QFETCH(bool, closeBox);
        FormFixture f;
        TForm1 &form = f.start();
        form.Timer2.stop();
        // Stays null when the name matches none of the four windows. Then nothing is opened and
        // there is nothing to wait for below.
        QWidget *shown = other == "About"     ? static_cast<QWidget *>(form.parts().windows().Form3())
                         : other == "Summary" ? static_cast<QWidget *>(form.parts().windows().Form6())
                         : other == "Save"    ? static_cast<QWidget *>(form.parts().windows().Form4())
                         : other == "Load"    ? static_cast<QWidget *>(form.parts().windows().Form5())
                                              : nullptr;
        if (other == "About")
            f.ui().c1->trigger();
        else if (other == "Summary")
            form.Image27Click();
        else if (other == "Save")
            f.ui().Save1->trigger();
        else if (other == "Load")
            f.ui().Load->trigger();
        // Waits until the second window is really on screen. Closing the main window earlier would
        // not test the case where another window is still open.
        if (shown)
            QVERIFY(QTest::qWaitForWindowExposed(shown));

        // The program's own message loop, as main() runs it: it must end by itself.
        QTimer guard;
        // If the program does not end by itself, the guard leaves the loop after 30 seconds with
        // code 1, so the comparison with 0 fails and the test run does not hang.
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        guard.start(30000);
        // Queued so that it runs once exec() has started. A quit asked for before the loop runs
        // has no effect, and the loop would then last until the guard ends it. The close box is
        // imitated by closing the native window.
        QTimer::singleShot(0, &form, [&] {
            if (closeBox)
                form.windowHandle()->close();
            else
                f.ui().Bye1->trigger();
        });
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(!form.isVisible());
    }
};

// Supplies a main() with a QApplication, which the widgets need. The .moc file is included below
// because a Q_OBJECT class defined in a .cpp file needs its generated code in the same file.
QTEST_MAIN(TestWindow)
#include "test_window.moc"
