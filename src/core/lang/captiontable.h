// Which caption each control takes: the number of its label file or its key in the
// language folders, and the built-in English caption of "org. English" (nullptr: left as it is).
#pragma once
#include <span>

namespace lang {

struct CaptionRow {
    const char *control; // a control, menu or menu entry by name; "page:N" for page N
    int label;
    const char *key;
    const char *english;
};

extern const std::span<const CaptionRow> Captions;

// The built-in English caption of a control, or nullptr.
const char *englishCaption(const char *control);

// The built-in English of a text of the window's additions ("ui_timeout"), or nullptr.
const char *uiEnglish(const char *key);

} // namespace lang
