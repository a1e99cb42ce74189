// The session against a controller that misbehaves in the ways that once let a wrong byte
// through: a write given up on, a late last byte, a split or trailing identity, another
// controller with the same values. Each over a real pseudo-terminal.
#include "core/link/frames.h"
#include "sessionline.h"
#include <QTimer>

namespace {
// Each request since `from` by its mark and block: "1152" read Basic, "1652" write it,
// "1151" the connect request.
QStringList requestsSince(const Line &l, int from)
{
    QStringList out;
    for (const QByteArray &r : l.controller->requests().mid(from))
        out << QString::fromLatin1(r.left(2).toHex());
    return out;
}

bool lastRequestIs(const Line &l, const char *hex)
{
    const QList<QByteArray> r = l.controller->requests();
    return !r.isEmpty() && r.last().left(2).toHex() == hex;
}
} // namespace

class TestSessionFaults : public QObject
{
    Q_OBJECT
private slots:
    // A page change gives a transfer up. What that write would have done next is never done:
    // a read started afterwards gets its own answer, and no write frame ever goes out for it.
    // The controller takes 800 ms for each answer, so the given-up answer comes after the
    // page change.
    void aWriteGivenUpLeavesNothingBehind_data()
    {
        QTest::addColumn<QString>("write");    // the write given up on
        QTest::addColumn<QString>("givenUp");  // while its answer to this request is awaited
        QTest::addColumn<QStringList>("sent"); // what goes out from the write's start on
        QTest::addColumn<bool>("flashRead");   // the read afterwards: Read Flash, else the Basic page's
        QTest::newRow("page write, in its re-check") << "block recheck"
                                                     << "1152" << QStringList{"1151", "1152", "1152"} << false;
        QTest::newRow("Write Flash, in its re-check")
            << "flash recheck"
            << "1152" << QStringList{"1151", "1152", "1152", "1153", "1154"} << true;
        QTest::newRow("page write, in its read-back") << "block verify"
                                                      << "1152" << QStringList{"1652", "1152", "1152"} << false;
        QTest::newRow("Write Flash, in its read-back")
            << "flash verify"
            << "1152" << QStringList{"1652", "1152", "1152", "1153", "1154"} << true;
        QTest::newRow("page write, settling a damaged acknowledgement")
            << "block settle"
            << "1152" << QStringList{"1652", "1152", "1152"} << false;
    }
    void aWriteGivenUpLeavesNothingBehind()
    {
        QFETCH(QString, write);
        QFETCH(QString, givenUp);
        QFETCH(QStringList, sent);
        QFETCH(bool, flashRead);
        Line l;
        l.session.setAnswerTimeout(3000);
        QVERIFY(l.connect());
        QSignalSpy readDone(&l.session, &ControllerSession::readFlashFinished);
        QVERIFY(l.session.readFlash());
        QVERIFY(readDone.wait(5000));
        QVERIFY(l.waitIdle());
        l.session.setRecheckBeforeWrite(write.endsWith("recheck"));
        l.session.setVerifyAfterWrite(!write.endsWith("recheck"));
        VirtualControllerOptions slow;
        slow.answerDelayMs = 800;
        slow.corruptAnswers = write.endsWith("settle") ? 1 : 0; // the acknowledgement, one bit flipped
        l.controller->setOptions(unpaced(slow));

        const int from = int(l.controller->requests().size());
        QVERIFY(write.startsWith("flash") ? l.session.writeFlash() : l.session.writeBlock(0x52));
        QVERIFY(QTest::qWaitFor([&] { return lastRequestIs(l, qPrintable(givenUp)); }, 5000));
        l.session.setPending(PendingRequest::Idle); // the page change
        const int gaveUp = int(l.controller->requests().size());
        QVERIFY(QTest::qWaitFor([&] { return !l.session.busy(); }, 5000)); // its answer has come and is dropped

        QSignalSpy blocks(&l.session, &ControllerSession::blockReceived);
        QSignalSpy accepted(&l.session, &ControllerSession::writeAccepted);
        QSignalSpy differs(&l.session, &ControllerSession::controllerDiffers);
        QSignalSpy mismatch(&l.session, &ControllerSession::verifyMismatch);
        QSignalSpy unsettled(&l.session, &ControllerSession::writeUnsettled);
        QVERIFY(flashRead ? l.session.readFlash() : l.session.readBlock(0x52));
        QVERIFY(QTest::qWaitFor([&] { return !l.session.busy(); }, 8000));
        QVERIFY(l.waitIdle());
        QCOMPARE(requestsSince(l, gaveUp).filter(QStringLiteral("16")), QStringList{}); // no write frame
        QCOMPARE(int(blocks.size()), flashRead ? 3 : 1);
        QCOMPARE(requestsSince(l, from), sent);
        QCOMPARE(blocks[0][0].value<std::uint8_t>(), std::uint8_t(0x52));
        QCOMPARE(accepted.size() + differs.size() + mismatch.size() + unsettled.size(), 0);
        const QByteArray held = write.contains("recheck") ? sample::Basic : l.toWrite[0x52];
        QCOMPARE(l.controller->block(0x52).toHex(), held.toHex());
        QCOMPARE(l.session.snapshot(0x52)->toHex(), held.toHex());
    }

