#include "core/params/guards.h"
#include "core/link/frames.h"
#include "core/link/session.h"
#include "core/params/wholenumber.h"

namespace guards {

namespace {
// The sources are listed in the README too.
constexpr Region Regions[] = {
    {"eu", "EU pedelec rule", 25, 6,
     "Regulation (EU) No 168/2013, Art. 2(2)(h); walk assist up to 6 km/h: EN 15194"},
    {"uk", "UK pedelec rule", 25, 6,
     "The Electrically Assisted Pedal Cycles Regulations 1983 as amended by SI 2015/24"},
    {"us-20", "US class 1 and 2 (20 mph)", 32, 32,
     "15 U.S.C. 2085 (low-speed electric bicycles); state three-class laws, e.g. California Vehicle Code 312.5"},
    {"us-28", "US class 3 (28 mph)", 45, 32,
     "State three-class laws, e.g. California Vehicle Code 312.5 (class 3: assist to 28 mph); throttle to 20 mph as class 2"},
    {"au", "Australian pedelec rule", 25, 6,
     "Vehicle Standard (Australian Design Rule - Definitions and Vehicle Categories) 2005, pedalec to EN 15194"},
    {"ca", "Canadian power-assisted bicycle rule (32 km/h)", 32, 32,
     "Motor Vehicle Safety Regulations C.R.C. c. 1038, s. 2 \"power-assisted bicycle\"; provincial rules such as Ontario Reg. 369/09"},
};

constexpr std::uint8_t B = frames::BasicCode, P = frames::PedalAssistCode, T = frames::ThrottleCode;

QString name(int parameter)
{
    const params::Parameter &p = params::Parameters[parameter];
    return QStringLiteral("%1/%2 (%3)").arg(QLatin1String(params::sectionName(p.block)), QLatin1String(p.key), QLatin1String(p.name));
}

std::optional<qint64> number(const params::ParameterSet &set, int parameter)
{
    const auto v = parseWholeNumber(set.value(parameter).text);
    return v ? std::optional<qint64>(*v) : std::nullopt;
}

void speed(QList<Warning> &out, const params::ParameterSet &set, std::uint8_t block, int limit, const Region &r, const char *what)
{
    if (limit <= 0)
        return;
    const int i = params::ParameterSet::indexOf(block, "SL");
    const int index = set.value(i).index;
    if (index == 0) {
        out.append({Warning::LimitByDisplay, i, 0, 0, limit, -1, &r,
                    QStringLiteral("%1 is left to the display: the program cannot tell whether %2 keeps to the %3 (%4 up to %5 km/h)")
                        .arg(name(i), QLatin1String(what), QLatin1String(r.rule), QLatin1String(what))
                        .arg(limit)});
        return;
    }
    if (index < 0)
        return; // no entry: the range checks name it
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

std::span<const Region> regions()
{
    return Regions;
}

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
        for (int level = 1; level <= 9; ++level) {
            const int below = params::ParameterSet::indexOf(B, QByteArray(row).append(QByteArray::number(level - 1)).constData());
            const int here = params::ParameterSet::indexOf(B, QByteArray(row).append(QByteArray::number(level)).constData());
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

QList<Warning> check(const params::ParameterSet &set, const Region *r, const VoltageClass *voltage)
{
    return legal(set, r) + plausible(set, voltage);
}

} // namespace guards
