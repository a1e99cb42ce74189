// The guards' warnings in the window's language, for every review: the legal limits of the
// rider's region ([Safety] Region of the settings) and what is plausible for the connected
// controller. They stop nothing.
#pragma once
#include "core/params/parameterset.h"
#include <QStringList>

#include "window/app/messages.h"

class ControlIndex;
class ControllerSession;
class Notebook;
namespace places {
struct Places;
}

namespace guardtext {

// The warnings for the set, each naming the value and what is expected; empty for none.
// What the warnings are made of: the region in the settings, the controller connected, the
// captions as the pages show them.
struct Sources {
    const places::Places &places;
    const ControllerSession &session;
    const ControlIndex &controls;
    const Notebook &notebook;
    UiText text;
};
// before: the values the set replaces (the controller's for a write, the pages' for a file, a
// preset or a backup), for what the speed limits mean when the wheel or the speed sensor's
// setting changes; nullptr when they are not known.
QStringList warnings(const Sources &from, const params::ParameterSet &set, const params::ParameterSet *before);

} // namespace guardtext
