// qrdctl: the controller from the shell. One verb per job; results on stdout (text, or JSON
// with --json), progress and messages on stderr; the exit status says how it went.
#include "qrdctl/controller.h"
#include "core/link/frames.h"
#include "core/link/ports.h"
#include "core/params/wholenumber.h"
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>
#include <unistd.h>

namespace {

const char *const Usage = R"(Commands:
  ports                       the serial ports the program offers, one a line
  info -p PORT                the controller's identity
  read -p PORT -o FILE.el     reads all three blocks into a parameter file (-o - prints the text export)
  write -p PORT FILE.el       checks the file, shows what will change, writes the changed blocks
                              (--all: every block; --dry-run: stop after showing the changes),
                              then reads back and verifies
  diff A B                    the parameters that differ; A and B are .el files or port:PORT
  export FILE.el              the text export of a parameter file
Exit status: 0 done; 1 refused, checks failed or verify mismatch; 2 usage or bad file;
3 the port cannot be opened or the controller does not answer in time.)";

struct Options {
    bool json = false;
    int timeoutMs = 5000;
    bool progress = false;
    bool all = false;
    bool dryRun = false;
    QString port;
    QString output;
    QStringList args;
};

QTextStream &out()
{
    static QTextStream s(stdout);
    return s;
}

void printJson(const QJsonValue &v)
{
    out() << QJsonDocument(v.isArray() ? QJsonDocument(v.toArray()) : QJsonDocument(v.toObject())).toJson(QJsonDocument::Indented);
    out().flush();
}

params::ParameterSet loadFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
        throw Failure(BadUse, QStringLiteral("%1: no readable parameter file").arg(path));
    params::ParameterSet set;
    set.load(path);
    return set;
}

QString requirePort(const Options &o)
{
    if (o.port.isEmpty())
        throw Failure(BadUse, QStringLiteral("this command needs a port: -p PORT"));
    return o.port;
}

QJsonObject identityJson(const ControllerIdentity &id)
{
    return {{"manufacturer", id.manufacturer}, {"model", id.model},   {"hardware", id.hardware},
            {"firmware", id.firmware},         {"voltageClass", id.voltageClass}, {"maxCurrent", id.maxCurrent}};
}

QString nominalVoltage(int voltageClass)
{
    static const char *const Classes[] = {"24V", "36V", "48V", "60V", "24-48V"};
    return QLatin1String(voltageClass >= 0 && voltageClass < 5 ? Classes[voltageClass] : "24-60V");
}

void printDiff(const QList<params::Difference> &diff, const Options &o)
{
    if (o.json) {
        QJsonArray rows;
        for (const params::Difference &d : diff) {
            const params::Parameter &p = params::Parameters[d.parameter];
            rows.append(QJsonObject{{"section", params::sectionName(p.block)}, {"key", p.key}, {"name", p.name},
                                    {"a", d.a}, {"b", d.b}});
        }
        printJson(rows);
        return;
    }
    for (const params::Difference &d : diff) {
        const params::Parameter &p = params::Parameters[d.parameter];
        out() << params::sectionName(p.block) << '/' << p.key << '\t' << p.name << '\t' << d.a << '\t' << d.b << '\n';
    }
    out().flush();
}

void printExport(const params::ParameterSet &set, const Options &o)
{
    const QStringList lines = set.exportLines();
    if (o.json) {
        printJson(QJsonArray::fromStringList(lines));
        return;
    }
    out() << lines.join(QLatin1Char('\n')) << '\n';
    out().flush();
}

int ports(const Options &o)
{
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
    Controller c(requirePort(o), o.timeoutMs, o.progress);
    const ControllerIdentity &id = c.identity();
    if (o.json) {
        printJson(identityJson(id));
        return Ok;
    }
    out() << "Manufacturer: " << id.manufacturer << "\nModel: " << id.model << "\nHardware: V" << id.hardware
          << "\nFirmware: V" << id.firmware << "\nNominal voltage: " << nominalVoltage(id.voltageClass)
          << "\nMaximum current: " << id.maxCurrent << "A\n";
    return Ok;
}

int read(const Options &o)
{
    if (o.output.isEmpty())
        throw Failure(BadUse, QStringLiteral("read needs -o FILE.el (or -o - for the text export)"));
    Controller c(requirePort(o), o.timeoutMs, o.progress);
    const params::ParameterSet set = c.readAll();
    if (o.output == QLatin1String("-")) {
        printExport(set, o);
        return Ok;
    }
    try {
        set.save(o.output);
    } catch (const std::exception &e) {
        throw Failure(BadUse, QString::fromUtf8(e.what()));
    }
    if (o.json)
        printJson(QJsonObject{{"file", o.output}, {"controller", identityJson(c.identity())}});
    return Ok;
}

// The values of one side of a diff: a file, or what the controller on a port holds.
params::ParameterSet side(const QString &what, const Options &o)
{
    if (what.startsWith(QLatin1String("port:"))) {
        Controller c(what.mid(5), o.timeoutMs, o.progress);
        return c.readAll();
    }
    return loadFile(what);
}

int diff(const Options &o)
{
    if (o.args.size() != 2)
        throw Failure(BadUse, QStringLiteral("diff needs two sides: A B (files or port:PORT)"));
    const params::ParameterSet a = side(o.args[0], o);
    const params::ParameterSet b = side(o.args[1], o);
    printDiff(params::ParameterSet::diff(a, b), o);
    return Ok;
}

