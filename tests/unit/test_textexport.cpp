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
        QCOMPARE(lines.size(), 37);
        QCOMPARE(lines[0], QStringLiteral("P0"));
        QCOMPARE(lines[1], QStringLiteral("Label12::  vComboBox3"));
        QCOMPARE(lines[3], QStringLiteral("Label16::  vEdit2,vEdit12"));
        QCOMPARE(lines[12], QStringLiteral("Label25::  vEdit11,vEdit21"));
        QCOMPARE(lines[15], QStringLiteral("Label28::  vEdit22"));
        QCOMPARE(lines[16], QString());
        QCOMPARE(lines[17], QStringLiteral("P1"));
        QCOMPARE(lines[21], QStringLiteral("Label32::  vEdit23"));
        QCOMPARE(lines[28], QStringLiteral("Label45::  vEdit31"));
        QCOMPARE(lines[29], QString());
        QCOMPARE(lines[30], QStringLiteral("P2"));
        QCOMPARE(lines[36], QStringLiteral("Label44::  vEdit30"));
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
