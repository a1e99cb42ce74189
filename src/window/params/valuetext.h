// A value as a person writes it in the chosen language, for the texts and tables of our own
// (reviews, the choice per value, backups, the printed sheet): the language's per cent
// ("20 %", Turkish "%20"), and the controller's steps in the units people use ("10 x10ms" is
// "100 ms", "11 x100mV" is "1.1 V", "1,1 V" in German). The pages' captions keep their units.
#pragma once
#include "core/params/parameterset.h"
#include "window/app/messages.h"

namespace valuetext {

QString written(const params::ShownValue &value, const UiText &text);
// A number of so many places after the language's decimal sign: 11 with 1 is "1.1" ("1,1").
QString number(qint64 n, int decimals, const UiText &text);

} // namespace valuetext
