/*
 * Checks the table that ties each parameter to a byte of the blocks 0x52, 0x53 and 0x54, and the
 * encoding, decoding and range checks built on it. The table-driven tests change one field or one
 * byte and keep the rest at a filler value, so a result can be traced to that single change. The
 * round trip then joins both directions and demands the same block back. Slots ending in _data
 * supply the rows, and Qt Test runs the slot of the same name once for each row.
 */
#include "core/params/paramtable.h"
#include <QHash>
#include <QTest>
#include <climits>

using namespace params;

namespace {
// A parameter by its block and key.
using Id = QPair<int, QString>;
// The key alone is not unique: DA, SL and SC occur in block 0x53 and again in 0x54.
Id id(const Parameter &p) { return {p.block, QLatin1String(p.key)}; }

// A page as the controls would hold it: every field valid unless a test changes it.
struct Page {
    QHash<Id, FieldValue> fields;
    Page()
    {
        // Position 1 and the number 10 are accepted for every field, even the two-entry MODE list,
        // so a refusal in a test comes from the field that test changed.
        for (const Parameter &p : Parameters)
            fields[id(p)] = p.kind == Kind::List ? FieldValue{QString(), 1} : FieldValue{QStringLiteral("10"), -1};
        // The wheel gets text as well as a position, because it is encoded from its text: 26
        // becomes byte 52. The general default would leave it empty.
        fields[{0x52, QStringLiteral("WD")}] = {QStringLiteral("26"), 10};
    }
    EncodedBlock encode(std::uint8_t block) const
    {
        // encodeBlock asks for each field through the callback. A field missing from the hash
        // would come back as a default FieldValue, which is why the constructor fills them all.
        return encodeBlock(block, [this](const Parameter &p) { return fields.value(id(p)); });
    }
};

// Holds one block at a time, so the key is enough here without the block number.
QHash<QString, FieldValue> decodeFields(std::uint8_t block, const QByteArray &data)
{
    QHash<QString, FieldValue> out;
    decodeBlock(block, data, [&](const Parameter &p, const FieldValue &v) { out[QLatin1String(p.key)] = v; });
    return out;
}

QByteArray blockWith(std::uint8_t block, int position, int byte)
{
    // Block 0x52 has 24 bytes for 25 parameters because SMM and SMS share the last one. The
    // position passed in must be below this length.
    const int n = block == 0x52 ? 24 : block == 0x53 ? 11 : 6;
    // The filler 1 is no valid wheel byte, which does no harm because decode() looks only at the
    // field under test.
    QByteArray data(n, char(1));
    data[position] = char(byte);
    return data;
}
} // namespace

class TestParams : public QObject
{
    Q_OBJECT
private slots:
    void tableShape()
    {
        QCOMPARE(int(Parameters.size()), 42);
        int perBlock[3] = {};
        // pageIndex turns the blocks 0x52, 0x53 and 0x54 into 0, 1 and 2, the order of the counts
        // below.
        for (const Parameter &p : Parameters)
            ++perBlock[pageIndex(p.block)];
        QCOMPARE(perBlock[0], 25);
        QCOMPARE(perBlock[1], 11);
        QCOMPARE(perBlock[2], 6);
    }

