// qrdctl: the controller from the shell. One verb per job; results on stdout (text, or JSON
// with --json), progress and messages on stderr; the exit status says how it went.
#include "core/diag/doctor.h"
#include "core/diag/listen.h"
#include "core/errors.h"
#include "core/files/backupstore.h"
#include "core/files/history.h"
#include "core/files/settings.h"
#include "core/files/supportbundle.h"
#include "core/files/textexport.h"
#include "core/lang/captiontable.h"
#include "core/lang/langfiles.h"
#include "core/lang/shownname.h"
#include "core/link/comm.h"
#include "core/link/frames.h"
#include "core/link/ports.h"
#include "core/params/changeeffects.h"
#include "core/params/guards.h"
#include "core/params/presets.h"
#include "core/paths/places.h"
#include "platform/console.h"
#include "qrdctl/controller.h"
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>
#include <cmath>

#ifndef QRD_VERSION
// The fallback has to be a string literal too, since QStringLiteral(QRD_VERSION) below takes
// nothing else.
#define QRD_VERSION "unknown"
#endif

namespace {

// Shown by --help and after an unknown command. The verbs and statuses named here have to be kept
// in step with the table in runCommand() and with the Exit values.
const char *const Usage = R"(Commands:
  ports                       the serial ports the program offers, one a line
  info -p PORT                the controller's identity
  read -p PORT -o FILE.el     reads all three blocks into a parameter file (-o - prints the text export)
  write -p PORT FILE.el       checks the file, reads and backs up the controller's values, shows what
                              will change, writes the changed blocks (--all: every block; --dry-run:
                              stop after showing the changes), then reads back and verifies
  diff A B                    the parameters that differ; A and B are .el files, backups by their
                              name (qrdctl backups lists them) or port:PORT
  export FILE.el              the text export of a parameter file
  presets                     the presets: the program's own and yours
  apply -p PORT NAME|FILE     applies a preset to the controller as write does (--dry-run: stop after
                              showing the changes); only the preset's keys change
  backups                     the backups of every controller, newest first, with what changed
  bundle -o FILE.zip [-p PORT] a support bundle to send to whoever helps: version, settings, the
                              connection check, the newest backups (their notes with --all-notes);
                              with -p it reads the controller and adds its identity, its values and
                              the traffic; home paths as ~, the login and machine names hidden
  doctor [-p PORT]            why the port (or, without -p, every USB serial adapter) cannot be
                              used, and the command that helps; it changes nothing
Exit status: 0 done (diff: the sets are equal; doctor: the port can be used); 1 refused, checks
failed or verify mismatch (diff: the sets differ); 2 usage or bad file; 3 the port cannot be
opened (doctor: cannot be used), the line was lost or the controller does not answer in time;
4 the backup could not be saved (full or read-only disk), nothing was written; 128+N ended by
signal N (the port is closed first).)";

// In seconds, both ends allowed. The upper one is 3600000 ms, which fits the int in
// Options::timeoutMs.
constexpr double MinTimeout = 0.1, MaxTimeout = 3600;
using frames::Blocks;

// What main() makes of the command line, handed read-only to each verb. An empty port means that
// none was given: requirePort() refuses that, while doctor() and bundle() accept it.
struct Options {
    bool json = false;
    int timeoutMs = 5000;
    bool progress = false;
    bool all = false;
    bool dryRun = false;
    bool allNotes = false;
    QString port;
    QString output;
    QString region; // the legal-limits guard's region
    QString note;   // written into the backup
    places::Places places;
    // The positional arguments after the verb. runCommand() checks their number, so a verb may
    // index them without a check of its own.
    QStringList args;
};

QTextStream &out()
{
    // One stream for the whole run, made at first use. It has its own buffer, apart from the one
    // for stderr, so output that must appear before a message there needs a flush() first.
    static QTextStream s(&platform::standardOutput());
    return s;
}

QTextStream &err()
{
    static QTextStream s(&platform::standardError());
    return s;
}

// With --json a run prints exactly one document: a command's result, or, when it fails, one
// object with the exit status, the reason and whatever the command had done (for a write:
// the changes, the backup, the block lists, the mismatches). A write gathers its fields here.
QJsonObject &runReport()
{
    // The same object throughout the run: fields put in early, such as the controller or the
    // backup, are still there when failedWith() adds the error.
    static QJsonObject report;
    return report;
}

void printJson(const QJsonValue &v)
{
    // A JSON document has an array or an object at its top here, hence the two cases; a value of
    // another type would come out as an empty object.
    out() << QJsonDocument(v.isArray() ? QJsonDocument(v.toArray()) : QJsonDocument(v.toObject()))
                 .toJson(QJsonDocument::Indented);
    out().flush();
}

QString parameterName(int parameter)
{
    // The index must lie within params::Parameters; it is not checked here. A key K in the Basic
    // block gives "Basic/K".
    const params::Parameter &p = params::Parameters[parameter];
    return QStringLiteral("%1/%2").arg(blockName(p.block), QLatin1String(p.key));
}

QString problemText(const params::FileProblem &problem, const params::ParameterSet &set)
{
    // The set must be the one the problem was found in: it holds the value taken in place of the
    // missing or unreadable one, which is what "read as" shows.
    QString name = parameterName(problem.parameter);
    switch (problem.kind) {
    case params::FileProblem::Missing:
        return QStringLiteral("%1: missing (read as %2)").arg(name, set.shown(problem.parameter).display());
    case params::FileProblem::Unreadable:
        return QStringLiteral("%1: \"%2\" is not a valid value (read as %3)")
            .arg(name, problem.text, set.shown(problem.parameter).display());
    case params::FileProblem::OutOfRange:
        return QStringLiteral("%1: %2 is outside what the controller takes").arg(name, problem.text);
    }
    // A kind without a case above is told by the parameter's name alone.
    return name;
}

