// What a change of one value does, in a sentence for every review before a write: what the
// new value means on the bike, worked out from the parameter table, the units and the
// controller's identity (its nominal voltage), and the legal-limits guard's reason where one
// applies. The words come from the language pack (keys "ui_effect_*").
#pragma once
#include "core/params/parameterset.h"
#include <QList>
#include <QString>
#include <functional>

struct ControllerIdentity;
namespace guards {
struct Region;
}

namespace changeeffects {

// A text of the language pack by its key (lang::uiText for the window's language).
using Texts = std::function<QString(const char *key)>;

struct Effect {
    int parameter;                           // index into params::Parameters
    QString values;                          // "18 \u2192 22 A" (the arrow as in the code)
    QString effect;                          // "up to about 1 kW from a 48 V battery; more heat on long climbs"
    QString line(const QString &name) const; // "Limited Current 18 -> 22 A: up to about ..." (with the arrow)
};

// One effect per value that differs from before to after, in the parameter table's order.
// identity: the connected controller (nullptr: not known); region: the rider's region for
// the legal limits (nullptr: none set).
QList<Effect> effects(const params::ParameterSet &before, const params::ParameterSet &after,
                      const ControllerIdentity *identity, const guards::Region *region, const Texts &text);

// The English of the "ui_effect_*" texts; nullptr for another key.
const char *english(const char *key);

} // namespace changeeffects