    // In each row text and index are the input, position and byte the expected output. Number
    // fields carry index -1 and lists carry an empty text; only the wheel may use both.
    void encode_data()
    {
        QTest::addColumn<int>("block");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("byte");
        QTest::newRow("LBP text") << 0x52 << "LBP"
                                  << "38" << -1 << 0 << 38;
        QTest::newRow("LC") << 0x52 << "LC"
                            << "25" << -1 << 1 << 25;
        // 255 is the largest value a byte holds. Position 21 is the last one before the wheel.
        QTest::newRow("ALBP9 255") << 0x52 << "ALBP9"
                                   << "255" << -1 << 21 << 255;
        // The wheel byte counts half inches: 16 gives 32 and 30 gives 60.
        QTest::newRow("WD 16") << 0x52 << "WD"
                               << "16" << 0 << 22 << 32;
        QTest::newRow("WD 30") << 0x52 << "WD"
                               << "30" << 15 << 22 << 60;
        // 700C is the exception to doubling. It has the fixed byte 55, between 27 inches (54) and
        // 28 inches (56).
        QTest::newRow("WD 700C") << 0x52 << "WD"
                                 << "700C" << 12 << 22 << 55;
        // A typed size has no list position, so the byte must come from the text: 24 doubled is
        // 48.
        QTest::newRow("WD typed") << 0x52 << "WD"
                                  << "24" << -1 << 22 << 48;
        QTest::newRow("PT") << 0x53 << "PT"
                            << "" << 3 << 0 << 3;
        // In the DA list position 0 is byte 255, and every later position is one above its byte:
        // position 1 gives 0 and position 10 gives 9.
        QTest::newRow("DA display") << 0x53 << "DA"
                                    << "" << 0 << 1 << 255;
        QTest::newRow("DA 0") << 0x53 << "DA"
                              << "" << 1 << 1 << 0;
        QTest::newRow("DA 9") << 0x53 << "DA"
                              << "" << 10 << 1 << 9;
        // In the SL list position 0 is again 255. The others add 14, so position 1 gives 15 and
        // position 26 gives 40.
        QTest::newRow("SL display") << 0x53 << "SL"
                                    << "" << 0 << 2 << 255;
        QTest::newRow("SL 15") << 0x53 << "SL"
                               << "" << 1 << 2 << 15;
        QTest::newRow("SL 40") << 0x53 << "SL"
                               << "" << 26 << 2 << 40;
        // SSM has no entry for 255; its byte is the position plus 1, from 1 to 8.
        QTest::newRow("SSM 1") << 0x53 << "SSM"
                               << "" << 0 << 4 << 1;
        QTest::newRow("SSM 8") << 0x53 << "SSM"
                               << "" << 7 << 4 << 8;
        // WM starts with 255 too, then adds 9: position 1 is 10 and position 71 is 80.
        QTest::newRow("WM undetermined") << 0x53 << "WM"
                                         << "" << 0 << 6 << 255;
        QTest::newRow("WM 80") << 0x53 << "WM"
                               << "" << 71 << 6 << 80;
        QTest::newRow("KC") << 0x53 << "KC"
                            << "100" << -1 << 10 << 100;
        QTest::newRow("SV") << 0x54 << "SV"
                            << "11" << -1 << 0 << 11;
        QTest::newRow("MODE current") << 0x54 << "MODE"
                                      << "" << 1 << 2 << 1;
        QTest::newRow("throttle DA display") << 0x54 << "DA"
                                             << "" << 0 << 3 << 255;
        QTest::newRow("throttle SL 16") << 0x54 << "SL"
                                        << "" << 2 << 4 << 16;
        // The values 17 and 19 go into the block unchanged, as ordinary data.
        QTest::newRow("data 0x11") << 0x54 << "SC"
                                   << "17" << -1 << 5 << 0x11;
        QTest::newRow("data 0x13") << 0x54 << "EV"
                                   << "19" << -1 << 1 << 0x13;
    }
    void encode()
    {
        QFETCH(int, block);
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(int, index);
        QFETCH(int, position);
        QFETCH(int, byte);
        Page page;
        page.fields[{block, key}] = {text, index};
        const EncodedBlock e = page.encode(std::uint8_t(block));
        // Must come before the byte is read: a refused block has empty data, and QVERIFY leaves
        // the slot on failure.
        QVERIFY(e.ok());
        // Plain char may be signed, so 255 could compare as -1. Both sides are cast to the
        // unsigned type first.
        QCOMPARE(quint8(e.data[position]), quint8(byte));
    }

