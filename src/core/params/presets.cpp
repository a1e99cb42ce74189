/*
 * Reads presets, small text files that set a few parameters, and lays them over a full parameter
 * set. load takes a file from raw bytes through parse to checked values, collects the problems on
 * the way and yields a preset only when there are none. list and find locate files in the shipped
 * and the user's folder and pass them to load. Whether a preset suits a particular controller is
 * not known while loading: misfits answers that for a given identity. applied merges without
 * asking, so callers have to consult misfits themselves.
 */
#include "core/params/presets.h"
#include "core/files/safefile.h"
#include "core/lang/langfiles.h"
#include "core/lang/shownname.h"
#include "core/link/frames.h"
#include "core/link/session.h"
#include "core/params/wholenumber.h"
#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace presets {

namespace {

const QByteArray HeadSection = "preset";
const QByteArray SectionPrefix = "preset ";

struct Line {
    int number;
    QByteArray section; // lower case
    QByteArray key;
    QByteArray value;
};

// The file's entries in order; a line that is neither a section, an entry, a comment nor
// empty is a problem.
QList<Line> parse(const QByteArray &content, QStringList &problems, QList<QByteArray> &sections)
{
    QList<Line> out;
    QByteArray section;
    const QList<QByteArray> lines = content.split('\n');
    for (int n = 0; n < lines.size(); ++n) {
        QByteArray line = lines[n].trimmed();
        // A byte order mark left in place would keep "[Preset]" on the first line from being seen
        // as a section.
        if (n == 0 && line.startsWith("\xEF\xBB\xBF"))
            line = line.mid(3).trimmed();
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#'))
            continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            section = line.mid(1, line.size() - 2).trimmed().toLower();
            // Recorded even when no entry follows, so load can tell a missing [Preset] from an
            // empty one.
            sections << section;
            continue;
        }
        // The first '=' splits, so a value may contain more of them; a line that begins with '='
        // has no key and is a problem.
        const qsizetype eq = line.indexOf('=');
        if (eq <= 0) {
            problems << QStringLiteral("line %1: not an entry: %2").arg(n + 1).arg(QString::fromUtf8(line.left(60)));
            continue;
        }
        out.append({n + 1, section, line.left(eq).trimmed(), line.mid(eq + 1).trimmed()});
    }
    return out;
}

// Expects the lower-cased name from parse: "preset pedal assist" loses its prefix, and "pedal
// assist" matches the block's name in lower case. Plain "preset" gives nothing here; load handles
// it before.
std::optional<std::uint8_t> blockOfSection(const QByteArray &section)
{
    if (!section.startsWith(SectionPrefix))
        return std::nullopt;
    const QByteArray name = section.mid(SectionPrefix.size()).trimmed();
    for (std::uint8_t b : frames::Blocks)
        if (name == QByteArray(params::sectionName(b)).toLower())
            return b;
    return std::nullopt;
}

QStringList splitList(const QByteArray &value)
{
    QStringList out;
    for (const QByteArray &part : value.split(','))
        if (!part.trimmed().isEmpty())
            out << QString::fromUtf8(part.trimmed());
    return out;
}

QString keyName(int parameter)
{
    const params::Parameter &p = params::Parameters[parameter];
    return QStringLiteral("%1/%2").arg(QLatin1String(params::sectionName(p.block)), QLatin1String(p.key));
}

// "15-25" or "20": the range of controllers' maximum currents it fits.
bool readCurrents(const QByteArray &value, int &min, int &max)
{
    const QList<QByteArray> parts = value.split('-');
    if (parts.size() > 2)
        return false;
    const auto lo = parseWholeNumber(QString::fromLatin1(parts[0].trimmed()));
    // With one number the last part is also the first, so "20" gives 20 to 20. The results are
    // written only on success, and a lower end of 0 is refused, which lets misfits take a
    // maxCurrent of 0 as no limit.
    const auto hi = parseWholeNumber(QString::fromLatin1(parts.value(parts.size() - 1).trimmed()));
    if (!lo || !hi || *lo <= 0 || *hi < *lo)
        return false;
    min = *lo;
    max = *hi;
    return true;
}

