// The controller session on its own, without any window, against the virtual controller
// over a real pseudo-terminal.
#include "core/link/frames.h"
#include "core/link/session.h"
#include "sessionline.h"
#include "settled.h"
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {
using sample::Basic;
using sample::Pedal;
using sample::Throttle;
} // namespace

class TestSession : public QObject
{
    Q_OBJECT
private slots:
    void chainsCarryEveryByteBothWays()
    {
        Line l;
        QVERIFY(l.connect());
        QCOMPARE(l.session.identity()->model, QStringLiteral("QR01"));
        QCOMPARE(l.session.maxCurrent(), 25);
        QVERIFY(!l.session.snapshot(0x52));

        QSignalSpy blocks(&l.session, &ControllerSession::blockReceived);
        QSignalSpy readDone(&l.session, &ControllerSession::readFlashFinished);
        QVERIFY(l.session.readFlash());
        QVERIFY(readDone.wait(5000));
        QCOMPARE(blocks.size(), 3);
        QCOMPARE(blocks[1][1].toByteArray().toHex(), Pedal.toHex());
        QCOMPARE(l.session.snapshot(0x54)->toHex(), Throttle.toHex());
        QCOMPARE(l.session.pending(), PendingRequest::Idle);

        QSignalSpy accepted(&l.session, &ControllerSession::writeAccepted);
        QVERIFY(l.session.writeFlash());
        QTRY_COMPARE_WITH_TIMEOUT(accepted.size(), 3, 5000);
        QCOMPARE(accepted[2], (QVariantList{QVariant::fromValue(std::uint8_t(0x54)), true}));
        for (std::uint8_t b : {0x52, 0x53, 0x54}) {
            QCOMPARE(l.controller->block(b).toHex(), l.toWrite[b].toHex());
            QCOMPARE(l.session.snapshot(b)->toHex(), l.toWrite[b].toHex()); // accepted: now the controller's
        }
    }

    // The protocol's pauses run on timers but keep their place on the line: between the end
    // of an answer and the next request lie at least the 100 ms that end the answer and the
    // 50 ms pause.
    void pausesKeepTheirPlaceOnTheLine()
    {
        Line l;
        QVERIFY(l.connect());
        const int first = int(l.controller->requests().size());
        QSignalSpy readDone(&l.session, &ControllerSession::readFlashFinished);
        l.session.readFlash();
        QVERIFY(readDone.wait(5000));
        QSignalSpy accepted(&l.session, &ControllerSession::writeAccepted);
        l.session.writeFlash();
        QTRY_COMPARE_WITH_TIMEOUT(accepted.size(), 3, 5000);
        QVERIFY(l.waitIdle());
        const QList<double> asked = l.controller->requestTimes().mid(first);
        const QList<double> answered = l.controller->answerEndTimes().mid(first);
        QCOMPARE(asked.size(), 6);
        for (int i = 1; i < asked.size(); ++i) {
            if (i == 3)
                continue; // Write Flash follows a message, not an answer
            const double gap = asked[i] - answered[i - 1];
            QVERIFY2(gap >= 150.0 - 2.0,
                     qPrintable(QStringLiteral("request %1 came %2 ms after the answer").arg(i).arg(gap)));
        }
    }

    void aSecondPressDuringThePauseSendsNothing()
    {
        Line l;
        QVERIFY(l.connect());
        QVERIFY(l.waitIdle());
        const int before = int(l.controller->requests().size());
        QVERIFY(l.session.readBlock(0x53));
        QVERIFY(!l.session.writeBlock(0x52)); // still in the read's pause
        QVERIFY(!l.session.readFlash());
        QCOMPARE(l.session.pending(), PendingRequest::BlockRead);
        QSignalSpy blocks(&l.session, &ControllerSession::blockReceived);
        QVERIFY(blocks.wait(5000));
        QVERIFY(l.waitIdle());
        QCOMPARE(l.controller->requests().mid(before), QList<QByteArray>{QByteArray::fromHex("1153")});
    }

