// The controller session on its own, without any window, against the virtual controller
// over a real pseudo-terminal.
#include "sampleblocks.h"
#include "controllerthread.h"
#include "core/link/frames.h"
#include "core/link/session.h"
#include <QSignalSpy>
#include <QTest>

namespace {
using sample::Basic;
using sample::Pedal;
using sample::Throttle;

// A session with a controller beside it; what it writes comes from `toWrite`.
struct Line {
    explicit Line(const VirtualControllerOptions &o = {})
        : controller(o)
    {
        controller->setBlock(0x52, Basic);
        controller->setBlock(0x53, Pedal);
        controller->setBlock(0x54, Throttle);
        session.setBlockSource([this](std::uint8_t block) -> std::optional<QByteArray> { return toWrite.value(block); });
        toWrite = {{0x52, QByteArray(24, 0x11)}, {0x53, QByteArray(11, 0x13)}, {0x54, QByteArray::fromHex("131113110000")}};
    }
    bool connect()
    {
        QSignalSpy identity(&session, &ControllerSession::identityReceived);
        session.connectTo(controller.path);
        return identity.wait(5000) || identity.size() == 1;
    }
    bool waitIdle(int ms = 10000)
    {
        return QTest::qWaitFor([&] { return session.pending() == PendingRequest::Idle && controller->idle(); }, ms);
    }

