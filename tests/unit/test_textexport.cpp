/*
 * Checks the text and the names the program gives its exported files: the lines of a parameter
 * set, the bytes a memo text becomes, and the name of a screenshot. The expected values are
 * written out in full, so a change of one caption, space or line end shows up here. The steps are
 * tested apart from each other, with no file written.
 */
#include "core/files/screenshotname.h"
#include "core/files/textexport.h"
#include "core/params/parameterset.h"
#include <QTest>

class TestTextExport : public QObject
{
    Q_OBJECT
private slots:
    // The export of a set with every value at a file's default, with the built-in English
    // captions: 37 lines, the pages from top to bottom, each caption followed by ":  " and the
    // value as the page shows it, an assist level's two limits on its row.
    void thirtySevenLines()
    {
        // The captions are compared letter by letter, odd spellings included. Some end in a colon
        // or a colon and a space of their own, hence "(V)::  10" and "Type: :  None", while "Keep
        // Current(%)" has none and shows a single colon.
        const QStringList expected = {
            "Basic",
            "Low Battery Protect(V)::  10",
            "Limited Current(A)::  10",
            "Assit0::  10,10",
            "Assit1::  10,10",
            "Assit2::  10,10",
            "Assit3::  10,10",
            "Assit4::  10,10",
            "Assit5::  10,10",
            "Assit6::  10,10",
            "Assit7::  10,10",
            "Assit8::  10,10",
            "Assit9::  10,10",
            "Wheel Diameler(Inch)::  26", // the default is the list position 10
            "Speed Meter Model::  External,Wheel Meter",
            "SpdMeter Signal::  10",
            "",
            "Pedal Assist",
            "Pedal Type: :  None",
            "Disignated Assist: :  By Display's Command",
            "Speed Limited: :  By Display's Command",
            "Start Current(%)::  10",
            "Slow-Start Mode(1-8)::  1",
            "Startup Dgree(Signal No.)::  10",
            "Work Mode(Angular Speed of pedal/wheel*10): :  Undeterminated",
            "Time of stop(x10ms): :  10",
            "Current Decay(1-8)::  10",
            "Stop Decay(x10ms)::  10",
            "Keep Current(%):  10",
            "",
            "Throttle Handle",
            "Start Voltage(x100mv): :  10",
            "End Voltage(x100mV): :  10",
            "Mode: :  Speed",
            "Designated Assist: :  By Display's Command",
            "Speed Limited: :  By Display's Command",
            "Start Current(%): :  10",
        };
        QCOMPARE(params::ParameterSet().exportLines(), expected);
    }

    void fileBytes_data()
    {
        QTest::addColumn<QString>("memo");
        QTest::addColumn<QByteArray>("bytes");
        // Every line ends in CR LF, the last one too, even where the memo has no final break.
        QTest::newRow("lines") << "a\nb" << QByteArray("a\r\nb\r\n");
        // A final break closes the last line and opens no empty one, so this gives one line end,
        // not two.
        QTest::newRow("final line break") << "a\n" << QByteArray("a\r\n");
        QTest::newRow("empty lines kept") << "a\n\nb" << QByteArray("a\r\n\r\nb\r\n");
        // No text gives no bytes at all, not a lone line end.
        QTest::newRow("empty") << "" << QByteArray();
        // The literal is split before "e" because a hex escape takes every hex digit that follows:
        // "\x9Fe" would be read as one character.
        QTest::newRow("utf-8 without bom") << QString::fromUtf8("Größe: ş")
                                           << QByteArray("Gr\xC3\xB6\xC3\x9F"
                                                         "e: \xC5\x9F\r\n");
    }
    void fileBytes()
    {
        QFETCH(QString, memo);
        QFETCH(QByteArray, bytes);
        QCOMPARE(textexport::fileBytes(memo), bytes);
    }

    void screenshotNames()
    {
        // Day, month and time all have one-digit parts here, which shows the padding with zeros: 5
        // March gives "05_03", the day first.
        const QDateTime when(QDate(2015, 3, 5), QTime(14, 7, 9));
        QCOMPARE(screenshotFileName(2, when), QStringLiteral("screenshots/QRD01_2__05_03_2015_14_07_09.jpg"));
        // The first argument moves into the name behind "QRD01_", and parts of two digits stay as
        // they are.
        QCOMPARE(screenshotFileName(1, QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58))),
                 QStringLiteral("screenshots/QRD01_1__31_12_2026_23_59_58.jpg"));
    }
};

QTEST_APPLESS_MAIN(TestTextExport)
#include "test_textexport.moc"
