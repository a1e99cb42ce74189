// The serial line's chunks, the same on every system: the chunker's rules on their own, and
// TComm over a pump of the test's, which hands over bytes and faults when the test says.
#include "core/link/chunker.h"
#include "core/link/comm.h"
#include "core/link/linepump.h"
#include <QSignalSpy>
#include <QTest>

namespace {
// A pump whose line is the test: bytes "come" with arrive(), the line fails with fail().
class FakePump final : public LinePump
{
public:
    void open(const QString &name, int) override
    {
        if (name == QLatin1String("missing"))
            throw CommError("Error opening serial port", CommError::Reason::Missing, name, {}, {});
        open_ = true;
    }
    void close() override
    {
        open_ = false;
        ++closes;
    }
    bool isOpen() const override { return open_; }
    bool setBaudRate(int) override { return true; }
    bool write(const QByteArray &bytes) override
    {
        sent += bytes;
        return true;
    }
    QByteArray readAll() override { return std::exchange(in_, QByteArray()); }

    void arrive(const QByteArray &bytes)
    {
        in_ += bytes;
        emit readyRead();
    }
    void fail(const QString &reason) { emit failed(reason); }

    QByteArray sent;
    int closes = 0;

private:
    bool open_ = false;
    QByteArray in_;
};

struct Line {
    Line() : pump(new FakePump), comm(std::unique_ptr<LinePump>(pump))
    {
        comm.CommName = QStringLiteral("ttyFAKE");
        comm.StartComm();
    }
    FakePump *pump; // owned by comm
    TComm comm;
};
} // namespace

class TestChunker : public QObject
{
    Q_OBJECT
private slots:
    // Pieces as they come from the line (byte counts; -1 is a silence), and the chunks handed
    // over: "n" at once, "n." at a silence.
    void chunksEndAtTheSilenceOrAt1024Bytes_data()
    {
        QTest::addColumn<QList<int>>("pieces");
        QTest::addColumn<QStringList>("chunks");
        QTest::newRow("one piece") << QList<int>{5, -1} << QStringList{"5."};
        QTest::newRow("pieces gathered") << QList<int>{3, 1, 7, -1} << QStringList{"11."};
        QTest::newRow("two silences, two chunks") << QList<int>{3, -1, 4, -1} << QStringList{"3.", "4."};
        QTest::newRow("a silence with nothing") << QList<int>{-1, 2, -1, -1} << QStringList{"2."};
        QTest::newRow("1024 at once, nothing left") << QList<int>{1024, -1} << QStringList{"1024"};
        QTest::newRow("a long run in pieces of 1024") << QList<int>{2500, -1} << QStringList{"1024", "1024", "452."};
        QTest::newRow("1024 reached across pieces") << QList<int>{1000, 30, -1} << QStringList{"1024", "6."};
    }
    void chunksEndAtTheSilenceOrAt1024Bytes()
    {
        QFETCH(QList<int>, pieces);
        QFETCH(QStringList, chunks);
        Chunker c;
        QByteArray all;
        QByteArray handed;
        QStringList seen;
        char next = 0;
        for (int n : pieces) {
            if (n < 0) {
                if (const QByteArray chunk = c.end(); !chunk.isEmpty()) {
                    seen << QString::number(chunk.size()) + QLatin1Char('.');
                    handed += chunk;
                }
                continue;
            }
            QByteArray piece;
            for (int i = 0; i < n; ++i)
                piece += next++;
            all += piece;
            c.add(piece);
            while (const auto full = c.takeFull()) {
                seen << QString::number(full->size());
                handed += *full;
            }
        }
        QCOMPARE(seen, chunks);
        QCOMPARE(handed, all); // every byte, once, in order
        QVERIFY(c.pending().isEmpty());
    }

    // The session takes an answer at its last byte: the bytes gathered so far are seen, are
    // taken without becoming a chunk, and the next chunk starts afresh.
    void bytesUnderWayAreSeenAndCanBeTaken()
    {
        Line l;
        QSignalSpy arrived(&l.comm, &TComm::bytesArrived);
        QSignalSpy chunks(&l.comm, &TComm::OnReceiveData);
        QVERIFY(!l.comm.receiving());
        l.pump->arrive("\x52\x18");
        l.pump->arrive("\x01");
        QCOMPARE(arrived.size(), 2);
        QVERIFY(l.comm.receiving());
        QCOMPARE(l.comm.pendingBytes(), QByteArray("\x52\x18\x01"));
        QCOMPARE(l.comm.takePending(), QByteArray("\x52\x18\x01"));
        QVERIFY(!l.comm.receiving());
        l.pump->arrive("\x53");
        QVERIFY(chunks.wait(5000)); // the silence after it
        QCOMPARE(chunks.size(), 1);
        QCOMPARE(chunks[0][0].toByteArray(), QByteArray("\x53"));
        QVERIFY(!l.comm.receiving());
    }

    // Closing drops what is under way: no chunk of an earlier opening comes after it.
    void closingDropsTheChunkUnderWay()
    {
        Line l;
        QSignalSpy chunks(&l.comm, &TComm::OnReceiveData);
        l.pump->arrive("abc");
        l.comm.StopComm();
        QVERIFY(!l.comm.receiving());
        l.comm.StartComm();
        l.pump->arrive("d");
        QVERIFY(chunks.wait(5000));
        QCOMPARE(chunks.size(), 1);
        QCOMPARE(chunks[0][0].toByteArray(), QByteArray("d"));
        QCOMPARE(l.comm.openCount(), 2);
    }

    // Whoever takes a chunk may close the line: the rest of a long run is not handed over.
    void aChunkTakerThatClosesEndsTheRun()
    {
        Line l;
        int taken = 0;
        connect(&l.comm, &TComm::OnReceiveData, &l.comm, [&] {
            ++taken;
            l.comm.StopComm();
        });
        l.pump->arrive(QByteArray(3000, 'x'));
        QCOMPARE(taken, 1);
        QVERIFY(!l.comm.receiving());
    }

    // A lost line is closed before it is told, and told once, whatever the pump says after.
    void aLostLineIsToldOnceAndClosedFirst()
    {
        Line l;
        QList<bool> openWhenTold;
        QStringList reasons;
        connect(&l.comm, &TComm::lost, &l.comm, [&](const QString &reason) {
            openWhenTold << l.comm.isOpen();
            reasons << reason;
        });
        l.pump->arrive("ab");
        l.pump->fail(QStringLiteral("the device went away"));
        l.pump->fail(QStringLiteral("read error on the line"));
        QCOMPARE(reasons, QStringList{"the device went away"});
        QCOMPARE(openWhenTold, QList<bool>{false});
        QVERIFY(!l.comm.receiving());
        QVERIFY(!l.comm.WriteCommData("x"));
        QVERIFY(l.pump->sent.isEmpty());

        // Opened again, a new loss is told again.
        l.comm.StartComm();
        QVERIFY(l.comm.WriteCommData("\x11\x52"));
        QCOMPARE(l.pump->sent, QByteArray("\x11\x52"));
        l.pump->fail(QStringLiteral("write error on the line"));
        QCOMPARE(reasons.size(), 2);
    }

    void aPortThatCannotOpenCountsNoOpening()
    {
        Line l;
        l.comm.StopComm();
        l.comm.CommName = QStringLiteral(" missing ");
        QVERIFY_THROWS_EXCEPTION(CommError, l.comm.StartComm());
        QVERIFY(!l.comm.isOpen());
        QCOMPARE(l.comm.openCount(), 1);
    }
};

QTEST_GUILESS_MAIN(TestChunker)
#include "test_chunker.moc"
