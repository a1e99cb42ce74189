/*
 * Turns the controller's settings between what a page holds and the bytes of its three blocks,
 * driven by one table. encodeBlock asks a reader for each parameter of a block, has encodeOne code
 * the answer and adds it into the data; decodeBlock walks the same rows the other way and hands
 * the values to a writer. listEntry gives the texts for the positions both directions use, so the
 * three switches over the coding must agree. Encoding only makes sure that a value fits its byte;
 * the narrower range checks are separate tables which the caller has to run.
 */
#include "core/params/paramtable.h"
#include "core/link/frames.h"
#include "core/params/wholenumber.h"

namespace params {

namespace {
// The codes must stay consecutive, since pageIndex subtracts the first one: 0x54 - 0x52 = 2.
constexpr std::uint8_t B = 0x52, P = 0x53, T = 0x54;
using K = Kind;
using C = Coding;
} // namespace

// A row is found by block and key together, as DA, SL and SC stand in both the pedal and the
// throttle block. Row order is not byte order: WM fills byte 6 but comes before SC in byte 3, so
// take the place from dataByte. SMM and SMS share byte 23.
const std::array<Parameter, ParameterCount> Parameters = {{
    {"LBP", B, 0, K::ListByText, C::Plain, 1, 0, 10, "Low Battery Protect", "V"},
    {"LC", B, 1, K::Number, C::Plain, 2, 0, 10, "Limited Current", "A"},
    {"ALC0", B, 2, K::Number, C::Plain, 3, 0, 10, "Limit Current0", "%"},
    {"ALC1", B, 3, K::Number, C::Plain, 3, 0, 10, "Limit Current1", "%"},
    {"ALC2", B, 4, K::Number, C::Plain, 3, 0, 10, "Limit Current2", "%"},
    {"ALC3", B, 5, K::Number, C::Plain, 3, 0, 10, "Limit Current3", "%"},
    {"ALC4", B, 6, K::Number, C::Plain, 3, 0, 10, "Limit Current4", "%"},
    {"ALC5", B, 7, K::Number, C::Plain, 3, 0, 10, "Limit Current5", "%"},
    {"ALC6", B, 8, K::Number, C::Plain, 3, 0, 10, "Limit Current6", "%"},
    {"ALC7", B, 9, K::Number, C::Plain, 3, 0, 10, "Limit Current7", "%"},
    {"ALC8", B, 10, K::Number, C::Plain, 3, 0, 10, "Limit Current8", "%"},
    {"ALC9", B, 11, K::Number, C::Plain, 3, 0, 10, "Limit Current9", "%"},
    {"ALBP0", B, 12, K::Number, C::Plain, 3, 0, 10, "Limit SPD0", "%"},
    {"ALBP1", B, 13, K::Number, C::Plain, 3, 0, 10, "Limit SPD1", "%"},
    {"ALBP2", B, 14, K::Number, C::Plain, 3, 0, 10, "Limit SPD2", "%"},
    {"ALBP3", B, 15, K::Number, C::Plain, 3, 0, 10, "Limit SPD3", "%"},
    {"ALBP4", B, 16, K::Number, C::Plain, 3, 0, 10, "Limit SPD4", "%"},
    {"ALBP5", B, 17, K::Number, C::Plain, 3, 0, 10, "Limit SPD5", "%"},
    {"ALBP6", B, 18, K::Number, C::Plain, 3, 0, 10, "Limit SPD6", "%"},
    {"ALBP7", B, 19, K::Number, C::Plain, 3, 0, 10, "Limit SPD7", "%"},
    {"ALBP8", B, 20, K::Number, C::Plain, 3, 0, 10, "Limit SPD8", "%"},
    {"ALBP9", B, 21, K::Number, C::Plain, 3, 0, 10, "Limit SPD9", "%"},
    {"WD", B, 22, K::ListByText, C::WheelDiameter, 4, 16, 10, "Wheel Diameter", "\""},
    {"SMM", B, 23, K::List, C::SpeedMeterModel, 5, 3, 0, "Speed Meter Model"},
    {"SMS", B, 23, K::Number, C::SpeedMeterSignal, 6, 0, 10, "SpdMeter Signal"},
    {"PT", P, 0, K::List, C::Position, 7, 4, 0, "Pedal Type"},
    {"DA", P, 1, K::List, C::AssistLevel, 8, 11, 0, "Disignated Assist"},
    {"SL", P, 2, K::List, C::SpeedLimit, 9, 27, 0, "Speed Limited", "km/h"},
    {"SSM", P, 4, K::List, C::SlowStart, 11, 8, 0, "Slow-Start Mode"},
    {"WM", P, 6, K::List, C::WorkMode, 13, 72, 0, "Work Mode"},
    {"SC", P, 3, K::Number, C::Plain, 10, 0, 10, "Start Current", "%"},
    {"SDN", P, 5, K::Number, C::Plain, 12, 0, 10, "Startup Dgree"},
    {"TS", P, 7, K::Number, C::Plain, 14, 0, 10, "Time of stop", "x10ms"},
    {"CD", P, 8, K::Number, C::Plain, 15, 0, 10, "Current Decay"},
    {"SD", P, 9, K::Number, C::Plain, 16, 0, 10, "Stop Decay", "x10ms"},
    {"KC", P, 10, K::Number, C::Plain, 17, 0, 10, "Keep Current", "%"},
    {"SV", T, 0, K::Number, C::Plain, 18, 0, 10, "Start Voltage", "x100mV"},
    {"EV", T, 1, K::Number, C::Plain, 19, 0, 10, "End Voltage", "x100mV"},
    {"MODE", T, 2, K::List, C::Position, 20, 2, 0, "Mode"},
    {"DA", T, 3, K::List, C::AssistLevel, 21, 11, 0, "Designated Assist"},
    {"SL", T, 4, K::List, C::SpeedLimit, 22, 27, 0, "Speed Limited", "km/h"},
    {"SC", T, 5, K::Number, C::Plain, 23, 0, 10, "Start Current", "%"},
}};

// Preset files name their sections by these texts, compared without case, so changing one changes
// which files load.
const char *sectionName(std::uint8_t block)
{
    switch (block) {
    case B: return "Basic";
    case P: return "Pedal Assist";
    case T: return "Throttle Handle";
    default: return "";
    }
}

int pageIndex(std::uint8_t block) { return block - B; }

namespace {

// Positions 0 to 11 are 16 to 27 inches, then comes "700C", and 13 to 15 are 28 to 30 inches,
// shifted by one.
constexpr int WheelDiameter700C = 12;
constexpr std::uint8_t SpeedMeterHighBits[] = {0x00, 0x40, 0xC0};

struct ByteOrError {
    int value = 0;
    EncodeError error = EncodeError::None;
};

// The product is formed in 64 bits so that a large entry cannot overflow before the byte check.
// With factor 2 the largest number accepted is 127, as 128 * 2 = 256 no longer fits.
ByteOrError numberByte(const QString &text, qint64 factor = 1)
{
    const auto v = parseWholeNumber(text);
    if (!v)
        return {0, EncodeError::NotANumber};
    const qint64 b = qint64(*v) * factor;
    if (b < 0 || b > 255)
        return {0, EncodeError::OutOfByteRange};
    return {int(b), EncodeError::None};
}

ByteOrError encodeOne(const Parameter &p, const FieldValue &v)
{
    // Pure lists need a valid position, checked before the switch because SpeedMeterModel uses it
    // as an array index. LBP and WD are read by their text, which may be typed by hand and have no
    // position.
    const bool isList = p.kind == Kind::List;
    if (isList && (v.index < 0 || v.index >= p.listSize))
        return {0, EncodeError::NoSelection};
    switch (p.coding) {
    case Coding::Plain: return numberByte(v.text);
    case Coding::WheelDiameter:
        // Doubling a whole number gives an even byte, so the odd 55 is free for "700C", between 54
        // for 27 inches and 56 for 28. The position decides here and the text is not read.
        if (v.index == WheelDiameter700C)
            return {55, EncodeError::None};
        return numberByte(v.text, 2);
    case Coding::SpeedMeterModel: return {SpeedMeterHighBits[v.index], EncodeError::None};
    // Only six bits belong to the signal: 63 passes, while 64 would spill into the model's bits.
    case Coding::SpeedMeterSignal: {
        auto r = numberByte(v.text);
        if (r.error == EncodeError::None && r.value > 0x3F)
            r.error = EncodeError::OutOfByteRange;
        return r;
    }
    case Coding::Position: return {v.index, EncodeError::None};
    // Position 0 leaves the choice to the display and is sent as 255; the levels start at position
    // 1, so position 4 gives level 3.
    case Coding::AssistLevel: return {v.index == 0 ? 255 : v.index - 1, EncodeError::None};
    case Coding::SpeedLimit: return {v.index == 0 ? 255 : v.index + 14, EncodeError::None};
    case Coding::SlowStart: return {v.index + 1, EncodeError::None};
    case Coding::WorkMode: return {v.index == 0 ? 255 : v.index + 9, EncodeError::None};
    }
    return {0, EncodeError::NotANumber};
}

// Position in the list for byte b; values no entry stands for give -1, so that
// writing the page back can never turn them into a different byte.
int decodePosition(const Parameter &p, int b)
{
    int pos = -1;
    switch (p.coding) {
    case Coding::WheelDiameter: {
        // Bytes are half inches, so 54 gives d = 27 and position 11. Both 55 and 56 give d = 28:
        // the odd one is "700C", and 56 becomes position 28 - 15 = 13.
        const int d = (b + 1) / 2;
        if (d < 28)
            pos = d - 16;
        else if (d == 28 && (b & 1))
            pos = WheelDiameter700C;
        else
            pos = d - 15;
        break;
    }
    case Coding::SpeedMeterModel: pos = (b >> 6) == 3 ? 2 : (b >> 6); break;
    case Coding::Position: pos = b; break;
    // Inverse of encodeOne: 255 gives position 0 and 9 gives position 10, while 10 to 254 stand
    // for no level.
    case Coding::AssistLevel: pos = b == 255 ? 0 : (b <= 9 ? b + 1 : -1); break;
    case Coding::SpeedLimit: pos = b == 255 ? 0 : (b >= 15 && b <= 40 ? b - 14 : -1); break;
    case Coding::SlowStart: pos = b - 1; break;
    case Coding::WorkMode: pos = b == 255 ? 0 : (b >= 10 && b <= 80 ? b - 9 : -1); break;
    default: break;
    }
    // Catches what the codings without limits of their own let through: pedal type 4 is past its
    // list of 4, and slow start 0 gives -1.
    return pos >= 0 && pos < p.listSize ? pos : -1;
}

} // namespace

EncodeError encodeError(const Parameter &p, const FieldValue &v) { return encodeOne(p, v).error; }

EncodedBlock encodeBlock(std::uint8_t block, const FieldReader &read)
{
    EncodedBlock out;
    // The bytes must start at 0 because parts are added to them below. The length has to reach
    // past the block's highest dataByte: 23 for Basic, 10 for Pedal Assist, 5 for Throttle Handle.
    out.data = QByteArray(frames::blockLength(block), '\0');
    for (const Parameter &p : Parameters) {
        if (p.block != block)
            continue;
        const FieldValue v = read(p);
        const ByteOrError r = encodeOne(p, v);
        if (r.error != EncodeError::None) {
            out.error = r.error;
            out.failed = &p;
            out.failedText = v.text;
            // A failed result carries no bytes, so a half-filled block cannot be taken for a whole
            // one.
            out.data.clear();
            return out;
        }
        // The speed meter byte is the sum of its two parameters' parts.
        out.data[p.dataByte] = char(std::uint8_t(out.data[p.dataByte]) + r.value);
    }
    return out;
}

void decodeBlock(std::uint8_t block, const QByteArray &data, const FieldWriter &write)
{
    for (const Parameter &p : Parameters) {
        // For a parameter beyond the end of short data, write is not called at all.
        if (p.block != block || p.dataByte >= data.size())
            continue;
        // Without the unsigned cast 0xFF would read as -1 where char is signed, and the codings
        // that look for 255 would miss it.
        const int b = std::uint8_t(data[p.dataByte]);
        FieldValue v;
        // WD has to be named by its coding, since its kind is ListByText; the writer gets its
        // position and an empty text. LBP, of the same kind, goes to the last branch and arrives
        // as text with position -1.
        if (p.kind == Kind::List || p.coding == Coding::WheelDiameter) {
            v.index = decodePosition(p, b);
        } else if (p.coding == Coding::SpeedMeterSignal) {
            // Masks off the model: a byte of 0x46 gives signal 6 here and position 1 in the SMM
            // row.
            v.text = QString::number(b & 0x3F);
        } else {
            v.text = QString::number(b);
        }
        write(p, v);
    }
}

QString listEntry(const Parameter &p, int index)
{
    // Also keeps the array lookups below in bounds. Number fields and LBP have list size 0, so
    // they get an empty text for every index.
    if (index < 0 || index >= p.listSize)
        return {};
    static const char *const Meters[] = {"External,Wheel Meter", "Internal,Motor Meter", "By Motor Phase"};
    static const char *const Pedals[] = {"None", "DH-Sensor-12", "BB-Sensor-32", "DoubleSignal-24"};
    static const char *const Modes[] = {"Speed", "Current"};
    const QString byDisplay = QStringLiteral("By Display's Command");
    switch (p.coding) {
    case Coding::WheelDiameter:
        return index == WheelDiameter700C ? QStringLiteral("700C")
                                          : QString::number(index < WheelDiameter700C ? 16 + index : 15 + index);
    case Coding::SpeedMeterModel: return QLatin1String(Meters[index]);
    // Pedal type and throttle mode share this coding and are told apart by their list sizes, 4 and
    // 2.
    case Coding::Position: return QLatin1String(p.listSize == 4 ? Pedals[index] : Modes[index]);
    case Coding::AssistLevel: return index == 0 ? byDisplay : QString::number(index - 1);
    case Coding::SpeedLimit: return index == 0 ? byDisplay : QStringLiteral("%1Km/H").arg(index + 14);
    case Coding::SlowStart: return QString::number(index + 1);
    case Coding::WorkMode: return index == 0 ? QStringLiteral("Undeterminated") : QString::number(index + 9);
    default: return {};
    }
}

QString encodeErrorMessage(const EncodedBlock &encoded)
{
    if (!encoded.failed)
        return {};
    const QString name = QString::fromLatin1(encoded.failed->name);
    if (encoded.error == EncodeError::NoSelection)
        return QStringLiteral("The %1 is not selected,Please select again.").arg(name);
    return QStringLiteral("The %1 is out of range,Please input again.").arg(name);
}

namespace {
// Lies below every 32-bit number, so the lower bound of LC refuses none of them.
constexpr qint64 NoLowerLimit = -(qint64(1) << 40);

// The 0 is not the limit: maxIsControllerCurrent tells the caller to compare with the controller's
// own maximum current.
constexpr RangeCheck LC = {"LC", B, NoLowerLimit, 0, true, "The Limited Current is out of range,Please input again."};
constexpr RangeCheck SMS = {"SMS", B, 1, 36, false, "The SpdMeter Signal is out of range,Please input again."};
constexpr RangeCheck SCP = {"SC", P, 1, 100, false, "The Start Current is out of range,Please input again."};
constexpr RangeCheck SDN = {"SDN", P, 1, 20, false, "The Startup Dgree is out of range,Please input again."};
constexpr RangeCheck TS = {"TS", P, 0, 255, false, "The Time of stop is out of range,Please input again."};
constexpr RangeCheck CD = {"CD", P, 1, 8, false, "The Current Decay is out of range,Please input again."};
constexpr RangeCheck SD = {"SD", P, 0, 255, false, "The Stop Decay is out of range,Please input again."};
constexpr RangeCheck KC = {"KC", P, 1, 100, false, "The Keep Current is out of range,Please input again."};
constexpr RangeCheck SV = {"SV", T, 0, 50, false, "The Start Voltage is out of range,Please input again."};
constexpr RangeCheck EV = {"EV", T, 0, 50, false, "The End Voltage is out of range,Please input again."};
constexpr RangeCheck SCT = {"SC", T, 1, 100, false, "The Start Current is out of range,Please input again."};

constexpr RangeCheck Basic[] = {LC, SMS};
constexpr RangeCheck Pedal[] = {SCP, SDN, TS, CD, SD, KC};
constexpr RangeCheck Throttle[] = {SV, EV, SCT};
// Not the three lists joined: KC comes after the throttle checks here, and the order decides which
// message appears first.
constexpr RangeCheck Flash[] = {LC, SMS, SCP, SDN, TS, CD, SD, SV, EV, SCT, KC};

// Entry n belongs to data byte n, so the order must follow the bytes and not Parameters. Byte 23
// has one entry though two parameters share it, and its focus is SMS.
constexpr AckEntry BasicAcks[] = {
    {"The Limit Volt setting error,Please reset.", "LBP"},
    {"The Limited Current setting error,Please reset.", "LC"},
    {"The Limit Current0 setting error,Please reset.", "ALC0"},
    {"The Limit Current1 setting error,Please reset.", "ALC1"},
    {"The Limit Current2 setting error,Please reset", "ALC2"},
    {"The Limit Current3 setting error,Please reset.", "ALC3"},
    {"The Limit Current4 setting error,Please reset.", "ALC4"},
    {"The Limit Current5 setting error,Please reset.", "ALC5"},
    {"The Limit Current6 setting error,Please reset.", "ALC6"},
    {"The Limit Current7 setting error,Please reset.", "ALC7"},
    {"The Limit Current8 setting error,Please reset.", "ALC8"},
    {"The Limit Current9 setting error,Please reset.", "ALC9"},
    {"The Limit SPD0 setting error,Please reset.", "ALBP0"},
    {"The Limit SPD1 setting error,Please reset.", "ALBP1"},
    {"The Limit SPDt2 setting error,Please reset.", "ALBP2"},
    {"The Limit SPD3 setting error,Please reset.", "ALBP3"},
    {"The Limit SPD4 setting error,Please reset.", "ALBP4"},
    {"The Limit SPD5 setting error,Please reset.", "ALBP5"},
    {"The Limit SPD6 setting error,Please reset.", "ALBP6"},
    {"The Limit SPD7 setting error,Please reset.", "ALBP7"},
    {"The Limit SPD8 setting error,Please reset.", "ALBP8"},
    {"The Limit SPD9 setting error,Please reset.", "ALBP9"},
    {"The SpdMT setting error,Please reset.", "WD"},
    {"The SpdMeter Signal setting error,Please reset.", "SMS"},
};

constexpr AckEntry PedalAcks[] = {
    {"The Pedal Type setting error,Please reset.", "PT"},
    {"The Disignated Assist setting error,Please reset.", "DA"},
    {"The Speed Limited setting error,Please reset.", "SL"},
    {"The Start Current setting error,Please reset.", "SC"},
    {"The Slow-Start Mode setting error,Please reset.", "SSM"},
    {"The Startup Dgree setting error,Please reset.", "SDN"},
    {"The Work Mode setting error,Please reset.", "WM"},
    {"The Time of stop setting error,Please reset.", "TS"},
    {"The Current Decay setting error,Please reset.", "CD"},
    {"The Stop Decay setting error,Please reset.", "SD"},
    {"The Keep Current setting error,Please reset.", "KC"},
};

constexpr AckEntry ThrottleAcks[] = {
    {"The Start Voltage setting error,Please reset.", "SV"},
    {"The End Voltage setting error,Please reset.", "EV"},
    {"The Mode setting error,Please reset.", "MODE"},
    {"The Designated Assist setting error,Please reset.", "DA"},
    {"The Speed Limited setting error,Please reset.", "SL"},
    {"The Start Current setting error,Please reset.", "SC"},
};
} // namespace

std::span<const RangeCheck> basicChecks() { return Basic; }
std::span<const RangeCheck> pedalAssistChecks() { return Pedal; }
std::span<const RangeCheck> throttleChecks() { return Throttle; }
std::span<const RangeCheck> flashChecks() { return Flash; }

// An unknown block gives an empty span, so look at the size before indexing.
std::span<const AckEntry> ackTable(std::uint8_t block)
{
    switch (block) {
    case B: return BasicAcks;
    case P: return PedalAcks;
    case T: return ThrottleAcks;
    default: return {};
    }
}

} // namespace params
