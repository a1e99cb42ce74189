// The Windows serial line under Wine, over pseudo-terminals of the virtual controller on the
// Linux side (scripts/windows/test.sh starts them): bytes handed over in pieces as they come,
// a write the far end never reads, a port that vanishes, and a session's transfers over it.
//   COM20  the virtual controller as it is (1200 baud, paced)
//   COM21  one that never reads (--deaf)
//   COM22  one whose line goes away at the first request (--vanish-after 1)
//   COM30 to COM38  unpaced, one in each of the usual framings (--data-sum, --ack), with
//          identities of 18 to 24 bytes and connect requests left unanswered
//   COM39  a pause of 150 ms in every answer (--split-pause 150)
//   COM40  two bytes behind every answer (--junk 1113)
#include "core/link/comm.h"
#include "core/link/frames.h"
#include "core/link/session.h"
#include "platform/windows/linefaults.h"
#include <QElapsedTimer>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <windows.h>

namespace {
// A line opened on a thread of its own, so that the test sees whether a call on it returns.
struct LineThread {
    explicit LineThread(const QString &port)
    {
        context.moveToThread(&thread);
        thread.start();
        QMetaObject::invokeMethod(
            &context,
            [&] {
                comm = new TComm;
                comm->CommName = port;
                comm->SetBaudRate(frames::BaudRate);
                try {
                    comm->StartComm();
                } catch (const CommError &e) {
                    error = QString::fromUtf8(e.what());
                }
            },
            Qt::BlockingQueuedConnection);
    }
    ~LineThread()
    {
        if (returned) {
            QMetaObject::invokeMethod(
                &context, [this] { delete comm; }, Qt::BlockingQueuedConnection);
            thread.quit();
            thread.wait();
        } else {
            thread.terminate(); // stuck in the driver: nothing else gets it back
            thread.wait();
        }
    }
    // Runs call on the line's thread; false when it has not returned after 10 s.
    bool run(std::function<void()> call)
    {
        QSemaphore done;
        QMetaObject::invokeMethod(&context, [&done, call] {
            call();
            done.release();
        });
        returned = done.tryAcquire(1, 10000);
        return returned;
    }

    QThread thread;
    QObject context;
    TComm *comm = nullptr;
    QString error;
    bool returned = true;
};
} // namespace

class TestWinLine : public QObject
{
    Q_OBJECT
private slots:
    // The bytes of an answer reach the core as they come, not when the line has been quiet:
    // the session sees an answer under way and can take it at its last byte.
    void bytesComeInPieces()
    {
        TComm comm;
        comm.CommName = QStringLiteral("COM20");
        comm.SetBaudRate(frames::BaudRate);
        comm.StartComm();
        QList<QByteArray> seen;
        connect(&comm, &TComm::bytesArrived, &comm, [&] {
            QVERIFY(comm.receiving());
            seen << comm.pendingBytes();
        });
        QSignalSpy chunks(&comm, &TComm::OnReceiveData);
        QVERIFY(comm.WriteCommData(frames::buildConnectRequest()));
        QVERIFY(chunks.wait(5000));
        const QByteArray chunk = chunks[0][0].toByteArray();
        // The identity answer is 19 bytes at 1200 baud: more than one piece, the last of them
        // the whole chunk.
        QCOMPARE(chunk.size(), 19);
        QVERIFY2(seen.size() >= 2, qPrintable(QStringLiteral("%1 pieces").arg(seen.size())));
        QCOMPARE(seen.last(), chunk);
        QVERIFY(!comm.receiving());
        qInfo("figure: the identity answer came in %d pieces", int(seen.size()));
    }

    // A write the driver holds (the far end never reads) does not hold up the close.
    void closeReturnsWithAWriteHeld()
    {
        LineThread line(QStringLiteral("COM21"));
        QVERIFY2(line.error.isEmpty(), qPrintable(line.error));
        bool written = false;
        QVERIFY(line.run([&] { written = line.comm->WriteCommData(QByteArray(256 * 1024, 'x')); }));
        QVERIFY(written);
        qint64 ms = -1;
        const bool returned = line.run([&] {
            QElapsedTimer t;
            t.start();
            line.comm->StopComm();
            ms = t.elapsed();
        });
        QVERIFY2(returned, "StopComm has not returned after 10 s");
        QVERIFY(line.run([&] { written = line.comm->isOpen(); }));
        QVERIFY(!written);
        qInfo("figure: StopComm with a write held by the driver returned after %lld ms", ms);
    }

    // The far end goes away: the line says so once, closed already.
    void aVanishedPortIsLost()
    {
        TComm comm;
        comm.CommName = QStringLiteral("COM22");
        comm.SetBaudRate(frames::BaudRate);
        comm.StartComm();
        QList<bool> openWhenTold;
        connect(&comm, &TComm::lost, &comm, [&] { openWhenTold << comm.isOpen(); });
        QSignalSpy lost(&comm, &TComm::lost);
        QVERIFY(comm.WriteCommData(frames::buildConnectRequest()));
        QVERIFY(lost.wait(10000));
        QTest::qWait(200); // room for a second report, which must not come
        QCOMPARE(lost.size(), 1);
        QCOMPARE(openWhenTold, QList<bool>{false});
        qInfo("figure: the vanished line was reported as: %s", qPrintable(lost[0][0].toString()));
        QVERIFY(!comm.WriteCommData("x"));
    }

