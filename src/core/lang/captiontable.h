// The captions of the parameters: the number of each one's label file in the language folders
// and its built-in English caption (that of "org. English" and of the text export), by block and
// key. An assist level's caption is its row's ("Assit0:", the current limit's parameter); the
// speed limits of the levels share it.
#pragma once
#include <cstdint>
#include <span>

namespace lang {

struct ParameterCaption {
    std::uint8_t block;
    const char *key;
    int label;
    const char *english;
};

extern const std::span<const ParameterCaption> ParameterCaptions;

// The caption row of a parameter (an index into the parameter table), or nullptr.
const ParameterCaption *parameterCaption(int parameter);
// Its built-in English caption; empty for one without a caption of its own.
const char *englishCaption(int parameter);

// The built-in English of a text of the window's additions ("ui_timeout"), or nullptr.
const char *uiEnglish(const char *key);

} // namespace lang
