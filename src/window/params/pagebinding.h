// Between the page controls and the parameter table: what the pages hold, and setting it.
// The pages' controls are the only store of the values being edited.
#pragma once
#include "core/params/parameterset.h"
#include <QByteArray>
#include <cstdint>

class QComboBox;
class TForm1;

namespace pagebinding {

// The selected entry as the user sees it: typing an entry's text selects that entry, typing
// anything else selects none (-1).
int selectedIndex(const QComboBox *list);

params::FieldValue readField(const TForm1 &form, const params::Parameter &p);
void writeField(TForm1 &form, const params::Parameter &p, const params::FieldValue &v);
params::EncodedBlock encodePage(const TForm1 &form, std::uint8_t block);
void decodePage(TForm1 &form, std::uint8_t block, const QByteArray &data);
// What the three pages hold, and every page set to a parameter set.
params::ParameterSet pageSet(const TForm1 &form);
void showSet(TForm1 &form, const params::ParameterSet &set);

} // namespace pagebinding
