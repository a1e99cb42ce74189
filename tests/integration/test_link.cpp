// The program against the virtual controller over a real pseudo-terminal.
#include "connected.h"
#include "controllerthread.h"
#include "core/link/comm.h"
#include "core/link/frames.h"
#include "formfixture.h"
#include "sampleblocks.h"
#include "settled.h"
#include <QRandomGenerator>
#include <utility>

namespace {
// Answers as the virtual controller frames them by default: a data frame is code, length,
// data and the sum of length and data; an acknowledgement code, status and the status again.
char sum(const QByteArray &b)
{
    // Bytes are added by their unsigned value and the low eight bits are what is returned, so the
    // sum wraps: 0xFF and 0x02 give 0x01.
    unsigned t = 0;
    for (char ch : b)
        t += quint8(ch);
    return char(t & 0xFF);
}

// Builds a frame three bytes longer than its data: six data bytes give code, 0x06, the six bytes
// and the sum, nine in all. The length has to fit one byte, so the data must not exceed 255 bytes.
QByteArray data(quint8 code, const QByteArray &d)
{
    // Kept apart from the code because the sum runs over these bytes and leaves the code out.
    const QByteArray lengthAndData = char(d.size()) + d;
    return char(code) + lengthAndData + sum(lengthAndData);
}

// The expression starts with a one-byte QByteArray so that + appends; adding plain chars would be
// integer arithmetic. ack(0x52, 0x18) gives the bytes 52 18 18.
QByteArray ack(quint8 code, quint8 status) { return QByteArray(1, char(code)) + char(status) + char(status); }

using sample::Basic;
using sample::Pedal;
using sample::Throttle;

} // namespace

// The tests reach the session in two ways. Some click the form's buttons and let real traffic run
// to the controller and back; others set a pending request and hand a chunk straight to
// dispatch(), which puts an exact answer in an exact state without waiting for the line. Tests
// about the handshake, the port or the controller's options build their own fixture, while the
// larger tables share one connection.
class TestLink : public QObject
{
    Q_OBJECT

    // One connection serves every row of the tables: each row starts where a fresh one does
    // (the pages as the program starts them, nothing outstanding, no message, the Help page
    // in front), so that a row costs its own traffic, not a start and a handshake. The line's
    // timing is none of these rows' subject: the controller answers unpaced.
    std::unique_ptr<Connected> shared_;
    // Returns the shared connection brought back to its starting state, or nullptr when it cannot
    // be had. QVERIFY returns without a value and so cannot be used in here; the caller has to
    // check the pointer before using it.
    Connected *sharedConnection()
    {
        // The first row that asks pays for the start and the handshake; later rows find the
        // connection made.
        if (!shared_) {
            shared_ = std::make_unique<Connected>(unpaced());
            if (!shared_->connect())
                return nullptr;
        }
        // The listener goes before the first wait below: it captured the locals of the row before
        // by reference, and a message shown during a wait would call into them.
        Connected &c = *shared_;
        c.f.onMessage = {}; // the last row's listener is gone with its row
        if (!c.waitIdle())
            return nullptr;
        // A row that left an answer awaited whose request never went out would hold the line
        // until the answer's time-out: the row after it starts on a new connection instead.
        if (c.form().session().busy()) {
            // BitBtn11 closes the port. If that does not end the busy state, or the new handshake
            // fails, the row gets nullptr instead of a connection in an unknown state.
            c.ui().BitBtn11->click();
            if (c.form().session().busy() || !c.connect())
                return nullptr;
        }
        // Settling comes before the resets that follow. An answer taken after them could fill a
        // page again or change the pending request the row is about to set.
        if (!c.waitSettled()) // an answer still on the line has been taken
            return nullptr;
        // From here the state is set back by hand: no pending request, then the pages from the
        // system set. A refusal may leave a request pending, and a read may have filled the fields
        // of the row before.
        c.form().session().setPending(PendingRequest::Idle);
        c.form().parts().files().ReadParameterFile(c.form().env().places.systemSetToRead());
        // Page 3 is none of the block pages 0 to 2, so a row that expects a refusal to bring a
        // block's page to the front sees a real change.
        c.ui().TabbedNotebook1->setCurrentIndex(3);
        // Cleared last, so that nothing reported during the steps above counts as a message of the
        // row.
        c.f.messages.clear();
        return &c;
    }

private slots:
    // Qt Test calls this once, after the last test function, so the shared connection ends within
    // the run and not with the test object's destructor.
    void cleanupTestCase() { shared_.reset(); }

    void connectShowsTheIdentity()
    {
        Connected c;
        // Set before connecting because the handshake fills this list anew; the check further down
        // shows that the filling leaves the text alone.
        c.ui().ComboBox3->setEditText(QStringLiteral("60"));
        QVERIFY(c.connect());
        FormControls &u = c.ui();
        // The labels are compared letter by letter with what the form shows for the virtual
        // controller's default identity. A change to a caption's wording in the form has to be
        // made here as well.
        QCOMPARE(u.Label6->text(), QStringLiteral("Manufacturer:OSTR"));
        QCOMPARE(u.Label7->text(), QStringLiteral("Model:QR01"));
        QCOMPARE(u.Label8->text(), QStringLiteral("Harware Ver: V1.0"));
        QCOMPARE(u.Label9->text(), QStringLiteral("Firmware Ver: V1.0.2.5"));
        QCOMPARE(u.Label10->text(), QStringLiteral("Nominal Voltage: 48V"));
        QCOMPARE(u.Label11->text(), QStringLiteral("Max.Current: 25A"));
        // The number is kept beside the label because the check before writing measures against
        // it: checksBeforeWriting takes a Limited Current of 25 and refuses 26.
        QCOMPARE(c.form().session().maxCurrent(), 25);
        QCOMPARE(u.ComboBox3->count(), 6);
        QCOMPARE(u.ComboBox3->itemText(0), QStringLiteral("38"));
        QCOMPARE(u.ComboBox3->currentText(), QStringLiteral("60")); // the shown value stays
        QVERIFY(!c.form().session().retrying());
        QCOMPARE(c.form().session().linkState(), LinkState::Open);
        for (QPushButton *b :
             {u.BitBtn2, u.BitBtn3, u.BitBtn4, u.BitBtn5, u.BitBtn6, u.BitBtn7, u.BitBtn8, u.BitBtn9, u.BitBtn11})
            QVERIFY(b->isEnabled());
        QVERIFY(c.f.messages.isEmpty());
    }

