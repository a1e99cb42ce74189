#include "core/files/screenshotname.h"
#include "core/files/textexport.h"
#include <QTest>

class TestTextExport : public QObject
{
    Q_OBJECT
private slots:
    void thirtySevenLines()
    {
        const QStringList lines = textexport::buildLines([](const QString &name) {
            if (name.startsWith("page:"))
                return QStringLiteral("P") + name.mid(5);
            if (name.startsWith("Label"))
                return name + QStringLiteral(":"); // captions may already end with a colon
            return QStringLiteral("v") + name;
        });
        // Every line, in the order of the pages from top to bottom.
        const QStringList expected = {
            "P0",
            "Label12::  vComboBox3",
            "Label13::  vEdit1",
            "Label16::  vEdit2,vEdit12",
            "Label17::  vEdit3,vEdit13",
            "Label18::  vEdit4,vEdit14",
            "Label19::  vEdit5,vEdit15",
            "Label20::  vEdit6,vEdit16",
            "Label21::  vEdit7,vEdit17",
            "Label22::  vEdit8,vEdit18",
            "Label23::  vEdit9,vEdit19",
            "Label24::  vEdit10,vEdit20",
            "Label25::  vEdit11,vEdit21",
            "Label26::  vComboBox4",
            "Label27::  vComboBox5",
            "Label28::  vEdit22",
            "",
            "P1",
            "Label29::  vComboBox6",
            "Label30::  vComboBox7",
            "Label31::  vComboBox8",
            "Label32::  vEdit23",
            "Label33::  vComboBox9",
            "Label34::  vEdit24",
            "Label35::  vComboBox10",
            "Label36::  vEdit25",
            "Label37::  vEdit26",
            "Label38::  vEdit27",
            "Label45::  vEdit31",
            "",
            "P2",
            "Label39::  vEdit28",
            "Label40::  vEdit29",
            "Label41::  vComboBox11",
            "Label42::  vComboBox12",
            "Label43::  vComboBox13",
            "Label44::  vEdit30",
        };
        QCOMPARE(lines, expected);
    }

    void fileBytes_data()
    {
        QTest::addColumn<QString>("memo");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("lines") << "a\nb" << QByteArray("a\r\nb\r\n");
        QTest::newRow("final line break") << "a\n" << QByteArray("a\r\n");
        QTest::newRow("empty lines kept") << "a\n\nb" << QByteArray("a\r\n\r\nb\r\n");
        QTest::newRow("empty") << "" << QByteArray();
        QTest::newRow("utf-8 without bom") << QString::fromUtf8("Größe: ş") << QByteArray("Gr\xC3\xB6\xC3\x9F" "e: \xC5\x9F\r\n");
    }
    void fileBytes()
    {
        QFETCH(QString, memo);
        QFETCH(QByteArray, bytes);
        QCOMPARE(textexport::fileBytes(memo), bytes);
    }

    void screenshotNames()
    {
        const QDateTime when(QDate(2015, 3, 5), QTime(14, 7, 9));
        QCOMPARE(screenshotFileName(2, when), QStringLiteral("screenshots/QRD01_2__05_03_2015_14_07_09.jpg"));
        QCOMPARE(screenshotFileName(1, QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58))),
                 QStringLiteral("screenshots/QRD01_1__31_12_2026_23_59_58.jpg"));
    }
};

QTEST_APPLESS_MAIN(TestTextExport)
#include "test_textexport.moc"
