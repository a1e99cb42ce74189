/*
 * Puts into words what a change of settings will do to the bike. effects() walks the differences
 * between two parameter sets and gives each its old and new value and a sentence that effectOf()
 * chooses by the parameter's key and block. Figures are worked out from the whole set after the
 * change, so an assist level's share is taken of the limit that will apply with it. The caller's
 * Texts supplies the wording, and english() looks up the built-in English for a key.
 */
#include "core/params/changeeffects.h"
#include "core/link/session.h"
#include "core/params/guards.h"
#include <cmath>
#include <cstring>

namespace changeeffects {

namespace {

struct TextRow {
    const char *key;
    const char *english;
};
// The numbered places are filled by effectOf() and legalReason(), so another wording must keep
// what each number stands for: in ui_effect_alc, %2 is the level's amperes and %3 the whole
// Limited Current.
constexpr TextRow EnglishTexts[] = {
    {"ui_col_effect", "What this change does"},
    {"ui_effect_lc_more", "up to about %1 from a %2 battery; more heat on long climbs"},
    {"ui_effect_lc_less", "up to about %1 from a %2 battery; less pull on climbs, less heat"},
    {"ui_effect_lc_more_unknown", "more power from the battery; more heat on long climbs"},
    {"ui_effect_lc_less_unknown", "less power from the battery; less pull on climbs, less heat"},
    {"ui_effect_alc", "assist level %1 draws at most %2 A (of Limited Current %3 A)"},
    {"ui_effect_alc_share", "assist level %1 draws at most %2 % of Limited Current"},
    {"ui_effect_albp", "assist level %1 assists up to %2 km/h (of the speed limit %3 km/h)"},
    {"ui_effect_albp_share", "assist level %1 assists up to %2 % of the speed limit"},
    {"ui_effect_sl_assist", "pedal assist stops above %1 km/h"},
    {"ui_effect_sl_throttle", "the throttle alone drives the bike up to %1 km/h"},
    {"ui_effect_sl_display", "the display sets the speed limit"},
    {"ui_effect_legal", "more than the %1 allows (%2 km/h)"},
    {"ui_effect_da_level", "the controller starts at assist level %1 when switched on"},
    {"ui_effect_da_display", "the display chooses the assist level"},
    {"ui_effect_lbp", "the motor switches off when the battery falls below %1 V"},
    {"ui_effect_wd", "the speed is worked out for a %1 wheel: the speedometer and every speed limit follow it"},
    {"ui_effect_other", "see help No. %1"},
};

// Block codes and the keys whose effects are worded here.
constexpr std::uint8_t Basic = 0x52, Throttle = 0x54;

bool is(const params::Parameter &p, const char *key) { return std::strcmp(p.key, key) == 0; }

// "1 kW", "1.5 kW" from 1000 W on (in half kilowatts: "about"), "850 W" (tens) below.
QString power(qint64 watts, const Texts &text)
{
    if (watts >= 1000) {
        // Adding 250 rounds to the nearest half kilowatt: 1200 W gives 2 halves, "1 kW", and 1250
        // W gives 3, "1.5 kW".
        const qint64 halves = (watts + 250) / 500;
        QString n = QString::number(halves / 2);
        if (halves % 2)
            n += text("ui_decimal_sign").trimmed() + QLatin1Char('5');
        return n + QStringLiteral(" kW");
    }
    return QString::number((watts + 5) / 10 * 10) + QStringLiteral(" W");
}

// Tenths as text with the language's decimal sign, ".0" left out: "10.8", "18".
QString tenths(qint64 t, const Texts &text)
{
    if (t % 10 == 0)
        return QString::number(t / 10);
    return QString::number(t / 10) + text("ui_decimal_sign").trimmed() + QString::number(t % 10);
}

QString valuesText(const params::ShownValue &a, const params::ShownValue &b)
{
    const QString arrow = QStringLiteral(" \u2192 ");
    // The unit is written once when both sides are numbers in the same unit, as in "15 → 20 A".
    // Values in inches are kept out of this and go through display() one by one.
    if (a.number && b.number && !a.unit.isEmpty() && a.unit == b.unit && a.unit != QLatin1String("\""))
        return QString::number(*a.number) + arrow + QString::number(*b.number) + QLatin1Char(' ') + a.unit;
    return a.display() + arrow + b.display();
}

// The number of a value that is a plain number; nothing for a list entry like the display's.
std::optional<qint64> numberOf(const params::ParameterSet &set, int parameter) { return set.shown(parameter).number; }

QString legalReason(const params::ParameterSet &after, int parameter, const guards::Region *region, const Texts &text)
{
    for (const guards::Warning &w : guards::legal(after, region)) {
        // A warning without a region has no code to build a text key from, so it is passed over;
        // the first match for this parameter decides.
        if (w.parameter != parameter || w.kind != guards::Warning::AboveLegalLimit || !w.region)
            continue;
        const QByteArray key = QByteArray("ui_region_") + QByteArray(w.region->code).replace('-', '_');
        return text("ui_effect_legal").arg(text(key.constData())).arg(w.high);
    }
    return {};
}

QString effectOf(const params::ParameterSet &before, const params::ParameterSet &after, int parameter,
                 const ControllerIdentity *identity, const guards::Region *region, const Texts &text)
{
    const params::Parameter &p = params::Parameters[parameter];
    const std::optional<qint64> was = numberOf(before, parameter), now = numberOf(after, parameter);
    if (p.block == Basic && is(p, "LC") && now) {
        // An old value that was no number gives nothing to compare with, so the change is worded
        // as more.
        const bool more = !was || *now >= *was;
        const VoltageClass *v = identity ? &identity->voltage() : nullptr;
        // Watts need one definite voltage: a class that spans a range, such as 24-60V, or a
        // missing identity gets the wording without figures. At 48 V, 15 A gives 720 W.
        if (v && v->minVolts == v->maxVolts)
            return text(more ? "ui_effect_lc_more" : "ui_effect_lc_less")
                .arg(power(*now * v->minVolts, text), QStringLiteral("%1 V").arg(v->minVolts));
        return text(more ? "ui_effect_lc_more_unknown" : "ui_effect_lc_less_unknown");
    }
    if (p.block == Basic && (std::strncmp(p.key, "ALC", 3) == 0 || std::strncmp(p.key, "ALBP", 4) == 0) && now) {
        const bool current = std::strncmp(p.key, "ALC", 3) == 0;
        const QString level = QString::fromLatin1(p.key + (current ? 3 : 4));
        // The share is of the Limited Current and of the pedal assist's speed limit to be written.
        const std::optional<qint64> whole = current ? numberOf(after, params::ParameterSet::indexOf(Basic, "LC"))
                                                    : numberOf(after, params::ParameterSet::indexOf(0x53, "SL"));
        // The limit may have no number, for instance when the display sets the speed; the
        // percentage is then given alone.
        if (!whole)
            return text(current ? "ui_effect_alc_share" : "ui_effect_albp_share").arg(level).arg(*now);
        // Amperes times percent, divided by 10, are tenths of an ampere, and the added 5 rounds
        // them: 18 A at 45 % is 810, then 815 / 10 = 81, shown as 8.1.
        if (current)
            return text("ui_effect_alc").arg(level, tenths((*whole * *now + 5) / 10, text)).arg(*whole);
        return text("ui_effect_albp").arg(level, tenths((*whole * *now + 5) / 10, text)).arg(*whole);
    }
    if (is(p, "SL")) {
        if (!now)
            return text("ui_effect_sl_display");
        QString out = text(p.block == Throttle ? "ui_effect_sl_throttle" : "ui_effect_sl_assist").arg(*now);
        const QString legal = legalReason(after, parameter, region, text);
        if (!legal.isEmpty())
            out += QStringLiteral("; ") + legal;
        return out;
    }
    if (is(p, "DA")) {
        const params::FieldValue &v = after.value(parameter);
        // Entry 0 leaves the choice to the display and the levels start at entry 1, so the index
        // is one above the level: index 4 is level 3.
        if (v.index == 0)
            return text("ui_effect_da_display");
        return text("ui_effect_da_level").arg(v.index - 1);
    }
    if (p.block == Basic && is(p, "LBP") && now)
        return text("ui_effect_lbp").arg(*now);
    if (p.block == Basic && is(p, "WD"))
        return text("ui_effect_wd").arg(after.shown(parameter).display());
    // Also reached by LC, an assist level or LBP when the new value is no number, since their
    // branches above require one.
    return text("ui_effect_other").arg(p.help);
}

} // namespace

QString Effect::line(const QString &name) const { return QStringLiteral("%1 %2: %3").arg(name, values, effect); }

QList<Effect> effects(const params::ParameterSet &before, const params::ParameterSet &after,
                      const ControllerIdentity *identity, const guards::Region *region, const Texts &text)
{
    QList<Effect> out;
    for (const params::Difference &d : params::ParameterSet::diff(before, after))
        out << Effect{d.parameter, valuesText(before.shown(d.parameter), after.shown(d.parameter)),
                      effectOf(before, after, d.parameter, identity, region, text)};
    return out;
}

// Returns nullptr for a key that is not in the table, so the result must be checked before it is
// used as text.
const char *english(const char *key)
{
    for (const TextRow &row : EnglishTexts)
        if (std::strcmp(row.key, key) == 0)
            return row.english;
    return nullptr;
}

} // namespace changeeffects