int exportFile(const Options &o)
{
    if (o.args.size() != 1)
        throw Failure(BadUse, QStringLiteral("export needs one file"));
    printExport(loadFile(o.args[0]), o);
    return Ok;
}

int write(const Options &o)
{
    if (o.args.size() != 1)
        throw Failure(BadUse, QStringLiteral("write needs one parameter file"));
    const params::ParameterSet wanted = loadFile(o.args[0]);
    Controller c(requirePort(o), o.timeoutMs, o.progress);
    // The window's checks for Write Flash, in its order, with this controller's maximum current.
    try {
        if (const auto failed = wanted.failedCheck(params::flashChecks(), c.identity().maxCurrent))
            throw Failure(Refused, *failed);
        for (std::uint8_t b : {frames::BasicCode, frames::PedalAssistCode, frames::ThrottleCode})
            if (const params::EncodedBlock e = wanted.block(b); !e.ok())
                throw Failure(Refused, params::encodeErrorMessage(e));
    } catch (const ConvertError &e) {
        throw Failure(BadUse, QString::fromUtf8(e.what()));
    }
    const params::ParameterSet before = c.readAll();
    const QList<params::Difference> changes = params::ParameterSet::diff(before, wanted);
    QTextStream(stderr) << (changes.isEmpty() ? "No parameter changes.\n" : "What will change (parameter, name, controller, file):\n");
    printDiff(changes, o);
    if (o.dryRun)
        return Ok;
    for (std::uint8_t b : {frames::BasicCode, frames::PedalAssistCode, frames::ThrottleCode})
        if (o.all || before.block(b).data != wanted.block(b).data)
            c.write(wanted, b);
    const params::ParameterSet after = c.readAll();
    for (std::uint8_t b : {frames::BasicCode, frames::PedalAssistCode, frames::ThrottleCode})
        if (after.block(b).data != wanted.block(b).data)
            throw Failure(Refused, QStringLiteral("verify failed: the controller's %1 block differs from the file")
                                       .arg(QLatin1String(params::sectionName(b))));
    QTextStream(stderr) << "Written and verified.\n";
    return Ok;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("qrdctl"));
    QCommandLineParser cli;
    cli.setApplicationDescription(QStringLiteral("The motor controller from the command line.\n\n") + QLatin1String(Usage));
    cli.addHelpOption();
    cli.addPositionalArgument(QStringLiteral("command"), QStringLiteral("ports, info, read, write, diff or export"));
    const QCommandLineOption port({QStringLiteral("p"), QStringLiteral("port")}, QStringLiteral("Serial port (ttyUSB0 or a path)."),
                                  QStringLiteral("port"));
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")}, QStringLiteral("File to write, - for stdout."),
                                    QStringLiteral("file"));
    const QCommandLineOption json(QStringLiteral("json"), QStringLiteral("Output for machines."));
    const QCommandLineOption timeout(QStringLiteral("timeout"), QStringLiteral("Seconds to wait for each answer (default 5)."),
                                     QStringLiteral("s"), QStringLiteral("5"));
    const QCommandLineOption all(QStringLiteral("all"), QStringLiteral("write: every block, changed or not."));
    const QCommandLineOption dryRun(QStringLiteral("dry-run"), QStringLiteral("write: show what would change, write nothing."));
    cli.addOptions({port, output, json, timeout, all, dryRun});
    if (!cli.parse(app.arguments())) {
        QTextStream(stderr) << "qrdctl: " << cli.errorText() << "\n";
        return BadUse;
    }
    if (cli.isSet(QStringLiteral("help")))
        cli.showHelp(Ok);
    Options o;
    o.json = cli.isSet(json);
    bool ok = false;
    const double seconds = cli.value(timeout).toDouble(&ok);
    if (!ok || seconds <= 0 || seconds > 3600) {
        QTextStream(stderr) << "qrdctl: --timeout takes seconds, more than 0\n";
        return BadUse;
    }
    o.timeoutMs = int(seconds * 1000);
    o.progress = ::isatty(STDERR_FILENO);
    o.all = cli.isSet(all);
    o.dryRun = cli.isSet(dryRun);
    o.port = cli.value(port);
    o.output = cli.value(output);
    QStringList args = cli.positionalArguments();
    const QString command = args.isEmpty() ? QString() : args.takeFirst();
    o.args = args;
    try {
        struct Verb {
            const char *name;
            int (*run)(const Options &);
        };
        static constexpr Verb Verbs[] = {{"ports", ports}, {"info", info},   {"read", read},
                                         {"write", write}, {"diff", diff},   {"export", exportFile}};
        for (const Verb &v : Verbs)
            if (command == QLatin1String(v.name))
                return v.run(o);
        QTextStream(stderr) << "qrdctl: " << (command.isEmpty() ? QStringLiteral("no command") : QStringLiteral("unknown command ") + command)
                            << "\n\n" << Usage << "\n";
        return BadUse;
    } catch (const Failure &f) {
        QTextStream(stderr) << "qrdctl: " << QString::fromUtf8(f.what()) << "\n";
        return f.status;
    }
}