// A parameter file. Strict: any key that is missing or no valid value refuses the file, for
// a write must never send a value the file does not hold. Otherwise each is named on stderr.
params::ParameterSet loadFile(const QString &path, bool strict)
{
    // Tested before loading, so a folder, a missing file and a file without read permission all
    // end with the same message and status 2.
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
        throw Failure(BadUse, QStringLiteral("%1: no readable parameter file").arg(QDir::toNativeSeparators(path)));
    params::ParameterSet set;
    const params::LoadReport report = set.load(path);
    if (!report.parameterFile)
        throw Failure(BadUse,
                      QStringLiteral("%1: not a parameter file (it has none of the sections [Basic], [Pedal Assist], "
                                     "[Throttle Handle])")
                          .arg(QDir::toNativeSeparators(path)));
    // All problems go into one failure, a line each, rather than stopping at the first.
    if (strict && !report.problems.isEmpty()) {
        QStringList lines{
            QStringLiteral("%1: not written, the file does not hold every value:").arg(QDir::toNativeSeparators(path))};
        for (const params::FileProblem &p : report.problems)
            lines << QStringLiteral("  ") + problemText(p, set);
        throw Failure(BadUse, lines.join(QLatin1Char('\n')));
    }
    // Problems reach this point only when strict is false. The set then goes back with the
    // replaced values in it, fit to show or compare but not to write.
    for (const params::FileProblem &p : report.problems)
        err() << "qrdctl: warning: " << QDir::toNativeSeparators(path) << ": " << problemText(p, set) << "\n";
    err().flush();
    return set;
}

QString requirePort(const Options &o)
{
    // Runs as the argument of the Controller's constructor, so a missing port ends the verb before
    // anything is opened.
    if (o.port.isEmpty())
        throw Failure(BadUse, QStringLiteral("this command needs a port: -p PORT"));
    return o.port;
}

QJsonObject identityJson(const ControllerIdentity &id)
{
    // The nominal voltage in volts: one value, or the range the class stands for.
    const VoltageClass &v = id.voltage();
    return {{"manufacturer", id.manufacturer},
            {"model", id.model},
            {"hardware", id.hardware},
            {"firmware", id.firmware},
            {"nominalVoltage", QJsonObject{{"min", v.minVolts}, {"max", v.maxVolts}}},
            {"maxCurrent", id.maxCurrent}};
}

QJsonValue typed(const params::ShownValue &v)
{
    // A numeric value stays a number in the JSON, so a script can compare it without parsing;
    // anything else goes out as its text.
    if (v.number)
        return double(*v.number);
    return v.text;
}

// The changes between two sets, as the window shows values: list entries by their text,
// numbers with their unit.
QJsonArray diffJson(const params::ParameterSet &a, const params::ParameterSet &b, const char *aName = "a",
                    const char *bName = "b")
{
    // aName and bName become the keys of the two values, so the same rows serve as a/b for diff,
    // controller/file for a write and sent/held for a failed verify. They must differ from
    // section, key, name and unit, which share the object.
    QJsonArray rows;
    for (const params::Difference &d : params::ParameterSet::diff(a, b)) {
        // A parameter without a unit has a null pointer there; it becomes an empty string, so each
        // row has the same keys.
        const params::Parameter &p = params::Parameters[d.parameter];
        rows.append(QJsonObject{{"section", blockName(p.block)},
                                {"key", p.key},
                                {"name", p.name},
                                {"unit", QLatin1String(p.unit ? p.unit : "")},
                                {aName, typed(a.shown(d.parameter))},
                                {bName, typed(b.shown(d.parameter))}});
    }
    return rows;
}

void printDiff(const params::ParameterSet &a, const params::ParameterSet &b, const Options &o)
{
    const QList<params::Difference> diff = params::ParameterSet::diff(a, b);
    if (o.json) {
        printJson(diffJson(a, b));
        return;
    }
    QList<QStringList> rows;
    for (const params::Difference &d : diff)
        rows.append({parameterName(d.parameter), QLatin1String(params::Parameters[d.parameter].name),
                     a.shown(d.parameter).display(), b.shown(d.parameter).display()});
    // Each column is as wide as its longest cell: first cells of 9 and 14 characters both take 14,
    // then two spaces. The last column is printed unpadded, so lines do not end in filler blanks.
    QList<int> width(4, 0);
    for (const QStringList &r : rows)
        for (int c = 0; c < 4; ++c)
            width[c] = std::max(width[c], int(r[c].size()));
    for (const QStringList &r : rows)
        out() << r[0].leftJustified(width[0]) << "  " << r[1].leftJustified(width[1]) << "  "
              << r[2].leftJustified(width[2]) << "  " << r[3] << '\n';
    out().flush();
}

void printExport(const params::ParameterSet &set, const Options &o)
{
    if (o.json) {
        // Every parameter as a value, not the text lines: section, key, name, value, unit.
        QJsonArray rows;
        for (int i = 0; i < int(params::Parameters.size()); ++i) {
            const params::Parameter &p = params::Parameters[i];
            rows.append(QJsonObject{{"section", blockName(p.block)},
                                    {"key", p.key},
                                    {"name", p.name},
                                    {"unit", QLatin1String(p.unit ? p.unit : "")},
                                    {"value", typed(set.shown(i))}});
        }
        printJson(rows);
        return;
    }
    // The window's "Parameter als Text" in English: the pages' and labels' texts of the
    // English language folder, the built-in ones where the pack has none.
    const places::Places places = places::Places::decide(QCoreApplication::applicationDirPath());
    // An empty text and an InOutError both lead to the built-in text, so neither stops the export.
    const auto packText = [](const std::function<QString()> &read, const QString &builtIn) {
        try {
            const QString text = read();
            return text.isEmpty() ? builtIn : text;
        } catch (const InOutError &) {
            return builtIn;
        }
    };
    // The callbacks refer to locals of this function, so source must not be kept beyond it.
    textexport::Source source;
    // Pages count from 0 here and from 1 in the pack's keys: page 0 asks for tab_1 and falls back
    // to the section name of Blocks[0].
    source.page = [&](int page) {
        return packText([&] { return lang::ReadKeyText(places, QStringLiteral("tab_%1").arg(page + 1), 0); },
                        QString::fromLatin1(params::sectionName(Blocks[page])));
    };
    // A parameter may have no caption row; the empty text then makes packText() take the English
    // caption.
    source.caption = [&](int parameter) {
        const lang::ParameterCaption *row = lang::parameterCaption(parameter);
        return packText([&] { return row ? lang::ReadLabelText(places, 0, row->label) : QString(); },
                        QString::fromLatin1(lang::englishCaption(parameter)));
    };
    source.value = [&](int parameter) { return set.value(parameter).text; };
    const QStringList lines = textexport::buildLines(source);
    out() << lines.join(QLatin1Char('\n')) << '\n';
    out().flush();
}