    // What the driver's error codes and line errors mean, in the words the user is shown.
    void faultsAreNamed_data()
    {
        QTest::addColumn<bool>("reading");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("start");
        QTest::newRow("removed") << true << int(ERROR_DEVICE_REMOVED) << "the device went away: ";
        QTest::newRow("pulled adapter") << true << int(ERROR_BAD_COMMAND) << "the device went away: ";
        QTest::newRow("aborted by the driver") << false << int(ERROR_OPERATION_ABORTED) << "the device went away: ";
        QTest::newRow("denied") << true << int(ERROR_ACCESS_DENIED) << "the device went away: ";
        QTest::newRow("a read error") << true << int(ERROR_CRC) << "read error on the line: ";
        QTest::newRow("a write error") << false << int(ERROR_WRITE_FAULT) << "write error on the line: ";
    }
    void faultsAreNamed()
    {
        QFETCH(bool, reading);
        QFETCH(int, code);
        QFETCH(QString, start);
        const QString text = linefaults::failure(reading, DWORD(code));
        QVERIFY2(text.startsWith(start) && text.size() > start.size(), qPrintable(text));
    }
    void lineErrorsAreNamed()
    {
        QCOMPARE(linefaults::lineErrors(0), QString());
        QCOMPARE(linefaults::lineErrors(CE_FRAME), QStringLiteral("framing error"));
        QCOMPARE(linefaults::lineErrors(CE_RXPARITY | CE_OVERRUN),
                 QStringLiteral("parity error, overrun: bytes lost in the adapter"));
        QCOMPARE(linefaults::lineErrors(CE_BREAK | CE_RXOVER),
                 QStringLiteral("receive buffer full: bytes lost, break on the line"));
    }

    // The session's transfers over the Windows line, against each framing and fault port:
    // Read Flash, Write Flash with every block read back, the controller's values read again.
    // Answers are taken at their last byte once the framing is known, as the window does.
    void everyFramingCarriesEveryByte_data()
    {
        QTest::addColumn<QString>("port");
        QTest::addColumn<bool>("atLastByte"); // every answer after the first whole at its last byte
        const char *data[] = {"sum with code", "sum without code", "no sum"};
        const char *ack[] = {"2-byte ack", "ack with sum", "ack with status again"};
        for (int d = 0; d < 3; ++d)
            for (int a = 0; a < 3; ++a)
                QTest::addRow("%s, %s", data[d], ack[a]) << QStringLiteral("COM%1").arg(30 + d * 3 + a) << true;
        QTest::newRow("a pause of 150 ms in every answer") << "COM39" << false;
        QTest::newRow("two bytes behind every answer") << "COM40" << false;
        QTest::newRow("paced, the usual framing") << "COM20" << true;
    }
    void everyFramingCarriesEveryByte()
    {
        QFETCH(QString, port);
        QFETCH(bool, atLastByte);
        ControllerSession session;
        session.setEndAtLastByte(true);
        session.setVerifyAfterWrite(true);
        // 0x11 and 0x13 among the bytes: no flow control may take them.
        const QMap<std::uint8_t, QByteArray> toWrite{{0x52, QByteArray(24, 0x11)},
                                                     {0x53, QByteArray(11, 0x13)},
                                                     {0x54, QByteArray::fromHex("131113110000")}};
        session.setBlockSource([&](std::uint8_t block) -> std::optional<QByteArray> { return toWrite.value(block); });
        QSignalSpy identity(&session, &ControllerSession::identityReceived);
        session.connectTo(port);
        QVERIFY(identity.wait(10000) || identity.size() == 1);
        QCOMPARE(session.identity()->model, QStringLiteral("QR01"));

        QSignalSpy blocks(&session, &ControllerSession::blockReceived);
        QSignalSpy readDone(&session, &ControllerSession::readFlashFinished);
        QVERIFY(session.readFlash());
        QVERIFY(readDone.wait(10000));
        QCOMPARE(blocks.size(), 3);
        // The first data frame taught the framing: the two after it were taken at their last byte.
        if (atLastByte)
            QCOMPARE(session.answersAtLastByte(), 2);

        QSignalSpy accepted(&session, &ControllerSession::writeAccepted);
        QVERIFY(session.writeFlash());
        QTRY_COMPARE_WITH_TIMEOUT(accepted.size(), 3, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(session.pending() == PendingRequest::Idle, 5000);

        blocks.clear();
        QSignalSpy readAgain(&session, &ControllerSession::readFlashFinished);
        QVERIFY(session.readFlash());
        QVERIFY(readAgain.wait(10000));
        QCOMPARE(blocks.size(), 3);
        for (const QList<QVariant> &b : blocks)
            QCOMPARE(b[1].toByteArray().toHex(), toWrite.value(b[0].value<std::uint8_t>()).toHex());
        session.close();
    }
};

QTEST_GUILESS_MAIN(TestWinLine)
#include "test_winline.moc"
