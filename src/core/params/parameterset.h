// The controller's 42 parameters as values, apart from any window: what a page shows, what a
// block carries, what a ".el" file stores, what the text export lists.
#pragma once
#include "core/params/paramtable.h"
#include <QList>
#include <QStringList>
#include <array>
#include <optional>

namespace params {

struct Difference {
    int parameter; // index into Parameters
    QString a;     // the stored values, as a ".el" file holds them ("" for none)
    QString b;
};

// What a parameter file held that is not a value of its parameter.
struct FileProblem {
    enum Kind {
        Missing,
        Unreadable,
        OutOfRange
    };
    int parameter;
    Kind kind;
    QString text; // what the file holds (Unreadable, OutOfRange)
};

struct LoadReport {
    // false: the file has none of the three sections, so it is no parameter file at all.
    bool parameterFile = true;
    QList<FileProblem> problems;
    bool complete() const { return parameterFile && problems.isEmpty(); }
};

// A value as the window shows it: a list by its entry, a number with its unit.
struct ShownValue {
    QString text;                 // "25", "700C", "25Km/H", "By Display's Command"
    std::optional<qint64> number; // the number it stands for, when it is one
    QString unit;                 // "A", "%", "km/h"; empty for none
    QString display() const;      // "25 A", "26\"", "25Km/H"
};

class ParameterSet
{
public:
    // Every parameter at the value a file that lacks it gives.
    ParameterSet();

    const FieldValue &value(int parameter) const { return values_[parameter]; }
    // Sets a value; a list's text is made to match its entry, as the page's list would.
    void set(int parameter, FieldValue v);
    static int indexOf(std::uint8_t block, const char *key);

    void setBlock(std::uint8_t block, const QByteArray &data);
    EncodedBlock block(std::uint8_t block) const;

    // A ".el" file: a missing or wrong key takes its default. A missing file reads as all defaults.
    // The report names every key that was missing, unreadable or outside its byte.
    LoadReport load(const QString &path);
    // Only the keys the file has (and that hold a number) change; the others keep their values.
    LoadReport loadPresent(const QString &path);
    // The same from a file's content already read.
    LoadReport loadPresentContent(const QByteArray &content);
    // Checks every value first (ConvertError), then updates the file in one safe step
    // (InOutError with the user's message); a failed save leaves the file as it was.
    void save(const QString &path) const;
    // The same for the keys of the given blocks only.
    void save(const QString &path, std::span<const std::uint8_t> blocks) const;
    // A parameter file's bytes: original with the keys of the given blocks set to these values
    // (every other line kept); ConvertError for a value that is no number.
    QByteArray fileContent(const QByteArray &original, std::span<const std::uint8_t> blocks) const;
    // The value as a file stores it: a list's position, anything else its number.
    // Throws ConvertError for text that is no number.
    qint64 stored(int parameter) const;
    static bool storedAsIndex(const Parameter &p);
    // stored() as text; the text itself when it is no number.
    QString storedText(int parameter) const;

    // The first failing range check in the given order, as its message.
    std::optional<QString> failedCheck(std::span<const RangeCheck> checks, int maxCurrent) const;
    // Every failing range check in the given order, with the value and the limits it broke.
    struct CheckFailure {
        int parameter;
        qint64 value;
        qint64 min;
        qint64 max;
        const RangeCheck *check;
    };
    QList<CheckFailure> failedChecks(std::span<const RangeCheck> checks, int maxCurrent) const;

    // The text export with the built-in English captions.
    QStringList exportLines() const;

    ShownValue shown(int parameter) const;

    // The parameters whose stored values differ, in file order.
    static QList<Difference> diff(const ParameterSet &a, const ParameterSet &b);

private:
    LoadReport loadContent(const QByteArray &content, bool keepMissing);
    std::array<FieldValue, ParameterCount> values_;
};

} // namespace params
