#include "core/files/profile.h"
#include <QTest>

using profile::Document;
using profile::Index;

class TestProfile : public QObject
{
    Q_OBJECT
private slots:
    void newFileIsSectionsAndKeysInOrder()
    {
        Document doc;
        doc.setValue("Basic", "LBP", "10");
        doc.setValue("Basic", "LC", "10");
        doc.setValue("Pedal Assist", "PT", "0");
        QCOMPARE(doc.content(), QByteArray("[Basic]\r\nLBP=10\r\nLC=10\r\n[Pedal Assist]\r\nPT=0\r\n"));
    }

    void updateKeepsForeignLinesInPlace()
    {
        const QByteArray before = "; my bike\r\n[Mine]\r\nfoo = bar\r\n\r\n[basic]\r\nlbp = 5\r\n; note\r\nLC=3\r\n\r\n[Other]\nx=1\n";
        Document doc(before);
        doc.setValue("Basic", "LBP", "42");   // other letter case, replaced in place
        doc.setValue("Basic", "WD", "10");    // missing key: after the section's last line
        doc.setValue("Throttle Handle", "SV", "11"); // missing section: at the end
        QCOMPARE(doc.content(), QByteArray("; my bike\r\n[Mine]\r\nfoo = bar\r\n\r\n[basic]\r\nLBP=42\r\n; note\r\nLC=3\r\nWD=10\r\n\r\n"
                                           "[Other]\nx=1\n[Throttle Handle]\r\nSV=11\r\n"));
    }

    void lastLineWithoutLineEnd()
    {
        Document doc("[Basic]\r\nLC=3");
        doc.setValue("Basic", "SMS", "7");
        QCOMPARE(doc.content(), QByteArray("[Basic]\r\nLC=3\r\nSMS=7\r\n"));
    }

    void readFirstSectionAndKeyIgnoringCase()
    {
        const Index ini("[Pedal Assist]\r\nDA=3\r\nda=4\r\n[Throttle Handle]\r\n  DA =  7 \r\n[pedal assist]\r\nSL=9\r\n");
        QCOMPARE(ini.value("pedal assist", "Da"), std::optional<QByteArray>("3"));
        QCOMPARE(ini.value("Throttle Handle", "DA"), std::optional<QByteArray>("7"));
        QVERIFY(!ini.value("Pedal Assist", "SL")); // only the first section of a name counts
        QVERIFY(!ini.value("Basic", "LC"));
    }

    void valuesAreCutAndUnquoted()
    {
        const Index ini("[S]\r\nlong=" + QByteArray(5000, '7') + "\r\nq=\"12\"\r\n");
        QCOMPARE(ini.value("S", "long")->size(), profile::MaxValueLength);
        QCOMPARE(*ini.value("S", "q"), QByteArray("12"));
    }

    void nonsenseNeverBreaksReading()
    {
        QByteArray junk;
        for (int i = 0; i < 200000; ++i)
            junk.append(char((i * 7919) & 0xFF));
        const Index ini(junk + "\n[Basic]\nLC=5\n" + QByteArray(3'000'000, 'x'));
        QCOMPARE(*ini.value("Basic", "LC"), QByteArray("5"));
        const Index empty(QByteArray{});
        QVERIFY(!empty.value("Basic", "LC"));
    }
};

QTEST_APPLESS_MAIN(TestProfile)
#include "test_profile.moc"