    ControllerThread controller;
    ControllerSession session;
    QMap<std::uint8_t, QByteArray> toWrite;
};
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
            QVERIFY2(gap >= 150.0 - 2.0, qPrintable(QStringLiteral("request %1 came %2 ms after the answer").arg(i).arg(gap)));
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
            QTest::qWait(1000);
            QVERIFY(!l.session.retrying());
            QCOMPARE(identity.size(), 1);
        }
    }

    // An answer counts only for the block that was asked for.
    void answersForAnotherBlockAreNotTaken_data()
    {
        QTest::addColumn<bool>("write");
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("answeredAs");
        QTest::newRow("Write Flash, Basic acknowledged as Throttle Handle") << true << 0x52 << 0x54;
        QTest::newRow("Write Flash, Pedal Assist acknowledged as Basic") << true << 0x53 << 0x52;
        QTest::newRow("Read Flash, Basic answered with Throttle Handle data") << false << 0x52 << 0x54;
        QTest::newRow("Read Flash, Pedal Assist answered with Basic data") << false << 0x53 << 0x52;
    }
    void answersForAnotherBlockAreNotTaken()
    {
        QFETCH(bool, write);
        QFETCH(int, asked);
        QFETCH(int, answeredAs);
        VirtualControllerOptions o;
        o.answerAs.insert(std::uint8_t(asked), std::uint8_t(answeredAs));
        Line l(o);
        QVERIFY(l.connect());
        QSignalSpy blocks(&l.session, &ControllerSession::blockReceived);
        QSignalSpy accepted(&l.session, &ControllerSession::writeAccepted);
        QSignalSpy refused(&l.session, &ControllerSession::writeRefused);
        QSignalSpy readDone(&l.session, &ControllerSession::readFlashFinished);
        write ? l.session.writeFlash() : l.session.readFlash();
        // The chain goes as far as the block asked for, then waits for its own answer.
        QTRY_VERIFY_WITH_TIMEOUT(l.controller->requests().size() >= 1 + (asked - 0x52) + 1, 5000);
        QVERIFY(QTest::qWaitFor([&] { return l.controller->idle(); }, 5000));
        QTest::qWait(400); // the silence that ends the stray answer, and more
        QCOMPARE(l.session.pending(), write ? PendingRequest::FlashWrite : PendingRequest::FlashRead);
        QCOMPARE(int(l.session.awaited()), asked);
        QCOMPARE(int(l.controller->requests().size()), 1 + (asked - 0x52) + 1); // nothing sent after it
        QCOMPARE(int(write ? accepted.size() : blocks.size()), asked - 0x52);
        QCOMPARE(readDone.size(), 0);
        QCOMPARE(refused.size(), 0);
        if (write)
            QCOMPARE(l.controller->block(0x54).toHex(), Throttle.toHex()); // never sent
    }

    // An answer split by a long pause whose second part starts like another block's answer.
    void aSplitAnswerFillsNothingElse()
    {
        Line l;
        QByteArray basic = Basic;
        basic[11] = char(0x53); // the first byte of the second half
        l.controller->setBlock(0x52, basic);
        QVERIFY(l.connect());
        VirtualControllerOptions o;
        o.splitPauseMs = 200;
        l.controller->setOptions(o);
        l.session.setAnswerTimeout(2000);
        QSignalSpy blocks(&l.session, &ControllerSession::blockReceived);
        const int before = int(l.controller->requests().size());
        l.session.readBlock(0x52);
        QTRY_COMPARE_WITH_TIMEOUT(int(l.controller->requests().size()), before + 1, 5000);
        // Its first part fails the check and is asked for once more; what comes then is no
        // sound answer either (the same part, or parts run together): nothing is taken, and
        // the transfer ends as a damaged line or at its time-out instead of waiting on.
        QSignalSpy damaged(&l.session, &ControllerSession::answerDamaged);
        QSignalSpy timedOut(&l.session, &ControllerSession::answerTimedOut);
        QVERIFY(QTest::qWaitFor([&] { return !l.session.busy(); }, 8000));
        QCOMPARE(int(l.controller->requests().size()), before + 2);
        QCOMPARE(blocks.size(), 0);
        QCOMPARE(damaged.size() + timedOut.size(), 1);
        QCOMPARE(l.session.pending(), PendingRequest::Idle);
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
        QTest::qWait(300);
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

    void aVanishedLineIsNoticedWhileIdle()
    {
        Line l;
        QVERIFY(l.connect());
        QSignalSpy lost(&l.session, &ControllerSession::linkLost);
        QMetaObject::invokeMethod(l.controller.controller, [&] { l.controller->vanish(); }, Qt::BlockingQueuedConnection);
        QVERIFY(lost.wait(5000) || lost.size() == 1);
        QVERIFY(!l.session.comm().isOpen());
    }

    // A bit lost on the line: the answer is asked for once more and only a sound one, or the
    // same bytes twice (a controller that sums its own way), is taken.
    void checkedAnswers_data()
    {
        QTest::addColumn<bool>("write");
        QTest::addColumn<int>("corrupt");
        QTest::addColumn<bool>("sumWithoutCode");
        QTest::addColumn<bool>("taken");
        QTest::newRow("read: one flipped bit, asked again") << false << 1 << false << true;
        QTest::newRow("read: flipped twice, differently") << false << 2 << false << false;
        QTest::newRow("read: the controller's own sum, the same twice") << false << 0 << true << true;
        QTest::newRow("write: acknowledgement flipped once") << true << 1 << false << true;
        QTest::newRow("write: acknowledgement flipped twice, differently") << true << 2 << false << false;
    }
    void checkedAnswers()
    {
        QFETCH(bool, write);
        QFETCH(int, corrupt);
        QFETCH(bool, sumWithoutCode);
        QFETCH(bool, taken);
        Line l;
        QVERIFY(l.connect());
        VirtualControllerOptions o;
        o.corruptAnswers = corrupt;
        o.sumWithoutCode = sumWithoutCode;
        l.controller->setOptions(o);
        QSignalSpy rejected(&l.session, &ControllerSession::answerRejected);
        QSignalSpy damaged(&l.session, &ControllerSession::answerDamaged);
        QSignalSpy blocks(&l.session, &ControllerSession::blockReceived);
        QSignalSpy accepted(&l.session, &ControllerSession::writeAccepted);
        const int before = int(l.controller->requests().size());
        QVERIFY(write ? l.session.writeBlock(0x54) : l.session.readBlock(0x53));
        QVERIFY(QTest::qWaitFor([&] { return !l.session.busy(); }, 8000));
        QCOMPARE(int(l.controller->requests().size()), before + 2); // asked once more, no more
        QCOMPARE(rejected.size(), 1);
        QCOMPARE(damaged.size(), taken ? 0 : 1);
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

    // A slow controller answers the repeated connect request too: that second identity is
    // waited for before any transfer, so it cannot end one without a word.
    void aSlowIdentityHoldsTheLineUntilItHasCome()
    {
        VirtualControllerOptions o;
        o.identityDelayMs = 500;
        Line l(o);
        l.session.setAnswerTimeout(3000);
        QVERIFY(l.connect());
        QTRY_VERIFY_WITH_TIMEOUT(l.controller->connectRequests() == 2, 3000);
        QVERIFY(l.session.busy());
        QVERIFY(!l.session.readFlash()); // refused while an identity is owed
        QSignalSpy identity(&l.session, &ControllerSession::identityReceived);
        QVERIFY(QTest::qWaitFor([&] { return !l.session.busy(); }, 5000));
        QCOMPARE(identity.size(), 1);
        QSignalSpy readDone(&l.session, &ControllerSession::readFlashFinished);
        QSignalSpy interrupted(&l.session, &ControllerSession::transferInterrupted);
        QVERIFY(l.session.readFlash());
        QVERIFY(readDone.wait(5000));
        QCOMPARE(interrupted.size(), 0);
    }

    // An identity that comes after its time ends the transfer under way, and says so.
    void anIdentityDuringATransferSaysSo()
    {
        VirtualControllerOptions o;
        o.identityDelayMs = 1500;
        Line l(o);
        l.session.setAnswerTimeout(700); // shorter than the controller's delay: the owed identity expires
        QSignalSpy interrupted(&l.session, &ControllerSession::transferInterrupted);
        QVERIFY(l.connect());
        QVERIFY(QTest::qWaitFor([&] { return !l.session.busy(); }, 5000));
        QVERIFY(l.session.readBlock(0x52));
        QVERIFY(interrupted.wait(5000));
        QCOMPARE(interrupted[0][0].value<std::uint8_t>(), std::uint8_t(0x52));
        QCOMPARE(l.session.pending(), PendingRequest::Idle);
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
        QTest::qWait(300);
        QCOMPARE(int(l.controller->requests().size()), 1 + int(written.size()) + 1); // nothing sent after it
    }

    void aSilentControllerTimesOut()
    {
        Line l;
        QVERIFY(l.connect());
        VirtualControllerOptions o;
        o.silent = true;
        l.controller->setOptions(o);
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