    // Each row pairs a voltage class with an identity length, so the handshake is also tried with
    // identities of 18, 19, 24 and 30. The last two columns are the first and last entry expected
    // in the low battery list.
    void voltageClassesSetTheLowBatteryList_data()
    {
        QTest::addColumn<int>("voltageClass");
        QTest::addColumn<int>("identityLength");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("lowest");
        QTest::addColumn<int>("highest");
        QTest::newRow("24V") << 0 << 18 << "Nominal Voltage: 24V" << 18 << 22;
        QTest::newRow("36V") << 1 << 19 << "Nominal Voltage: 36V" << 28 << 32;
        QTest::newRow("60V") << 3 << 18 << "Nominal Voltage: 60V" << 48 << 55;
        // A class that spans voltages gets a list that spans them too: it starts at 18, like the
        // 24 V list.
        QTest::newRow("24-48V") << 4 << 24 << "Nominal Voltage: 24-48V" << 18 << 43;
        // Class 255 gets the widest list, from 18, the lowest entry of the 24 V row, to 55, the
        // highest of the 60 V row.
        QTest::newRow("other") << 255 << 30 << "Nominal Voltage: 24-60V" << 18 << 55;
    }
    void voltageClassesSetTheLowBatteryList()
    {
        QFETCH(int, voltageClass);
        QFETCH(int, identityLength);
        QFETCH(QString, caption);
        QFETCH(int, lowest);
        QFETCH(int, highest);
        VirtualControllerOptions o = unpaced();
        // The column is an int because QFETCH needs the very type given to addColumn; the value is
        // narrowed to the option's byte here.
        o.voltageClass = std::uint8_t(voltageClass);
        o.identityLength = identityLength;
        // The options go in before the handshake, and each row needs a handshake of its own, so
        // the shared connection cannot serve this table.
        Connected c(o);
        QVERIFY(c.connect());
        QCOMPARE(c.ui().Label10->text(), caption);
        QCOMPARE(c.ui().ComboBox3->itemText(0), QString::number(lowest));
        QCOMPARE(c.ui().ComboBox3->itemText(c.ui().ComboBox3->count() - 1), QString::number(highest));
        // 10 lies below every list in the table, whose lowest entry is 18. Filling the list
        // therefore neither selects an entry nor replaces the text shown.
        QCOMPARE(c.ui().ComboBox3->currentText(), QStringLiteral("10"));
        QCOMPARE(c.form().session().pending(), PendingRequest::Idle);
    }

    void connectRetriesUntilTheIdentityComes()
    {
        VirtualControllerOptions o;
        // The first two connects go unanswered and the third brings the identity, which makes the
        // three requests counted at the end.
        o.ignoreConnects = 2;
        Connected c(o);
        QVERIFY(c.connect());
        // No retry after the identity: none is due, and none went out before the line came to rest.
        QVERIFY(waitQuiet(c.controller, c.form().session().comm()));
        // The count is read after the line has come to rest; read straight after the connect, it
        // could miss a retry still on its way.
        QVERIFY(!c.form().session().retrying());
        QCOMPARE(c.controller->connectRequests(), 3);
    }

    void closeStopsTheRetries()
    {
        VirtualControllerOptions o;
        // The controller counts the connects but answers none, so the session stays in its retries
        // until Close.
        o.silent = true;
        Connected c(o);
        // A value typed in by the user; the last check shows that Close empties the identity
        // labels but leaves the pages alone.
        c.ui().Edit5->setText(QStringLiteral("77"));
        c.ui().BitBtn1->click();
        // Two requests prove that a retry is running: the first may be the click's own. Closing
        // before that would show nothing about stopping the retries.
        QTRY_VERIFY_WITH_TIMEOUT(c.controller->connectRequests() >= 2, 5000);
        c.ui().BitBtn11->click();
        const int sent = c.controller->connectRequests();
        QVERIFY(!c.form().session().retrying());
        QVERIFY(!c.form().session().comm().isOpen());
        QCOMPARE(c.form().session().linkState(), LinkState::Closed);
        QVERIFY(c.waitSettled()); // every request sent before Close has come
        QCOMPARE(c.controller->connectRequests(), sent);
        QVERIFY(!c.ui().BitBtn11->isEnabled() && !c.ui().BitBtn2->isEnabled());
        // The label falls back to its bare caption, so the identity of an earlier controller does
        // not stay on show after Close.
        QCOMPARE(c.ui().Label6->text(), QStringLiteral("Manufacturer:"));
        QCOMPARE(c.ui().Edit5->text(), QStringLiteral("77"));
    }

    void portThatCannotBeOpened_data()
    {
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("message");
        // What failed, then why and what to do (in the chosen language: English here).
        QTest::newRow("missing")
            << "/dev/ttyNOSUCHPORT"
            << "Error opening serial port\r\n\r\nThe port /dev/ttyNOSUCHPORT does not exist. Plug in "
               "the adapter and choose its port from the list.";
        // An ordinary file exists and can be opened but is no terminal, which leads to another
        // message than a missing port. The text is compared whole, its trailing blank included.
        QTest::newRow("no serial device")
            << QStringLiteral(QRD_SOURCE_DIR "/CMakeLists.txt") << "File handle is not a comm handle ";
    }
    // Uses the bare form without a controller, since the opening itself has to fail. One failure
    // gives exactly one error box, and the session ends closed and without retries, so the box
    // does not come back by itself.
    void portThatCannotBeOpened()
    {
        QFETCH(QString, port);
        QFETCH(QString, message);
        FormFixture f;
        // The language choice is put in place before the form starts, as the text expected for the
        // missing port is the English one.
        f.put("language.txt", "0\r\n");
        TForm1 &form = f.start();
        // With Timer2 stopped, its timeout cannot add to the messages and the state checked below.
        form.Timer2.stop();
        f.ui().ComboBox1->setEditText(port);
        f.ui().BitBtn1->click();
        QCOMPARE(f.texts(), QStringList{message});
        QCOMPARE(f.messages[0].kind, MessageKind::Error);
        QCOMPARE(form.session().linkState(), LinkState::Closed);
        QVERIFY(!form.session().retrying());
        QVERIFY(!f.ui().BitBtn11->isEnabled());
        // An empty port list puts the first FAQ text into the (hidden) help area.
        QCOMPARE(f.ui().Memo1->toPlainText(), QString(form.parts().language().faqText(1)).replace("\r\n", "\n"));
        QVERIFY(f.ui().Memo1->isHidden());
    }

