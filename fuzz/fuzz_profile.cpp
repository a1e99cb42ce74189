// The INI module: reading any bytes never fails, and a value set through Document::setValue
// is what Index reads back, while every other line keeps its bytes and its line end (a
// replaced line keeps the key's name as the file spells it).
//
// Input: lines "section|key|value" (the edits, applied in order), a line "%%", then the file.
// Without a "%%" line the whole input is the file and one edit, Basic|LC|7, is applied.
// Edits whose names or value the format cannot hold (see saneEdit) are skipped.
#include "core/files/profile.h"
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Edit {
    QByteArray section, key, value;
};

struct Line {
    std::string_view text, end;
};

// Lines end at LF; a CR right before the LF belongs to the line end.
std::vector<Line> splitLines(std::string_view s)
{
    std::vector<Line> lines;
    size_t pos = 0;
    while (pos < s.size()) {
        const size_t lf = s.find('\n', pos);
        if (lf == std::string_view::npos) {
            lines.push_back({s.substr(pos), {}});
            break;
        }
        const size_t textEnd = (lf > pos && s[lf - 1] == '\r') ? lf - 1 : lf;
        lines.push_back({s.substr(pos, textEnd - pos), s.substr(textEnd, lf + 1 - textEnd)});
        pos = lf + 1;
    }
    return lines;
}

std::string_view view(const QByteArray &b) { return {b.constData(), size_t(b.size())}; }

[[noreturn]] void fail(const char *what, const QByteArray &before, const QByteArray &after)
{
    std::fprintf(stderr, "%s\n--- before (hex): %s\n--- after (hex): %s\n", what, before.toHex().constData(),
                 after.toHex().constData());
    std::abort();
}

// What a file can hold: names without LF and without blanks at their ends (the reader trims
// them), a section name without ']', a key without '=' that does not start like a section,
// a value without LF, not trimmed away and not in quotes (the reader drops a pair of them).
bool saneEdit(const Edit &e)
{
    const auto plain = [](const QByteArray &s) { return !s.contains('\n') && s == s.trimmed(); };
    const bool quoted =
        e.value.size() >= 2 && (e.value.front() == '"' || e.value.front() == '\'') && e.value.back() == e.value.front();
    return plain(e.section) && !e.section.contains(']') && plain(e.key) && !e.key.isEmpty() && !e.key.contains('=')
           && !e.key.startsWith('[') && plain(e.value) && !quoted;
}

// `after` is `before` with the key's line replaced, or with the key's line inserted, or with
// the section and the key appended; every other line and line end is as it was, but for the
// last line, which gains a CR LF when something follows it.
// A byte order mark in front is no part of the first line: it stays in front, and the lines
// are those after it (a file of a mark alone has no line, and its first line is the new header).
void checkOtherLinesKept(const QByteArray &before, const QByteArray &after, const Edit &e)
{
    const QByteArray bom("\xEF\xBB\xBF");
    if (before.startsWith(bom) != after.startsWith(bom))
        fail("the byte order mark in front was not kept", before, after);
    const QByteArray beforeText = before.startsWith(bom) ? before.mid(bom.size()) : before;
    const QByteArray afterText = after.startsWith(bom) ? after.mid(bom.size()) : after;
    const auto a = splitLines(view(beforeText));
    const auto b = splitLines(view(afterText));
    const QByteArray entry = e.key + '=' + e.value;
    const QByteArray header = '[' + e.section + ']';
    size_t p = 0;
    while (p < a.size() && p < b.size() && a[p].text == b[p].text)
        ++p;
    std::vector<QByteArray> added;
    size_t skip = 0; // lines of `a` replaced
    if (b.size() == a.size()) {
        if (p < a.size()) {
            added = {entry};
            skip = 1;
        }
    } else if (b.size() == a.size() + 1) {
        added = {entry};
    } else if (b.size() == a.size() + 2 && p == a.size()) {
        added = {header, entry};
    } else {
        fail("line count changed by more than a new section and key", before, after);
    }
    if (skip == 1) {
        // A replaced line keeps the key as the file spells it: its name up to the first '=',
        // without blanks at the ends.
        const QByteArray old(a[p].text.data(), qsizetype(a[p].text.size()));
        added = {old.left(old.indexOf('=')).trimmed() + '=' + e.value};
    }
    for (size_t i = 0; i < added.size(); ++i)
        if (b[p + i].text != view(added[i]))
            fail("the set line is not key=value (or the new section's header)", before, after);
    if (skip == 1 && b[p].end != a[p].end)
        fail("the set line lost its line end", before, after);
    if (skip == 0)
        for (size_t i = p; i < p + added.size(); ++i)
            if (b[i].end != "\r\n")
                fail("a new line does not end with CR LF", before, after);
    for (size_t i = p + skip; i < a.size(); ++i)
        if (a[i].text != b[i - skip + added.size()].text || a[i].end != b[i - skip + added.size()].end)
            fail("a line after the set line changed", before, after);
    for (size_t i = 0; i < p; ++i) {
        if (a[i].end == b[i].end)
            continue;
        const bool lastGainsLineEnd = i + 1 == a.size() && a[i].end.empty() && b[i].end == "\r\n" && !added.empty();
        if (!lastGainsLineEnd)
            fail("the line end of a line before the set line changed", before, after);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    std::vector<Edit> edits;
    QByteArray file;
    const qsizetype marker = input.startsWith("%%\n") ? 0 : input.indexOf("\n%%\n");
    if (marker < 0) {
        file = input;
        edits.push_back({"Basic", "LC", "7"});
    } else {
        file = input.mid(marker == 0 ? 3 : marker + 4);
        for (const QByteArray &line : input.left(marker).split('\n')) {
            const QList<QByteArray> parts = line.split('|');
            if (parts.size() == 3)
                edits.push_back({parts[0], parts[1], parts[2]});
        }
    }

    QByteArray content = profile::Document(file).content();
    if (content != file)
        fail("reading and writing a file without a change altered it", file, content);
    for (const Edit &e : edits) {
        if (!saneEdit(e))
            continue;
        profile::Document doc(content);
        doc.setValue(e.section, e.key, e.value);
        const QByteArray after = doc.content();
        checkOtherLinesKept(content, after, e);
        const auto read = profile::Index(after).value(e.section, e.key);
        if (!read || *read != e.value.left(profile::MaxValueLength))
            fail("the value set does not read back", content, after);
        content = after;
    }
    return 0;
}
