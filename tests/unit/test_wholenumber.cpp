/*
 * Fixes which texts count as a 32-bit whole number, in decimal or hex, and how a refusal is
 * reported. The table drives parseWholeNumber(), which answers with an empty optional for bad
 * text; toWholeNumber() throws ConvertError instead.
 */
#include "core/params/wholenumber.h"
#include <QTest>

class TestWholeNumber : public QObject
{
    Q_OBJECT
private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("value");
        QTest::newRow("plain") << "25" << true << 25;
        QTest::newRow("leading blanks") << "   7" << true << 7;
        QTest::newRow("plus") << "+12" << true << 12;
        QTest::newRow("minus") << "-1" << true << -1;
        QTest::newRow("dollar hex") << "$1F" << true << 31;
        QTest::newRow("0x hex") << "0x1F" << true << 31;
        QTest::newRow("x hex") << "X1f" << true << 31;
        QTest::newRow("negative hex") << "-$10" << true << -16;
        // Eight hex digits fill all 32 bits and are taken as a signed pattern, so this is -1,
        // whereas the decimal 2147483648 below is an overflow.
        QTest::newRow("hex sign bit") << "$FFFFFFFF" << true << -1;
        QTest::newRow("max") << "2147483647" << true << 2147483647;
        // The LL suffix makes the constant's type explicit before the cast brings it back to int.
        QTest::newRow("min") << "-2147483648" << true << int(-2147483648LL);
        QTest::newRow("overflow") << "2147483648" << false << 0;
        QTest::newRow("hex too long") << "$100000000" << false << 0;
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("blanks only") << "  " << false << 0;
        // Blanks are skipped in front of the number but not accepted behind it.
        QTest::newRow("trailing blank") << "5 " << false << 0;
        QTest::newRow("letters") << "abc" << false << 0;
        QTest::newRow("decimal point") << "1.5" << false << 0;
        QTest::newRow("sign only") << "-" << false << 0;
        QTest::newRow("prefix only") << "0x" << false << 0;
        QTest::newRow("arabic digit") << QString::fromUtf8("\u0663") << false << 0;
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(int, value);
        const auto v = parseWholeNumber(text);
        QCOMPARE(v.has_value(), ok);
        // Refused texts have no value to read; the 0 in their rows just fills the column.
        if (ok)
            QCOMPARE(*v, value);
    }

    void conversionErrorNamesTheText()
    {
        try {
            toWholeNumber(QStringLiteral("abc"));
            // Reached if nothing was thrown, so a silent return cannot pass as success.
            QFAIL("no error");
        } catch (const ConvertError &e) {
            QCOMPARE(e.text, QStringLiteral("abc"));
            QCOMPARE(QString::fromStdString(e.what()), QStringLiteral("'abc' is not a whole number"));
        }
    }
};

QTEST_APPLESS_MAIN(TestWholeNumber)
#include "test_wholenumber.moc"