    // The two high bits hold the model and the six low bits the signal count. Position 1 with 36
    // is 0x40 + 0x24 = 0x64; position 2 writes both high bits, so with 24 it is 0xC0 + 0x18 =
    // 0xD8.
    void speedMeterByteCombinesTwoFields_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QString>("signalText");
        QTest::addColumn<int>("byte");
        QTest::newRow("external 1") << 0 << "1" << 0x01;
        QTest::newRow("internal 36") << 1 << "36" << 0x64;
        QTest::newRow("motor phase 24") << 2 << "24" << 0xD8;
    }
    void speedMeterByteCombinesTwoFields()
    {
        QFETCH(int, model);
        QFETCH(QString, signalText);
        QFETCH(int, byte);
        Page page;
        page.fields[{0x52, QStringLiteral("SMM")}] = {QString(), model};
        page.fields[{0x52, QStringLiteral("SMS")}] = {signalText, -1};
        QCOMPARE(quint8(page.encode(0x52).data[23]), quint8(byte));
    }

    // An empty message means that the row checks only the kind of error, the parameter and its
    // text.
    void encodingRefusals_data()
    {
        QTest::addColumn<int>("block");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("message");
        // The enum values travel as int, so the type needs no registration with Qt's meta-type
        // system.
        const int nan = int(EncodeError::NotANumber), big = int(EncodeError::OutOfByteRange),
                  none = int(EncodeError::NoSelection);
        QTest::newRow("empty field") << 0x52 << "ALC3"
                                     << "" << -1 << nan << "";
        QTest::newRow("LBP letters") << 0x52 << "LBP"
                                     << "abc" << -1 << nan << "";
        QTest::newRow("ALC above 255") << 0x52 << "ALC0"
                                       << "256" << -1 << big
                                       << "The Limit Current0 is out of range,Please input again.";
        QTest::newRow("LBP above 255") << 0x52 << "LBP"
                                       << "300" << -1 << big
                                       << "The Low Battery Protect is out of range,Please input again.";
        // 128 would fit a byte by itself, but the limit applies after doubling, and 256 does not
        // fit.
        QTest::newRow("WD doubles past 255")
            << 0x52 << "WD"
            << "128" << -1 << big << "The Wheel Diameter is out of range,Please input again.";
        // -1 is a readable number, so it counts as out of range and not as text that is no number.
        QTest::newRow("negative from a file")
            << 0x52 << "ALBP0"
            << "-1" << -1 << big << "The Limit SPD0 is out of range,Please input again.";
        // A list with index -1 has no entry chosen. That is an error of its own, with its own
        // wording.
        QTest::newRow("no pedal type") << 0x53 << "PT"
                                       << "" << -1 << none << "The Pedal Type is not selected,Please select again.";
        QTest::newRow("no throttle mode") << 0x54 << "MODE"
                                          << "" << -1 << none << "The Mode is not selected,Please select again.";
    }
    void encodingRefusals()
    {
        QFETCH(int, block);
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(int, index);
        QFETCH(int, error);
        QFETCH(QString, message);
        Page page;
        page.fields[{block, key}] = {text, index};
        const EncodedBlock e = page.encode(std::uint8_t(block));
        QCOMPARE(int(e.error), error);
        // A refusal gives no partial block, so a caller has nothing it could send by mistake.
        QVERIFY(e.data.isEmpty());
        // All other fields of the page are valid, so the parameter named must be the one this row
        // changed.
        QCOMPARE(QLatin1String(e.failed->key), key);
        QCOMPARE(e.failedText, text);
        if (!message.isEmpty())
            QCOMPARE(encodeErrorMessage(e), message);
    }

    // These rows run the other way: position and byte are the input, text and index the result. A
    // byte that matches no list entry gives index -1.
    void decode_data()
    {
        QTest::addColumn<int>("block");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("byte");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("index");
        // A number field shows its byte as text, whatever the value.
        QTest::newRow("LBP not in list") << 0x52 << 0 << 60 << "LBP"
                                         << "60" << -1;
        QTest::newRow("LC") << 0x52 << 1 << 0x11 << "LC"
                            << "17" << -1;
        QTest::newRow("WD 32") << 0x52 << 22 << 32 << "WD"
                               << "" << 0;
        // An odd byte goes to the next whole inch: 33 becomes 34, which is 17 inches at position
        // 1.
        QTest::newRow("WD 33 rounds up") << 0x52 << 22 << 33 << "WD"
                                         << "" << 1;
        QTest::newRow("WD 54") << 0x52 << 22 << 54 << "WD"
                               << "" << 11;
        // 55 must be recognised before the rounding, which would make it 28 inches.
        QTest::newRow("WD 55 is 700C") << 0x52 << 22 << 55 << "WD"
                                       << "" << 12;
        // 700C takes position 12, so the sizes after it move up by one: 56 is 28 inches, 12 places
        // after 16, but stands at 13.
        QTest::newRow("WD 56") << 0x52 << 22 << 56 << "WD"
                               << "" << 13;
        QTest::newRow("WD 60") << 0x52 << 22 << 60 << "WD"
                               << "" << 15;
        // The sizes run from 16 to 30 inches, bytes 32 to 60. Bytes outside are not pulled to the
        // nearest entry but leave the wheel without a selection.
        QTest::newRow("WD 30 below") << 0x52 << 22 << 30 << "WD"
                                     << "" << -1;
        QTest::newRow("WD 61 above") << 0x52 << 22 << 61 << "WD"
                                     << "" << -1;
        // 0x98 is 10 011000 in bits. The high pair 10 selects position 2 just as 11 does, and the
        // low six bits are 24. Encoding writes 11, so this byte would come back as 0xD8.
        QTest::newRow("SMM 10 pattern") << 0x52 << 23 << 0x98 << "SMM"
                                        << "" << 2;
        QTest::newRow("SMS low bits") << 0x52 << 23 << 0x98 << "SMS"
                                      << "24" << -1;
        QTest::newRow("SMM internal") << 0x52 << 23 << 0x41 << "SMM"
                                      << "" << 1;
        QTest::newRow("PT outside") << 0x53 << 0 << 4 << "PT"
                                    << "" << -1;
        QTest::newRow("DA 255") << 0x53 << 1 << 255 << "DA"
                                << "" << 0;
        QTest::newRow("DA 9") << 0x53 << 1 << 9 << "DA"
                              << "" << 10;
        // DA knows 0 to 9 and 255; the values between have no entry.
        QTest::newRow("DA 12 outside") << 0x53 << 1 << 12 << "DA"
                                       << "" << -1;
        QTest::newRow("SL 15") << 0x53 << 2 << 15 << "SL"
                               << "" << 1;
        QTest::newRow("SL 41 outside") << 0x53 << 2 << 41 << "SL"
                                       << "" << -1;
        // Taking off the offset of 14 would give position 0, which belongs to 255. The byte must
        // therefore be refused before the subtraction counts.
        QTest::newRow("SL 14 is no entry") << 0x53 << 2 << 14 << "SL"
                                           << "" << -1;
        QTest::newRow("SSM 0 outside") << 0x53 << 4 << 0 << "SSM"
                                       << "" << -1;
        QTest::newRow("SSM 8") << 0x53 << 4 << 8 << "SSM"
                               << "" << 7;
        QTest::newRow("WM 255") << 0x53 << 6 << 255 << "WM"
                                << "" << 0;
        // The same trap as SL 14: 9 less the offset of 9 would land on position 0, the entry for
        // 255.
        QTest::newRow("WM 9 is no entry") << 0x53 << 6 << 9 << "WM"
                                          << "" << -1;
        QTest::newRow("WM 80") << 0x53 << 6 << 80 << "WM"
                               << "" << 71;
        QTest::newRow("MODE 2 outside") << 0x54 << 2 << 2 << "MODE"
                                        << "" << -1;
        QTest::newRow("SC throttle") << 0x54 << 5 << 0x13 << "SC"
                                     << "19" << -1;
    }
    void decode()
    {
        QFETCH(int, block);
        QFETCH(int, position);
        QFETCH(int, byte);
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(int, index);
        const auto fields = decodeFields(std::uint8_t(block), blockWith(std::uint8_t(block), position, byte));
        // Reading a missing key from a const QHash gives a default value without complaint, so
        // presence is checked first.
        QVERIFY(fields.contains(key));
        QCOMPARE(fields[key].text, text);
        QCOMPARE(fields[key].index, index);
    }

    // Every byte a controller may hold for a parameter comes back unchanged after
    // decoding it into the page and encoding the page again; a block made only of such
    // bytes is never refused.
    void roundTripKeepsEveryValidByte()
    {
        // Both ends are included.
        const auto range = [](int from, int to) {
            QList<int> out;
            for (int b = from; b <= to; ++b)
                out << b;
            return out;
        };
        const QList<int> any = range(0, 255);
        // Odd bytes other than 55 are left out because they do not survive: 33 decodes to 17
        // inches and would come back as 34.
        QList<int> wheel; // half inches of 16 .. 27, 700C, 28 .. 30 inch
        for (int inch = 16; inch <= 27; ++inch)
            wheel << 2 * inch;
        wheel << 55 << 56 << 58 << 60;
        // Pattern 10 is left out because it decodes like 11 and is encoded as 11, so it would come
        // back changed.
        QList<int> speedMeter; // patterns 00, 01 and 11 with any signal count
        for (int high : {0x00, 0x40, 0xC0})
            for (int low = 0; low < 64; ++low)
                speedMeter << high + low;
        const QList<int> assist = range(0, 9) << 255;
        const QList<int> speedLimit = range(15, 40) << 255;
        const QList<int> workMode = range(10, 80) << 255;
        // The index in each of these lists is the byte's position in the block, so they need
        // exactly 24, 11 and 6 entries in block order.
        const QList<QList<int>> basic = {any, any, any, any, any, any, any, any, any, any, any,   any,
                                         any, any, any, any, any, any, any, any, any, any, wheel, speedMeter};
        const QList<QList<int>> pedal = {range(0, 3), assist, speedLimit, any, range(1, 8), any,
                                         workMode,    any,    any,        any, any};
        const QList<QList<int>> throttle = {any, any, range(0, 1), assist, speedLimit, any};
        // The entries of the wheel list, as the page shows them.
        const QStringList wheelEntries = {"16", "17", "18", "19", "20",   "21", "22", "23",
                                          "24", "25", "26", "27", "700C", "28", "29", "30"};

        const std::pair<std::uint8_t, QList<QList<int>>> blocks[] = {{0x52, basic}, {0x53, pedal}, {0x54, throttle}};
        for (const auto &[block, valid] : blocks) {
            // Each valid byte at its place, the others at their first and at their last valid byte.
            for (bool last : {false, true}) {
                // Trying both ends puts two different neighbours beside each tested byte. In the
                // 0x53 block, for example, PT is 0 in one pass and 3 in the other.
                QByteArray base;
                for (const QList<int> &bytes : valid)
                    base.append(char(last ? bytes.back() : bytes.front()));
                for (int i = 0; i < valid.size(); ++i) {
                    for (int b : valid[i]) {
                        // A fresh copy each time, so exactly one byte differs from the base.
                        QByteArray data = base;
                        data[i] = char(b);
                        QHash<Id, FieldValue> page;
                        decodeBlock(block, data, [&](const Parameter &p, const FieldValue &v) {
                            FieldValue shown = v;
                            // Decoding gives the wheel only a position, while encoding needs its
                            // text. This stands for the page, where choosing entry 12 shows 700C.
                            // An index of -1 would give an empty text, and the encoding would then
                            // be refused.
                            if (p.coding == Coding::WheelDiameter)
                                shown.text = wheelEntries.value(v.index);
                            page[id(p)] = shown;
                        });
                        const EncodedBlock e = encodeBlock(block, [&](const Parameter &p) { return page[id(p)]; });
                        // Checked before the comparison so that a refusal prints the whole block
                        // that caused it.
                        QVERIFY2(e.ok(), qPrintable(QStringLiteral("block %1 refused %2")
                                                        .arg(block, 0, 16)
                                                        .arg(QString::fromLatin1(data.toHex(' ')))));
                        // Compares the full block, so a byte that spoils a neighbour is caught as
                        // well.
                        QCOMPARE(e.data.toHex(' '), data.toHex(' '));
                    }
                }
            }
        }
    }

    // Every range check of each write, in its order: what it checks, its limits and its
    // message, written out; LC's upper limit is the controller's maximum current.
    void checkTablesInOrder()
    {
        struct Row {
            const char *key;
            std::uint8_t block;
            qint64 min, max; // max -1: the controller's maximum current
            const char *message;
        };
        // A max of -1 stands for the controller's current; for such a row the flag is compared in
        // place of the two limits.
        const Row lc{"LC", 0x52, LLONG_MIN, -1, "The Limited Current is out of range,Please input again."};
        const Row sms{"SMS", 0x52, 1, 36, "The SpdMeter Signal is out of range,Please input again."};
        const Row sc{"SC", 0x53, 1, 100, "The Start Current is out of range,Please input again."};
        const Row sdn{"SDN", 0x53, 1, 20, "The Startup Dgree is out of range,Please input again."};
        const Row ts{"TS", 0x53, 0, 255, "The Time of stop is out of range,Please input again."};
        const Row cd{"CD", 0x53, 1, 8, "The Current Decay is out of range,Please input again."};
        const Row sd{"SD", 0x53, 0, 255, "The Stop Decay is out of range,Please input again."};
        const Row kc{"KC", 0x53, 1, 100, "The Keep Current is out of range,Please input again."};
        const Row sv{"SV", 0x54, 0, 50, "The Start Voltage is out of range,Please input again."};
        const Row ev{"EV", 0x54, 0, 50, "The End Voltage is out of range,Please input again."};
        // Same key and message as the pedal row above. Only the block tells them apart, so same()
        // compares it too.
        const Row tsc{"SC", 0x54, 1, 100, "The Start Current is out of range,Please input again."};
        // A failed QCOMPARE leaves only this lambda. The test is marked as failed, but the calls
        // for the other tables still run.
        const auto same = [](std::span<const RangeCheck> table, const QList<Row> &expected) {
            // The sizes must agree before the loop, which indexes the table by the length of the
            // expected list.
            QCOMPARE(int(table.size()), int(expected.size()));
            for (int i = 0; i < int(expected.size()); ++i) {
                const RangeCheck &c = table[i];
                const Row &e = expected[i];
                QCOMPARE(QLatin1String(c.key), QLatin1String(e.key));
                QCOMPARE(int(c.block), int(e.block));
                QCOMPARE(c.maxIsControllerCurrent, e.max == -1);
                if (e.max != -1) {
                    QCOMPARE(c.min, e.min);
                    QCOMPARE(c.max, e.max);
                }
                QCOMPARE(QLatin1String(c.message), QLatin1String(e.message));
            }
        };
        same(basicChecks(), {lc, sms});
        // KC directly follows SD here, while the flash table moves it behind the throttle rows.
        // The order matters because the first failing check decides which message the user gets.
        same(pedalAssistChecks(), {sc, sdn, ts, cd, sd, kc});
        same(throttleChecks(), {sv, ev, tsc});
        // Write Flash: the pages from top to bottom, KC last.
        same(flashChecks(), {lc, sms, sc, sdn, ts, cd, sd, sv, ev, tsc, kc});
    }
};

// The table functions need neither an event loop nor an application object, so the tests run
// without one.
QTEST_APPLESS_MAIN(TestParams)
#include "test_params.moc"
