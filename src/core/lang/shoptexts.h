// The English of the texts of the shop's tools (presets, the guards, the history of backups),
// by their file in the language folders; uiEnglish falls back on it.
#pragma once

namespace lang {
const char *shopEnglish(const char *key);
}
