// Where each parameter lives on the pages: its caption labels, by parameter key and block.
// The one place outside the designer's file that knows these names for captions.
#pragma once
#include <QString>

class TForm1;

namespace controlmap {

// The parameter's caption as its page shows it now, in the current language, without the
// closing colon: "Limited Current(A)", for an assist level "Assit3 Limit Current(%)".
QString caption(const TForm1 &form, int parameter);

} // namespace controlmap
