// The guards' warnings in the window's language, for every review: the legal limits of the
// rider's region ([Safety] Region of the settings) and what is plausible for the connected
// controller. They stop nothing.
#pragma once
#include "core/params/parameterset.h"
#include <QStringList>

class TForm1;

namespace guardtext {

// The warnings for the set, each naming the value and what is expected; empty for none.
QStringList warnings(const TForm1 &form, const params::ParameterSet &set);

} // namespace guardtext
