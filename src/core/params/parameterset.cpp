/*
 * Holds one value per entry of the parameter table and moves it between controller blocks,
 * parameter files, range checks and text. Changes pass through set(), which keeps a list's text
 * and index in step. Blocks arrive by setBlock() and leave by block(); files arrive through
 * loadContent() and leave through fileContent(), whose bytes save() writes. Numbers are kept as
 * text that need not be numeric, so a bad one shows up only when it is converted or encoded.
 */
#include "core/params/parameterset.h"
#include "core/files/profile.h"
#include "core/files/safefile.h"
#include "core/files/textexport.h"
#include "core/lang/captiontable.h"
#include "core/link/frames.h"
#include "core/params/wholenumber.h"
#include <QFileInfo>
#include <algorithm>
#include <cstring>

namespace params {

ParameterSet::ParameterSet()
{
    for (int i = 0; i < int(Parameters.size()); ++i) {
        const Parameter &p = Parameters[i];
        if (storedAsIndex(p))
            set(i, {QString(), p.fileDefault});
        else
            set(i, {QString::number(p.fileDefault), -1});
    }
}

bool ParameterSet::storedAsIndex(const Parameter &p)
{
    // Lists are stored as their position, everything else (LBP included) as its number.
    return p.kind == Kind::List || p.coding == Coding::WheelDiameter;
}

// For a list only the index of v counts: one outside 0 to listSize - 1 becomes -1, and the text is
// looked up anew. With 12 entries, 12 becomes -1. Other values are stored as given, even text that
// is no number.
void ParameterSet::set(int parameter, FieldValue v)
{
    const Parameter &p = Parameters[parameter];
    if (storedAsIndex(p)) {
        if (v.index < 0 || v.index >= p.listSize)
            v.index = -1;
        v.text = listEntry(p, v.index);
    }
    values_[parameter] = v;
}

// Key case is ignored, but the block must match, since SL occurs in more than one. The -1 for no
// match must not reach value() or set(), which index without a check.
int ParameterSet::indexOf(std::uint8_t block, const char *key)
{
    for (int i = 0; i < int(Parameters.size()); ++i)
        if (Parameters[i].block == block && qstricmp(Parameters[i].key, key) == 0)
            return i;
    return -1;
}

void ParameterSet::setBlock(std::uint8_t block, const QByteArray &data)
{
    // The index is worked out from the address of p, so p has to be an element of Parameters
    // itself, not a copy.
    decodeBlock(block, data, [this](const Parameter &p, const FieldValue &v) { set(int(&p - Parameters.data()), v); });
}

EncodedBlock ParameterSet::block(std::uint8_t block) const
{
    return encodeBlock(block, [this](const Parameter &p) { return values_[&p - Parameters.data()]; });
}

LoadReport ParameterSet::load(const QString &path) { return loadContent(profile::readFileForIndex(path), false); }

LoadReport ParameterSet::loadPresent(const QString &path) { return loadContent(profile::readFileForIndex(path), true); }

LoadReport ParameterSet::loadPresentContent(const QByteArray &content) { return loadContent(content, true); }

// Goes through the whole table even when no known section is found; the report tells the caller,
// nothing is thrown for it here. keepMissing decides whether a missing or unreadable key keeps its
// old value or falls back to the default.
LoadReport ParameterSet::loadContent(const QByteArray &content, bool keepMissing)
{
    LoadReport report;
    const profile::Index ini(content);
    report.parameterFile = false;
    for (std::uint8_t block : frames::Blocks)
        report.parameterFile = report.parameterFile || ini.hasSection(sectionName(block));
    for (int i = 0; i < int(Parameters.size()); ++i) {
        const Parameter &p = Parameters[i];
        std::optional<qint32> value;
        const auto text = ini.value(sectionName(p.block), p.key);
        // A value longer than any number is refused, never read as the number it starts with.
        const bool overLong = text && profile::isOverLong(*text);
        if (text && !overLong)
            value = parseWholeNumber(QString::fromLatin1(*text));
        if (!value)
            report.problems.append(
                {i, text ? FileProblem::Unreadable : FileProblem::Missing,
                 !text      ? QString()
                 : overLong ? QString::fromLatin1(text->left(16))
                                  + QStringLiteral("... (longer than %1 characters)").arg(profile::MaxValueLength)
                            : QString::fromLatin1(*text)});
        // The problem is already recorded here, so a partial file read with keepMissing is
        // reported as incomplete although the old values stay.
        if (!value && keepMissing)
            continue;
        // set() turns a position outside its list into -1, so the report below takes its number
        // from v: a stored 40 in a 12-entry list is named as 40.
        const int v = value.value_or(p.fileDefault);
        if (storedAsIndex(p))
            set(i, {QString(), v});
        else
            set(i, {QString::number(v), -1});
        // A number that no byte or list entry stands for is loaded as it is, and named.
        if (value && encodeError(p, values_[i]) != EncodeError::None)
            report.problems.append({i, FileProblem::OutOfRange, QString::number(v)});
    }
    return report;
}

// A list without a valid entry gives -1 and does not throw; only number text can fail to convert.
qint64 ParameterSet::stored(int parameter) const
{
    const Parameter &p = Parameters[parameter];
    return storedAsIndex(p) ? values_[parameter].index : toWholeNumber(values_[parameter].text);
}

void ParameterSet::save(const QString &path) const { save(path, frames::Blocks); }

QByteArray ParameterSet::fileContent(const QByteArray &original, std::span<const std::uint8_t> blocks) const
{
    const auto wanted = [&](const Parameter &p) {
        return std::find(blocks.begin(), blocks.end(), p.block) != blocks.end();
    };
    QList<profile::Entry> entries;
    for (int i = 0; i < int(Parameters.size()); ++i)
        if (wanted(Parameters[i]))
            entries.append({sectionName(Parameters[i].block), Parameters[i].key, QByteArray::number(stored(i))});
    profile::Document doc(original);
    doc.setValues(entries); // one pass over the lines, however long the file
    return doc.content();
}

void ParameterSet::save(const QString &path, std::span<const std::uint8_t> blocks) const
{
    // Every value is checked before the file is touched.
    (void)fileContent({}, blocks);
    const auto cannotWrite = [&](const QString &reason) { return InOutError(InOutError::Action::Write, path, reason); };
    const QFileInfo info(path);
    if (info.fileName().isEmpty())
        throw cannotWrite(QStringLiteral("no file name"));
    if (info.exists() && !info.isFile())
        throw cannotWrite(QStringLiteral("not a regular file"));
    if (info.exists() && !info.isWritable())
        throw cannotWrite(QStringLiteral("the file is read-only"));
    // The present content is the base for fileContent(), so the lines of blocks not being saved
    // survive; for a new file it stays empty.
    QByteArray original;
    if (info.exists()) {
        // A file larger than any parameter file is something else: it is left alone.
        const safefile::ReadResult read = safefile::readRegularFile(path, profile::MaxFileSize);
        if (read.status == safefile::ReadStatus::TooLarge)
            throw cannotWrite(QStringLiteral("larger than any parameter file"));
        if (read.status != safefile::ReadStatus::Ok)
            throw cannotWrite(read.error.isEmpty() ? QStringLiteral("the file cannot be read") : read.error);
        original = read.bytes;
    }
    if (const QString failure = safefile::replaceFile(path, fileContent(original, blocks)); !failure.isEmpty())
        throw cannotWrite(failure);
}

std::optional<QString> ParameterSet::failedCheck(std::span<const RangeCheck> checks, int maxCurrent) const
{
    const QList<CheckFailure> failures = failedChecks(checks, maxCurrent);
    if (failures.isEmpty())
        return std::nullopt;
    return QString::fromLatin1(failures.first().check->message);
}

// Limits are inclusive. Where a check uses the controller's current, maxCurrent replaces its own
// max: with 22, a value of 25 fails with max 22. One text that is no number throws and ends the
// whole pass. The failures point into checks, which must outlive them.
QList<ParameterSet::CheckFailure> ParameterSet::failedChecks(std::span<const RangeCheck> checks, int maxCurrent) const
{
    QList<CheckFailure> out;
    for (const RangeCheck &check : checks) {
        const int i = indexOf(check.block, check.key);
        const qint64 value = toWholeNumber(values_[i].text);
        const qint64 max = check.maxIsControllerCurrent ? maxCurrent : check.max;
        if (value < check.min || value > max)
            out.append({i, value, check.min, max, &check});
    }
    return out;
}

QString ParameterSet::storedText(int parameter) const
{
    try {
        return QString::number(stored(parameter));
    } catch (const ConvertError &) {
        return values_[parameter].text;
    }
}

QString ShownValue::display() const
{
    // The unit is added only to a plain number, so "25Km/H" is not given a second one; the inch
    // sign follows without a space.
    if (!number || unit.isEmpty() || text != QString::number(*number))
        return text;
    return unit == QLatin1String("\"") ? text + unit : text + QLatin1Char(' ') + unit;
}

ShownValue ParameterSet::shown(int parameter) const
{
    const Parameter &p = Parameters[parameter];
    ShownValue v;
    v.text = values_[parameter].text;
    v.unit = QString::fromLatin1(p.unit ? p.unit : "");
    QString digits = v.text;
    if (p.coding == Coding::SpeedLimit && digits.endsWith(QLatin1String("Km/H"), Qt::CaseInsensitive))
        digits.chop(4);
    bool ok = false;
    // The round trip through text admits only the usual spelling: "25" counts as a number, "025"
    // does not and stays plain text.
    if (const qint64 n = digits.toLongLong(&ok); ok && digits == QString::number(n))
        v.number = n;
    return v;
}

QStringList ParameterSet::exportLines() const
{
    textexport::Source source;
    source.page = [](int page) { return QString::fromLatin1(sectionName(frames::Blocks[page])); };
    source.caption = [](int parameter) { return QString::fromLatin1(lang::englishCaption(parameter)); };
    source.value = [this](int parameter) { return values_[parameter].text; };
    return textexport::buildLines(source);
}

QList<Difference> ParameterSet::diff(const ParameterSet &a, const ParameterSet &b)
{
    QList<Difference> out;
    for (int i = 0; i < int(Parameters.size()); ++i) {
        // Comparing the stored forms through storedText() keeps a text that is no number from
        // throwing; it is compared as it stands.
        const QString va = a.storedText(i), vb = b.storedText(i);
        if (va != vb)
            out.append({i, va, vb});
    }
    return out;
}

} // namespace params