void checkValues(Preset &preset, QStringList &problems)
{
    if (preset.parameters.isEmpty())
        problems << QStringLiteral("it sets no value");
    if (preset.parameters.size() == int(params::Parameters.size()))
        problems << QStringLiteral("it holds every value: a full set belongs in a .el file, a preset changes a few");
    // Each value already fits its byte by now; these limits are narrower. A 50 for SMS fits its
    // six bits but lies outside 1 to 36.
    for (const params::RangeCheck &check : params::flashChecks()) {
        const int i = params::ParameterSet::indexOf(check.block, check.key);
        if (!preset.parameters.contains(i) || check.maxIsControllerCurrent)
            continue; // the controller's own limit is checked when the preset meets one
        const qint64 v = preset.values.stored(i);
        if (v < check.min || v > check.max)
            problems
                << QStringLiteral("%1=%2 is outside %3 to %4").arg(keyName(i)).arg(v).arg(check.min).arg(check.max);
    }
}

// The folders of the languages a preset may speak: the pack's, "org. English" aside.
QStringList languageFolders()
{
    QStringList out;
    for (int i = 0; i < 8; ++i)
        out << lang::LanguageFolder(i);
    return out;
}

bool knownLanguage(const QString &folder) { return languageFolders().contains(folder); }

} // namespace

// Starts from the untranslated words and replaces only those the language gives: with just
// Title[ger] set, "ger" gets its own title but the general description and author.
Words Preset::words(const QString &languageFolder) const
{
    Words out{title, description, author};
    const auto own = translated.constFind(languageFolder);
    if (own == translated.constEnd())
        return out;
    for (auto [mine, given] :
         {std::pair{&out.title, &own->title}, {&out.description, &own->description}, {&out.author, &own->author}})
        if (!given->isEmpty())
            *mine = *given;
    return out;
}

