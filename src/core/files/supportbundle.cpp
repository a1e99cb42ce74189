/*
 * Gathers the bundle's contents as a list of named entries, packs them into a zip archive in
 * memory and only then writes the target file. The helpers first take notes, PIDs, program names
 * and unrelated groups out of the data while its structure is still known. A last pass over the
 * bytes of each entry, README.txt included, then replaces the home folder, the login name and the
 * machine's name. Those three must be in the sources before entries runs; an empty one is skipped.
 */
#include "core/files/supportbundle.h"
#include "core/files/history.h"
#include "core/files/safefile.h"
#include "core/link/frames.h"
#include "platform/files.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QSysInfo>
#include <algorithm>
#include <utility>

namespace supportbundle {

namespace {

// Settings and backups are small; anything larger is not what the program wrote.
constexpr qint64 MaxFile = qint64(1024) * 1024;

// The last line gets its line end too; an empty list gives a single line break.
QByteArray lines(const QStringList &l) { return (l.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8(); }

QByteArray identityText(const ControllerIdentity &id, const QString &port)
{
    // The key in the last line is the one newestBackups selects by, so the reader can match this
    // identity with the backups.
    QStringList l{QStringLiteral("Manufacturer: %1").arg(id.manufacturer),
                  QStringLiteral("Model: %1").arg(id.model),
                  QStringLiteral("Hardware: V%1").arg(id.hardware),
                  QStringLiteral("Firmware: V%1").arg(id.firmware),
                  QStringLiteral("Nominal voltage: %1").arg(QLatin1String(id.voltage().name)),
                  QStringLiteral("Maximum current: %1A").arg(id.maxCurrent),
                  QStringLiteral("Identity in the backups: %1").arg(history::identityKey(id))};
    if (!port.isEmpty())
        l << QStringLiteral("Port: %1").arg(port);
    return lines(l);
}

// The set as a ".el" file holds it; a page's field that holds no number keeps its text.
QByteArray setFile(const params::ParameterSet &set, std::span<const std::uint8_t> blocks)
{
    // When fileContent throws, the set is written out below from the stored texts, so that one bad
    // field does not cost the bundle all the other values.
    try {
        return set.fileContent({}, blocks);
    } catch (const std::exception &) {
    }
    QStringList l;
    // One section per block in the order given; within it the parameters keep the order of the
    // parameter table.
    for (std::uint8_t b : blocks) {
        l << QStringLiteral("[%1]").arg(QLatin1String(params::sectionName(b)));
        for (int i = 0; i < int(params::Parameters.size()); ++i)
            if (params::Parameters[i].block == b)
                l << QStringLiteral("%1=%2").arg(QLatin1String(params::Parameters[i].key), set.storedText(i));
    }
    return (l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8(); // as a ".el" file ends its lines
}

QList<history::Entry> newestBackups(const QString &folder, const std::optional<ControllerIdentity> &identity)
{
    if (folder.isEmpty())
        return {};
    QList<history::Entry> all;
    const QString key = identity ? history::identityKey(*identity) : QString();
    // Without an identity the backups of every controller in the folder compete for the few
    // places.
    for (const history::Controller &c : history::read(folder))
        if (!identity || c.identity == key)
            all << c.entries;
    // Newest first; backups of the same time keep the order in which history::read gave them, so
    // the cut below is repeatable.
    std::stable_sort(all.begin(), all.end(),
                     [](const history::Entry &a, const history::Entry &b) { return a.backup.time > b.backup.time; });
    return all.mid(0, BackupsKept);
}

std::optional<QByteArray> fileBytes(const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    // Missing, unreadable and too large files all end as nothing: the caller leaves the entry out
    // and the rest of the bundle is still made.
    const safefile::ReadResult r = safefile::readRegularFile(path, MaxFile);
    if (r.status != safefile::ReadStatus::Ok)
        return std::nullopt;
    return r.bytes;
}

QString platformText()
{
    // The kernel's release goes through kernelVersion, since the full string would carry its
    // build.
    return QStringLiteral("%1 (%2 %3, %4)")
        .arg(QSysInfo::prettyProductName(), QSysInfo::kernelType(), kernelVersion(QSysInfo::kernelVersion()),
             QSysInfo::currentCpuArchitecture());
}

// A backup without its note: the [Controller] section's Note line goes, every other byte stays.
QByteArray withoutNote(const QByteArray &bytes)
{
    QByteArray out;
    bool controller = false;
    for (qsizetype start = 0; start < bytes.size();) {
        qsizetype end = bytes.indexOf('\n', start);
        // The line keeps its LF, and its CR if it has one, so the lines copied to the output are
        // the same bytes as before. A last line without LF ends with the data.
        end = end < 0 ? bytes.size() : end + 1;
        const QByteArray line = bytes.mid(start, end - start);
        const QByteArray bare = line.trimmed();
        // Each section heading sets the flag anew, so a Note key in another section stays. The
        // comparison uses the trimmed line, which lets "[Controller]" match with CR LF line ends
        // too.
        if (bare.startsWith('['))
            controller = bare.compare("[Controller]", Qt::CaseInsensitive) == 0;
        const bool note =
            controller && bare.left(bare.indexOf('=')).trimmed().compare("Note", Qt::CaseInsensitive) == 0;
        if (!note)
            out += line;
        start = end;
    }
    return out;
}

// The check as the bundle tells it: the login's groups but those owning a checked port are
// counted, not named; a program holding a port is "<program>", its PID "<PID>".
diag::Report sharedCheck(diag::Report r)
{
    // The report came by value, so the caller's own keeps its names. The ports' groups must all be
    // collected before the login's groups are filtered against them.
    QStringList portGroups;
    for (diag::NodeState &n : r.nodes) {
        portGroups << n.group;
        for (diag::Holder &h : n.holders)
            h.command = QStringLiteral("<program>");
    }
    for (QStringList *groups : {&r.sessionGroups, &r.databaseGroups}) {
        const qsizetype all = groups->size();
        // With a port owned by "dialout", the groups "dialout, audio, wheel" become "dialout, <2
        // other groups>"; when nothing was removed, no count is added.
        groups->removeIf([&](const QString &g) { return !portGroups.contains(g); });
        if (const qsizetype others = all - groups->size(); others > 0)
            *groups << QStringLiteral("<%1 other group%2>").arg(others).arg(others == 1 ? "" : "s");
    }
    // The findings that name a process: its name and its PID go, what helps stays.
    static const QRegularExpression pid(QStringLiteral("(^|PID |kill )\\d+$"));
    // Only findings with these codes are searched for a PID: the pattern takes any argument made
    // of digits alone, which in another finding may be a plain number.
    static const QStringList naming{QStringLiteral("held-by"), QStringLiteral("brltty-claims"),
                                    QStringLiteral("stale-lock")};
    for (diag::Finding &f : r.findings) {
        if (!naming.contains(f.code))
            continue;
        // The second argument is the program's name here; the size check keeps the index inside
        // the list.
        if (f.code == QLatin1String("held-by") && f.args.size() > 1)
            f.args[1] = QStringLiteral("<program>");
        // "4711" becomes "<PID>" and "kill 4711" becomes "kill <PID>", while "/dev/ttyUSB0" stays,
        // as its digit follows neither the start nor one of the two words.
        for (QStringList *list : {&f.args, &f.fixArgs})
            for (QString &a : *list)
                a.replace(pid, QStringLiteral("\\1<PID>"));
    }
    return r;
}

QByteArray withoutPids(QString text)
{
    // sharedCheck changes the holders' commands but not their PIDs, so those the report prints are
    // replaced in the finished text.
    static const QRegularExpression pid(QStringLiteral("\\bPID \\d+"));
    return text.replace(pid, QStringLiteral("PID <PID>")).toUtf8();
}

QJsonObject withoutPids(QJsonObject json)
{
    QJsonArray ports = json.value(QStringLiteral("ports")).toArray();
    // Qt's toObject and toArray return copies. Each changed level therefore has to be stored back
    // into the one above it: item, list, port and at last the ports; leaving out one step would
    // lose the replacement and keep the real PIDs.
    for (QJsonValueRef portRef : ports) {
        QJsonObject port = portRef.toObject();
        for (const QString &list : {QStringLiteral("holders"), QStringLiteral("locks")}) {
            QJsonArray items = port.value(list).toArray();
            for (QJsonValueRef itemRef : items) {
                QJsonObject item = itemRef.toObject();
                // The value becomes a string even where it was a number, which readers of
                // check.json have to expect.
                item.insert(QStringLiteral("pid"), QStringLiteral("<PID>"));
                itemRef = item;
            }
            port.insert(list, items);
        }
        portRef = port;
    }
    json.insert(QStringLiteral("ports"), ports);
    return json;
}

// Each whole-word use of the name in the text as the placeholder ("ann" in "owner ann", not in
// "joanna").
QString replaceName(const QString &text, const QString &name, const QString &placeholder)
{
    // An empty name would leave a pattern of two lookarounds, which matches between characters and
    // would scatter placeholders through the text.
    if (name.trimmed().isEmpty())
        return text;
    // A hyphen or underscore continues a name but a dot does not: for the machine "box", "box-2"
    // stays and "box.lan" becomes "<machine>.lan".
    static const QString NameChar = QStringLiteral("[A-Za-z0-9_\\-]");
    // Both parts go in through one arg call, so a "%1" inside the name is not taken for a place to
    // fill. The escape makes a dot in the name match only a dot.
    const QRegularExpression re(QStringLiteral("(?<!%1)%2(?!%1)").arg(NameChar, QRegularExpression::escape(name)));
    QString out = text;
    // Built from the name each time: it cannot be static.
    return out.replace(re, placeholder); // clazy:exclude=use-static-qregularexpression
}

} // namespace

QString shortenHome(const QString &text, const QString &home)
{
    QString h = home;
    // Trailing separators go, so that "/home/ann/" as the home still turns "/home/ann/x" into
    // "~/x". The size check keeps a lone "/" for the test below.
    while (h.size() > 1 && (h.endsWith(QLatin1Char('/')) || h.endsWith(QLatin1Char('\\'))))
        h.chop(1);
    // No home, or one that is the root of everything: nothing can be told apart.
    if (h.isEmpty() || h == QLatin1String("/") || (h.size() <= 3 && h.contains(QLatin1Char(':'))))
        return text;
    QString pattern;
    // Each separator matches either slash, so the home "C:\Users\ann" is also found as
    // "C:/Users/ann"; every other character is matched literally.
    for (const QChar c : std::as_const(h))
        pattern += (c == QLatin1Char('/') || c == QLatin1Char('\\')) ? QStringLiteral("[/\\\\]")
                                                                     : QRegularExpression::escape(QString(c));
    // Not inside a longer name on either side: "/home/anna" and "/mnt/home/ann" are not it.
    static const QString NameChar = QStringLiteral("[A-Za-z0-9._\\-]");
    // The dot belongs to the name characters here, so "/home/ann.old" is another folder and stays.
    // A slash right before the match rules it out as well.
    QRegularExpression re(QStringLiteral("(?<!%1|[/\\\\])%2(?!%1)").arg(NameChar, pattern));
    if (platform::pathsIgnoreCase())
        re.setPatternOptions(QRegularExpression::CaseInsensitiveOption);
    QString out = text;
    // The pattern is made of this home folder: it cannot be a static one.
    out.replace(re, QStringLiteral("~")); // clazy:exclude=use-static-qregularexpression
    return out;
}

QList<ziparchive::Entry> entries(const Sources &s)
{
    QList<ziparchive::Entry> out;
    QStringList listed, missing;
    // Adds an entry together with its README line, so the list in the README follows what is
    // really packed. Names must be valid and differ from each other, or ziparchive::build returns
    // nothing for the whole bundle.
    const auto add = [&](const QString &name, const QByteArray &bytes, const QString &what) {
        out << ziparchive::Entry{name, bytes};
        listed << QStringLiteral("  %1  %2").arg(name.leftJustified(28), what);
    };

    add(QStringLiteral("version.txt"),
        lines({QStringLiteral("Program: %1 %2").arg(s.program, s.version),
               QStringLiteral("Qt: %1").arg(QLatin1String(qVersion())),
               QStringLiteral("Platform: %1").arg(platformText()),
               QStringLiteral("Mode: %1")
                   .arg(s.places.portableMode() ? QStringLiteral("portable") : QStringLiteral("installed")),
               QStringLiteral("Made: %1").arg(s.time.toString(Qt::ISODate))}),
        QStringLiteral("the program's version, Qt's, the system and when this bundle was made"));
    if (s.identity)
        add(QStringLiteral("controller.txt"), identityText(*s.identity, s.port),
            QStringLiteral("the connected controller's identity"));
    else
        missing << QStringLiteral("no controller was connected: no identity");
    if (s.pages)
        add(QStringLiteral("pages.el"), setFile(*s.pages, frames::Blocks),
            QStringLiteral("the values in the window's pages (maybe edited, not written), as a parameter file"));
    // The set alone does not tell which of its values came from the controller; the list of blocks
    // does. Without any block read there is no file, and the README says so.
    if (s.controller && !s.controllerBlocks.isEmpty())
        add(QStringLiteral("controller.el"), setFile(*s.controller, s.controllerBlocks),
            QStringLiteral("the controller's values as last read (or written and acknowledged) since Connect, those "
                           "blocks only, as a parameter file"));
    else
        missing << QStringLiteral("no values were read from a controller");
    const QList<history::Entry> backups = newestBackups(s.places.backupDir, s.identity);
    for (const history::Entry &e : backups)
        if (const std::optional<QByteArray> bytes = fileBytes(e.backup.path))
            add(QStringLiteral("backups/%1").arg(e.backup.path.section(QLatin1Char('/'), -1)),
                s.allNotes ? *bytes : withoutNote(*bytes),
                (e.first ? QStringLiteral("a backup, the controller's first (its values as they came)")
                         : QStringLiteral("a backup"))
                    + (s.allNotes && !e.note.isEmpty() ? QStringLiteral(", with its note") : QString()));
    if (backups.isEmpty())
        missing << (s.identity ? QStringLiteral("this controller has no backups")
                               : QStringLiteral("there are no backups"));
    if (s.traffic)
        add(QStringLiteral("traffic.txt"), lines(*s.traffic),
            QStringLiteral("every frame of the session over the line (time, direction, meaning, bytes)"));
    else
        missing << QStringLiteral("no traffic log: nothing went over the line in this run");
    if (s.check) {
        // Both renderings below come from this one reduced copy. Using *s.check for either would
        // bring the program names and groups back.
        const diag::Report check = sharedCheck(*s.check);
        add(QStringLiteral("check.txt"), withoutPids(check.text()),
            QStringLiteral("the connection check: what it found and what helps"));
        add(QStringLiteral("check.json"), QJsonDocument(withoutPids(check.toJson())).toJson(QJsonDocument::Indented),
            QStringLiteral("the same for machines"));
    } else {
        missing << QStringLiteral("the connection check was not run");
    }
    if (const std::optional<QByteArray> settings = fileBytes(s.places.settingsFile()))
        add(QStringLiteral("settings.ini"), *settings, QStringLiteral("the program's settings"));
    if (const std::optional<QByteArray> settings = fileBytes(s.places.userSettingsFile()))
        add(QStringLiteral("user-settings.ini"), *settings, QStringLiteral("the user's own settings (their keys win)"));

    // Built only now, when the lists of what went in and what was missing are complete. The README
    // names itself here because it does not go through add.
    QStringList readme{
        QStringLiteral("Support bundle of %1 %2, made %3.").arg(s.program, s.version, s.time.toString(Qt::ISODate)),
        QString(), QStringLiteral("What is in it:"),
        QStringLiteral("  %1  this file").arg(QStringLiteral("README.txt").leftJustified(28))};
    readme << listed;
    if (!missing.isEmpty()) {
        readme << QString() << QStringLiteral("What was not there to take:");
        for (const QString &m : std::as_const(missing))
            readme << QStringLiteral("  ") + m;
    }
    // This text is fixed and checks nothing: whoever adds an entry or changes one of the filters
    // above has to bring it in line by hand.
    readme << QString()
           << QStringLiteral("What is never in it: no other file of the computer, no environment variables, no names")
           << QStringLiteral("or PIDs of programs, no parameter files other than the backups above, no screenshots, no")
           << QStringLiteral("groups of the user but those owning a port checked, no build string of the kernel (its")
           << QStringLiteral("version only). Every path of the user's home folder is written as ~, the login name as")
           << QStringLiteral("<user>, the machine's name as <machine>.")
           << (s.allNotes
                   ? QStringLiteral("The backups keep their notes, as asked.")
                   : QStringLiteral(
                       "The backups' notes (bikes, customers) are left out; ask for all notes to include them."));
    // Put in before the loop below, so the README's own text passes through the same replacements,
    // and at the front, so it is the archive's first entry.
    out.prepend(ziparchive::Entry{QStringLiteral("README.txt"), lines(readme)});

    for (ziparchive::Entry &e : out) {
        // A file that is no UTF-8 keeps every byte: it is read and written as Latin-1.
        QStringDecoder utf8(QStringDecoder::Utf8);
        // Decoding has to come before the hasError call below, since the decoder notes bad bytes
        // only while it converts.
        const QString text = utf8(e.bytes);
        // The home folder goes first: with the login name replaced before it, "/home/ann" would
        // read "/home/<user>" and no longer match the home.
        const auto shared = [&](const QString &t) {
            return replaceName(replaceName(shortenHome(t, s.home), s.user, QStringLiteral("<user>")), s.machine,
                               QStringLiteral("<machine>"));
        };
        e.bytes = utf8.hasError() ? shared(QString::fromLatin1(e.bytes)).toLatin1() : shared(text).toUtf8();
    }
    return out;
}

void fillUserAndMachine(Sources &sources)
{
    // The home folder is not set here and remains the caller's to fill in.
    sources.user = diag::userName();
    sources.machine = QSysInfo::machineHostName();
}

QString kernelVersion(const QString &release)
{
    // Takes the leading numbers and dots only: "5.15.0-91-generic" gives "5.15.0", and a release
    // that does not begin with a digit gives an empty string.
    static const QRegularExpression numbers(QStringLiteral("^\\d+(\\.\\d+)*"));
    const QRegularExpressionMatch m = numbers.match(release);
    return m.hasMatch() ? m.captured(0) : QString();
}

QString save(const QString &path, const Sources &sources)
{
    // The whole archive is built before path is touched, so a bundle that cannot be packed leaves
    // an existing file alone.
    const std::optional<QByteArray> archive = ziparchive::build(entries(sources), sources.time);
    if (!archive)
        return QStringLiteral("the bundle would be too large for a zip archive");
    return safefile::replaceFile(path, *archive);
}

QString suggestedName(const QDateTime &time)
{
    // Year first and fixed widths make the names sort by time; the time is cut to the minute.
    return QStringLiteral("qrdcontroller-bundle-%1.zip").arg(time.toString(QStringLiteral("yyyyMMdd-HHmm")));
}

} // namespace supportbundle