int ports(const Options &o)
{
    // An empty list is a success as well: no lines at all, or an empty array with --json.
    const QStringList names = systemSerialPorts();
    if (o.json)
        printJson(QJsonArray::fromStringList(names));
    else
        for (const QString &n : names)
            out() << n << '\n';
    return Ok;
}

int info(const Options &o)
{
    // The constructor returns only once the identity is in, and throws a Failure otherwise, so
    // identity() has a value to refer to. The reference must not outlive c.
    Controller c(requirePort(o), o.timeoutMs, o.progress);
    const ControllerIdentity &id = c.identity();
    if (o.json) {
        printJson(identityJson(id));
        return Ok;
    }
    // What the controller calls itself is shown, never obeyed by the terminal.
    out() << "Manufacturer: " << lang::shownName(id.manufacturer) << "\nModel: " << lang::shownName(id.model)
          << "\nHardware: V" << id.hardware << "\nFirmware: V" << id.firmware
          << "\nNominal voltage: " << QLatin1String(id.voltage().name) << "\nMaximum current: " << id.maxCurrent
          << "A\n";
    return Ok;
}

void saveSet(const params::ParameterSet &set, const QString &path)
{
    // Both exceptions become status 2, the one for a bad file, so that runCommand() can report
    // them; it catches Failure and nothing else.
    try {
        set.save(path);
    } catch (const InOutError &e) {
        throw Failure(BadUse, QStringLiteral("cannot write %1: %2")
                                  .arg(QDir::toNativeSeparators(path),
                                       e.reason.isEmpty() ? QStringLiteral("unknown reason") : e.reason));
    } catch (const ConvertError &e) {
        throw Failure(
            BadUse,
            QStringLiteral("cannot write %1: %2").arg(QDir::toNativeSeparators(path), QString::fromUtf8(e.what())));
    }
}

int read(const Options &o)
{
    // Checked before the port is opened, so a forgotten -o is told at once and not after a full
    // read.
    if (o.output.isEmpty())
        throw Failure(BadUse, QStringLiteral("read needs -o FILE.el (or -o - for the text export)"));
    Controller c(requirePort(o), o.timeoutMs, o.progress);
    const params::ParameterSet set = c.readAll();
    // A lone dash means stdout: the text export, or with --json a row for each parameter. No file
    // is made in either case.
    if (o.output == QLatin1String("-")) {
        printExport(set, o);
        return Ok;
    }
    saveSet(set, o.output);
    if (o.json)
        printJson(QJsonObject{{"file", o.output}, {"controller", identityJson(c.identity())}});
    return Ok;
}

// The values of one side of a diff: a file, or what the controller on a port holds.
params::ParameterSet side(const QString &what, const Options &o)
{
    // "port:ttyUSB0" reads from ttyUSB0. The Controller is local and closes the port on return, so
    // diff() can read two ports, or one port twice, in turn.
    if (what.startsWith(QLatin1String("port:"))) {
        Controller c(what.mid(5), o.timeoutMs, o.progress);
        return c.readAll();
    }
    // A backup by its name, unless a file of that name is here.
    if (!QFileInfo::exists(what))
        if (const QString backup = history::findByName(o.places.backupDir, what); !backup.isEmpty())
            return loadFile(backup, false);
    return loadFile(what, false);
}

int diff(const Options &o)
{
    // Both sides are read to the end before anything is printed, so a failure on the second leaves
    // no half result on stdout.
    const params::ParameterSet a = side(o.args[0], o);
    const params::ParameterSet b = side(o.args[1], o);
    printDiff(a, b, o);
    // Follows the diff tool: 0 for equal sets, 1 for different ones. Refused is used for its
    // value; nothing was refused.
    return params::ParameterSet::diff(a, b).isEmpty() ? Ok : Refused;
}

int exportFile(const Options &o)
{
    // Not strict: a missing value is warned about on stderr and the export shows the value read in
    // its place.
    printExport(loadFile(o.args[0], false), o);
    return Ok;
}

// Why the port, or without one every USB serial adapter, cannot be used; it reads the machine
// and changes nothing. Another program holding the port counts as "cannot".
int doctor(const Options &o)
{
    // A port that opens is listened to (without -p, the adapter found): nothing behind it is the
    // commonest trouble of all.
    const diag::Report report = diag::diagnoseListening(o.port, {}, o.timeoutMs);
    if (o.json)
        printJson(report.toJson());
    else
        out() << report.text();
    out().flush();
    // The report is itself the answer, so an unusable port ends with status 3 and without a
    // further message.
    return report.usable ? Ok : NoLine;
}

// The range checks of Write Flash, each named with its limits.
void checkRanges(const params::ParameterSet &wanted, int maxCurrent)
{
    // The checks take the controller's maximum current, so they have to wait until the handshake
    // has brought the identity.
    QList<params::ParameterSet::CheckFailure> failures;
    try {
        // A value that cannot be converted counts as a bad file, status 2; a number outside its
        // limits is a refusal, status 1.
        failures = wanted.failedChecks(params::flashChecks(), maxCurrent);
    } catch (const ConvertError &e) {
        throw Failure(BadUse, QString::fromUtf8(e.what()));
    }
    if (failures.isEmpty())
        return;
    QStringList lines{QStringLiteral("not written, values outside their range:")};
    for (const auto &f : failures) {
        const QString name = QStringLiteral("%1 (%2)").arg(parameterName(f.parameter),
                                                           QLatin1String(params::Parameters[f.parameter].name));
        // A minimum below -1000 is treated as no lower limit and left out of the message. With
        // limits of 0 and 100, a value of 120 reads "is 120; allowed 0 to 100".
        lines << (f.min < -1000
                      ? QStringLiteral("  %1 is %2; at most %3").arg(name).arg(f.value).arg(f.max)
                      : QStringLiteral("  %1 is %2; allowed %3 to %4").arg(name).arg(f.value).arg(f.min).arg(f.max));
    }
    throw Failure(Refused, lines.join(QLatin1Char('\n')));
}