    // Bytes behind an answer belong to it: the identity is taken on the first answer.
    void junkAfterTheIdentityStillConnectsAtOnce()
    {
        for (const int junk : {1, 5, 12}) {
            VirtualControllerOptions o;
            o.junkAfter = QByteArray(junk, char(0xa5));
            Line l(o);
            QSignalSpy identity(&l.session, &ControllerSession::identityReceived);
            l.session.connectTo(l.controller.path);
            QVERIFY(identity.wait(5000) || identity.size() == 1);
            // Taken from the first answer.
            QVERIFY2(l.controller->connectRequests() == 1,
                     qPrintable(QString::number(l.controller->connectRequests())));
            // The junk has come and gone through the session too: still one identity, no retry due.
            QVERIFY(waitQuiet(l.controller, l.session.comm()));
            QVERIFY(!l.session.retrying());
            QCOMPARE(identity.size(), 1);
            QCOMPARE(l.controller->connectRequests(), 1);
        }
    }

    // An answer counts only for the block that was asked for: another block's answer is asked
    // for once more (a write is read back, never written again), then the transfer ends.
    void answersForAnotherBlockAreNotTaken_data()
    {
        QTest::addColumn<bool>("write");
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("answeredAs");
        QTest::addColumn<bool>("twoByteAcks"); // every block read first; acknowledgements of two bytes
        QTest::newRow("Write Flash, Basic acknowledged as Throttle Handle") << true << 0x52 << 0x54 << false;
        QTest::newRow("Write Flash, Pedal Assist acknowledged as Basic") << true << 0x53 << 0x52 << false;
        QTest::newRow("Read Flash, Basic answered with Throttle Handle data") << false << 0x52 << 0x54 << false;
        QTest::newRow("Read Flash, Pedal Assist answered with Basic data") << false << 0x53 << 0x52 << false;
        // Two bytes that could start a Basic data frame: Pedal Assist is read back at once, not
        // left waiting for the rest of a frame that never comes.
        QTest::newRow("Write Flash after a read, Pedal Assist acknowledged as Basic in two bytes")
            << true << 0x53 << 0x52 << true;
    }
    void answersForAnotherBlockAreNotTaken()
    {
        QFETCH(bool, write);
        QFETCH(int, asked);
        QFETCH(int, answeredAs);
        QFETCH(bool, twoByteAcks);
        VirtualControllerOptions o;
        o.ackTail = twoByteAcks ? AckTail::None : o.ackTail;
        Line l(o);
        QVERIFY(l.connect());
        if (twoByteAcks) {
            QSignalSpy read(&l.session, &ControllerSession::readFlashFinished);
            QVERIFY(l.session.readFlash());
            QVERIFY(read.wait(5000));
            QVERIFY(l.waitIdle());
        }
        o.answerAs.insert(std::uint8_t(asked), std::uint8_t(answeredAs));
        l.controller->setOptions(unpaced(o));
        QSignalSpy blocks(&l.session, &ControllerSession::blockReceived);
        QSignalSpy accepted(&l.session, &ControllerSession::writeAccepted);
        QSignalSpy refused(&l.session, &ControllerSession::writeRefused);
        QSignalSpy readDone(&l.session, &ControllerSession::readFlashFinished);
        QSignalSpy damaged(&l.session, &ControllerSession::answerDamaged);
        QSignalSpy unframed(&l.session, &ControllerSession::answerFramingUnknown);
        QSignalSpy timedOut(&l.session, &ControllerSession::answerTimedOut);
        QSignalSpy unsettled(&l.session, &ControllerSession::writeUnsettled);
        l.session.setAnswerTimeout(1500);
        const int before = int(l.controller->requests().size());
        write ? l.session.writeFlash() : l.session.readFlash();
        QVERIFY(QTest::qWaitFor([&] { return !l.session.busy(); }, 10000));
        QVERIFY(l.waitIdle());
        QVERIFY(waitSettled(l.controller, l.session));
        const QList<QByteArray> sent = l.controller->requests().mid(before);
        const int done = asked - 0x52; // blocks before the confused one
        QCOMPARE(int(write ? accepted.size() : blocks.size()), done);
        QCOMPARE(readDone.size(), 0);
        QCOMPARE(refused.size(), 0);
        QCOMPARE(l.session.pending(), PendingRequest::Idle);
        // Its request, then at most one more ask: a read request of the block, never its
        // write frame again.
        QVERIFY2(sent.size() == done + 1 || sent.size() == done + 2, qPrintable(QString::number(sent.size())));
        if (sent.size() == done + 2)
            QCOMPARE(sent.last(), frames::buildReadRequest(std::uint8_t(asked)));
        for (const QByteArray &r : sent)
            if (std::uint8_t(r[0]) == 0x16)
                QCOMPARE(int(sent.count(r)), 1); // no write frame twice
        if (write)
            QCOMPARE(l.controller->block(0x54).toHex(), Throttle.toHex()); // never sent
        QCOMPARE(damaged.size() + unframed.size() + timedOut.size() + unsettled.size(), 1);
        if (twoByteAcks) // read back (that answer is confused too), not left to the time-out
            QCOMPARE(sent.last(), frames::buildReadRequest(std::uint8_t(asked)));
    }

