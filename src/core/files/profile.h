// The INI format of parameter files and the settings file: sections in square brackets,
// key=value lines, names compared without regard to case. Updating a value keeps every
// other line, and its line end, exactly where it was.
#pragma once
#include <QByteArray>
#include <QHash>
#include <QList>
#include <optional>

namespace profile {

// A value is cut to this many characters when read.
constexpr int MaxValueLength = 2047;
// Files are read up to this size; anything beyond is not looked at.
constexpr qint64 MaxFileSize = 16 * 1024 * 1024;

// Read access: the first section of a name and the first key of a name within it.
class Index
{
public:
    explicit Index(const QByteArray &content);
    std::optional<QByteArray> value(const QByteArray &section, const QByteArray &key) const;

private:
    QHash<QByteArray, QHash<QByteArray, QByteArray>> sections_;
};

// Write access: the file as lines with their own line ends.
class Document
{
public:
    explicit Document(const QByteArray &content = {});
    // Replaces the key in place, or adds it at the end of its section, or adds the
    // section with the key at the end of the file.
    void setValue(const QByteArray &section, const QByteArray &key, const QByteArray &value);
    QByteArray content() const;

private:
    int findSection(const QByteArray &section) const;
    QList<QByteArray> lines_;   // without line ends
    QList<QByteArray> endings_; // "\r\n", "\n" or "" for a last line without one
};

// Reads a file for the Index, at most MaxFileSize bytes; a missing file reads as empty.
QByteArray readFileForIndex(const QString &path);

} // namespace profile
