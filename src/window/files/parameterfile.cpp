// Parameter sets in ".el" files.
#include "window/app/tform1.h"
#include "core/files/profile.h"
#include "core/params/wholenumber.h"
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {
// Lists are stored as their position, everything else (LBP included) as its number.
bool storedAsIndex(const params::Parameter &p)
{
    return p.kind == params::Kind::List || p.coding == params::Coding::WheelDiameter;
}
} // namespace

void TForm1::ReadParameterFile(const QString &path)
{
    const profile::Index ini(profile::readFileForIndex(path));
    for (const params::Parameter &p : params::Parameters) {
        std::optional<qint32> value;
        if (const auto text = ini.value(params::sectionName(p.block), p.key))
            value = parseWholeNumber(QString::fromLatin1(*text));
        const int v = value.value_or(p.fileDefault);
        if (storedAsIndex(p))
            writeField(p, {QString(), v});
        else
            writeField(p, {QString::number(v), -1});
    }
}

void TForm1::WriteParameterFile(const QString &path)
{
    // Every value is checked before the file is touched, and the file is replaced in
    // one step, so a failed save leaves it exactly as it was.
    QList<QByteArray> values;
    for (const params::Parameter &p : params::Parameters) {
        const params::FieldValue v = readField(p);
        values << QByteArray::number(storedAsIndex(p) ? v.index : toWholeNumber(v.text));
    }
    const auto cannotWrite = [&] { return InOutError(QStringLiteral("In %1 kann nicht geschrieben werden").arg(path)); };
    const QFileInfo info(path);
    if (info.fileName().isEmpty() || (info.exists() && (!info.isFile() || !info.isWritable())))
        throw cannotWrite();
    QByteArray original;
    if (info.exists()) {
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly))
            throw cannotWrite();
        original = in.readAll();
    }
    QList<profile::Entry> entries;
    entries.reserve(values.size());
    for (int i = 0; i < int(params::Parameters.size()); ++i) {
        const params::Parameter &p = params::Parameters[i];
        entries.append({params::sectionName(p.block), p.key, values[i]});
    }
    profile::Document doc(original);
    doc.setValues(entries);
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(doc.content()) < 0 || !out.commit())
        throw cannotWrite();
}