    // An answer cut by a pause longer than the silence that ends a chunk is gathered, at any
    // place of the cut, whatever the framing; the request goes out once (twice for the first
    // answer of a controller without sums).
    void answersInPiecesAreGathered_data()
    {
        QTest::addColumn<int>("sum");
        QTest::addColumn<int>("at");
        for (const int at : {1, 2, 13, 25, 26}) {
            QTest::addRow("sum with code, cut before byte %d", at) << int(DataSum::WithCode) << at;
            QTest::addRow("sum without code, cut before byte %d", at) << int(DataSum::WithoutCode) << at;
        }
        for (const int at : {1, 2, 13, 25})
            QTest::addRow("no sum, cut before byte %d", at) << int(DataSum::None) << at;
    }
    void answersInPiecesAreGathered()
    {
        QFETCH(int, sum);
        QFETCH(int, at);
        VirtualControllerOptions o;
        o.dataSum = DataSum(sum);
        Line l(o);
        QVERIFY(l.connect());
        o.splitPauseMs = 200;
        o.splitAt = at;
        l.controller->setOptions(unpaced(o));
        l.session.setAnswerTimeout(2000);
        QSignalSpy blocks(&l.session, &ControllerSession::blockReceived);
        QSignalSpy notes(&l.session, &ControllerSession::lineNote);
        const int before = int(l.controller->requests().size());
        QVERIFY(l.session.readBlock(0x52));
        QVERIFY(QTest::qWaitFor([&] { return !l.session.busy(); }, 8000));
        QCOMPARE(blocks.size(), 1);
        QCOMPARE(blocks[0][1].toByteArray().toHex(), Basic.toHex());
        // Without a sum, the first answer teaches nothing: the same bytes again show the framing.
        QCOMPARE(int(l.controller->requests().size()), before + (DataSum(sum) == DataSum::None ? 2 : 1));
        bool said = false;
        for (const QList<QVariant> &n : notes)
            said = said || n[0].toString() == QLatin1String("the answer arrived in pieces");
        QVERIFY(said);
    }