// What a write has done to each block, said in every ending once writing could begin: the
// blocks written, the one refused or left without a valid answer (it may or may not be
// written), and those not sent. Text for stderr; the same into the run's JSON document.
struct WriteRecord {
    QList<std::uint8_t> toWrite; // every block, until the changed ones are known
    QList<std::uint8_t> written;
    // 0 means that no block failed, so it must not be the code of a block.
    std::uint8_t failed = 0; // the block whose write did not end with an acknowledgement
    bool refused = false;    // failed: refused (else no valid answer)

    // The names of the blocks written, and of those not sent.
    std::pair<QStringList, QStringList> names() const
    {
        // With three blocks to write, the first written and the second failed, notSent holds just
        // the third. The failed block is in neither list, because both reports name it separately.
        QStringList done, notSent;
        for (std::uint8_t b : written)
            done << blockName(b);
        for (std::uint8_t b : toWrite)
            if (b != failed && !written.contains(b))
                notSent << blockName(b);
        return {done, notSent};
    }

    QString text() const
    {
        const auto [done, notSent] = names();
        const auto list = [](const QStringList &l) {
            return l.isEmpty() ? QStringLiteral("none") : l.join(QStringLiteral(", "));
        };
        // With Basic written and Pedal Assist refused the text is "written: Basic; refused: Pedal
        // Assist; not sent: Throttle Handle".
        QString out = QStringLiteral("written: %1").arg(list(done));
        if (failed)
            out += QStringLiteral("; %1: %2")
                       .arg(refused ? QStringLiteral("refused")
                                    : QStringLiteral("no valid answer (may or may not be written)"),
                            blockName(failed));
        return out + QStringLiteral("; not sent: %1").arg(list(notSent));
    }

    void intoReport() const
    {
        const auto [done, notSent] = names();
        QJsonObject &r = runReport();
        // Every list of blocks is an array, empty when none: a write stops at the first block
        // refused or left unanswered, so those two hold one block at most.
        const QStringList failedBlock = failed ? QStringList{blockName(failed)} : QStringList{};
        // insert() replaces the value of a key that is already there, so the latest state of the
        // record is what counts.
        r.insert("written", QJsonArray::fromStringList(done));
        r.insert("refused", QJsonArray::fromStringList(refused ? failedBlock : QStringList{}));
        r.insert("unanswered", QJsonArray::fromStringList(refused ? QStringList{} : failedBlock));
        r.insert("notSent", QJsonArray::fromStringList(notSent));
    }
};

// The failure as it ends the run: its own message, then what was written.
Failure withRecord(const Failure &f, const WriteRecord &record)
{
    // The status is kept, so 128+N for a signal or 3 for a lost line still ends the program. The
    // fields go into the report here because failedWith() is given only a status and a text.
    record.intoReport();
    return Failure(f.status, QStringLiteral("%1\n%2").arg(QString::fromUtf8(f.what()), record.text()));
}

// The guards' warnings: they never refuse, a shop decides.
void warnGuards(const params::ParameterSet &wanted, const params::ParameterSet &before, const Options &o,
                const ControllerIdentity &id)
{
    // The earlier values are passed beside the wanted ones. A warning that belongs to a region
    // ends with that region's source in brackets; the others have no such tail.
    for (const guards::Warning &w : guards::check(wanted, guards::region(o.region), &id.voltage(), &before))
        err() << "qrdctl: warning: " << w.text
              << (w.region ? QStringLiteral(" [%1]").arg(QLatin1String(w.region->source)) : QString()) << "\n";
    err().flush();
}

// What each change does, in English: a line each after the changes (text), "effects" (--json).
void printEffects(const params::ParameterSet &before, const params::ParameterSet &wanted, const Options &o,
                  const ControllerIdentity &id)
{
    const auto english = [](const char *key) { return QString::fromUtf8(lang::uiEnglish(key)); };
    // Asked for in a dry run only; a real write prints its changes without their effects.
    const QList<changeeffects::Effect> found =
        changeeffects::effects(before, wanted, &id, guards::region(o.region), english);
    QJsonArray rows;
    for (const changeeffects::Effect &e : found) {
        const params::Parameter &p = params::Parameters[e.parameter];
        rows.append(QJsonObject{{"section", blockName(p.block)},
                                {"key", p.key},
                                {"name", p.name},
                                {"values", e.values},
                                {"effect", e.effect}});
    }
    // Stored in either output form and even when empty, so the JSON of a dry run has the field in
    // any case. The text form prints nothing when there are no effects.
    runReport().insert("effects", rows);
    if (o.json || found.isEmpty())
        return;
    out() << "What this change does:\n";
    for (const changeeffects::Effect &e : found)
        out() << "  " << e.line(QLatin1String(params::Parameters[e.parameter].name)) << '\n';
    out().flush();
}

// The write of a set made from the controller's values: checks, guards, review, backup,
// the changed blocks, read-back.
int writeChanges(Controller &c, const params::ParameterSet *knownBefore, const params::ParameterSet &wanted,
                 const Options &o);

int write(const Options &o)
{
    // Loaded strictly and before the port is opened, so a file with a gap is refused without a
    // handshake.
    const params::ParameterSet wanted = loadFile(o.args[0], true);
    Controller c(requirePort(o), o.timeoutMs, o.progress);
    // The identity goes in at once, so the JSON of a failed range check already names the
    // controller it was made for.
    QJsonObject &report = runReport();
    report.insert("controller", identityJson(c.identity()));
    checkRanges(wanted, c.identity().maxCurrent);
    // The null pointer makes writeChanges() read the present values itself, inside the block that
    // adds the write record to a failure.
    return writeChanges(c, nullptr, wanted, o);
}

