#include "core/files/profile.h"
#include "core/files/textlines.h"
#include "core/files/safefile.h"

namespace profile {

namespace {

QByteArray sectionNameOf(const QByteArray &trimmedLine)
{
    if (!trimmedLine.startsWith('['))
        return {};
    const int close = int(trimmedLine.indexOf(']'));
    if (close < 0)
        return {};
    return trimmedLine.mid(1, close - 1).trimmed();
}

bool isSectionLine(const QByteArray &trimmedLine)
{
    return trimmedLine.startsWith('[') && trimmedLine.contains(']');
}

bool sameName(const QByteArray &a, const QByteArray &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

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
    forEachLine(content, [&](QByteArrayView view, QByteArrayView) {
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
            current->insert(key, unquoted(t.mid(eq + 1).trimmed()).left(MaxValueLength));
    });
}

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
    forEachLine(content, [&](QByteArrayView line, QByteArrayView ending) {
        lines_.append(line.toByteArray());
        endings_.append(ending.toByteArray());
    });
}

int Document::findSection(const QByteArray &section) const
{
    for (int i = 0; i < lines_.size(); ++i) {
        const QByteArray t = lines_[i].trimmed();
        if (isSectionLine(t) && sameName(sectionNameOf(t), section))
            return i;
    }
    return -1;
}

void Document::setValue(const QByteArray &section, const QByteArray &key, const QByteArray &value)
{
    const QByteArray line = key + '=' + value;
    const int header = findSection(section);
    if (header < 0) {
        if (!endings_.isEmpty() && endings_.back().isEmpty())
            endings_.back() = "\r\n";
        lines_.append('[' + section + ']');
        endings_.append("\r\n");
        lines_.append(line);
        endings_.append("\r\n");
        return;
    }
    int lastEntry = header;
    for (int i = header + 1; i < lines_.size(); ++i) {
        const QByteArray t = lines_[i].trimmed();
        if (isSectionLine(t))
            break;
        if (t.isEmpty())
            continue;
        lastEntry = i;
        const int eq = int(t.indexOf('='));
        if (eq > 0 && sameName(t.left(eq).trimmed(), key)) {
            lines_[i] = line;
            return;
        }
    }
    if (endings_[lastEntry].isEmpty())
        endings_[lastEntry] = "\r\n";
    lines_.insert(lastEntry + 1, line);
    endings_.insert(lastEntry + 1, "\r\n");
}

QByteArray Document::content() const
{
    QByteArray out;
    for (int i = 0; i < lines_.size(); ++i)
        out += lines_[i] + endings_[i];
    return out;
}

QByteArray readFileForIndex(const QString &path)
{
    return safefile::readRegularFile(path, MaxFileSize).bytes;
}

} // namespace profile
