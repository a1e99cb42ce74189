/*
 * Checks the reading and the in-place editing of a sectioned key=value file. Document takes the
 * file's bytes, changes values in them and gives the whole file back through content(); Index
 * takes bytes and answers single lookups. The expected results are whole byte arrays, so a changed
 * line end, space or letter case fails a test just as a wrong value does. Each test builds its own
 * objects from literals, so the tests share no state and may run in any order.
 */
#include "core/files/profile.h"
#include <QTest>

using profile::Document;
using profile::Index;

class TestProfile : public QObject
{
    Q_OBJECT
private slots:
    // Nothing is sorted: sections and keys stand in the order of the calls, and a second value for
    // Basic joins the header already there.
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
        // The input mixes both line ends, spaces around "=" and lower-case names. Only the touched
        // line is rewritten: "lbp = 5" becomes "lbp=42" without its spaces, while "foo = bar"
        // keeps them. WD lands before the blank line, so that line still parts the two sections.
        const QByteArray before =
            "; my bike\r\n[Mine]\r\nfoo = bar\r\n\r\n[basic]\r\nlbp = 5\r\n; note\r\nLC=3\r\n\r\n[Other]\nx=1\n";
        Document doc(before);
        doc.setValue("Basic", "LBP", "42");          // other letter case: replaced in place, the file's spelling kept
        doc.setValue("Basic", "WD", "10");           // missing key: after the section's last line
        doc.setValue("Throttle Handle", "SV", "11"); // missing section: at the end
        QCOMPARE(
            doc.content(),
            QByteArray("; my bike\r\n[Mine]\r\nfoo = bar\r\n\r\n[basic]\r\nlbp=42\r\n; note\r\nLC=3\r\nWD=10\r\n\r\n"
                       "[Other]\nx=1\n[Throttle Handle]\r\nSV=11\r\n"));
    }

    // Many values in one call give what setting them one by one gives.
    void setManyValuesAtOnce_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArrayList>("entries"); // section|key|value
        QTest::addColumn<QByteArray>("after");
        // Matching ignores letter case but writing keeps the file's names: LBP finds "LbP = 7" and
        // gives "LbP=30".
        QTest::newRow("file's spelling of key and section kept")
            << QByteArray("[BASIC]\r\nlc=20\r\nLbP = 7\r\n") << QByteArrayList{"Basic|LC|22", "Basic|LBP|30"}
            << QByteArray("[BASIC]\r\nlc=22\r\nLbP=30\r\n");
        // WD and SMS go behind the comment "; c" and before the blank line, together although X|z
        // stands between them in the list. "y=2" has no line end and gets one first. Added lines
        // end in CR LF even in a file of bare LF.
        QTest::newRow("added keys follow the last entry, in order")
            << QByteArray("[Basic]\nLC=1\n; c\n\n[X]\ny=2") << QByteArrayList{"Basic|WD|3", "X|z|4", "Basic|SMS|5"}
            << QByteArray("[Basic]\nLC=1\n; c\nWD=3\r\nSMS=5\r\n\n[X]\ny=2\r\nz=4\r\n");
        // DA comes after Throttle Handle in the list, yet belongs to the Pedal Assist section that
        // PT created.
        QTest::newRow("new sections at the end, each with its keys")
            << QByteArray("[Basic]\r\nLC=1")
            << QByteArrayList{"Pedal Assist|PT|0", "Throttle Handle|SV|9", "Pedal Assist|DA|2"}
            << QByteArray("[Basic]\r\nLC=1\r\n[Pedal Assist]\r\nPT=0\r\nDA=2\r\n[Throttle Handle]\r\nSV=9\r\n");
        // s|K|9 changes k=1 in the first [S] and leaves K=2 alone. The key n exists only in the
        // second section of that name, so it is added to the first, and n=4 stays.
        QTest::newRow("first section and first key of a name")
            << QByteArray("[S]\nk=1\nK=2\n[s]\nk=3\nn=4\n") << QByteArrayList{"s|K|9", "S|n|8"}
            << QByteArray("[S]\nk=9\nK=2\nn=8\r\n[s]\nk=3\nn=4\n");
        // The second call finds the key that the first one made: its value wins, the first
        // spelling "a" stays.
        QTest::newRow("a key set twice") << QByteArray() << QByteArrayList{"S|a|1", "S|A|2", "S|b|3"}
                                         << QByteArray("[S]\r\na=2\r\nb=3\r\n");
        QTest::newRow("empty section") << QByteArray("[S]\r\n[T]\r\n") << QByteArrayList{"S|a|1"}
                                       << QByteArray("[S]\r\na=1\r\n[T]\r\n");
        QTest::newRow("keys before any section are no entries")
            << QByteArray("a=0\n[S]\n") << QByteArrayList{"S|a|1"} << QByteArray("a=0\n[S]\na=1\r\n");
    }
    void setManyValuesAtOnce()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArrayList, entries);
        QFETCH(QByteArray, after);
        QList<profile::Entry> list;
        for (const QByteArray &e : entries) {
            // Each entry needs all three fields, since the parts are taken by index without a
            // check of their number.
            const QByteArrayList parts = e.split('|');
            list.append({parts[0], parts[1], parts[2]});
        }
        Document all(before);
        all.setValues(list);
        QCOMPARE(all.content(), after);
        // The same entries one at a time, from the same start, must end in the same bytes.
        Document each(before);
        for (const profile::Entry &e : list)
            each.setValue(e.section, e.key, e.value);
        QCOMPARE(each.content(), after);
    }

    void lastLineWithoutLineEnd()
    {
        // Without a line end put in first, the new key would run into the old value as
        // "LC=3SMS=7".
        Document doc("[Basic]\r\nLC=3");
        doc.setValue("Basic", "SMS", "7");
        QCOMPARE(doc.content(), QByteArray("[Basic]\r\nLC=3\r\nSMS=7\r\n"));
    }

    void readFirstSectionAndKeyIgnoringCase()
    {
        // DA stands twice in the first section, so 3 wins over 4. The spaces around the other DA
        // and its value are no part of either.
        const Index ini(
            "[Pedal Assist]\r\nDA=3\r\nda=4\r\n[Throttle Handle]\r\n  DA =  7 \r\n[pedal assist]\r\nSL=9\r\n");
        QCOMPARE(ini.value("pedal assist", "Da"), std::optional<QByteArray>("3"));
        QCOMPARE(ini.value("Throttle Handle", "DA"), std::optional<QByteArray>("7"));
        QVERIFY(!ini.value("Pedal Assist", "SL")); // only the first section of a name counts
        QVERIFY(!ini.value("Basic", "LC"));
    }

    void longValuesAreToldApartAndUnquoted()
    {
        // The longest value is read whole; a longer one is known as too long, never taken
        // for its first 2047 characters.
        const Index ini("[S]\r\nlong=" + QByteArray(5000, '7') + "\r\nfits=" + QByteArray(2047, '7')
                        + "\r\nq=\"12\"\r\n");
        // The key is still found when its value is too long, so a caller learns of it only by
        // asking isOverLong().
        QVERIFY(profile::isOverLong(*ini.value("S", "long")));
        QCOMPARE(*ini.value("S", "fits"), QByteArray(2047, '7'));
        QVERIFY(!profile::isOverLong(*ini.value("S", "fits")));
        QCOMPARE(*ini.value("S", "q"), QByteArray("12"));
    }

    void byteOrderMarkBeforeTheFirstSection()
    {
        // As some editors save: the mark is no part of the section's name, and an update
        // keeps it and every byte where they were, with no second section added.
        const QByteArray file = "\xEF\xBB\xBF[Basic]\r\nLC=17\r\n";
        QCOMPARE(Index(file).value("Basic", "LC"), std::optional<QByteArray>("17"));
        Document doc(file);
        doc.setValue("Basic", "LC", "19");
        QCOMPARE(doc.content(), QByteArray("\xEF\xBB\xBF[Basic]\r\nLC=19\r\n"));
        // Without a change, the bytes come back exactly as they went in.
        QCOMPARE(Document(file).content(), file);
    }

    void nonsenseNeverBreaksReading()
    {
        QByteArray junk;
        // 7919 is odd, so the low byte runs through all 256 values, line breaks, brackets and zero
        // among them, before it repeats. The largest product, 199999 * 7919, still fits a 32-bit
        // int.
        for (int i = 0; i < 200000; ++i)
            junk.append(char((i * 7919) & 0xFF));
        const Index ini(junk + "\n[Basic]\nLC=5\n" + QByteArray(3'000'000, 'x'));
        QCOMPARE(*ini.value("Basic", "LC"), QByteArray("5"));
        // The braces matter: with QByteArray() in their place, the line would declare a function
        // instead of an object.
        const Index empty(QByteArray{});
        QVERIFY(!empty.value("Basic", "LC"));
    }
};

QTEST_APPLESS_MAIN(TestProfile)
#include "test_profile.moc"