    // The line goes away in the middle of Write Flash: the session notices it once, closes
    // the port and stops waiting.
    void aVanishedLineEndsTheChain()
    {
        VirtualControllerOptions o;
        o.vanishAfter = 3; // the identity, Basic, then gone on the Pedal Assist frame
        Line l(o);
        QVERIFY(l.connect());
        QSignalSpy lost(&l.session, &ControllerSession::linkLost);
        QSignalSpy accepted(&l.session, &ControllerSession::writeAccepted);
        l.session.writeFlash();
        QVERIFY(lost.wait(5000) || lost.size() == 1);
        QVERIFY(waitSettled(l.controller, l.session));
        QCOMPARE(lost.size(), 1);
        QCOMPARE(accepted.size(), 1);
        QVERIFY(!l.session.comm().isOpen());
        QCOMPARE(l.session.linkState(), LinkState::Closed);
        QCOMPARE(l.session.pending(), PendingRequest::Idle);
        QVERIFY(!l.session.sending());
        QSignalSpy failed(&l.session, &ControllerSession::sendFailed);
        QVERIFY(!l.session.readBlock(0x52)); // nothing is queued on a dead line
        QCOMPARE(failed.size(), 1);
    }

    // The adapter pulled between two answers: the port's name is gone when the line is opened
    // again after the identity. That is a lost line, said as the device gone.
    void aPortGoneBetweenAnswersIsALostLine()
    {
        Line l;
        QTemporaryDir dir;
        const QString link = dir.filePath(QStringLiteral("ttyUSB0"));
        QVERIFY(QFile::link(l.controller.path, link));
        QObject::connect(
            l.controller.controller, &VirtualController::answerSent, l.controller.controller,
            [link](int) { QFile::remove(link); }, Qt::DirectConnection);
        QSignalSpy lost(&l.session, &ControllerSession::linkLost);
        l.session.connectTo(link);
        QVERIFY(lost.wait(5000) || lost.size() == 1);
        QCOMPARE(lost.size(), 1);
        QCOMPARE(lost[0][0].toString(), QStringLiteral("the device went away"));
        QVERIFY(!l.session.comm().isOpen());
    }

    void aVanishedLineIsNoticedWhileIdle()
    {
        Line l;
        QVERIFY(l.connect());
        QSignalSpy lost(&l.session, &ControllerSession::linkLost);
        QMetaObject::invokeMethod(
            l.controller.controller, [&] { l.controller->vanish(); }, Qt::BlockingQueuedConnection);
        QVERIFY(lost.wait(5000) || lost.size() == 1);
        QVERIFY(!l.session.comm().isOpen());
    }