int writeChanges(Controller &c, const params::ParameterSet *knownBefore, const params::ParameterSet &wanted,
                 const Options &o)
{
    QJsonObject &report = runReport();
    WriteRecord record;
    // Starting with all blocks makes a failure before the comparison, such as a line lost while
    // reading, report each of them as not sent.
    record.toWrite = QList<std::uint8_t>(std::begin(Blocks), std::end(Blocks));
    // From here on every ending says what was written, a signal's too.
    try {
        // apply() has read these values already, since its wanted set is built on them, so they
        // are not read twice.
        const params::ParameterSet before = knownBefore ? *knownBefore : c.readAll();
        warnGuards(wanted, before, o, c.identity());
        // Compared by encoded bytes, because a block is the unit of writing: one changed parameter
        // sends its whole block. The order of Blocks becomes the order of the writes.
        record.toWrite.clear();
        for (std::uint8_t b : Blocks)
            if (o.all || before.block(b).data != wanted.block(b).data)
                record.toWrite << b;
        // This lists parameters, where toWrite lists blocks. With --all and equal values it is
        // empty although all the blocks will be written.
        const QList<params::Difference> changes = params::ParameterSet::diff(before, wanted);
        report.insert("changes", diffJson(before, wanted, "controller", "file"));
        if (!o.json) {
            // Goes to stderr and is flushed before the table goes to stdout, so on a terminal the
            // heading comes first.
            err() << (changes.isEmpty() ? "No parameter changes.\n"
                                        : "What will change (parameter, name, controller, file):\n");
            err().flush();
            printDiff(before, wanted, o);
        }
        if (o.dryRun) {
            report.insert("dryRun", true);
            printEffects(before, wanted, o, c.identity());
            // Nothing was meant to be sent, so the report must not list the changed blocks as not
            // sent.
            record.toWrite.clear();
            record.intoReport();
            report.insert("exitStatus", Ok);
            if (o.json)
                printJson(report);
            return Ok;
        }
        // Cannot happen with --all, which has put all the blocks into the list.
        if (record.toWrite.isEmpty()) {
            // Nothing differs: nothing is sent, nothing needs a backup.
            record.intoReport();
            report.insert("nothingToWrite", true);
            report.insert("exitStatus", Ok);
            err() << "Nothing to write: the controller holds the file's values already.\n";
            err().flush();
            if (o.json)
                printJson(report);
            return Ok;
        }
        // The controller's values go into a backup first, beside the window's.
        const QString folder = o.places.backupDir;
        // Has to succeed before the first write, as a written block no longer holds the old
        // values. A failure in here passes through the outer catch, which reports the blocks to
        // write as not sent.
        try {
            // A backup equal to this controller's newest adds nothing, but a note is a job of its own.
            const history::BeforeWrite backup =
                history::backUpBeforeWrite(folder, c.identity(), before, Blocks, o.note, QDateTime::currentDateTime());
            // Set whether or not a new file was made; without one it names the newest backup,
            // which holds the same values.
            report.insert("backup", backup.path);
            if (backup.made)
                err() << "The controller's values are backed up in " << QDir::toNativeSeparators(backup.path) << "\n";
            else
                err() << "The controller's values are those of its newest backup, "
                      << QDir::toNativeSeparators(backup.path) << "; no new backup was made\n";
            err().flush();
        } catch (const InOutError &e) {
            const QString reason = e.reason.isEmpty() ? QString::fromUtf8(e.what()) : e.reason;
            // No folder at all is the surroundings' mistake; a folder that takes no file is the disk's.
            if (folder.isEmpty())
                throw Failure(BadUse,
                              QStringLiteral("nothing written: no backup can be made: %1 (set HOME or XDG_DATA_HOME)")
                                  .arg(reason));
            throw Failure(
                NoBackup,
                QStringLiteral("nothing written: the backup could not be saved in %1: %2").arg(folder, reason));
        }
        // Blocks go out one at a time and the first failure ends the loop. A block joins written
        // only after write() has returned, that is, once the controller has accepted it.
        for (std::uint8_t b : std::as_const(record.toWrite)) {
            try {
                c.write(wanted, b);
            } catch (const Failure &f) {
                // A block whose frame never went out was not written: it is one not sent.
                if (c.frameSent(b)) {
                    // With no frame sent, as after an encoding failure, failed stays 0 and names()
                    // counts the block among those not sent.
                    record.failed = b;
                    // Refused covers a refusal by the controller and also a write whose read-back
                    // showed other values. Any other status, a signal's included, counts as no
                    // valid answer.
                    record.refused = f.status == Refused;
                }
                throw;
            }
            record.written << b;
        }
        params::ParameterSet after;
        try {
            // All three blocks are read, not just those written, so the comparison with wanted
            // covers the whole set.
            after = c.readAll();
        } catch (const Failure &f) {
            // The status of the failed read is kept, and the record added further out still lists
            // the blocks as written.
            throw Failure(
                f.status,
                QStringLiteral("every block was sent, but not verified: %1").arg(QString::fromUtf8(f.what())));
        }
        // A mismatch ends with status 1 even though the writes were accepted; the JSON then shows
        // the written blocks beside the values that differ.
        const QList<params::Difference> mismatches = params::ParameterSet::diff(wanted, after);
        if (!mismatches.isEmpty()) {
            report.insert("mismatches", diffJson(wanted, after, "sent", "held"));
            QStringList lines{QStringLiteral("verify failed: the controller holds other values than the file:")};
            for (const params::Difference &d : mismatches)
                lines << QStringLiteral("  %1: sent %2, the controller holds %3")
                             .arg(parameterName(d.parameter), wanted.shown(d.parameter).display(),
                                  after.shown(d.parameter).display());
            throw Failure(Refused, lines.join(QLatin1Char('\n')));
        }
    } catch (const Failure &f) {
        // Only a Failure gets the record; an exception of another type passes through unchanged.
        throw withRecord(f, record);
    }
    record.intoReport();
    // Set on this path alone, so a report without the field tells of a run that did not end in a
    // verified write.
    report.insert("verified", true);
    report.insert("exitStatus", Ok);
    err() << "Written and verified.\n" << record.text() << "\n";
    err().flush();
    if (o.json)
        printJson(report);
    return Ok;
}

