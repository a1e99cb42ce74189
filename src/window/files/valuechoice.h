// A choice per value when a backup (or another set) would change the pages: how many values
// would change, stay and are missing from it, a check box per value, the guards' warnings,
// and a warning when it was saved from another controller than the one connected. The
// chosen values go into the pages as one step that can be undone; nothing is written.
#pragma once
#include "core/params/parameterset.h"
#include "window/app/messages.h"
#include <QString>
#include <optional>

class ControlIndex;
class ControllerSession;
class Notebook;
class PageHistory;
class PageMarks;
class QWidget;
struct AppEnv;

namespace valuechoice {

// What a choice uses: the pages and their captions, the controller connected (its identity,
// the guards), the dialog, and what follows the values taken (undo, the marks).
struct Pages {
    QWidget &window; // the dialog's parent
    const ControllerSession &session;
    const ControlIndex &controls;
    const Notebook &notebook;
    PageHistory &history;
    PageMarks &marks;
    const AppEnv &env;
    UiText text;
};

struct Source {
    QString name;   // shown in the heading
    QString column; // the column of its values ("In the backup")
    params::ParameterSet values;
    QList<std::uint8_t> blocks; // the blocks it holds; the others are "missing"
    QString controller;         // the identity it names; empty: none
};

// The parameters the user chose; nothing when cancelled or when nothing would change (then
// unchanged is set).
std::optional<QList<int>> choose(const Pages &pages, const Source &source, bool *unchanged = nullptr);
// "3 will change, 38 unchanged, 1 missing from the file." in the current language, each
// count in its singular or plural.
QString countsText(const UiText &text, int change, int unchanged, int missing);
// The chosen values into the pages, one step; returns how many.
int take(const Pages &pages, const params::ParameterSet &values, const QList<int> &chosen);

} // namespace valuechoice
