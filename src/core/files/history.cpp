/*
 * Turns the flat list of backups from backupstore into per-controller histories, and makes, labels
 * and thins out those backups. Reading goes from ordered() through readEntry(), which parses one
 * file, to read(), which groups the entries and compares neighbours. Writing goes through
 * update(), which rewrites a file's [Controller] lines and leaves the rest. The grouping, the
 * search for an equal backup and the pruning all rest on the identity text and on a list sorted
 * newest first.
 */
#include "core/files/history.h"
#include "core/errors.h"
#include "core/files/profile.h"
#include "core/files/safefile.h"
#include "core/link/frames.h"
#include "core/link/session.h"
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>

namespace history {

namespace {
const QByteArray Section = "Controller";

QString readNote(const profile::Index &ini)
{
    return QString::fromUtf8(ini.value(Section, "Note").value_or(QByteArray()));
}

// A line break inside a value would start a new line in the file, which Index would then read as a
// separate key or section. So "a\nb" is stored as "a b", and the cut keeps the stored value within
// what isOverLong() accepts.
QByteArray oneLine(const QString &text)
{
    QString t = text;
    t.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return t.trimmed().toUtf8().left(profile::MaxValueLength);
}

void update(const QString &path, const QList<profile::Entry> &entries)
{
    // A failed read must stop here: going on with its empty bytes would replace the backup with a
    // file holding nothing but the new entries.
    const safefile::ReadResult read = safefile::readRegularFile(path, profile::MaxFileSize);
    if (read.status != safefile::ReadStatus::Ok)
        throw InOutError(InOutError::Action::Read, path, read.error);
    profile::Document doc(read.bytes);
    doc.setValues(entries);
    if (const QString failure = safefile::replaceFile(path, doc.content()); !failure.isEmpty())
        throw InOutError(InOutError::Action::Write, path, failure);
}

// Newest first; of two made in the same second, the one with the higher number ("_2").
QList<backupstore::Backup> ordered(const QString &folder)
{
    QList<backupstore::Backup> all = backupstore::list(folder);
    // Without a suffix the last part is a time such as "10-20-30", which toInt() refuses, so the
    // backup counts as 1; "_2" gives 2 and therefore sorts before it.
    const auto number = [](const backupstore::Backup &b) {
        const QString base = QFileInfo(b.path).completeBaseName();
        const qsizetype cut = base.lastIndexOf(QLatin1Char('_'));
        bool ok = false;
        const int n = base.mid(cut + 1).toInt(&ok);
        return ok && base.mid(cut + 1).size() <= 3 ? n : 1;
    };
    std::stable_sort(all.begin(), all.end(), [&](const backupstore::Backup &a, const backupstore::Backup &b) {
        return a.time != b.time ? a.time > b.time : number(a) > number(b);
    });
    return all;
}

// The same fallback to the model as in readEntry(), but from what the listing already knows, so no
// file is opened for it.
QString identityOf(const backupstore::Backup &b) { return b.identity.isEmpty() ? b.model : b.identity; }

// One read of the file.
Entry readEntry(const backupstore::Backup &b)
{
    Entry e;
    e.backup = b;
    const QByteArray content = profile::readFileForIndex(b.path);
    const profile::Index ini(content);
    e.identity = QString::fromUtf8(ini.value(Section, "Identity").value_or(QByteArray()));
    if (e.identity.isEmpty())
        e.identity = b.model;
    e.note = readNote(ini);
    e.values.loadPresentContent(content);
    // Records which blocks the file really has, so that read() and sameAsNewestOf() never compare
    // values of a block that is absent.
    for (std::uint8_t block : frames::Blocks)
        if (ini.hasSection(params::sectionName(block)))
            e.blocks << block;
    return e;
}
} // namespace

// This text is stored by stamp() and later compared character for character. With another layout,
// existing backups would no longer match their controller and would form a separate history.
QString identityKey(const ControllerIdentity &id)
{
    return QStringLiteral("%1 %2 hw %3 fw %4 %5 %6A")
        .arg(id.manufacturer.trimmed(), id.model.trimmed(), id.hardware, id.firmware, QLatin1String(id.voltage().name))
        .arg(id.maxCurrent);
}

QList<Controller> read(const QString &folder)
{
    QList<Controller> out;
    // Holds positions in out rather than pointers, because out may move its elements as it grows.
    // A controller is appended when its newest backup is met, which gives the order of the result.
    QHash<QString, int> at;
    for (const backupstore::Backup &b : ordered(folder)) {
        Entry e = readEntry(b);
        if (!at.contains(e.identity)) {
            at.insert(e.identity, int(out.size()));
            out.append({e.identity, {}});
        }
        out[at[e.identity]].entries.append(e);
    }
    for (Controller &c : out) {
        for (int i = 0; i < c.entries.size(); ++i) {
            Entry &e = c.entries[i];
            if (i + 1 == c.entries.size()) {
                e.first = true;
                continue;
            }
            // Entries run newest first, so the next index is the older neighbour; the last entry
            // has none and is marked first instead.
            const Entry &before = c.entries[i + 1];
            for (const params::Difference &d : params::ParameterSet::diff(before.values, e.values)) {
                const std::uint8_t block = params::Parameters[d.parameter].block;
                // A block that just one of the two backups holds would otherwise show up as a
                // change of its values.
                if (e.blocks.contains(block) && before.blocks.contains(block))
                    e.sinceBefore << d;
            }
        }
    }
    return out;
}

QString controllerOf(const QString &path)
{
    const profile::Index ini(profile::readFileForIndex(path));
    // Unlike readEntry(), there is no fallback to the model: empty tells the caller that the file
    // names no controller.
    return QString::fromUtf8(ini.value(Section, "Identity").value_or(QByteArray()));
}

QString findByName(const QString &folder, const QString &name)
{
    const QString wanted = name.endsWith(QLatin1String(".el")) ? name : name + QStringLiteral(".el");
    // Matches against listed names instead of building a path, so a name with folder parts finds
    // nothing.
    for (const backupstore::Backup &b : backupstore::list(folder))
        if (QFileInfo(b.path).fileName() == wanted)
            return b.path;
    return {};
}

void stamp(const QString &path, const ControllerIdentity &id, const QString &note)
{
    QList<profile::Entry> entries{{Section, "Identity", identityKey(id).toUtf8()},
                                  {Section, "Manufacturer", oneLine(id.manufacturer)},
                                  {Section, "Model", oneLine(id.model)},
                                  {Section, "Hardware", oneLine(id.hardware)},
                                  {Section, "Firmware", oneLine(id.firmware)},
                                  {Section, "Voltage", QByteArray(id.voltage().name)},
                                  {Section, "MaxCurrent", QByteArray::number(id.maxCurrent)}};
    // A blank note adds no Note line, and one already in the file stays. setNote() differs: a
    // blank note there empties the value.
    if (!note.trimmed().isEmpty())
        entries.append({Section, "Note", oneLine(note)});
    update(path, entries);
}

void setNote(const QString &path, const QString &note) { update(path, {{Section, "Note", oneLine(note)}}); }

namespace {
// Expects all sorted newest first, since the first backup that matches the identity settles the
// answer and older equal ones are not looked at. Blocks beyond the given ones are not compared.
QString sameAsNewestOf(const QList<backupstore::Backup> &all, const ControllerIdentity &identity,
                       const params::ParameterSet &values, std::span<const std::uint8_t> blocks, const QString &except)
{
    const QString key = identityKey(identity);
    for (const backupstore::Backup &b : all) {
        if (identityOf(b) != key)
            continue;
        // Passing over this file lets the next older backup of the controller decide.
        if (!except.isEmpty() && QFileInfo(b.path).absoluteFilePath() == QFileInfo(except).absoluteFilePath())
            continue;
        // The newest of this controller decides.
        const Entry e = readEntry(b);
        if (e.identity != key)
            return {}; // changed since it was listed
        for (std::uint8_t block : blocks) {
            if (!e.blocks.contains(block))
                return {};
            if (e.values.block(block).data != values.block(block).data)
                return {};
        }
        return b.path;
    }
    return {};
}

void pruneOf(const QList<backupstore::Backup> &all, const QString &keep)
{
    // Each controller's oldest is its values as they came: it stays.
    QHash<QString, QString> first;
    for (const backupstore::Backup &b : all)
        first.insert(identityOf(b), QFileInfo(b.path).absoluteFilePath()); // newest first: the last one stays
    const QSet<QString> firsts(first.cbegin(), first.cend());
    const QString kept = QFileInfo(keep).absoluteFilePath();
    int count = 0;
    for (const backupstore::Backup &b : all) {
        const QString path = QFileInfo(b.path).absoluteFilePath();
        if (path == kept || firsts.contains(path))
            continue;
        // Keeps 99 counted backups and leaves the hundredth place for keep, which is not counted
        // whether or not it is in the list. Each controller's oldest comes on top: of 150 listed
        // with 3 such oldest and keep not among them, 147 are counted and 48 removed.
        if (++count < backupstore::Kept)
            continue;
        QFile::remove(b.path);
    }
}
} // namespace

QString sameAsNewest(const QString &folder, const ControllerIdentity &identity, const params::ParameterSet &values,
                     std::span<const std::uint8_t> blocks, const QString &except)
{
    return sameAsNewestOf(ordered(folder), identity, values, blocks, except);
}

void prune(const QString &folder, const QString &keep) { pruneOf(ordered(folder), keep); }

BeforeWrite backUpBeforeWrite(const QString &folder, const ControllerIdentity &identity,
                              const params::ParameterSet &values, std::span<const std::uint8_t> blocks,
                              const QString &note, const QDateTime &time)
{
    // One look at the folder for both: the new backup is the one pruning keeps anyway.
    const QList<backupstore::Backup> all = folder.isEmpty() ? QList<backupstore::Backup>() : ordered(folder);
    if (note.trimmed().isEmpty())
        if (const QString same = sameAsNewestOf(all, identity, values, blocks, {}); !same.isEmpty())
            return {same, false};
    // Made after the list was taken, so the new file is not in all; pruneOf() gets its path as
    // keep and counts it in the total.
    const QString path = backupstore::create(folder, identity.model, time, values.fileContent({}, blocks));
    try {
        stamp(path, identity, note);
    } catch (const InOutError &) {
        // A backup without its controller's identity is none of this write's: it goes.
        QFile::remove(path);
        throw;
    }
    // Comes after the stamp has succeeded, so a failed backup never costs an older one.
    pruneOf(all, path);
    backupstore::removeLeftovers(folder);
    return {path, true};
}

} // namespace history