    // The re-check before a write asks for the identity as well: a controller with the same
    // values but another current limit (two factory-fresh bikes of one shop) gets nothing.
    void theRecheckAsksForTheIdentity_data()
    {
        QTest::addColumn<bool>("flash");
        QTest::newRow("the Basic page's write") << false;
        QTest::newRow("Write Flash") << true;
    }
    void theRecheckAsksForTheIdentity()
    {
        QFETCH(bool, flash);
        Line l;
        l.session.setAnswerTimeout(3000);
        l.session.setRecheckBeforeWrite(true);
        QVERIFY(l.connect());
        QSignalSpy readDone(&l.session, &ControllerSession::readFlashFinished);
        QVERIFY(l.session.readFlash());
        QVERIFY(readDone.wait(5000));
        QVERIFY(l.waitIdle());
        VirtualControllerOptions other;
        other.maxCurrent = 10; // the same values, another controller
        l.controller->setOptions(unpaced(other));
        QSignalSpy changed(&l.session, &ControllerSession::controllerChanged);
        QSignalSpy accepted(&l.session, &ControllerSession::writeAccepted);
        const int from = int(l.controller->requests().size());
        QVERIFY(flash ? l.session.writeFlash() : l.session.writeBlock(0x52));
        QVERIFY(changed.wait(5000));
        QVERIFY(l.waitIdle());
        QTest::qWait(300); // nothing more goes out
        QCOMPARE(requestsSince(l, from), QStringList{"1151"});
        QCOMPARE(accepted.size(), 0);
        QCOMPARE(changed[0][0].value<ControllerIdentity>().maxCurrent, 25);
        QCOMPARE(changed[0][1].value<std::uint8_t>(), std::uint8_t(0x52));
        // The controller on the line is the one shown, with its own limit.
        QCOMPARE(l.session.identity()->maxCurrent, 10);
        QCOMPARE(l.session.maxCurrent(), 10);
        QVERIFY(!l.session.snapshot(0x52));
        QCOMPARE(l.controller->block(0x52).toHex(), sample::Basic.toHex());
    }

    // Where the same controller answers the re-check's identity request, the write goes on.
    void theSameControllerIsWrittenAfterItsIdentity()
    {
        Line l;
        l.session.setAnswerTimeout(3000);
        l.session.setRecheckBeforeWrite(true);
        QVERIFY(l.connect());
        QSignalSpy readDone(&l.session, &ControllerSession::readFlashFinished);
        QVERIFY(l.session.readFlash());
        QVERIFY(readDone.wait(5000));
        QVERIFY(l.waitIdle());
        QSignalSpy accepted(&l.session, &ControllerSession::writeAccepted);
        const int from = int(l.controller->requests().size());
        QVERIFY(l.session.writeBlock(0x53));
        QVERIFY(accepted.wait(5000));
        QCOMPARE(requestsSince(l, from), (QStringList{"1151", "1153", "1653"}));
        QCOMPARE(l.controller->block(0x53).toHex(), l.toWrite[0x53].toHex());
    }