presets::Preset findPreset(const Options &o, const QString &what)
{
    const presets::LoadResult r = presets::find(o.places, what);
    // The problems met during the search become the message, one a line, so the user sees why the
    // preset was not taken.
    if (!r.preset)
        throw Failure(BadUse, QStringLiteral("%1: not applied, no usable preset:\n  %2")
                                  .arg(what, r.problems.join(QStringLiteral("\n  "))));
    return *r.preset;
}

int apply(const Options &o)
{
    // Found before the port is opened, so a wrong name costs no handshake; the fit is then checked
    // before the values are read. A failure in either leaves the controller unwritten.
    const presets::Preset preset = findPreset(o, o.args[0]);
    Controller c(requirePort(o), o.timeoutMs, o.progress);
    if (const QStringList misfits = presets::misfits(preset, c.identity()); !misfits.isEmpty())
        throw Failure(Refused, QStringLiteral("%1: not applied, it does not fit this controller:\n  %2")
                                   .arg(preset.name, misfits.join(QStringLiteral("\n  "))));
    const params::ParameterSet before = c.readAll();
    // Built on the controller's own values, so parameters the preset does not name keep them and
    // show no change.
    const params::ParameterSet wanted = presets::applied(preset, before);
    // The complete result is checked, so a value that the controller already held outside its
    // limits can stop the preset too.
    checkRanges(wanted, c.identity().maxCurrent);
    err() << "Preset " << lang::shownName(preset.name) << ": " << lang::shownName(preset.title) << "\n";
    return writeChanges(c, &before, wanted, o);
}

int listBackups(const Options &o)
{
    // Grouped by controller, with the newest entry of each group first; the lookups of the entry
    // before depend on that order.
    const QList<history::Controller> all = history::read(o.places.backupDir);
    const auto stamp = [](const QDateTime &t) { return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); };
    if (o.json) {
        QJsonArray rows;
        for (const history::Controller &c : all) {
            for (int i = 0; i < c.entries.size(); ++i) {
                const history::Entry &e = c.entries[i];
                QJsonArray changed;
                // The older values are those of the next entry, i + 1. Of three entries, 0 looks
                // at 1 and 1 looks at 2; the last must therefore come with an empty sinceBefore,
                // or the index would leave the list.
                for (const params::Difference &d : e.sinceBefore)
                    changed.append(QJsonObject{{"key", parameterName(d.parameter)},
                                               {"name", params::Parameters[d.parameter].name},
                                               {"before", typed(c.entries[i + 1].values.shown(d.parameter))},
                                               {"after", typed(e.values.shown(d.parameter))}});
                QJsonArray blocks;
                for (std::uint8_t b : e.blocks)
                    blocks.append(blockName(b));
                // The strings go in as they are, since the JSON writer escapes control characters
                // itself; the text form below passes them through shownName() instead.
                rows.append(QJsonObject{{"file", e.backup.path},
                                        {"name", QFileInfo(e.backup.path).completeBaseName()},
                                        {"controller", c.identity},
                                        {"model", e.backup.model},
                                        {"time", e.backup.time.toString(Qt::ISODate)},
                                        {"note", e.note},
                                        {"first", e.first},
                                        {"blocks", blocks},
                                        {"changed", changed}});
            }
        }
        printJson(rows);
        return Ok;
    }
    for (const history::Controller &c : all) {
        // Identities and notes come from files anyone may write: shown, never obeyed.
        out() << lang::shownName(c.identity) << '\n';
        for (const history::Entry &e : c.entries) {
            // The file name without its last suffix, which is the form in which diff takes a
            // backup.
            out() << "  " << lang::shownName(QFileInfo(e.backup.path).completeBaseName()) << "  "
                  << stamp(e.backup.time);
            if (!e.note.isEmpty())
                out() << "  \"" << lang::shownName(e.note) << '"';
            if (e.first)
                out() << "  (first: the values as they came)";
            else
                out() << "  " << e.sinceBefore.size() << (e.sinceBefore.size() == 1 ? " change" : " changes");
            out() << '\n';
        }
    }
    out().flush();
    return Ok;
}

// The support bundle: what the program has (settings, backups, the connection check) and,
// with a port, what the controller says. A line that fails still leaves a bundle with the
// rest, for that is when help is wanted most; the exit status then says the line failed.
int bundle(const Options &o)
{
    // Unlike in read, a dash does not stand for stdout here: a bundle needs the name of a file.
    if (o.output.isEmpty() || o.output == QLatin1String("-"))
        throw Failure(BadUse, QStringLiteral("bundle needs -o FILE.zip"));
    supportbundle::Sources s;
    s.program = QStringLiteral("qrdctl");
    s.version = QStringLiteral(QRD_VERSION);
    s.time = QDateTime::currentDateTime();
    s.places = o.places;
    s.home = QDir::homePath();
    supportbundle::fillUserAndMachine(s);
    s.allNotes = o.allNotes;
    // The check first, while the port is free.
    s.check = diag::diagnose(o.port);
    // Keeps a failure of the line until the bundle is saved; it is then thrown with its own
    // status.
    std::optional<Failure> lineFailure;
    if (!o.port.isEmpty()) {
        try {
            Controller c(o.port, o.timeoutMs, o.progress);
            // Filled in as soon as the handshake is done, so the bundle names the controller even
            // if reading its values fails afterwards.
            s.identity = c.identity();
            s.port = o.port;
            try {
                s.controller = c.readAll();
                s.controllerBlocks = QList<std::uint8_t>(std::begin(Blocks), std::end(Blocks));
            } catch (const Failure &) {
                // The log belongs to c, which is destroyed as the exception leaves the outer
                // block, so its lines are copied first. When the constructor itself throws there
                // is no object and no traffic to keep.
                s.traffic = c.traffic().lines();
                throw;
            }
            s.traffic = c.traffic().lines();
        } catch (const Failure &f) {
            // A signal ends the run without a bundle. Its status is above 128, while the Exit
            // values go up to 4 and let the bundle be saved.
            if (f.status >= SignalExitBase)
                throw;
            lineFailure = f;
        }
    }
    // The result is the reason for a failure, empty when the file was written.
    const QString failure = supportbundle::save(o.output, s);
    if (!failure.isEmpty())
        throw Failure(BadUse, QStringLiteral("cannot write %1: %2").arg(o.output, failure));
    QStringList names;
    for (const ziparchive::Entry &e : supportbundle::entries(s))
        names << e.name;
    // Filled before a kept line failure is thrown, so the JSON error document still names the
    // saved file and its entries.
    QJsonObject &report = runReport();
    report.insert("file", o.output);
    report.insert("entries", QJsonArray::fromStringList(names));
    if (s.identity)
        report.insert("controller", identityJson(*s.identity));
    // The file is saved by now, yet the run ends with the status of the line, such as 3 when the
    // controller did not answer.
    if (lineFailure)
        throw Failure(lineFailure->status,
                      QStringLiteral("%1\nthe support bundle %2 is saved without the controller's values")
                          .arg(QString::fromUtf8(lineFailure->what()), o.output));
    report.insert("exitStatus", Ok);
    if (o.json) {
        printJson(report);
        return Ok;
    }
    for (const QString &n : std::as_const(names))
        out() << n << '\n';
    out().flush();
    err() << "The support bundle is saved in " << o.output << "\n";
    err().flush();
    return Ok;
}