    // A bit lost on the line: the answer is asked for once more and only a sound one is
    // taken; an answer that fails its check is never taken, even when it comes twice the same.
    // A write is settled by reading the block back, never by sending its frame again.
    void checkedAnswers_data()
    {
        QTest::addColumn<bool>("write");
        QTest::addColumn<bool>("learnedFirst");
        QTest::addColumn<int>("corrupt");
        QTest::addColumn<int>("raise");
        QTest::addColumn<QString>("verdict");
        QTest::newRow("read: one flipped bit, asked again") << false << false << 1 << -1 << "taken";
        QTest::newRow("read: flipped twice, differently") << false << true << 2 << -1 << "damaged";
        QTest::newRow("read: raised after its sum, the same twice") << false << true << 0 << 1 << "damaged";
        QTest::newRow("read: raised after its sum from the first answer on") << false << false << 0 << 1 << "unframed";
        QTest::newRow("write: acknowledgement flipped once, read back") << true << false << 1 << -1 << "taken";
        QTest::newRow("write: acknowledgement and read-back flipped") << true << true << 2 << -1 << "damaged";
    }
    void checkedAnswers()
    {
        QFETCH(bool, write);
        QFETCH(bool, learnedFirst);
        QFETCH(int, corrupt);
        QFETCH(int, raise);
        QFETCH(QString, verdict);
        Line l;
        QVERIFY(l.connect());
        if (learnedFirst) {
            QSignalSpy read(&l.session, &ControllerSession::blockReceived);
            QVERIFY(l.session.readBlock(0x54));
            QVERIFY(read.wait(5000));
            QVERIFY(l.waitIdle());
        }
        VirtualControllerOptions o;
        o.corruptAnswers = corrupt;
        o.raiseAfterSum = raise;
        l.controller->setOptions(unpaced(o));
        QSignalSpy rejected(&l.session, &ControllerSession::answerRejected);
        QSignalSpy damaged(&l.session, &ControllerSession::answerDamaged);
        QSignalSpy unframed(&l.session, &ControllerSession::answerFramingUnknown);
        QSignalSpy blocks(&l.session, &ControllerSession::blockReceived);
        QSignalSpy accepted(&l.session, &ControllerSession::writeAccepted);
        const int before = int(l.controller->requests().size());
        QVERIFY(write ? l.session.writeBlock(0x54) : l.session.readBlock(0x53));
        QVERIFY(QTest::qWaitFor([&] { return !l.session.busy(); }, 8000));
        const QList<QByteArray> sent = l.controller->requests().mid(before);
        QCOMPARE(sent.size(), 2);                                        // asked once more, no more
        QCOMPARE(sent[1], QByteArray::fromHex(write ? "1154" : "1153")); // a write is read back
        QCOMPARE(rejected.size(), 1);
        QCOMPARE(damaged.size(), verdict == QLatin1String("damaged") ? 1 : 0);
        QCOMPARE(unframed.size(), verdict == QLatin1String("unframed") ? 1 : 0);
        const bool taken = verdict == QLatin1String("taken");
        if (write) {
            QCOMPARE(accepted.size(), taken ? 1 : 0);
            return;
        }
        QCOMPARE(blocks.size(), taken ? 1 : 0);
        if (taken)
            QCOMPARE(blocks[0][1].toByteArray().toHex(), Pedal.toHex()); // never the flipped byte
        else
            QVERIFY(!l.session.snapshot(0x53));
    }

    // The buttons' line is free at the identity, however many connect requests went before
    // it; the identities still owed to them are passed over when they come, alone or run
    // together with the awaited answer, and end nothing.
    void lateIdentitiesEndNothing_data()
    {
        QTest::addColumn<int>("ignore");
        QTest::addColumn<int>("delay");
        QTest::addColumn<bool>("behind");
        QTest::newRow("first connect requests ignored") << 3 << 0 << false;
        QTest::newRow("a slow controller answers every request") << 0 << 800 << false;
        QTest::newRow("an identity behind every answer") << 0 << 0 << true;
    }
    void lateIdentitiesEndNothing()
    {
        QFETCH(int, ignore);
        QFETCH(int, delay);
        QFETCH(bool, behind);
        VirtualControllerOptions o;
        o.ignoreConnects = ignore;
        o.identityDelayMs = delay;
        o.identityAfterAnswer = behind;
        Line l(o);
        l.session.setAnswerTimeout(3000);
        QSignalSpy identity(&l.session, &ControllerSession::identityReceived);
        QSignalSpy interrupted(&l.session, &ControllerSession::transferInterrupted);
        QSignalSpy changed(&l.session, &ControllerSession::controllerChanged);
        QSignalSpy readDone(&l.session, &ControllerSession::readFlashFinished);
        QSignalSpy rejected(&l.session, &ControllerSession::answerRejected);
        l.session.connectTo(l.controller.path);
        QVERIFY(identity.wait(8000));
        QVERIFY(!l.session.busy()); // free at once
        QVERIFY(l.session.readFlash());
        const int asked = int(l.controller->requests().size());
        QVERIFY(readDone.wait(8000));
        QCOMPARE(identity.size(), 1);
        QCOMPARE(interrupted.size(), 0);
        QCOMPARE(changed.size(), 0);
        QCOMPARE(rejected.size(), 0);
        QStringList reads;
        for (const QByteArray &r : l.controller->requests().mid(asked - 1))
            if (r.size() == 2)
                reads << QString::fromLatin1(r.toHex());
        QCOMPARE(reads, (QStringList{"1152", "1153", "1154"})); // each block asked once
        QCOMPARE(l.session.snapshot(0x53)->toHex(), Pedal.toHex());
    }

