/*
 * Reads a language's checklist file into a heading and items, with the English folder as second
 * choice, and supplies the built-in English of the checklist dialog, which uiEnglish asks for
 * last.
 */
#include "core/lang/checklist.h"
#include "core/lang/langfiles.h"

#include <cstring>

namespace lang {

namespace {
struct TextRow {
    const char *key;
    const char *english;
};
constexpr TextRow EnglishTexts[] = {
    {"ui_checklist_intro", "Tick what you have checked on the bike. The sheet lists every item, ticked or not."},
    {"ui_checklist_go", "Continue"},
};
} // namespace

const char *checklistEnglish(const char *key)
{
    for (const TextRow &row : EnglishTexts)
        if (std::strcmp(row.key, key) == 0)
            return row.english;
    return nullptr;
}

Checklist parseChecklist(const QByteArray &bytes)
{
    Checklist out;
    const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const QString text = line.trimmed();
        if (text.isEmpty())
            continue;
        // Blank lines are already skipped, so the heading is the first line with text, even when
        // empty lines precede it.
        if (out.heading.isEmpty())
            out.heading = text;
        else
            out.items << text;
    }
    return out;
}

Checklist ReadChecklist(const places::Places &places, int languageIndex)
{
    const int language = languageIndex < 0 || languageIndex > 8 ? 0 : languageIndex;
    const QString file = QStringLiteral("/checklist.txt");
    Checklist list = parseChecklist(readTextFile(places.languageFile(LanguageFolder(language) + file)));
    // Tests the items, not the heading: a file with a heading alone is replaced whole by the
    // English one.
    if (list.items.isEmpty() && language != 0)
        list = parseChecklist(readTextFile(places.languageFile(LanguageFolder(0) + file)));
    return list;
}

} // namespace lang