int listPresets(const Options &o)
{
    // Presets that cannot be used lead to warnings on stderr; the others are still listed and the
    // status stays 0.
    QStringList refused;
    const QList<presets::Preset> all = presets::list(o.places, &refused);
    for (const QString &r : refused)
        err() << "qrdctl: warning: not a usable preset: " << r << "\n";
    err().flush();
    if (o.json) {
        QJsonArray rows;
        for (const presets::Preset &p : all) {
            QJsonArray keys;
            for (int i : p.parameters)
                keys.append(parameterName(i));
            // A preset with a maxCurrent of 0 or less sets no current range and gets null, which a
            // script can tell from a range with numbers.
            rows.append(QJsonObject{
                {"name", p.name},
                {"title", p.title},
                {"description", p.description},
                {"author", p.author},
                {"file", p.path},
                {"shipped", p.shipped},
                {"models", QJsonArray::fromStringList(p.models)},
                {"voltages", QJsonArray::fromStringList(p.voltages)},
                {"maxCurrent", p.maxCurrent > 0 ? QJsonValue(QJsonObject{{"min", p.minCurrent}, {"max", p.maxCurrent}})
                                                : QJsonValue()},
                {"keys", keys}});
        }
        printJson(rows);
        return Ok;
    }
    for (const presets::Preset &p : all) {
        // The parameters are listed because they are what apply will change; the rest of the
        // controller's values stay.
        QStringList keys;
        for (int i : p.parameters)
            keys << parameterName(i);
        out() << lang::shownName(p.name) << "  " << lang::shownName(p.title) << "  (" << keys.join(QStringLiteral(", "))
              << ")  " << QDir::toNativeSeparators(p.path) << '\n';
    }
    out().flush();
    return Ok;
}

} // namespace

// A refused command line or a failed command: said on stderr, and with --json as the one document.
static int failedWith(bool jsonAsked, int status, const QString &message)
{
    err() << "qrdctl: " << message << "\n";
    err().flush();
    if (jsonAsked) {
        // A copy of the shared report. After a failed write it brings the changes, the backup and
        // the block lists into the same document as the error.
        QJsonObject report = runReport();
        report.insert("error", message);
        report.insert("exitStatus", status);
        printJson(report);
    }
    return status;
}

// The verb named on the command line, with its arguments checked.
static int runCommand(const QString &command, const Options &o, bool jsonAsked)
{
    struct Verb {
        const char *name;
        // An exact number: neither fewer nor more are accepted. Options such as -p are not
        // counted.
        int arguments; // how many the verb takes after its name
        const char *use;
        int (*run)(const Options &);
    };
    // A new verb needs a row here, its lines in Usage and its name in the help for the command
    // argument in main().
    static constexpr Verb Verbs[] = {{"ports", 0, "ports", ports},
                                     {"info", 0, "info -p PORT", info},
                                     {"read", 0, "read -p PORT -o FILE.el", read},
                                     {"write", 1, "write -p PORT FILE.el", write},
                                     {"diff", 2, "diff A B (files or port:PORT)", diff},
                                     {"export", 1, "export FILE.el", exportFile},
                                     {"doctor", 0, "doctor [-p PORT]", doctor},
                                     {"presets", 0, "presets", listPresets},
                                     {"backups", 0, "backups", listBackups},
                                     {"bundle", 0, "bundle -o FILE.zip [-p PORT]", bundle},
                                     {"apply", 1, "apply -p PORT NAME|FILE", apply}};
    // Failure is the one exception turned into an exit status here, so a verb has to convert the
    // others it expects, as saveSet() does with InOutError.
    try {
        for (const Verb &v : Verbs) {
            if (command != QLatin1String(v.name))
                continue;
            // "diff a.el" has one argument where two are needed, so it ends with status 2 and the
            // usage line of diff.
            if (o.args.size() != v.arguments)
                throw Failure(BadUse, QStringLiteral("usage: qrdctl %1").arg(QLatin1String(v.use)));
            return v.run(o);
        }
        // Written out here and not thrown as a Failure, because the whole usage text goes to
        // stderr while the JSON document holds just the short reason and the status.
        err() << "qrdctl: "
              << (command.isEmpty() ? QStringLiteral("no command") : QStringLiteral("unknown command ") + command)
              << "\n\n"
              << Usage << "\n";
        if (jsonAsked)
            printJson(QJsonObject{{"error", command.isEmpty() ? QStringLiteral("no command")
                                                              : QStringLiteral("unknown command ") + command},
                                  {"exitStatus", BadUse}});
        return BadUse;
    } catch (const Failure &f) {
        return failedWith(jsonAsked, f.status, QString::fromUtf8(f.what()));
    }
}