    void readFlashFillsThePagesInOrder()
    {
        Connected c(unpaced());
        QVERIFY(c.connect());
        // Requests of the handshake are already in the controller's list; the count taken here
        // cuts them off below.
        const int before = c.requests();
        c.ui().BitBtn2->click();
        // The message comes after the last of the three answers, so once it is there the list of
        // requests and the fields can be read without further waiting.
        QTRY_COMPARE_WITH_TIMEOUT(c.f.texts(), QStringList{"Read Flash successfully."}, 5000);
        const auto req = c.controller->requests().mid(before);
        // A read request is 0x11 followed by the block's code, so a single click on Read Flash
        // asks for 0x52, 0x53 and 0x54 in this order.
        QCOMPARE(req, (QList<QByteArray>{QByteArray::fromHex("1152"), QByteArray::fromHex("1153"),
                                         QByteArray::fromHex("1154")}));
        QCOMPARE(c.f.messages[0].title, QStringLiteral("prompt message"));
        QCOMPARE(c.f.messages[0].kind, MessageKind::Information);
        QCOMPARE(c.form().session().pending(), PendingRequest::Idle);
        // The fields checked are spread over the three blocks. 17 and 19 are 0x11 and 0x13, the
        // XON and XOFF characters, which a terminal with software flow control would take out of
        // the stream before they reached the page.
        QCOMPARE(c.ui().Edit1->text(), QStringLiteral("17"));
        QCOMPARE(c.ui().Edit11->text(), QStringLiteral("19"));
        QCOMPARE(c.ui().ComboBox4->currentText(), QStringLiteral("26"));
        QCOMPARE(c.ui().ComboBox5->currentIndex(), 1);
        QCOMPARE(c.ui().Edit22->text(), QStringLiteral("24"));
        QCOMPARE(c.ui().ComboBox7->currentText(), QStringLiteral("By Display's Command"));
        QCOMPARE(c.ui().ComboBox8->currentText(), QStringLiteral("17Km/H"));
        QCOMPARE(c.ui().ComboBox10->currentText(), QStringLiteral("Undeterminated"));
        QCOMPARE(c.ui().Edit29->text(), QStringLiteral("19"));
        QCOMPARE(c.ui().ComboBox12->currentText(), QStringLiteral("By Display's Command"));
        QCOMPARE(c.ui().Edit30->text(), QStringLiteral("17"));
    }

    // What was read is written back byte for byte, 0x11 and 0x13 included.
    void readThenWriteReturnsEveryByte()
    {
        Connected c(unpaced());
        QVERIFY(c.connect());
        c.ui().BitBtn2->click();
        // The read has to be complete before the controller's blocks are cleared, or zeros could
        // be read into the form.
        QTRY_COMPARE_WITH_TIMEOUT(c.f.messages.size(), 1, 5000);
        // The blocks are set to zeros of their own lengths, 24, 11 and 6 bytes. Without this the
        // comparison at the end would pass even if nothing had been written, as the controller
        // would still hold what was read from it.
        c.controller->setBlock(0x52, QByteArray(24, 0));
        c.controller->setBlock(0x53, QByteArray(11, 0));
        c.controller->setBlock(0x54, QByteArray(6, 0));
        c.ui().BitBtn3->click();
        // value(1) gives an empty string while the second message is missing, so the polling may
        // start before it exists; indexing would go out of range.
        QTRY_COMPARE_WITH_TIMEOUT(c.f.texts().value(1), QStringLiteral("Write Flash successfully."), 5000);
        QCOMPARE(c.controller->block(0x52).toHex(), Basic.toHex());
        QCOMPARE(c.controller->block(0x53).toHex(), Pedal.toHex());
        QCOMPARE(c.controller->block(0x54).toHex(), Throttle.toHex());
        QCOMPARE(c.f.messages.size(), 2);
        QCOMPARE(c.form().session().pending(), PendingRequest::Idle);
    }

    void refusedByteStopsTheChain()
    {
        VirtualControllerOptions o;
        // The controller refuses byte 9 of the Pedal Assist block, the middle one of the chain. So
        // one block is written before the refusal and one is left to show that the chain has
        // stopped.
        o.refuse.insert(0x53, 9);
        Connected c(o);
        QVERIFY(c.connect());
        // Write Flash checks the fields of all pages first, and a Current Decay above 8 would stop
        // it before anything was sent.
        c.ui().Edit26->setText(QStringLiteral("5"));
        c.ui().BitBtn3->click();
        // The refusal, then what Write Flash has done to each block.
        QTRY_COMPARE_WITH_TIMEOUT(
            c.f.texts(),
            QStringList{"The Stop Decay setting error,Please reset.\n\n„Flash schreiben“ wurde vorzeitig "
                        "abgebrochen:\nBasis: geschrieben\nPedalunterstützung: abgelehnt\nGasgriff: nicht gesendet"},
            5000);
        // Gives a Throttle Handle frame time to arrive, had one gone out; the last request is
        // looked at only after this.
        QVERIFY(c.waitSettled());
        QCOMPARE(c.ui().TabbedNotebook1->currentIndex(), 1);
        QCOMPARE(c.form().focusWidget(), c.ui().Edit27);
        // A refusal within the chain does not end the request: it stays pending, unlike after a
        // refused single write of the Basic or Pedal Assist block.
        QCOMPARE(c.form().session().pending(), PendingRequest::FlashWrite);
        QCOMPARE(quint8(c.lastRequest()[1]), quint8(0x53));         // the Throttle Handle block was not sent
        QCOMPARE(quint8(c.controller->block(0x52)[1]), quint8(10)); // written before the refusal
    }

    void tabClickDuringAnOutstandingRead()
    {
        Connected c;
        QVERIFY(c.connect());
        // The base for the wait below, as the handshake has already raised the number of answers.
        const int answered = c.controller->answersSent();
        c.ui().BitBtn5->click();
        QTabBar *bar = c.ui().TabbedNotebook1->tabBar();
        // A mouse event on the tab bar goes the way a user's click does, at the middle of the
        // second tab; setCurrentIndex() would change the page without a click.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
        QTRY_COMPARE(c.controller->answersSent(), answered + 1); // the Basic block's answer
        QVERIFY(c.waitSettled());                                // ...taken and dropped
        // The answer would have put 17 here, as readFlashFillsThePagesInOrder shows. Since the
        // controller has answered, the 10 means that the answer was dropped and not that it never
        // came.
        QCOMPARE(c.ui().Edit1->text(), QStringLiteral("10"));
        QCOMPARE(c.form().session().pending(), PendingRequest::Idle);
    }

