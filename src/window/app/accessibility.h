// What assistive technology sees of the main window: every field and list named by its
// caption, the pictures that act as buttons named by what they do, in the current language.
#pragma once

class TForm1;

namespace accessibility {

// Presses of a picture button reach screen readers as a button's press.
void installFactory();
// Names (and labels' buddies) for the window's controls, in the window's current language.
void nameControls(TForm1 &form);

} // namespace accessibility
