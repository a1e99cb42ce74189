// Two guards beside the range checks, for every review before a write: the law of the rider's
// region (the speed limits of pedal assist and throttle, and what they mean when the wheel or
// the speed sensor's setting changes), and what is plausible for the connected controller (the
// low-battery cut-off of its voltage class, the throttle's voltages, assist levels that rise).
// They warn and never refuse: a shop decides.
#pragma once
#include "core/params/parameterset.h"
#include <QList>
#include <QString>
#include <optional>
#include <span>

struct VoltageClass;

namespace guards {

// A region's rule for pedelecs. A speed of 0 km/h: no limit of that kind.
struct Region {
    const char *code;   // as the settings name it: "eu", "us-class1", ...
    const char *rule;   // "EU/UK pedelec rule (EN 15194)"
    int assistKmh;      // pedal assist up to this speed
    int throttleKmh;    // a throttle without pedalling up to this speed
    const char *source; // where the rule is written (the README lists them too)
};

std::span<const Region> regions();
// The region of a code from the settings or the command line; nullptr for none or unknown.
const Region *region(const QString &code);

struct Warning {
    enum Kind {
        AboveLegalLimit,    // a speed limit above the region's
        LimitByDisplay,     // the speed limit is left to the display: the program cannot tell
        CutoffOutsideClass, // LBP outside the voltage class's range
        ThrottleVoltages,   // start voltage at or above end voltage
        LevelFalls,         // an assist level's current or speed below the level under it
        SensingLimit,       // WD or SMS change: a speed limit (SL) then rides at another speed
        SensingDisplay,     // the same for a limit left to the display (value: an example limit)
        SensingSource,      // SMM changes: what a speed limit means cannot be worked out
    };
    Kind kind;
    int parameter;    // index into params::Parameters
    qint64 value;     // km/h, V, x100mV, %
    qint64 low, high; // the expected range (AboveLegalLimit: high is the limit)
    int other = -1;   // the parameter compared with (ThrottleVoltages, LevelFalls)
    const Region *region = nullptr;
    QString text;            // in English, naming the value and what is expected
    QList<int> changed = {}; // Sensing*: the parameters of the speed's sensing that change (WD, SMM, SMS)
};

// The legal-limits warnings of the set in that region (none without a region).
QList<Warning> legal(const params::ParameterSet &set, const Region *region);
// The plausibility warnings; the cut-off only when the controller's voltage class is known.
QList<Warning> plausible(const params::ParameterSet &set, const VoltageClass *voltage);
// What the speed limits mean when the wheel diameter (WD) or the speed sensor's model (SMM) or
// signals (SMS) change from before to set: the controller works the speed out from the wheel's
// turns (SMS signals a turn) and its diameter (WD's byte: half inches), so on the bike of the
// previous setting a limit L then rides at L x (SMS now / SMS before) x (WD before / WD now)
// km/h. Each numeric SL of the set is named with that speed (value, rounded; low: L), a limit
// left to the display by an example (the region's pedal-assist limit, else 25 km/h); an SMM
// change is said without a speed. With or without a region.
QList<Warning> sensing(const params::ParameterSet &before, const params::ParameterSet &set, const Region *region);
// All of them, legal first; the sensing warnings only when before is given.
QList<Warning> check(const params::ParameterSet &set, const Region *region, const VoltageClass *voltage,
                     const params::ParameterSet *before = nullptr);

} // namespace guards