    // A connect request still owed (a slow identity), its identity split by a pause longer than
    // the silence that ends a chunk, and a read that starts between the pieces: the identity is
    // taken whole or not at all. Its tail (which starts with the model's Q, the identity's
    // code) and the answers behind it never become another controller, and no limit changes.
    void aSplitIdentityIsNoController_data()
    {
        QTest::addColumn<int>("byte1");
        QTest::newRow("the identity says its length") << -1;
        QTest::newRow("its second byte is no length") << 0;
    }
    void aSplitIdentityIsNoController()
    {
        QFETCH(int, byte1);
        VirtualControllerOptions o;
        o.identityByte1 = byte1;
        o.identityDelayMs = 800; // a second connect request goes out before the first identity
        o.splitAt = 6;           // the tail starts with the model's Q
        o.splitPauseMs = 300;
        Line l(o);
        l.session.setAnswerTimeout(3000);
        QSignalSpy identity(&l.session, &ControllerSession::identityReceived);
        QSignalSpy changed(&l.session, &ControllerSession::controllerChanged);
        QSignalSpy readDone(&l.session, &ControllerSession::readFlashFinished);
        bool started = false;
        QObject::connect(&l.session, &ControllerSession::traffic, &l.session, [&](bool sent, const QByteArray &bytes) {
            // The head of the second identity has come: the read starts now.
            if (!sent && !started && identity.size() == 1 && quint8(bytes[0]) == 0x51) {
                started = true;
                QTimer::singleShot(0, &l.session, [&] { QVERIFY(l.session.readFlash()); });
            }
        });
        l.session.connectTo(l.controller.path);
        QVERIFY(identity.wait(5000));
        QVERIFY(QTest::qWaitFor([&] { return started && !l.session.busy(); }, 10000));
        QVERIFY(l.waitIdle());
        QCOMPARE(changed.size(), 0);
        QCOMPARE(identity.size(), 1);
        QCOMPARE(l.session.identity()->manufacturer, QStringLiteral("OSTR"));
        QCOMPARE(l.session.identity()->maxCurrent, 25);
        QCOMPARE(l.session.maxCurrent(), 25);
        // Whatever the read made of the pieces, what it took is the controller's.
        for (std::uint8_t b : frames::Blocks)
            if (l.session.snapshot(b))
                QCOMPARE(l.session.snapshot(b)->toHex(), l.controller->block(b).toHex());
    }

    // The identity's second byte need not be its length: a controller may hold anything there.
    // Its 18 bytes are then the identity, and what comes behind them in its answer is none of it.
    void anIdentityNeedNotSayItsLength_data()
    {
        QTest::addColumn<int>("byte1");
        QTest::addColumn<int>("length");
        QTest::newRow("its length, 19") << 19 << 19;
        QTest::newRow("zero") << 0x00 << 18;
        QTest::newRow("zero, six bytes of padding behind") << 0x00 << 24;
        QTest::newRow("16, less than the fields") << 0x10 << 18;
        QTest::newRow("a letter") << 0x41 << 18;
        QTest::newRow("its own code") << 0x51 << 18;
        QTest::newRow("0xff") << 0xff << 20;
    }
    void anIdentityNeedNotSayItsLength()
    {
        QFETCH(int, byte1);
        QFETCH(int, length);
        VirtualControllerOptions o;
        o.identityByte1 = byte1;
        o.identityLength = length;
        o.maxCurrent = 30;
        Line l(o);
        QVERIFY(l.connect());
        QCOMPARE(l.session.identity()->manufacturer, QStringLiteral("OSTR"));
        QCOMPARE(l.session.identity()->model, QStringLiteral("QR01"));
        QCOMPARE(l.session.identity()->firmware, QStringLiteral("1.0.2.5"));
        QCOMPARE(l.session.maxCurrent(), 30);
        QSignalSpy readDone(&l.session, &ControllerSession::readFlashFinished);
        QVERIFY(l.session.readFlash());
        QVERIFY(readDone.wait(10000));
        for (std::uint8_t b : frames::Blocks)
            QCOMPARE(l.session.snapshot(b)->toHex(), l.controller->block(b).toHex());
    }

    // What trails an identity in its chunk is no part of it: the identity still owed to a slow
    // controller's second connect request, with another byte behind it than the first had, is
    // the same controller.
    void bytesBehindALateIdentityAreNoPartOfIt()
    {
        VirtualControllerOptions o;
        o.identityDelayMs = 800; // a second connect request goes out before the first identity
        o.junkAfter = QByteArray::fromHex("a5");
        Line l(o);
        l.session.setAnswerTimeout(3000);
        QSignalSpy identity(&l.session, &ControllerSession::identityReceived);
        QSignalSpy changed(&l.session, &ControllerSession::controllerChanged);
        l.session.connectTo(l.controller.path);
        QVERIFY(QTest::qWaitFor([&] { return l.controller->connectRequests() == 1; }, 3000));
        o.junkAfter = QByteArray::fromHex("b6");
        l.controller->setOptions(unpaced(o)); // the next identity has another byte behind it
        QVERIFY(identity.wait(5000));
        QVERIFY(QTest::qWaitFor([&] { return l.controller->connectRequests() >= 2; }, 3000));
        QSignalSpy readDone(&l.session, &ControllerSession::readFlashFinished);
        QVERIFY(l.session.readFlash());
        QVERIFY(readDone.wait(8000));
        QCOMPARE(changed.size(), 0);
        QCOMPARE(identity.size(), 1);
        QCOMPARE(l.session.snapshot(0x54)->toHex(), sample::Throttle.toHex());
    }
};

QTEST_MAIN(TestSessionFaults)
#include "test_sessionfaults.moc"