// Problems in the lines are collected rather than stopping at the first, so one run reports on the
// whole file; only a read error or an oversized file ends it early.
LoadResult load(const QString &path)
{
    LoadResult result;
    // One byte beyond the limit is asked for so that the size check below can tell a file of
    // exactly MaxFileSize from a longer one.
    const safefile::ReadResult read = safefile::readRegularFile(path, MaxFileSize + 1);
    if (read.status != safefile::ReadStatus::Ok) {
        result.problems << (read.error.isEmpty() ? QStringLiteral("no readable file") : read.error);
        return result;
    }
    if (read.bytes.size() > MaxFileSize) {
        result.problems << QStringLiteral("larger than any preset");
        return result;
    }
    QStringList &problems = result.problems;
    Preset preset;
    preset.path = path;
    preset.name = QFileInfo(path).fileName();
    if (preset.name.endsWith(QLatin1String(Suffix)))
        preset.name.chop(int(qstrlen(Suffix)));
    QList<QByteArray> sections;
    const QList<Line> lines = parse(read.bytes, problems, sections);
    const bool head = sections.contains(HeadSection);
    for (const Line &line : lines) {
        const QString where = QStringLiteral("line %1: ").arg(line.number);
        if (line.section == HeadSection) {
            QByteArray key = line.key.toLower();
            const QString text = QString::fromUtf8(line.value);
            // "Title[ger]": the word in one language of the pack.
            if (const qsizetype open = key.indexOf('['); open > 0 && key.endsWith(']')) {
                // For "title[ger]" open is 5 and the size 10, so 10 - 5 - 2 = 3 characters are
                // taken: "ger". This has to happen before the key is cut.
                const QString language = QString::fromLatin1(key.mid(open + 1, key.size() - open - 2));
                key.truncate(open);
                if (key != "title" && key != "description" && key != "author") {
                    problems << where + QStringLiteral("unknown entry %1 in [Preset]").arg(QString::fromUtf8(line.key));
                    continue;
                }
                if (!knownLanguage(language)) {
                    problems << where
                                    + QStringLiteral("%1 names no language of the program (%2)")
                                          .arg(QString::fromUtf8(line.key),
                                               languageFolders().join(QStringLiteral(", ")));
                    continue;
                }
                Words &w = preset.translated[language];
                (key == "title" ? w.title : key == "description" ? w.description : w.author) = text;
                continue;
            }
            if (key == "title")
                preset.title = text;
            else if (key == "description")
                preset.description = text;
            else if (key == "author")
                preset.author = text;
            else if (key == "models")
                preset.models = splitList(line.value);
            else if (key == "voltages")
                preset.voltages = splitList(line.value);
            else if (key == "maxcurrent") {
                if (!readCurrents(line.value, preset.minCurrent, preset.maxCurrent))
                    problems << where
                                    + QStringLiteral(
                                          "MaxCurrent takes amperes, one number or a range such as 15-25, not \"%1\"")
                                          .arg(text);
            } else
                problems << where + QStringLiteral("unknown entry %1 in [Preset]").arg(QString::fromUtf8(line.key));
            continue;
        }
        const std::optional<std::uint8_t> block = blockOfSection(line.section);
        if (!block) {
            problems << where + QStringLiteral("unknown section [%1]").arg(QString::fromUtf8(line.section));
            continue;
        }
        const int i = params::ParameterSet::indexOf(*block, line.key.constData());
        if (i < 0) {
            problems << where
                            + QStringLiteral("unknown key %1 in [Preset %2]")
                                  .arg(QString::fromUtf8(line.key), QLatin1String(params::sectionName(*block)));
            continue;
        }
        // A repeated entry in [Preset] simply replaces the earlier one, but a repeated parameter
        // is a problem, even when its section is opened a second time.
        if (preset.parameters.contains(i)) {
            problems << where + QStringLiteral("%1 is given twice").arg(keyName(i));
            continue;
        }
        const std::optional<qint32> v = parseWholeNumber(QString::fromUtf8(line.value));
        if (!v) {
            problems << where
                            + QStringLiteral("%1: \"%2\" is no number").arg(keyName(i), QString::fromUtf8(line.value));
            continue;
        }
        const params::Parameter &p = params::Parameters[i];
        // For a parameter stored as an index the file's number is a list position, otherwise it is
        // the number itself. It is tried in a set of its own, so a refused value never reaches the
        // preset.
        const bool isList = params::ParameterSet::storedAsIndex(p);
        params::ParameterSet one;
        one.set(i, isList ? params::FieldValue{QString(), *v} : params::FieldValue{QString::number(*v), -1});
        // The position is compared with the list size first; encodeError then applies the same
        // coding that writing uses, so LC=300 is refused as more than 255.
        if ((isList && (*v < 0 || *v >= p.listSize))
            || params::encodeError(p, one.value(i)) != params::EncodeError::None) {
            problems << where + QStringLiteral("%1=%2 is outside what the controller takes").arg(keyName(i)).arg(*v);
            continue;
        }
        // These two steps belong together: values holds the number and parameters marks it as set.
        // checkValues, misfits and applied read only what is marked.
        preset.values.set(i, one.value(i));
        preset.parameters << i;
    }
    // Goes ahead of the problems the lines gave. Without the section neither the title nor the
    // values as a whole are looked at.
    if (!head)
        problems.prepend(QStringLiteral("not a preset: it has no [Preset] section"));
    else if (preset.title.isEmpty())
        problems << QStringLiteral("it has no Title");
    if (head)
        checkValues(preset, problems);
    // A single problem withholds the preset, so callers can test result.preset alone and never get
    // a half-read one.
    if (problems.isEmpty())
        result.preset = preset;
    return result;
}

QString shippedFolder(const places::Places &places) { return places.dataDir + QStringLiteral("presets/"); }

QString userFolder(const places::Places &places)
{
    // The folder lies beside the backups: "/a/backup/" leads to "/a/backup/../presets", which
    // cleanPath shortens to "/a/presets". It also drops a slash at the end, so one is added for
    // the file names joined on later.
    return QDir::cleanPath(places.backupDir + QStringLiteral("../presets")) + QLatin1Char('/');
}

namespace {
QStringList presetFiles(const QString &folder)
{
    QStringList out;
    // A folder that does not exist gives an empty list, so having no presets of one's own is no
    // error.
    const QStringList names =
        QDir(folder).entryList({QStringLiteral("*") + QLatin1String(Suffix)}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QString &n : names)
        out << folder + n;
    return out;
}
} // namespace

