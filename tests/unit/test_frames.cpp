/*
 * Checks the byte frames of the link against fixed sequences and sums: requests and write frames
 * on the way out, data frames and acknowledgements on the way back. Outgoing frames start with a
 * mark, 0x11 or 0x16, and the write frame's checksum leaves it out; answers start at the code. The
 * tests share no state, so their order does not matter.
 */
#include "core/link/frames.h"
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

    // Answers carry the requests' rule without the mark: code, length, data, and the sum of
    // them; an acknowledgement the code, the status and their sum.
    void answerChecks_data()
    {
        QTest::addColumn<bool>("data");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("verdict");
        using C = frames::AnswerCheck;
        QTest::newRow("sound data frame") << true << QByteArray::fromHex("54060b2300ffff0a90") << int(C::Ok);
        QTest::newRow("junk behind is not looked at") << true << QByteArray::fromHex("54060b2300ffff0a90eeee") << int(C::Ok);
        QTest::newRow("one bit flipped") << true << QByteArray::fromHex("54060f2300ffff0a90") << int(C::WrongChecksum);
        QTest::newRow("checksum without the code") << true << QByteArray::fromHex("54060b2300ffff0a3c") << int(C::WrongChecksum);
        // 0x23 is the right sum for a length byte of 0x99, so the verdict can come from the length
        // alone.
        QTest::newRow("length byte 0x99") << true << QByteArray::fromHex("54990b2300ffff0a23") << int(C::WrongLength);
        QTest::newRow("no checksum") << true << QByteArray::fromHex("54060b2300ffff0a") << int(C::TooShort);
        QTest::newRow("sound acknowledgement") << false << QByteArray::fromHex("54065a") << int(C::Ok);
        QTest::newRow("status flipped") << false << QByteArray::fromHex("54075a") << int(C::WrongChecksum);
        QTest::newRow("acknowledgement without checksum") << false << QByteArray::fromHex("5406") << int(C::TooShort);
    }
    void answerChecks()
    {
        QFETCH(bool, data);
        QFETCH(QByteArray, answer);
        QFETCH(int, verdict);
        const frames::AnswerCheck got = data ? frames::checkDataFrame(answer, 6) : frames::checkAcknowledgement(answer);
        QCOMPARE(int(got), verdict);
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
