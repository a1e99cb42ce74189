// Between the page controls and the parameter table: what the pages hold, and setting it.
// The pages' controls are the only store of the values being edited.
#pragma once
#include "core/params/parameterset.h"
#include <QByteArray>
#include <cstdint>

class QComboBox;
class ControlIndex;

namespace pagebinding {

// The selected entry as the user sees it: typing an entry's text selects that entry, typing
// anything else selects none (-1).
int selectedIndex(const QComboBox *list);

params::FieldValue readField(const ControlIndex &controls, const params::Parameter &p);
void writeField(const ControlIndex &controls, const params::Parameter &p, const params::FieldValue &v);
params::EncodedBlock encodePage(const ControlIndex &controls, std::uint8_t block);
void decodePage(const ControlIndex &controls, std::uint8_t block, const QByteArray &data);
// What the three pages hold, and every page set to a parameter set.
params::ParameterSet pageSet(const ControlIndex &controls);
void showSet(const ControlIndex &controls, const params::ParameterSet &set);

} // namespace pagebinding
