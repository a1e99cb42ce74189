// The INI format of parameter files and the settings file: sections in square brackets,
// key=value lines, names compared without regard to case. Updating a value keeps every
// other line, and its line end, exactly where it was.
#pragma once
#include <QByteArray>
#include <QHash>
#include <QList>
#include <optional>

namespace profile {

// The longest value read. A longer one is kept as its first MaxValueLength + 1 characters, so
// that it can be told apart (isOverLong) and refused, never taken for the number it starts with.
constexpr int MaxValueLength = 2047;
inline bool isOverLong(const QByteArray &value) { return value.size() > MaxValueLength; }
// Files are read up to this size; anything beyond is not looked at.
constexpr qint64 MaxFileSize = qint64(16) * 1024 * 1024;

// Read access: the first section of a name and the first key of a name within it.
class Index
{
public:
    explicit Index(const QByteArray &content);
    std::optional<QByteArray> value(const QByteArray &section, const QByteArray &key) const;
    bool hasSection(const QByteArray &section) const { return sections_.contains(section.toLower()); }

private:
    QHash<QByteArray, QHash<QByteArray, QByteArray>> sections_;
};

// One value to set: section, key and value text.
struct Entry {
    QByteArray section;
    QByteArray key;
    QByteArray value;
};

// Write access: the file as lines with their own line ends.
class Document
{
public:
    explicit Document(const QByteArray &content = {});
    // Replaces the value of the key in place, keeping the key's name as the file spells
    // it; or adds the key after the last entry of its section; or adds the section with
    // the key at the end of the file. Added names are spelt as given.
    void setValue(const QByteArray &section, const QByteArray &key, const QByteArray &value);
    // The same for many values, in one pass over the lines; the result is that of
    // setValue for each entry in turn.
    void setValues(const QList<Entry> &entries);
    QByteArray content() const;

private:
    QByteArray bom_;            // a byte-order mark in front of the first line, kept as it was
    QList<QByteArray> lines_;   // without line ends
    QList<QByteArray> endings_; // "\r\n", "\n" or "" for a last line without one
};

// Reads a file for the Index; a missing file, or one larger than MaxFileSize, reads as empty.
// A UTF-8 byte-order mark in front (as some editors save) is no part of the first line.
QByteArray readFileForIndex(const QString &path);

} // namespace profile