int main(int argc, char **argv)
{
    // Created before anything else, since applicationDirPath() and arguments() depend on the
    // application object.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("qrdctl"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QRD_VERSION));
    QCommandLineParser cli;
    cli.setApplicationDescription(QStringLiteral("The motor controller from the command line.\n\n")
                                  + QLatin1String(Usage));
    cli.addHelpOption();
    cli.addVersionOption();
    cli.addPositionalArgument(
        QStringLiteral("command"),
        QStringLiteral("ports, info, read, write, diff, export, doctor, presets, apply, backups or bundle"));
    const QCommandLineOption port(
        {QStringLiteral("p"), QStringLiteral("port")},
        QStringLiteral("Serial port: ttyUSB0, or a path (relative to the working folder unless it starts with /)."),
        QStringLiteral("port"));
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral("File to write, - for stdout."), QStringLiteral("file"));
    const QCommandLineOption json(QStringLiteral("json"), QStringLiteral("Output for machines."));
    // The default of 5 is what value() gives when the option is absent. isSet() further down tells
    // that from a 5 typed by the user, which wins over the settings.
    const QCommandLineOption timeout(
        QStringLiteral("timeout"),
        QStringLiteral(
            "Seconds to wait for each answer, 0.1 to 3600 (default: AnswerTimeoutMs of the settings, else 5)."),
        QStringLiteral("s"), QStringLiteral("5"));
    const QCommandLineOption all(QStringLiteral("all"), QStringLiteral("write: every block, changed or not."));
    const QCommandLineOption dryRun(QStringLiteral("dry-run"),
                                    QStringLiteral("write, apply: show what would change, write nothing."));
    const QCommandLineOption allNotes(
        QStringLiteral("all-notes"),
        QStringLiteral("bundle: keep the backups' notes (other bikes' and customers' too); left out otherwise."));
    const QCommandLineOption region(
        QStringLiteral("region"),
        QStringLiteral("write, apply: the rider's region for the legal-limits warnings: eu, uk, us-20, us-28, au, ca "
                       "or none (default: Region of the settings)."),
        QStringLiteral("region"));
    const QCommandLineOption note(QStringLiteral("note"),
                                  QStringLiteral("write, apply: a note for the backup (the bike, the customer)."),
                                  QStringLiteral("text"));
    cli.addOptions({port, output, json, timeout, all, dryRun, region, note, allNotes});
    // Asked for JSON: every ending prints one document, a refused command line's too.
    const bool jsonAsked = app.arguments().mid(1).contains(QStringLiteral("--json"));
    const auto failed = [jsonAsked](int status, const QString &message) {
        return failedWith(jsonAsked, status, message);
    };
    // parse() only reports an error, where process() would print it and exit by itself, without
    // the JSON document.
    if (!cli.parse(app.arguments()))
        return failed(BadUse, cli.errorText());
    // Printed here rather than by the parser, which on Windows shows a message box instead
    // whenever it sees no console window of its own.
    if (cli.isSet(QStringLiteral("help"))) {
        out() << cli.helpText();
        out().flush();
        return Ok;
    }
    if (cli.isSet(QStringLiteral("version"))) {
        out() << QCoreApplication::applicationName() << ' ' << QCoreApplication::applicationVersion() << '\n';
        out().flush();
        return Ok;
    }
    Options o;
    o.json = cli.isSet(json);
    bool ok = false;
    const double seconds = cli.value(timeout).toDouble(&ok);
    if (!ok || !std::isfinite(seconds) || seconds < MinTimeout || seconds > MaxTimeout)
        return failed(BadUse, QStringLiteral("--timeout takes seconds from %1 to %2, not \"%3\"")
                                  .arg(MinTimeout)
                                  .arg(MaxTimeout)
                                  .arg(cli.value(timeout)));
    // 0.25 becomes 250. Rounded rather than cut off, because the product can land just below the
    // whole number.
    o.timeoutMs = int(std::lround(seconds * 1000));
    // Not given: the answer time the window uses, from the same settings; one that waits for
    // ever (0) or lies outside the option's range leaves the 5 seconds.
    if (!cli.isSet(timeout)) {
        const ProgramSettings settings =
            ProgramSettings::load(places::Places::decide(QCoreApplication::applicationDirPath()));
        // The settings count in milliseconds, so the limits are converted to 100 and 3600000; a
        // setting of 0 fails the lower one. Both limits themselves are accepted.
        if (settings.answerTimeoutGiven && settings.answerTimeoutMs >= MinTimeout * 1000
            && settings.answerTimeoutMs <= MaxTimeout * 1000)
            o.timeoutMs = settings.answerTimeoutMs;
    }
    // Progress rewrites its line with control sequences, which make sense on a terminal but would
    // clutter a file or a pipe.
    o.progress = platform::stderrIsTerminal();
    o.all = cli.isSet(all);
    o.dryRun = cli.isSet(dryRun);
    o.allNotes = cli.isSet(allNotes);
    o.port = cli.value(port);
    o.output = cli.value(output);
    o.places = places::Places::decide(QCoreApplication::applicationDirPath());
    o.note = cli.value(note);
    // An option on the command line wins over the settings, even when its value is empty.
    o.region = cli.isSet(region) ? cli.value(region) : ProgramSettings::load(o.places).region;
    if (!o.region.isEmpty() && o.region.compare(QLatin1String("none"), Qt::CaseInsensitive) != 0
        && !guards::region(o.region)) {
        err() << "qrdctl: unknown region \"" << o.region << "\" (eu, uk, us-20, us-28, au, ca or none)\n";
        return BadUse;
    }
    // The first positional argument is the verb and the rest are its own. takeFirst() must not be
    // called on an empty list, so an empty command stands for none and runCommand() reports it.
    QStringList args = cli.positionalArguments();
    const QString command = args.isEmpty() ? QString() : args.takeFirst();
    o.args = args;
    return runCommand(command, o, jsonAsked);
}
