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
        QCOMPARE(frames::buildWriteFrame(0x54, data), QByteArray::fromHex("1654060b2300ffff0a90"));
    }

    void writeFrameLengthsAndChecksumOverFF_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("frameLength");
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
        QCOMPARE(quint8(f.back()), quint8((code + n + 0xFF * n) & 0xFF));
    }

    // A range reaching outside the bytes sums only what is inside (nothing read before or after).
    void checksumRangeOutsideTheBytes()
    {
        // Bytes right in front of the frame, as in a larger buffer, must not count.
        static const char buffer[] = "\xff\xff\xff\xff\xff\x01\x02\xf0\xff\xff";
        const QByteArray bytes = QByteArray::fromRawData(buffer + 5, 3);
        QCOMPARE(frames::FrameChecksum(bytes, -5, 1), std::uint8_t(0x03));
        QCOMPARE(frames::FrameChecksum(bytes, 1, 99), std::uint8_t(0xf2));
        QCOMPARE(frames::FrameChecksum(bytes, -3, -1), std::uint8_t(0));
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
