#include "core/link/frames.h"
#include "core/link/framing.h"
#include <QTest>

class TestFrames : public QObject
{
    Q_OBJECT
private slots:
    void connectRequestChecksumWraps()
    {
        // 0x51 + 0x04 + 0xB0 = 0x105: only the low byte is sent.
        QCOMPARE(frames::buildConnectRequest(), QByteArray::fromHex("115104b005"));
    }

    void readRequests()
    {
        QCOMPARE(frames::buildReadRequest(0x52), QByteArray::fromHex("1152"));
        QCOMPARE(frames::buildReadRequest(0x54), QByteArray::fromHex("1154"));
    }

    void writeFrameWorkedExample()
    {
        const QByteArray data = QByteArray::fromHex("0b2300ffff0a");
        // The sum covers code, length and data but not the mark 0x16: 0x54 + 0x06 + 0x0B + 0x23 +
        // 0x00 + 0xFF + 0xFF + 0x0A = 0x290, sent as 0x90.
        QCOMPARE(frames::buildWriteFrame(0x54, data), QByteArray::fromHex("1654060b2300ffff0a90"));
    }

    void writeFrameLengthsAndChecksumOverFF_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("frameLength");
        // Four bytes surround a block: mark, code, length and checksum. The pedal's 11 bytes thus
        // make a frame of 15.
        QTest::newRow("basic") << 0x52 << 28;
        QTest::newRow("pedal") << 0x53 << 15;
        QTest::newRow("throttle") << 0x54 << 10;
    }
    void writeFrameLengthsAndChecksumOverFF()
    {
        QFETCH(int, code);
        QFETCH(int, frameLength);
        const int n = frames::blockLength(std::uint8_t(code));
        const QByteArray f = frames::buildWriteFrame(std::uint8_t(code), QByteArray(n, char(0xFF)));
        QCOMPARE(f.size(), frameLength);
        QCOMPARE(quint8(f[0]), quint8(0x16));
        QCOMPARE(quint8(f[2]), quint8(n));
        // n + 0xFF * n is 256 * n, so the low byte is the code again: for the throttle 0x54 + 6 +
        // 0x5FA = 0x654, sent as 0x54.
        QCOMPARE(quint8(f.back()), quint8((code + n + 0xFF * n) & 0xFF));
    }

    // A range reaching outside the bytes sums only what is inside (nothing read before or after).
    void checksumRangeOutsideTheBytes()
    {
        // Bytes right in front of the frame, as in a larger buffer, must not count.
        static const char buffer[] = "\xff\xff\xff\xff\xff\x01\x02\xf0\xff\xff";
        // fromRawData does not copy, so the bytes keep their 0xFF neighbours in memory and a read
        // past either end would change the sum.
        const QByteArray bytes = QByteArray::fromRawData(buffer + 5, 3);
        // The last index is included: 0x01 + 0x02.
        QCOMPARE(frames::FrameChecksum(bytes, -5, 1), std::uint8_t(0x03));
        QCOMPARE(frames::FrameChecksum(bytes, 1, 99), std::uint8_t(0xf2));
        QCOMPARE(frames::FrameChecksum(bytes, -3, -1), std::uint8_t(0));
    }

    // What follows the data of an answer is each controller's own: the first answer that fits
    // one of the usual ways teaches it, and every later one is held to it. Each row is a fresh
    // connection's answers for the Throttle Handle block (data 0b 23 00 ff ff 0a) in turn:
    // "d" a data frame, "a" an acknowledgement, "s" a stray frame while that block is awaited,
    // upper case when the line has not been quiet after it yet; then what it is: T<n> taken
    // with n bytes, X damaged, I wait for more, U<n> n bytes that end with the data and teach
    // nothing alone, S<n> a stray frame of n bytes to pass over. "n" alone: the same bytes
    // ended two answers, so this controller frames no sums (the session says so).
    void answerFraming_data()
    {
        QTest::addColumn<bool>("checking");
        QTest::addColumn<QString>("answers");
        QTest::newRow("sum of code, length and data")
            << true << "d54060b2300ffff0a90:T9 d54060f2300ffff0a90:X d54060b2300ffff0a90eeee:T9";
        QTest::newRow("sum without the code")
            << true << "d54060b2300ffff0a3c:T9 d54060b2300ffff0a90:X d54060b2300ffff0a3c:T9";
        QTest::newRow("a quiet answer without a sum teaches nothing")
            << true << "d54060b2300ffff0a:U8 d54060b2300ffff0a:U8";
        QTest::newRow("no sum, once shown")
            << true << "d54060b2300ffff0a:U8 n d54060b2300ffff0a:T8 d54060f2300ffff0a:T8";
        QTest::newRow("an answer without a sum waits for the quiet line")
            << true << "D54060b2300ffff0a:I d54060b2300ffff0a:U8";
        QTest::newRow("an answer cut short waits") << true << "d54060b23:I D54060b2300ffff0a90:T9";
        QTest::newRow("fits no known way, however often") << true << "d54060b2300ffff0a77:X d54060b2300ffff0a77:X";
        QTest::newRow("raised after its sum was made")
            << true << "d54060b2300ffff0a90:T9 d54060b2400ffff0a90:X d54060b2400ffff0a90:X";
        QTest::newRow("wrong length byte") << true << "d54990b2300ffff0a23:X";
        QTest::newRow("the first came without its sum: two sums make the rule")
            << true << "n d54060b2300ffff0a:T8 d54060b2300ffff0a90:T8 d54060b2300ffff0a90:T8 d54060f2300ffff0a90:X";
        QTest::newRow("acknowledgement with the sum of both") << true << "a54065a:T3 a54075a:X a54065aee:T3";
        QTest::newRow("acknowledgement with the status again") << true << "a540606:T3 a54065a:X";
        QTest::newRow("acknowledgement of two bytes") << true << "A5406:I a5406:T2 a5403:T2";
        QTest::newRow("acknowledgement that fits nothing") << true << "a540677:X";
        QTest::newRow("a late answer for another block is passed over")
            << true
            << "d54060b2300ffff0a90:T9 s530b0103190a0404ff0a040a28cc:S14 s530b0103190a0404ff0a040a28cd:S0 s530b01:S-1";
        QTest::newRow("nothing passed over before anything is learned") << true << "s530b0103190a0404ff0a040a28cc:S0";
        QTest::newRow("unchecked: fixed positions only") << false << "d54990b2300ffff0a:T8 a5499:T2";
    }
    void answerFraming()
    {
        QFETCH(bool, checking);
        QFETCH(QString, answers);
        framing::AnswerFraming f;
        f.setChecking(checking);
        for (const QString &step : answers.split(QLatin1Char(' '))) {
            if (step == QLatin1String("n")) {
                f.learnNoSum();
                continue;
            }
            const QString kind = step.left(1);
            const QByteArray bytes = QByteArray::fromHex(step.mid(1).section(QLatin1Char(':'), 0, 0).toLatin1());
            const QString expected = step.section(QLatin1Char(':'), 1);
            const bool quiet = kind == kind.toLower();
            QString got;
            if (kind == QLatin1String("s")) {
                got = QStringLiteral("S%1").arg(f.strayFrame(bytes, 0x54));
            } else {
                const framing::Match m =
                    kind.toLower() == QLatin1String("d") ? f.data(bytes, 0x54, quiet) : f.ack(bytes, 0x54, quiet);
                got = m.verdict == framing::Verdict::Taken     ? QStringLiteral("T%1").arg(m.length)
                      : m.verdict == framing::Verdict::Damaged ? QStringLiteral("X")
                      : m.verdict == framing::Verdict::Unsure  ? QStringLiteral("U%1").arg(m.length)
                                                               : QStringLiteral("I");
            }
            QVERIFY2(got == expected, qPrintable(QStringLiteral("%1: got %2").arg(step, got)));
        }
    }

    void blockLengths()
    {
        QCOMPARE(frames::blockLength(0x51), 0);
        QCOMPARE(frames::blockLength(0x55), 0);
        QCOMPARE(frames::blockLength(0x53), 11);
    }
};

QTEST_APPLESS_MAIN(TestFrames)
#include "test_frames.moc"