    // What each chunk does in each state: the next state, the message and when it shows
    // (the state and the port restarts at that moment), the page and focus, and how often
    // the port was restarted.
    void dispatcherStateTable_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QByteArray>("chunk");
        QTest::addColumn<int>("next");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("stateAtBox");    // PendingRequest while the message box is open
        QTest::addColumn<int>("restartsAtBox"); // restarts before the box opened
        QTest::addColumn<int>("restarts");
        QTest::addColumn<int>("page"); // -1: not checked
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("edit1");
        // These are the numbers of PendingRequest, which the test casts back to the enum, so a
        // change of the enum's order has to be followed here. The value none fills the column of
        // rows without a message, where it is not compared.
        const int Idle = 0, Read = 1, Write = 2, FRead = 3, FWrite = 4, none = -1;
        const QByteArray basicData = data(0x52, Basic);
        // Edit1 tells whether the Basic block reached its page: 10 is what the form starts with,
        // 17 what the sample block holds.
        QTest::newRow("idle ignores a block") << Idle << basicData << Idle << "" << none << 0 << 0 << -1 << ""
                                              << "10";
        QTest::newRow("read fills its page") << Read << basicData << Idle << "" << none << 0 << 1 << -1 << ""
                                             << "17";
        // The length byte decides where the frame ends; 2000 further bytes neither spoil the block
        // nor count as a second answer.
        QTest::newRow("long chunk read by its start")
            << Read << basicData + QByteArray(2000, 'x') << Idle << "" << none << 0 << 1 << -1 << ""
            << "17";
        // A whole answer for another block than the one asked for is passed over (a late one),
        // and the read waits on.
        QTest::newRow("another block's data is dropped")
            << Read << data(0x54, Throttle) << Read << "" << none << 0 << 0 << -1 << ""
            << "10";
        // Block 0x54 ends the chain of reads. It belongs to the Throttle Handle page, so Edit1
        // keeps its 10.
        QTest::newRow("flash read last block")
            << FRead << data(0x54, Throttle) << Idle << "Read Flash successfully." << Idle << 1 << 1 << -1 << ""
            << "10";
        // The chain stays pending after the Basic block and says nothing, but the port has been
        // restarted once before the next block.
        QTest::newRow("flash read goes on") << FRead << basicData << FRead << "" << none << 0 << 1 << -1 << ""
                                            << "17";
        // The status is a byte's index or the block's length: equal to the length, it means
        // written, and below it, it names the refused byte. For the Basic block 0x18 is 24 and
        // means written, 0x0e means that byte 14 is refused, and 0x1e is 30 and stands for
        // neither.
        QTest::newRow("basic written") << Write << ack(0x52, 0x18) << Idle << "Basic Set successfully." << Idle << 1
                                       << 1 << -1 << ""
                                       << "10";
        // The message opens only after the request has ended and the port has been restarted. The
        // page and the focus then lead to the field of the refused byte.
        QTest::newRow("basic byte 14 refused")
            << Write << ack(0x52, 0x0e) << Idle << "The Limit SPDt2 setting error,Please reset." << Idle << 1 << 1 << 0
            << "Edit14"
            << "10";
        // A status no data byte stands for is a refusal all the same, and says its number.
        QTest::newRow("basic status above")
            << Write << ack(0x52, 0x1e) << Idle
            << "Der Controller hat den Block „Basis“ mit dem unbekannten Status 30 abgelehnt." << Idle << 1 << 1 << -1
            << ""
            << "10";
        QTest::newRow("pedal byte 3 refused")
            << Write << ack(0x53, 0x03) << Idle << "The Start Current setting error,Please reset." << Idle << 1 << 1
            << 1 << "Edit23"
            << "10";
        QTest::newRow("pedal written") << Write << ack(0x53, 0x0b) << Idle << "Pedal Assist Set successfully." << Idle
                                       << 1 << 1 << -1 << ""
                                       << "10";
        QTest::newRow("pedal byte 6 refused")
            << Write << ack(0x53, 0x06) << Idle << "The Work Mode setting error,Please reset." << Idle << 1 << 1 << 1
            << "ComboBox10"
            << "10";
        QTest::newRow("throttle written")
            << Write << ack(0x54, 0x06) << Idle << "Throttle Handle Set successfully." << Idle << 1 << 1 << -1 << ""
            << "10";
        // A refused Throttle Handle byte differs from one in the other two blocks: even in a
        // single write the request stays pending and the port is not restarted.
        QTest::newRow("throttle byte 2 refused")
            << Write << ack(0x54, 0x02) << Write << "The Mode setting error,Please reset." << Write << 0 << 0 << 2
            << "ComboBox11"
            << "10";
        QTest::newRow("throttle byte 4 refused")
            << Write << ack(0x54, 0x04) << Write << "The Speed Limited setting error,Please reset." << Write << 0 << 0
            << 2 << "ComboBox13"
            << "10";
        QTest::newRow("throttle status above")
            << Write << ack(0x54, 0x09) << Idle
            << "Der Controller hat den Block „Gasgriff“ mit dem unbekannten Status 9 abgelehnt." << Idle << 1 << 1 << -1
            << ""
            << "10";
        // An accepted block within the chain gives no message of its own; the port is restarted
        // and the write stays pending for the next block.
        QTest::newRow("flash basic accepted") << FWrite << ack(0x52, 0x18) << FWrite << "" << none << 0 << 1 << -1 << ""
                                              << "10";
        // A refusal within the chain leaves everything in place: the box opens while the write is
        // still pending, and no restart follows.
        QTest::newRow("flash basic refused")
            << FWrite << ack(0x52, 0x00) << FWrite << "The Limit Volt setting error,Please reset." << FWrite << 0 << 0
            << 0 << "ComboBox3"
            << "10";
        QTest::newRow("flash pedal accepted") << FWrite << ack(0x53, 0x0b) << FWrite << "" << none << 0 << 1 << -1 << ""
                                              << "10";
        QTest::newRow("flash pedal refused")
            << FWrite << ack(0x53, 0x09) << FWrite << "The Stop Decay setting error,Please reset." << FWrite << 0 << 0
            << 1 << "Edit27"
            << "10";
        // The third block's acknowledgement closes the chain, so the message speaks of the whole
        // flash and not of the Throttle Handle.
        QTest::newRow("flash throttle accepted")
            << FWrite << ack(0x54, 0x06) << Idle << "Write Flash successfully." << Idle << 1 << 1 << -1 << ""
            << "10";
        QTest::newRow("flash throttle refused")
            << FWrite << ack(0x54, 0x05) << FWrite << "The Start Current setting error,Please reset." << FWrite << 0
            << 0 << 2 << "Edit30"
            << "10";
        // 7 is below the Pedal Assist block's length of 11, so this too is a refused byte, the one
        // shown in Edit25.
        QTest::newRow("flash status above")
            << FWrite << ack(0x53, 0x07) << FWrite << "The Time of stop setting error,Please reset." << FWrite << 0 << 0
            << 1 << "Edit25"
            << "10";
        // 12 is above the length of 11 and names no byte. Such a status ends even a chained write,
        // with a restart before the box, where a refused byte would leave it pending.
        QTest::newRow("flash pedal status above n")
            << FWrite << ack(0x53, 0x0c) << Idle
            << "Der Controller hat den Block „Pedalunterstützung“ mit dem unbekannten Status 12 abgelehnt." << Idle << 1
            << 1 << -1 << ""
            << "10";
        // The second byte announces 18 but four bytes follow it, so the identity is incomplete and
        // the pending write is left untouched.
        QTest::newRow("short identity ignored")
            << Write << QByteArray::fromHex("51124f535452") << Write << "" << none << 0 << 0 << -1 << ""
            << "10";
        // A late identity of the connected controller ends nothing: it is passed over.
        QTest::newRow("a late identity ends nothing")
            << FWrite << QByteArray::fromHex("5113") + "OSTRQR01101025" + QByteArray::fromHex("0219") + " " << FWrite
            << "" << none << 0 << 0 << -1 << ""
            << "10";
        // What cannot be an answer is asked for once more (the read waits on for that).
        QTest::newRow("unknown first byte")
            << Read << QByteArray::fromHex("99") + Basic << Read << "" << none << 0 << 0 << -1 << ""
            << "10";
    }
    // The chunk goes straight into dispatch() and not over the line, so the outcome depends on the
    // state and the bytes of the row alone.
    void dispatcherStateTable()
    {
        QFETCH(int, state);
        QFETCH(QByteArray, chunk);
        QFETCH(int, next);
        QFETCH(QString, message);
        QFETCH(int, stateAtBox);
        QFETCH(int, restartsAtBox);
        QFETCH(int, restarts);
        QFETCH(int, page);
        QFETCH(QString, focus);
        QFETCH(QString, edit1);
        Connected *shared = sharedConnection();
        QVERIFY(shared);
        Connected &c = *shared;
        // The shared connection has been through the restarts of earlier rows, so this row's
        // restarts are counted from here.
        const int opened = c.form().session().comm().openCount();
        QList<std::pair<int, int>> atBox; // state and restarts while each box is open
        // Runs while the message is being shown, inside dispatch(). The state and the number of
        // restarts are taken at that moment; after dispatch() has returned, it could not be told
        // whether they changed before or after the box.
        c.f.onMessage = [&](const ShownMessage &) {
            atBox.append({int(c.form().session().pending()), c.form().session().comm().openCount() - opened});
        };
        // The block asked for is the chunk's own, except in the row about another block's answer.
        // An identity ends a transfer of a block, here Basic.
        const bool other = QByteArray(QTest::currentDataTag()).startsWith("another block")
                           || (!chunk.isEmpty() && quint8(chunk[0]) == 0x51);
        // The row about another block is recognised by the start of its name: renamed, it would
        // ask for the chunk's own block and no longer test a foreign answer. The conditional keeps
        // an empty chunk from being indexed.
        c.form().session().setPending(PendingRequest(state), other ? 0x52 : quint8(chunk.isEmpty() ? 0 : chunk[0]));
        c.form().session().dispatch(chunk);
        QCOMPARE(int(c.form().session().pending()), next);
        QCOMPARE(c.f.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        // The comparison of the whole list also demands that exactly one box was opened.
        if (!message.isEmpty())
            QCOMPARE(atBox, (QList<std::pair<int, int>>{{stateAtBox, restartsAtBox}}));
        if (page >= 0) {
            QCOMPARE(c.ui().TabbedNotebook1->currentIndex(), page);
            // The form's focusWidget() gives the child that was last given the focus within the
            // window, so this holds even if the test window is not the active one.
            QCOMPARE(c.form().focusWidget(), c.form().parts().controls().widget(focus));
        }
        QCOMPARE(c.ui().Edit1->text(), edit1);
        QCOMPARE(c.form().session().comm().openCount() - opened, restarts);
        // A restart closes the port and opens it again, and a row must not leave it closed for the
        // rows after it.
        QVERIFY(c.form().session().comm().isOpen());
    }

    // A chunk that comes while a message box of the dispatcher is open changes nothing: the
    // transfer ended before the box opened.
    void chunkWhileAMessageBoxIsOpen_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QByteArray>("during");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("next");
        QTest::addColumn<int>("restarts");
        QTest::addColumn<QString>("edit1");
        const int Idle = 0, Write = 2, FRead = 3;
        // Still pending while the box is open, but the chunk is another block's: dropped.
        QTest::newRow("throttle box, a basic ack is not the throttle's")
            << Write << ack(0x54, 0x06) << ack(0x52, 0x18) << QStringList{"Throttle Handle Set successfully."} << Idle
            << 1 << "10";
        // Had the Pedal Assist refusal been taken, its own message about the Start Current would
        // stand second in the list.
        QTest::newRow("basic box, a pedal refusal is not the basic's")
            << Write << ack(0x52, 0x18) << ack(0x53, 0x03) << QStringList{"Basic Set successfully."} << Idle << 1
            << "10";
        // The transfer has ended before its box opens: the same block again is no answer.
        QTest::newRow("throttle box, a throttle refusal is not taken")
            << Write << ack(0x54, 0x06) << ack(0x54, 0x02) << QStringList{"Throttle Handle Set successfully."} << Idle
            << 1 << "10";
        QTest::newRow("pedal box opens after idle: the chunk is dropped")
            << Write << ack(0x53, 0x0b) << ack(0x52, 0x18) << QStringList{"Pedal Assist Set successfully."} << Idle << 1
            << "10";
        // Edit1 would show 17 if the Basic data had been taken while the box was open.
        QTest::newRow("read flash box, another block fills nothing")
            << FRead << data(0x54, Throttle) << data(0x52, Basic) << QStringList{"Read Flash successfully."} << Idle
            << 1 << "10";
    }
    // The second chunk is dispatched from within the first dispatch(), as happens when data
    // arrives while a box is open. When the outer call returns both chunks have been dealt with,
    // so the checks need no waiting.
    void chunkWhileAMessageBoxIsOpen()
    {
        QFETCH(int, state);
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, during);
        QFETCH(QStringList, messages);
        QFETCH(int, next);
        QFETCH(int, restarts);
        QFETCH(QString, edit1);
        Connected *shared = sharedConnection();
        QVERIFY(shared);
        Connected &c = *shared;
        const int opened = c.form().session().comm().openCount();
        bool sent = false;
        c.f.onMessage = [&](const ShownMessage &) {
            // exchange() sets the flag and returns its old value, so the chunk is sent at the
            // first box only. Should it open a box itself, it is not sent again and again from
            // there.
            if (!std::exchange(sent, true))
                c.form().session().dispatch(during);
        };
        c.form().session().setPending(PendingRequest(state), quint8(first[0]));
        c.form().session().dispatch(first);
        QCOMPARE(c.f.texts(), messages);
        QCOMPARE(int(c.form().session().pending()), next);
        QCOMPARE(c.form().session().comm().openCount() - opened, restarts);
        QCOMPARE(c.ui().Edit1->text(), edit1);
        QVERIFY(c.form().session().comm().isOpen());
    }

    // Every refused byte of every block, in single and chained writes: its message, its page, its field.
    void everyRefusedByteNamesItsField()
    {
        // The status is the index of the refused byte within its block, and focus is the object
        // name of the field that holds this byte.
        struct Refusal {
            std::uint8_t block;
            int status;
            const char *message;
            const char *focus;
        };
        // The rows run through every index of the three blocks, 24, 11 and 6 bytes, so 41 in all
        // and each in two states. The field numbers do not always follow the bytes: byte 10 of the
        // Pedal Assist block is Edit31. The texts are compared character for character.
        const Refusal refusals[] = {
            {0x52, 0, "The Limit Volt setting error,Please reset.", "ComboBox3"},
            {0x52, 1, "The Limited Current setting error,Please reset.", "Edit1"},
            {0x52, 2, "The Limit Current0 setting error,Please reset.", "Edit2"},
            {0x52, 3, "The Limit Current1 setting error,Please reset.", "Edit3"},
            {0x52, 4, "The Limit Current2 setting error,Please reset", "Edit4"},
            {0x52, 5, "The Limit Current3 setting error,Please reset.", "Edit5"},
            {0x52, 6, "The Limit Current4 setting error,Please reset.", "Edit6"},
            {0x52, 7, "The Limit Current5 setting error,Please reset.", "Edit7"},
            {0x52, 8, "The Limit Current6 setting error,Please reset.", "Edit8"},
            {0x52, 9, "The Limit Current7 setting error,Please reset.", "Edit9"},
            {0x52, 10, "The Limit Current8 setting error,Please reset.", "Edit10"},
            {0x52, 11, "The Limit Current9 setting error,Please reset.", "Edit11"},
            {0x52, 12, "The Limit SPD0 setting error,Please reset.", "Edit12"},
            {0x52, 13, "The Limit SPD1 setting error,Please reset.", "Edit13"},
            {0x52, 14, "The Limit SPDt2 setting error,Please reset.", "Edit14"},
            {0x52, 15, "The Limit SPD3 setting error,Please reset.", "Edit15"},
            {0x52, 16, "The Limit SPD4 setting error,Please reset.", "Edit16"},
            {0x52, 17, "The Limit SPD5 setting error,Please reset.", "Edit17"},
            {0x52, 18, "The Limit SPD6 setting error,Please reset.", "Edit18"},
            {0x52, 19, "The Limit SPD7 setting error,Please reset.", "Edit19"},
            {0x52, 20, "The Limit SPD8 setting error,Please reset.", "Edit20"},
            {0x52, 21, "The Limit SPD9 setting error,Please reset.", "Edit21"},
            {0x52, 22, "The SpdMT setting error,Please reset.", "ComboBox4"},
            {0x52, 23, "The SpdMeter Signal setting error,Please reset.", "Edit22"},
            {0x53, 0, "The Pedal Type setting error,Please reset.", "ComboBox6"},
            {0x53, 1, "The Disignated Assist setting error,Please reset.", "ComboBox7"},
            {0x53, 2, "The Speed Limited setting error,Please reset.", "ComboBox8"},
            {0x53, 3, "The Start Current setting error,Please reset.", "Edit23"},
            {0x53, 4, "The Slow-Start Mode setting error,Please reset.", "ComboBox9"},
            {0x53, 5, "The Startup Dgree setting error,Please reset.", "Edit24"},
            {0x53, 6, "The Work Mode setting error,Please reset.", "ComboBox10"},
            {0x53, 7, "The Time of stop setting error,Please reset.", "Edit25"},
            {0x53, 8, "The Current Decay setting error,Please reset.", "Edit26"},
            {0x53, 9, "The Stop Decay setting error,Please reset.", "Edit27"},
            {0x53, 10, "The Keep Current setting error,Please reset.", "Edit31"},
            {0x54, 0, "The Start Voltage setting error,Please reset.", "Edit28"},
            {0x54, 1, "The End Voltage setting error,Please reset.", "Edit29"},
            {0x54, 2, "The Mode setting error,Please reset.", "ComboBox11"},
            {0x54, 3, "The Designated Assist setting error,Please reset.", "ComboBox12"},
            {0x54, 4, "The Speed Limited setting error,Please reset.", "ComboBox13"},
            {0x54, 5, "The Start Current setting error,Please reset.", "Edit30"},
        };
        Connected c;
        QVERIFY(c.connect());
        for (const Refusal &r : refusals) {
            for (PendingRequest state : {PendingRequest::BlockWrite, PendingRequest::FlashWrite}) {
                // Messages and page are set back for each pass; otherwise a page left in front by
                // the pass before would hide that this refusal did not choose its own.
                c.f.messages.clear();
                c.ui().TabbedNotebook1->setCurrentIndex(3);
                // Set anew each time, as a refusal may leave the request of the previous pass
                // either pending or ended.
                c.form().session().setPending(state, r.block);
                c.form().session().dispatch(ack(r.block, quint8(r.status)));
                QCOMPARE(c.f.texts(), QStringList{QString::fromLatin1(r.message)});
                QCOMPARE(c.f.messages[0].title, QStringLiteral("prompt message"));
                QCOMPARE(c.f.messages[0].kind, MessageKind::Information);
                // The block pages stand in the order of their codes, so 0x53 has to be on page 1.
                QCOMPARE(c.ui().TabbedNotebook1->currentIndex(), r.block - 0x52);
                QCOMPARE(c.form().focusWidget()->objectName(), QString::fromLatin1(r.focus));
                // A refused byte ends a single write of the Basic and the Pedal Assist block,
                // while a chained write and any write of the Throttle Handle block stay pending.
                const bool staysPending = state == PendingRequest::FlashWrite || r.block == 0x54;
                QCOMPARE(c.form().session().pending(), staysPending ? state : PendingRequest::Idle);
            }
        }
    }

    // Garbage of every length never changes a page unless a whole data frame came while a
    // read was pending.
    void garbageChangesNoPage()
    {
        Connected c;
        QVERIFY(c.connect());
        // Set after the handshake, since a controller that is silent from the start would never
        // let the connect succeed.
        VirtualControllerOptions silent; // what is asked for once more gets no answer here
        silent.silent = true;
        c.controller->setOptions(silent);
        // A fixed seed gives the same chunks on each run, so a failing pass can be repeated.
        QRandomGenerator random(20261215);
        // One field from each of the three block pages, joined into one string, stands for the
        // pages as a whole.
        const QString before = c.ui().Edit1->text() + c.ui().Edit23->text() + c.ui().Edit30->text();
        for (int i = 0; i < 3000; ++i) {
            // The upper bound is exclusive, so a chunk has 1 to 1099 bytes. The memory is left
            // unset because the loop below writes every byte.
            QByteArray chunk(int(random.bounded(1, 1100)), Qt::Uninitialized);
            for (char &b : chunk)
                b = char(random.bounded(256));
            const bool blockCode = quint8(chunk[0]) >= 0x52 && quint8(chunk[0]) <= 0x54;
            // On odd passes a chunk with a block's code is cut to at most its data length plus
            // one. A whole frame needs the length plus three: for six data bytes, 1 to 7 bytes are
            // left where nine are needed.
            if (blockCode && i % 2)
                chunk = chunk.left(1 + int(random.bounded(frames::blockLength(quint8(chunk[0])) + 1))); // too short
            // An identity has a path of its own in the dispatcher, so its code is replaced and no
            // chunk here starts as one.
            if (quint8(chunk[0]) == 0x51)
                chunk[0] = 0x50;
            // Chunks with a block's code that were not cut meet an idle session, since by chance
            // they could hold a whole frame. All others meet a pending read, so no whole data
            // frame can come while one is awaited.
            c.form().session().setPending((blockCode && !(i % 2)) ? PendingRequest::Idle : PendingRequest::BlockRead,
                                          quint8(chunk[0]));
            c.form().session().dispatch(chunk);
        }
        QCOMPARE(c.ui().Edit1->text() + c.ui().Edit23->text() + c.ui().Edit30->text(), before);
        // The only word about it: a read that got no sound answer.
        for (const QString &text : c.f.texts())
            QVERIFY2(text.startsWith(QStringLiteral("Die Antworten für ")), qPrintable(text));
    }

    void sendingOnAClosedPort()
    {
        FormFixture f;
        TForm1 &form = f.start();
        form.Timer2.stop();
        // The handler is called directly because click() does nothing on a disabled button, and
        // the form's buttons are enabled by a connection.
        form.BitBtn5Click();
        QCOMPARE(f.texts(), QStringList{"Error sending!"});
        // The failed sending is reported but does not take the request back: it stays pending,
        // here and in the chained write below.
        QCOMPARE(form.session().pending(), PendingRequest::BlockRead);
        f.messages.clear();
        form.parts().controls().edit("Edit26")->setText(QStringLiteral("5"));
        // No identity has come to bring a maximum current. This value and the Current Decay of 5
        // let Write Flash pass its checks, so that the sending itself is what fails.
        form.session().setMaxCurrent(30);
        form.BitBtn3Click();
        QCOMPARE(f.texts(), QStringList{"Error sending!"});
        QCOMPARE(form.session().pending(), PendingRequest::FlashWrite);
    }

    // Most rows put a value at or just beyond a limit. Rows with two bad fields show the order of
    // the checks, as the first failing check gives the only message. The maximum current is the 25
    // A from the handshake.
    void checksBeforeWriting_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("fields"); // name=value pairs
        QTest::addColumn<QString>("message");    // empty: the block is sent
        QTest::newRow("basic LC at the limit") << "BitBtn4" << QStringList{"Edit1=25", "Edit22=36"} << "";
        QTest::newRow("basic LC above") << "BitBtn4" << QStringList{"Edit1=26", "Edit22=37"}
                                        << "The Limited Current is out of range,Please input again.";
        // Both fields are 0 but the message names the SpdMeter Signal, so a Limited Current of 0
        // passes its check.
        QTest::newRow("basic SMS 0") << "BitBtn4" << QStringList{"Edit1=0", "Edit22=0"}
                                     << "The SpdMeter Signal is out of range,Please input again.";
        QTest::newRow("pedal SC 0") << "BitBtn7" << QStringList{"Edit23=0"}
                                    << "The Start Current is out of range,Please input again.";
        QTest::newRow("pedal SC 101") << "BitBtn7" << QStringList{"Edit23=101"}
                                      << "The Start Current is out of range,Please input again.";
        // Both values are out of range, as the Keep Current of 0 is in its own row below; the
        // Startup Dgree is checked first.
        QTest::newRow("pedal SDN before KC") << "BitBtn7" << QStringList{"Edit24=25", "Edit31=0"}
                                             << "The Startup Dgree is out of range,Please input again.";
        QTest::newRow("pedal TS 256") << "BitBtn7" << QStringList{"Edit25=256"}
                                      << "The Time of stop is out of range,Please input again.";
        QTest::newRow("pedal CD 9") << "BitBtn7" << QStringList{"Edit26=9"}
                                    << "The Current Decay is out of range,Please input again.";
        QTest::newRow("pedal SD 256") << "BitBtn7" << QStringList{"Edit27=256"}
                                      << "The Stop Decay is out of range,Please input again.";
        QTest::newRow("pedal KC 0") << "BitBtn7" << QStringList{"Edit31=0"}
                                    << "The Keep Current is out of range,Please input again.";
        // The values that still pass, next to those refused above: 1 for the Start Current where 0
        // fails, and 8 for the Current Decay where 9 fails.
        QTest::newRow("pedal boundaries pass")
            << "BitBtn7" << QStringList{"Edit23=1", "Edit25=0", "Edit27=0", "Edit31=100", "Edit26=8", "Edit24=20"}
            << "";
        QTest::newRow("throttle SV 51") << "BitBtn9" << QStringList{"Edit28=51"}
                                        << "The Start Voltage is out of range,Please input again.";
        QTest::newRow("throttle EV 51") << "BitBtn9" << QStringList{"Edit29=51"}
                                        << "The End Voltage is out of range,Please input again.";
        QTest::newRow("throttle SC 0") << "BitBtn9" << QStringList{"Edit30=0"}
                                       << "The Start Current is out of range,Please input again.";
        // An end voltage below the start voltage passes: each field is checked against its own
        // range and not against the other.
        QTest::newRow("throttle bounds pass") << "BitBtn9" << QStringList{"Edit28=50", "Edit29=0"} << "";
        // Together with the two rows after it this fixes the order in Write Flash: the Limited
        // Current, then the Start Voltage, then the Keep Current.
        QTest::newRow("flash SV before KC") << "BitBtn3" << QStringList{"Edit31=0", "Edit28=60"}
                                            << "The Start Voltage is out of range,Please input again.";
        QTest::newRow("flash KC last") << "BitBtn3" << QStringList{"Edit31=0"}
                                       << "The Keep Current is out of range,Please input again.";
        QTest::newRow("flash LC first") << "BitBtn3" << QStringList{"Edit1=26", "Edit28=60"}
                                        << "The Limited Current is out of range,Please input again.";
        // Each value is sent as one byte, so 300 cannot go into the block and is refused before
        // anything is sent.
        QTest::newRow("no limit above 255")
            << "BitBtn4" << QStringList{"Edit2=300"} << "The Limit Current0 is out of range,Please input again.";
        QTest::newRow("flash checks every page")
            << "BitBtn3" << QStringList{"Edit19=256"} << "The Limit SPD7 is out of range,Please input again.";
        // Nothing follows the equals sign, so the field is emptied; the text is then no number,
        // and the conversion's own message appears.
        QTest::newRow("empty field") << "BitBtn9" << QStringList{"Edit29="} << "'' ist kein gültiger Integerwert";
        QTest::newRow("empty unchecked field")
            << "BitBtn4" << QStringList{"Edit3="} << "'' ist kein gültiger Integerwert";
    }
    void checksBeforeWriting()
    {
        QFETCH(QString, button);
        QFETCH(QStringList, fields);
        QFETCH(QString, message);
        Connected *shared = sharedConnection();
        QVERIFY(shared);
        Connected &c = *shared;
        c.ui().Edit26->setText(QStringLiteral("5")); // the file default 10 is above the Current Decay limit
        // Each pair is split at its first equals sign into the field's object name and its text.
        // The temporary behind constData() lives until the end of the whole statement, so the
        // pointer is valid during the lookup.
        for (const QString &pair : fields)
            c.form()
                .parts()
                .controls()
                .edit(pair.section('=', 0, 0).toLatin1().constData())
                ->setText(pair.section('=', 1));
        const int before = c.requests();
        // The button is found by its object name, so the names in the table have to match those in
        // the form.
        c.form().findChild<QPushButton *>(button)->click();
        if (message.isEmpty()) {
            // Sent: the block's write frame goes out, and its acknowledgement's is the only word.
            const int block = button == "BitBtn4" ? 0x52 : button == "BitBtn7" ? 0x53 : 0x54;
            // The rows that expect a sending use BitBtn4, BitBtn7 or BitBtn9, so the last case
            // stands for the Throttle Handle block. A row in which Write Flash passes would need
            // another expectation here, as it sends three blocks.
            const QString written = block == 0x52   ? QStringLiteral("Basic Set successfully.")
                                    : block == 0x53 ? QStringLiteral("Pedal Assist Set successfully.")
                                                    : QStringLiteral("Throttle Handle Set successfully.");
            QTRY_COMPARE_WITH_TIMEOUT(c.f.texts(), QStringList{written}, 5000);
            // One click sends one frame: 0x16 for a write, followed by the block's code.
            QCOMPARE(c.requests(), before + 1);
            QCOMPARE(quint8(c.lastRequest()[0]), quint8(0x16));
            QCOMPARE(quint8(c.lastRequest()[1]), quint8(block));
        } else {
            // Compared without waiting, as the checks and their message run within click().
            QCOMPARE(c.f.texts(), QStringList{message});
            // Nothing is on its way out either: no request waits for its pause.
            QVERIFY(!c.form().session().busy());
            QCOMPARE(c.requests(), before);
            QCOMPARE(c.form().session().pending(), PendingRequest::Idle); // left as it was
        }
    }

    void listWithoutSelectionIsNotSent()
    {
        Connected c;
        QVERIFY(c.connect());
        c.ui().Edit26->setText(QStringLiteral("5"));
        // setEditText() changes the text shown but chooses no entry, so there is no selection that
        // could be sent as the Pedal Type.
        c.ui().ComboBox6->setEditText(QStringLiteral("Some sensor"));
        const int before = c.requests();
        c.ui().BitBtn7->click();
        QCOMPARE(c.f.texts(), QStringList{"The Pedal Type is not selected,Please select again."});
        QCOMPARE(c.ui().TabbedNotebook1->currentIndex(), 1);
        QCOMPARE(c.form().focusWidget(), c.ui().ComboBox6);
        // A frame that had gone out in spite of the message would have arrived by now and raised
        // the count.
        QVERIFY(c.waitSettled());
        QCOMPARE(c.requests(), before);
    }

    // The two pauses lie on either side of the 100 ms: after 150 ms of silence the first part has
    // been delivered as a chunk of its own, after 40 ms the rest still joins it.
    void chunksEndAfterASilenceOf100ms_data()
    {
        QTest::addColumn<int>("pause");
        QTest::addColumn<int>("chunks");
        QTest::newRow("pause of 150 ms splits") << 150 << 2;
        QTest::newRow("pause of 40 ms does not") << 40 << 1;
    }
    void chunksEndAfterASilenceOf100ms()
    {
        QFETCH(int, pause);
        QFETCH(int, chunks);
        VirtualControllerOptions o;
        // The controller pauses within its answer for this long and adds two more bytes, 0x11 and
        // 0x13, after it. These have to arrive as well and not be taken for flow control.
        o.splitPauseMs = pause;
        o.junkAfter = QByteArray::fromHex("1113");
        ControllerThread controller(o);
        controller->setBlock(0x52, Basic);
        // The port class is used alone, without form or session, so the chunks are seen just as it
        // delivers them.
        TComm comm;
        comm.CommName = controller.path;
        comm.SetBaudRate(1200);
        comm.StartComm();
        QList<QByteArray> received;
        QObject::connect(&comm, &TComm::OnReceiveData, [&](const QByteArray &chunk) { received << chunk; });
        QVERIFY(comm.WriteCommData(QByteArray::fromHex("1152")));
        QTRY_COMPARE_WITH_TIMEOUT(controller->answersSent(), 1, 5000);
        // answersSent() tells that the controller has written, not that the chunk was delivered:
        // the port holds the last bytes until its silence has passed. Counting before that could
        // miss a chunk.
        QVERIFY(waitQuiet(controller, comm));
        QCOMPARE(received.size(), chunks);
        // The chunks are joined so that one check serves both rows; wherever the split fell, the
        // code, the length 0x18, which is 24, and the data have to be complete and in order.
        QVERIFY(received.join().startsWith(QByteArray::fromHex("5218") + Basic));
        QVERIFY(received.join().endsWith(QByteArray::fromHex("1113")));
        comm.StopComm();
        // After StopComm() a write has to report failure, which is what the form's sending error
        // depends on.
        QVERIFY(!comm.WriteCommData("x"));
    }
};

// Creates the QApplication and runs the private slots in the order of their declaration. The moc
// output is included below because the Q_OBJECT class is declared in a source file and not in a
// header; without it the class would lack its meta-object.
QTEST_MAIN(TestLink)
#include "test_link.moc"