    // Another controller's identity while one is still owed: a new connection with its limits.
    void anotherControllerStartsOver()
    {
        VirtualControllerOptions o;
        o.identityDelayMs = 800;
        Line l(o);
        l.session.setAnswerTimeout(3000);
        QSignalSpy identity(&l.session, &ControllerSession::identityReceived);
        QSignalSpy changed(&l.session, &ControllerSession::controllerChanged);
        l.session.connectTo(l.controller.path);
        QVERIFY(QTest::qWaitFor([&] { return l.controller->connectRequests() == 1; }, 3000));
        o.maxCurrent = 10;
        o.model = "QR02";
        l.controller->setOptions(unpaced(o)); // the next request is answered by another controller
        QVERIFY(identity.wait(8000));
        QCOMPARE(l.session.identity()->model, QStringLiteral("QR01"));
        QVERIFY(changed.wait(5000));
        QCOMPARE(changed[0][0].value<ControllerIdentity>().model, QStringLiteral("QR01"));
        QCOMPARE(l.session.identity()->model, QStringLiteral("QR02"));
        QCOMPARE(l.session.maxCurrent(), 10);
        QVERIFY(!l.session.snapshot(0x52));
    }

    // A status above the block's length is a refusal too, never a silent stop; a refusal in
    // the middle of Write Flash leaves what was written known.
    void refusalsEndTheChainAndTellWhatWasWritten_data()
    {
        QTest::addColumn<int>("block");
        QTest::addColumn<int>("status");
        QTest::addColumn<QList<int>>("written");
        QTest::newRow("Basic, unknown status 200") << 0x52 << 200 << QList<int>{};
        QTest::newRow("Pedal Assist, byte 3") << 0x53 << 3 << QList<int>{0x52};
        QTest::newRow("Throttle Handle, unknown status 7") << 0x54 << 7 << QList<int>{0x52, 0x53};
    }
    void refusalsEndTheChainAndTellWhatWasWritten()
    {
        QFETCH(int, block);
        QFETCH(int, status);
        QFETCH(QList<int>, written);
        VirtualControllerOptions o;
        o.refuse.insert(std::uint8_t(block), std::uint8_t(status));
        Line l(o);
        QVERIFY(l.connect());
        QSignalSpy refused(&l.session, &ControllerSession::writeRefused);
        QVERIFY(l.session.writeFlash());
        QVERIFY(refused.wait(5000));
        QCOMPARE(refused[0][0].value<std::uint8_t>(), std::uint8_t(block));
        QCOMPARE(refused[0][1].toInt(), status);
        QVERIFY(QTest::qWaitFor([&] { return !l.session.busy(); }, 3000));
        QList<int> got;
        for (std::uint8_t b : l.session.writtenInTransfer())
            got << b;
        QCOMPARE(got, written);
        QVERIFY(waitSettled(l.controller, l.session));
        QCOMPARE(int(l.controller->requests().size()), 1 + int(written.size()) + 1); // nothing sent after it
    }

    void aSilentControllerTimesOut()
    {
        Line l;
        QVERIFY(l.connect());
        VirtualControllerOptions o;
        o.silent = true;
        l.controller->setOptions(unpaced(o));
        l.session.setAnswerTimeout(300);
        QSignalSpy timedOut(&l.session, &ControllerSession::answerTimedOut);
        l.session.readFlash();
        QVERIFY(timedOut.wait(5000));
        QCOMPARE(timedOut[0][0].value<std::uint8_t>(), std::uint8_t(0x52));
        QCOMPARE(l.session.pending(), PendingRequest::Idle);
    }
};

QTEST_MAIN(TestSession)
#include "test_session.moc"
