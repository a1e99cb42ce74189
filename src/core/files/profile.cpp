#include "core/files/profile.h"
#include "core/files/safefile.h"
#include "core/files/textlines.h"

namespace profile {

namespace {

constexpr QByteArrayView Bom("\xEF\xBB\xBF");

QByteArrayView withoutBom(QByteArrayView content)
{
    return content.startsWith(Bom) ? content.sliced(Bom.size()) : content;
}

QByteArray sectionNameOf(const QByteArray &trimmedLine)
{
    if (!trimmedLine.startsWith('['))
        return {};
    const int close = int(trimmedLine.indexOf(']'));
    if (close < 0)
        return {};
    return trimmedLine.mid(1, close - 1).trimmed();
}

bool isSectionLine(const QByteArray &trimmedLine) { return trimmedLine.startsWith('[') && trimmedLine.contains(']'); }

// The name of a "name=value" line (blanks around the name dropped), or empty.
QByteArray keyOf(const QByteArray &trimmedLine)
{
    const int eq = int(trimmedLine.indexOf('='));
    return eq > 0 ? trimmedLine.left(eq).trimmed() : QByteArray();
}

// Strips one matching pair at most; a lone quote character or a mismatched pair stays. Callers
// trim first, so blanks inside the quotes survive.
QByteArray unquoted(QByteArray v)
{
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v;
}

} // namespace

Index::Index(const QByteArray &content)
{
    QHash<QByteArray, QByteArray> *current = nullptr;
    forEachLine(withoutBom(content), [&](QByteArrayView view, QByteArrayView) {
        const QByteArray line = view.toByteArray();
        const QByteArray t = line.trimmed();
        if (isSectionLine(t)) {
            const QByteArray name = sectionNameOf(t).toLower();
            // Only the first section of a name counts.
            current = sections_.contains(name) ? nullptr : &sections_[name];
            return;
        }
        if (!current)
            return;
        const int eq = int(t.indexOf('='));
        if (eq <= 0)
            return;
        const QByteArray key = t.left(eq).trimmed().toLower();
        if (!current->contains(key))
            current->insert(key, unquoted(t.mid(eq + 1).trimmed()).left(MaxValueLength + 1));
    });
}

// nullopt means the section or key is absent; a key written as "name=" gives an empty value
// instead.
std::optional<QByteArray> Index::value(const QByteArray &section, const QByteArray &key) const
{
    const auto s = sections_.constFind(section.toLower());
    if (s == sections_.constEnd())
        return std::nullopt;
    const auto k = s->constFind(key.toLower());
    if (k == s->constEnd())
        return std::nullopt;
    return *k;
}

Document::Document(const QByteArray &content)
{
    if (content.startsWith(Bom))
        bom_ = Bom.toByteArray();
    forEachLine(withoutBom(content), [&](QByteArrayView line, QByteArrayView ending) {
        lines_.append(line.toByteArray());
        endings_.append(ending.toByteArray());
    });
}

void Document::setValue(const QByteArray &section, const QByteArray &key, const QByteArray &value)
{
    setValues({{section, key, value}});
}

namespace {
// What setValues knows of a section while it sets values.
struct Section {
    QByteArray name;             // as given, for a section that is added
    int lastEntry = -1;          // the line that added keys follow; -1: an added section
    QHash<QByteArray, int> keys; // lower-case key -> its line (the first of that name)
    QList<QByteArray> added;     // key lines added to the section, in order
    QHash<QByteArray, int> addedKeys;
};

struct Sections {
    QList<Section> list;
    QHash<QByteArray, int> byName; // lower-case name -> list
};

// One pass over the lines: the first section of each name, its keys, its last entry.
Sections indexSections(const QList<QByteArray> &lines)
{
    Sections out;
    int current = -1;
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray t = lines[i].trimmed();
        if (isSectionLine(t)) {
            const QByteArray name = sectionNameOf(t).toLower();
            current = -1;
            if (!out.byName.contains(name)) {
                current = int(out.list.size());
                out.byName.insert(name, current);
                out.list.append(Section{{}, i, {}, {}, {}});
            }
            continue;
        }
        if (current < 0 || t.isEmpty())
            continue;
        Section &sec = out.list[current];
        sec.lastEntry = i;
        const QByteArray key = keyOf(t).toLower();
        if (!key.isEmpty() && !sec.keys.contains(key))
            sec.keys.insert(key, i);
    }
    return out;
}

// Each value into its key's line, or among the keys its section gets added.
void placeEntries(const QList<Entry> &entries, Sections &sections, QList<QByteArray> &lines)
{
    for (const Entry &e : entries) {
        const QByteArray name = e.section.toLower();
        int s = sections.byName.value(name, -1);
        if (s < 0) {
            s = int(sections.list.size());
            sections.byName.insert(name, s);
            sections.list.append(Section{e.section, -1, {}, {}, {}});
        }
        Section &sec = sections.list[s];
        const QByteArray key = e.key.toLower();
        if (const auto line = sec.keys.constFind(key); line != sec.keys.constEnd()) {
            // The key keeps the name the file gives it.
            lines[*line] = keyOf(lines[*line].trimmed()) + '=' + e.value;
        } else if (const auto a = sec.addedKeys.constFind(key); a != sec.addedKeys.constEnd()) {
            sec.added[*a] = keyOf(sec.added[*a]) + '=' + e.value;
        } else {
            sec.addedKeys.insert(key, int(sec.added.size()));
            sec.added.append(e.key + '=' + e.value);
        }
    }
}

// The added keys after their section's last entry, new sections at the end.
void insertAdded(const QList<Section> &sections, QList<QByteArray> &lines_, QList<QByteArray> &endings_,
                 qsizetype entries)
{
    QHash<int, int> insertAfter; // line -> section whose added keys follow it
    bool newSections = false;
    for (int s = 0; s < sections.size(); ++s) {
        if (sections[s].added.isEmpty())
            continue;
        if (sections[s].lastEntry >= 0)
            insertAfter.insert(sections[s].lastEntry, s);
        else
            newSections = true;
    }
    if (insertAfter.isEmpty() && !newSections)
        return;

    QList<QByteArray> lines, endings;
    lines.reserve(lines_.size() + entries + sections.size());
    endings.reserve(lines.capacity());
    const auto appendLines = [&](const QList<QByteArray> &added) {
        // A last line without a line end gets one before anything follows it.
        if (!endings.isEmpty() && endings.back().isEmpty())
            endings.back() = "\r\n";
        for (const QByteArray &line : added) {
            lines.append(line);
            endings.append("\r\n");
        }
    };
    for (int i = 0; i < lines_.size(); ++i) {
        lines.append(lines_[i]);
        endings.append(endings_[i]);
        if (const auto s = insertAfter.constFind(i); s != insertAfter.constEnd())
            appendLines(sections[*s].added);
    }
    for (const Section &sec : sections)
        if (sec.lastEntry < 0 && !sec.added.isEmpty())
            appendLines(QList<QByteArray>{'[' + sec.name + ']'} + sec.added);
    lines_ = std::move(lines);
    endings_ = std::move(endings);
}
} // namespace

void Document::setValues(const QList<Entry> &entries)
{
    Sections sections = indexSections(lines_);
    placeEntries(entries, sections, lines_);
    insertAdded(sections.list, lines_, endings_, entries.size());
}

QByteArray Document::content() const
{
    QByteArray out = bom_;
    for (int i = 0; i < lines_.size(); ++i)
        out += lines_[i] + endings_[i];
    return out;
}

QByteArray readFileForIndex(const QString &path) { return safefile::readRegularFile(path, MaxFileSize).bytes; }

} // namespace profile