// Shipped presets come first, then the user's. Pass null for refused when the reasons are not
// wanted.
QList<Preset> list(const places::Places &places, QStringList *refused)
{
    QList<Preset> out;
    const QString folders[] = {shippedFolder(places), userFolder(places)};
    for (const QString &folder : folders) {
        for (const QString &file : presetFiles(folder)) {
            LoadResult r = load(file);
            if (!r.preset) {
                if (refused)
                    *refused << QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(file),
                                                             r.problems.join(QStringLiteral("; ")));
                continue;
            }
            r.preset->shipped = folder == folders[0];
            out << *r.preset;
        }
        // When both places are the same folder, a second round would list its files twice.
        if (folders[0] == folders[1])
            break;
    }
    return out;
}

LoadResult find(const places::Places &places, const QString &nameOrFile)
{
    // A slash or the suffix marks a path, which goes to load as given; only a bare name is
    // searched for.
    const bool isName = !nameOrFile.contains(QLatin1Char('/')) && !nameOrFile.endsWith(QLatin1String(Suffix));
    if (!isName)
        return load(nameOrFile);
    // The user's folder comes first, so a file there takes the place of a shipped one with the
    // same name. The first that exists decides: if it has problems, they are returned and the
    // other is not tried.
    const QString candidates[] = {userFolder(places) + nameOrFile + QLatin1String(Suffix),
                                  shippedFolder(places) + nameOrFile + QLatin1String(Suffix)};
    for (const QString &file : candidates) {
        if (!QFileInfo(file).isFile())
            continue;
        LoadResult r = load(file);
        if (r.preset)
            r.preset->shipped = file == candidates[1];
        return r;
    }
    LoadResult none;
    none.problems << QStringLiteral("no preset of that name (qrdctl presets lists them)");
    return none;
}

// An empty result means that the preset fits. A restriction counts only if the preset gives it,
// and the checks go on after a failure so that all reasons can be shown.
QStringList misfits(const Preset &preset, const ControllerIdentity &identity)
{
    QStringList out;
    if (!preset.models.isEmpty() && !preset.models.contains(identity.model, Qt::CaseInsensitive))
        out << QStringLiteral("it is made for the models %1, the controller is a %2")
                   .arg(preset.models.join(QStringLiteral(", ")), lang::shownName(identity.model));
    const QString volts = QString::fromLatin1(identity.voltage().name);
    if (!preset.voltages.isEmpty() && !preset.voltages.contains(volts, Qt::CaseInsensitive))
        out << QStringLiteral("it is made for %1 controllers, this one is %2")
                   .arg(preset.voltages.join(QStringLiteral(", ")), volts);
    if (preset.maxCurrent > 0 && (identity.maxCurrent < preset.minCurrent || identity.maxCurrent > preset.maxCurrent))
        out << QStringLiteral("it is made for controllers of %1 to %2 A, this one has %3 A")
                   .arg(preset.minCurrent)
                   .arg(preset.maxCurrent)
                   .arg(identity.maxCurrent);
    // checkValues leaves this one out because the limit is the controller's own: with a maximum of
    // 20 A, 25 is a misfit and 20 is not.
    const int lc = params::ParameterSet::indexOf(frames::BasicCode, "LC");
    if (preset.parameters.contains(lc) && preset.values.stored(lc) > identity.maxCurrent)
        out << QStringLiteral("Basic/LC=%1 A is above the controller's maximum current of %2 A")
                   .arg(preset.values.stored(lc))
                   .arg(identity.maxCurrent);
    // The cutoff range depends on the voltage class, so it cannot be a fixed row among the range
    // checks; both ends are allowed.
    const int lbp = params::ParameterSet::indexOf(frames::BasicCode, "LBP");
    if (preset.parameters.contains(lbp)) {
        const qint64 v = preset.values.stored(lbp);
        const VoltageClass &c = identity.voltage();
        if (v < c.lowestCutoff || v > c.highestCutoff)
            out << QStringLiteral("Basic/LBP=%1 V is outside %2 to %3 V, the low-battery range of a %4 controller")
                       .arg(v)
                       .arg(c.lowestCutoff)
                       .arg(c.highestCutoff)
                       .arg(volts);
    }
    return out;
}

// Only the listed parameters are overwritten; the others keep their value from base, whatever
// preset.values holds for them.
params::ParameterSet applied(const Preset &preset, const params::ParameterSet &base)
{
    params::ParameterSet out = base;
    for (int i : preset.parameters)
        out.set(i, preset.values.value(i));
    return out;
}

} // namespace presets
