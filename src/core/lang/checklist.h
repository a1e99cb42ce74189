// The install and safety checklist of the job sheet: a plain-text file "checklist.txt" in each
// language folder, like the help texts. Its first line is the heading, each further line that
// is not empty one item to tick (brake cut-off, sensors, throttle, the class label).
#pragma once
#include "core/paths/places.h"
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace lang {

struct Checklist {
    QString heading;
    QStringList items;
};

// The checklist of a file's bytes (UTF-8, a byte-order mark dropped, lines stripped at both ends).
Checklist parseChecklist(const QByteArray &bytes);
// The checklist of a language (an index 0..8; another one reads English), English where that
// folder has none. InOutError for a file that exists and cannot be read.
Checklist ReadChecklist(const places::Places &places, int languageIndex);
// The English of the checklist dialog's texts ("ui_checklist_*"); nullptr for another key.
const char *checklistEnglish(const char *key);

} // namespace lang
