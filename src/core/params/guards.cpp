/*
 * Reviews a set of parameter values and returns warnings: speed limits against a region's rule,
 * the effect of changed wheel and sensor values on those limits, and cut-off voltage, throttle
 * voltages and assist levels that do not fit. check() joins three independent passes, legal(),
 * sensing() and plausible(), which each build their own list and leave the set unchanged. Values
 * are found by block and key, and one that cannot be read as a number or encoded is passed over.
 * Warnings hold a pointer to the region passed in, so that region must outlive them.
 */
#include "core/params/guards.h"
#include "core/link/frames.h"
#include "core/link/session.h"
#include "core/params/wholenumber.h"

namespace guards {

namespace {
// The sources are listed in the README too.
constexpr Region Regions[] = {
    {"eu", "EU pedelec rule", 25, 6, "Regulation (EU) No 168/2013, Art. 2(2)(h); walk assist up to 6 km/h: EN 15194"},
    {"uk", "UK pedelec rule", 25, 6,
     "The Electrically Assisted Pedal Cycles Regulations 1983 as amended by SI 2015/24"},
    {"us-20", "US class 1 and 2 (20 mph)", 32, 32,
     "15 U.S.C. 2085 (low-speed electric bicycles); state three-class laws, e.g. California Vehicle Code 312.5"},
    {"us-28", "US class 3 (28 mph)", 45, 32,
     "State three-class laws, e.g. California Vehicle Code 312.5 (class 3: assist to 28 mph); throttle to 20 mph as "
     "class 2"},
    {"au", "Australian pedelec rule", 25, 6,
     "Vehicle Standard (Australian Design Rule - Definitions and Vehicle Categories) 2005, pedalec to EN 15194"},
    {"ca", "Canadian power-assisted bicycle rule (32 km/h)", 32, 32,
     "Motor Vehicle Safety Regulations C.R.C. c. 1038, s. 2 \"power-assisted bicycle\"; provincial rules such as "
     "Ontario Reg. 369/09"},
};

constexpr std::uint8_t B = frames::BasicCode, P = frames::PedalAssistCode, T = frames::ThrottleCode;

// Gives "section/key (name)" as the start of a warning. The key alone would not do: SL exists in
// both the pedal assist and the throttle block.
QString name(int parameter)
{
    const params::Parameter &p = params::Parameters[parameter];
    return QStringLiteral("%1/%2 (%3)")
        .arg(QLatin1String(params::sectionName(p.block)), QLatin1String(p.key), QLatin1String(p.name));
}

// Empty for text that is no whole number, so the comparisons in plausible() drop out instead of
// working with a made-up zero.
std::optional<qint64> number(const params::ParameterSet &set, int parameter)
{
    const auto v = parseWholeNumber(set.value(parameter).text);
    return v ? std::optional<qint64>(*v) : std::nullopt;
}

void speed(QList<Warning> &out, const params::ParameterSet &set, std::uint8_t block, int limit, const Region &r,
           const char *what)
{
    if (limit <= 0)
        return;
    const int i = params::ParameterSet::indexOf(block, "SL");
    // SL is a list, so its position is what counts: 0 hands the limit to the display, -1 means no
    // valid entry, and from 1 on it is a speed.
    const int index = set.value(i).index;
    if (index == 0) {
        out.append(
            {Warning::LimitByDisplay, i, 0, 0, limit, -1, &r,
             QStringLiteral(
                 "%1 is left to the display: the program cannot tell whether %2 keeps to the %3 (%4 up to %5 km/h)")
                 .arg(name(i), QLatin1String(what), QLatin1String(r.rule), QLatin1String(what))
                 .arg(limit)});
        return;
    }
    if (index < 0)
        return; // no entry: the range checks name it
    // Entries rise by 1 km/h from 15: index 1 is 15, index 11 is 25. With a limit of 25, index 11
    // passes and index 12 (26 km/h) warns.
    const int kmh = index + 14;
    if (kmh > limit)
        out.append({Warning::AboveLegalLimit, i, kmh, 0, limit, -1, &r,
                    QStringLiteral("%1 is %2 km/h, above the %3: %4 up to %5 km/h")
                        .arg(name(i))
                        .arg(kmh)
                        .arg(QLatin1String(r.rule), QLatin1String(what))
                        .arg(limit)});
}
} // namespace

std::span<const Region> regions() { return Regions; }

// Surrounding spaces and letter case do not matter, so " EU " finds "eu". The pointer leads into
// the static table and stays valid for the whole run.
const Region *region(const QString &code)
{
    for (const Region &r : Regions)
        if (code.trimmed().compare(QLatin1String(r.code), Qt::CaseInsensitive) == 0)
            return &r;
    return nullptr;
}

QList<Warning> legal(const params::ParameterSet &set, const Region *r)
{
    QList<Warning> out;
    if (!r)
        return out;
    speed(out, set, P, r->assistKmh, *r, "pedal assist");
    speed(out, set, T, r->throttleKmh, *r, "a throttle");
    return out;
}

QList<Warning> plausible(const params::ParameterSet &set, const VoltageClass *voltage)
{
    QList<Warning> out;
    const int lbp = params::ParameterSet::indexOf(B, "LBP");
    if (const auto v = number(set, lbp); voltage && v && (*v < voltage->lowestCutoff || *v > voltage->highestCutoff))
        out.append({Warning::CutoffOutsideClass, lbp, *v, voltage->lowestCutoff, voltage->highestCutoff, -1, nullptr,
                    QStringLiteral("%1 is %2 V; a %3 controller expects %4 to %5 V")
                        .arg(name(lbp))
                        .arg(*v)
                        .arg(QLatin1String(voltage->name))
                        .arg(voltage->lowestCutoff)
                        .arg(voltage->highestCutoff)});
    const int sv = params::ParameterSet::indexOf(T, "SV"), ev = params::ParameterSet::indexOf(T, "EV");
    const auto start = number(set, sv), end = number(set, ev);
    // Equal voltages warn too: start 35 and end 35 are both shown as 3.5 V, and the highest start
    // still accepted is then 34, the warning's high value.
    if (start && end && *start >= *end)
        out.append({Warning::ThrottleVoltages, sv, *start, 0, *end - 1, ev, nullptr,
                    QStringLiteral("%1 is %2 (%3 V), at or above %4 %5 (%6 V); it is expected below it")
                        .arg(name(sv))
                        .arg(*start)
                        .arg(double(*start) / 10, 0, 'f', 1)
                        .arg(name(ev))
                        .arg(*end)
                        .arg(double(*end) / 10, 0, 'f', 1)});
    // Levels 1 to 9 each at least as strong as the one below (level 0 is "no assist").
    for (const char *row : {"ALC", "ALBP"}) {
        // A level is compared only with its direct neighbour. With 40, 30 and 35 % on levels 3, 4
        // and 5, level 4 is named and level 5 is not, since 35 is above 30. A pair with an
        // unreadable value is skipped.
        for (int level = 1; level <= 9; ++level) {
            const int below =
                params::ParameterSet::indexOf(B, QByteArray(row).append(QByteArray::number(level - 1)).constData());
            const int here =
                params::ParameterSet::indexOf(B, QByteArray(row).append(QByteArray::number(level)).constData());
            const auto a = number(set, below), b = number(set, here);
            if (a && b && *b < *a)
                out.append({Warning::LevelFalls, here, *b, *a, 100, below, nullptr,
                            QStringLiteral("%1 is %2 %, below level %3's %4 %; it is expected from %4 to 100 %")
                                .arg(name(here))
                                .arg(*b)
                                .arg(level - 1)
                                .arg(*a)});
        }
    }
    return out;
}

namespace {
// The speed's sensing as the controller takes it from the Basic block's bytes 22 and 23.
struct Sensing {
    int wdHalfInches;
    int model; // SMM's bits: 0, 1, 2 and 3 (3 is "By Motor Phase" as 2 is)
    int perTurn;
};

// Encodes the three values to their bytes and reads the sensing back from them, so the calculation
// uses what a block would carry rather than the shown text. Empty when the block does not encode
// or a byte gives no wheel or no signals.
std::optional<Sensing> sensingOf(const params::ParameterSet &set)
{
    // Only WD, SMM and SMS from the set: another value that does not encode must not hide them.
    params::ParameterSet probe;
    for (const char *key : {"WD", "SMM", "SMS"}) {
        const int i = params::ParameterSet::indexOf(B, key);
        probe.set(i, set.value(i));
    }
    const params::EncodedBlock b = probe.block(B);
    if (!b.ok())
        return std::nullopt;
    // Byte 23 packs two values: the top two bits are the model, the lower six the signals per
    // turn. 0xC6 gives model 3, taken as 2, and 6 signals, so a switch between 2 and 3 does not
    // count as a new source.
    const int wd = quint8(b.data[22]), byte = quint8(b.data[23]);
    const int model = byte >> 6 == 3 ? 2 : byte >> 6;
    if (wd == 0 || (byte & 0x3F) == 0)
        return std::nullopt; // nothing a speed can be worked out from: the range checks name it
    return Sensing{wd, model, byte & 0x3F};
}

QString changeText(const params::ParameterSet &before, const params::ParameterSet &set, int parameter)
{
    return QStringLiteral("%1 changes from %2 to %3")
        .arg(name(parameter), before.shown(parameter).display(), set.shown(parameter).display());
}
} // namespace

// Compares before with set in two steps: first the sensor model, then wheel and signals as one
// ratio applied to the new set's limits. If either side gives no usable sensing, no warnings come
// out at all.
QList<Warning> sensing(const params::ParameterSet &before, const params::ParameterSet &set, const Region *r)
{
    QList<Warning> out;
    const std::optional<Sensing> was = sensingOf(before), now = sensingOf(set);
    if (!was || !now)
        return out;
    const int wd = params::ParameterSet::indexOf(B, "WD"), smm = params::ParameterSet::indexOf(B, "SMM"),
              sms = params::ParameterSet::indexOf(B, "SMS");
    if (was->model != now->model)
        out.append({Warning::SensingSource,
                    smm,
                    0,
                    0,
                    0,
                    -1,
                    r,
                    QStringLiteral("%1: the speed then comes from another sensor, and what a speed limit then means "
                                   "cannot be worked out; "
                                   "check the speed on a test ride against a GPS device or a bike computer")
                        .arg(changeText(before, set, smm)),
                    {smm}});
    QList<int> changed;
    QStringList changes;
    if (was->wdHalfInches != now->wdHalfInches)
        changed << wd;
    if (was->perTurn != now->perTurn)
        changed << sms;
    for (int i : changed)
        changes << changeText(before, set, i);
    // The speed on the bike of the previous setting at which the controller sees `limit`.
    const qint64 num = qint64(now->perTurn) * was->wdHalfInches, den = qint64(was->perTurn) * now->wdHalfInches;
    // Two changes can cancel out: signals 1 to 2 with wheel byte 26 to 52 gives 52 for both num
    // and den, so no limit shifts and nothing is added. den cannot be zero below, as sensingOf()
    // refuses a zero in either factor.
    if (changed.isEmpty() || num == den)
        return out;
    // Adding half the divisor rounds to the nearest km/h without floating point. Wheel byte 52 to
    // 56, signals unchanged at 1 and a limit of 25: (2 x 25 x 52 + 56) / 112 = 2656 / 112, so 23.
    const auto rides = [&](int limit) { return (2 * qint64(limit) * num + den) / (2 * den); }; // rounded
    const QString lead = changes.join(QStringLiteral(" and "))
                         + QStringLiteral(": on the wheel and speed sensor of the previous setting, ");
    // The example for the display does not depend on the block, so one warning covers both; it
    // names the first block whose SL is 0.
    bool displaySaid = false;
    for (std::uint8_t block : {P, T}) {
        const int i = params::ParameterSet::indexOf(block, "SL");
        const int index = set.value(i).index;
        if (index > 0) {
            const int kmh = index + 14;
            out.append({Warning::SensingLimit, i, rides(kmh), kmh, kmh, -1, r,
                        lead
                            + QStringLiteral("%1 at %2 km/h then rides at about %3 km/h")
                                  .arg(name(i))
                                  .arg(kmh)
                                  .arg(rides(kmh)),
                        changed});
        } else if (index == 0 && !displaySaid) {
            displaySaid = true;
            const int example = r ? r->assistKmh : 25;
            out.append({Warning::SensingDisplay, i, rides(example), example, example, -1, r,
                        lead
                            + QStringLiteral("a limit of %1 km/h set on the display then rides at about %2 km/h")
                                  .arg(example)
                                  .arg(rides(example)),
                        changed});
        }
    }
    return out;
}

QList<Warning> check(const params::ParameterSet &set, const Region *r, const VoltageClass *voltage,
                     const params::ParameterSet *before)
{
    return legal(set, r) + (before ? sensing(*before, set, r) : QList<Warning>()) + plausible(set, voltage);
}

} // namespace guards
