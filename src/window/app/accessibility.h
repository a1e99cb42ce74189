// What assistive technology sees of the main window: every field and list named by its
// caption, the pictures that act as buttons named by what they do, in the current language.
#pragma once
#include "window/app/messages.h"

namespace Ui {
class TForm1;
}
class ControlIndex;
class LanguageController;
class Notebook;
class QWidget;

namespace accessibility {

// What the names are made of: the window, its controls, the pages' captions, the help texts.
struct Controls {
    QWidget &window;
    Ui::TForm1 &ui;                     // the right-hand panel's lists, the help area
    const ControlIndex &controls;       // the fields, their captions, the pictures
    const Notebook &notebook;           // the pages' captions
    const LanguageController &language; // the help texts in the current language
    UiText text;
};

// Presses of a picture button reach screen readers as a button's press.
void installFactory();
// Names (and labels' buddies) for the window's controls, in the window's current language.
void nameControls(const Controls &form);

} // namespace accessibility
