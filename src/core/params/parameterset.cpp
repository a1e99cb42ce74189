#include "core/params/parameterset.h"
#include "core/files/profile.h"
#include "core/files/safefile.h"
#include "core/files/textexport.h"
#include "core/lang/captiontable.h"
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

int ParameterSet::indexOf(std::uint8_t block, const char *key)
{
    for (int i = 0; i < int(Parameters.size()); ++i)
        if (Parameters[i].block == block && qstricmp(Parameters[i].key, key) == 0)
            return i;
    return -1;
}

int ParameterSet::indexOfControl(const char *control)
{
    for (int i = 0; i < int(Parameters.size()); ++i)
        if (std::strcmp(Parameters[i].control, control) == 0)
            return i;
    return -1;
}

void ParameterSet::setBlock(std::uint8_t block, const QByteArray &data)
{
    decodeBlock(block, data, [this](const Parameter &p, const FieldValue &v) { set(int(&p - Parameters.data()), v); });
}

EncodedBlock ParameterSet::block(std::uint8_t block) const
{
    return encodeBlock(block, [this](const Parameter &p) { return values_[&p - Parameters.data()]; });
}

void ParameterSet::load(const QString &path)
{
    loadFile(path, false);
}

void ParameterSet::loadPresent(const QString &path)
{
    loadFile(path, true);
}

void ParameterSet::loadFile(const QString &path, bool keepMissing)
{
    const profile::Index ini(profile::readFileForIndex(path));
    for (int i = 0; i < int(Parameters.size()); ++i) {
        const Parameter &p = Parameters[i];
        std::optional<qint32> value;
        if (const auto text = ini.value(sectionName(p.block), p.key))
            value = parseWholeNumber(QString::fromLatin1(*text));
        if (!value && keepMissing)
            continue;
        const int v = value.value_or(p.fileDefault);
        if (storedAsIndex(p))
            set(i, {QString(), v});
        else
            set(i, {QString::number(v), -1});
    }
}

qint64 ParameterSet::stored(int parameter) const
{
    const Parameter &p = Parameters[parameter];
    return storedAsIndex(p) ? values_[parameter].index : toWholeNumber(values_[parameter].text);
}

void ParameterSet::save(const QString &path) const
{
    static constexpr std::uint8_t All[] = {0x52, 0x53, 0x54}; // Basic, Pedal Assist, Throttle Handle
    save(path, All);
}

void ParameterSet::save(const QString &path, std::span<const std::uint8_t> blocks) const
{
    const auto wanted = [&](const Parameter &p) { return std::find(blocks.begin(), blocks.end(), p.block) != blocks.end(); };
    // Every value is checked before the file is touched.
    QList<QByteArray> values;
    for (int i = 0; i < int(Parameters.size()); ++i)
        values << (wanted(Parameters[i]) ? QByteArray::number(stored(i)) : QByteArray());
    const auto cannotWrite = [&] { return InOutError(QStringLiteral("In %1 kann nicht geschrieben werden").arg(path)); };
    const QFileInfo info(path);
    if (info.fileName().isEmpty() || (info.exists() && (!info.isFile() || !info.isWritable())))
        throw cannotWrite();
    QByteArray original;
    if (info.exists()) {
        // A file larger than any parameter file is something else: it is left alone.
        const safefile::ReadResult read = safefile::readRegularFile(path, profile::MaxFileSize + 1);
        if (read.status != safefile::ReadStatus::Ok || read.bytes.size() > profile::MaxFileSize)
            throw cannotWrite();
        original = read.bytes;
    }
    QList<profile::Entry> entries;
    entries.reserve(values.size());
    for (int i = 0; i < int(Parameters.size()); ++i)
        if (wanted(Parameters[i]))
            entries.append({sectionName(Parameters[i].block), Parameters[i].key, values[i]});
    profile::Document doc(original);
    doc.setValues(entries); // one pass over the lines, however long the file
    if (!safefile::replaceFile(path, doc.content()).isEmpty())
        throw cannotWrite();
}

std::optional<QString> ParameterSet::failedCheck(std::span<const RangeCheck> checks, int maxCurrent) const
{
    for (const RangeCheck &check : checks) {
        const qint64 value = toWholeNumber(values_[indexOfControl(check.control)].text);
        const qint64 max = check.maxIsControllerCurrent ? maxCurrent : check.max;
        if (value < check.min || value > max)
            return QString::fromLatin1(check.message);
    }
    return std::nullopt;
}

QString ParameterSet::storedText(int parameter) const
{
    try {
        return QString::number(stored(parameter));
    } catch (const ConvertError &) {
        return values_[parameter].text;
    }
}

QString ParameterSet::shownText(const char *control) const
{
    const int i = indexOfControl(control);
    return i < 0 ? QString() : values_[i].text;
}

QStringList ParameterSet::exportLines() const
{
    return textexport::buildLines([this](const QString &name) {
        const QByteArray n = name.toLatin1();
        if (const char *caption = lang::englishCaption(n.constData()))
            return QString::fromLatin1(caption);
        return shownText(n.constData());
    });
}

QList<Difference> ParameterSet::diff(const ParameterSet &a, const ParameterSet &b)
{
    QList<Difference> out;
    for (int i = 0; i < int(Parameters.size()); ++i) {
        const QString va = a.storedText(i), vb = b.storedText(i);
        if (va != vb)
            out.append({i, va, vb});
    }
    return out;
}

} // namespace params
