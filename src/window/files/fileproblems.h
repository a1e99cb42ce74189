// What a parameter file held that is no value of its parameter, as the window names it after
// File > Load and after putting back the edits a signal kept: one text for both.
#pragma once
#include "core/params/parameterset.h"
#include "window/app/messages.h"
#include <QString>

namespace fileproblems {

// The message naming each problem of the report with what the pages now hold (`set`); empty
// when the report names none. `fileName` is the file as the user knows it.
QString text(const UiText &text, const QString &fileName, const params::LoadReport &report,
             const params::ParameterSet &set);

} // namespace fileproblems
