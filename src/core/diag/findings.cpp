/*
 * Turns findings and reports into English text and JSON. A finding carries only a code and its
 * values; its words are looked up by that code each time text() or fix() is called, and filled()
 * puts the values in. Report::text and reportJson both build on those two methods and on
 * conclusion(), which takes the first finding, so a report needs at least one before either is
 * called. Roots::under stands apart: it moves the folders the check reads below another top
 * folder.
 */
#include "core/diag/findings.h"

namespace diag {

namespace {

// The vendor alone does not settle the module: 1a86 appears with ch341 and with cdc_acm, so both
// IDs have to match.
constexpr Chip Chips[] = {
    {"0403", "6001", "FTDI FT232R", "ftdi_sio"},   {"0403", "6015", "FTDI FT-X", "ftdi_sio"},
    {"067b", "2303", "Prolific PL2303", "pl2303"}, {"10c4", "ea60", "Silicon Labs CP210x", "cp210x"},
    {"1a86", "7523", "WCH CH340", "ch341"},        {"1a86", "55d4", "WCH CH9102", "cdc_acm"},
};

// The findings every system's check makes.
constexpr FindingText SharedTexts[] = {
    {"ok", "The port %1 can be used.", nullptr},
    {"no-answer", "The port %1 opens, but nothing answers on it: %2 connect requests got no reply.",
     "Check that the controller is powered and its key switch is on, that the cable is plugged in firmly at both ends, "
     "that %1 is the adapter's port, and that the line is neither crossed nor loose (the adapter's TX to the "
     "controller's RX)."},
    {"no-identity", "The port %1 opens and %2 bytes came back to %3 connect requests, but not the controller's answer.",
     "Check that %1 is the port of the controller's cable and not another device's, and that the line is neither "
     "crossed nor "
     "loose; a damaged cable garbles the answer."},
    {"line-lost", "The port %1 went away while the check listened: %2.",
     "Plug the adapter in firmly (another USB socket, no hub), then check again."},
    {"no-adapter", "No USB serial adapter is plugged in.",
     "Plug in the adapter. If it is plugged in, try another USB socket or another cable."},
};

// The shared table is searched first, so its words win if a system's table repeats a code. The
// result points into the table itself, which therefore has to outlive the call.
const FindingText *findingText(const QString &code)
{
    for (const std::span<const FindingText> table : {std::span<const FindingText>(SharedTexts), systemFindingTexts()})
        for (const FindingText &t : table)
            if (code == QLatin1String(t.code))
                return &t;
    return nullptr;
}

} // namespace

// With the values "%2" and "x", the text "%1 and %2" becomes "%2 and x"; chained QString::arg
// calls would give "x and x".
QString filled(const QString &text, const QStringList &values)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Just one digit is read, so "%12" is value 1 followed by a "2". A "%" at the very end, or
        // before anything but 1 to 9, is copied as it stands.
        if (text[i] == QLatin1Char('%') && i + 1 < text.size() && text[i + 1] >= QLatin1Char('1')
            && text[i + 1] <= QLatin1Char('9')) {
            const int n = text[i + 1].digitValue();
            // A placeholder without a value stays visible: "%3" with two values remains "%3".
            out += n <= values.size() ? values[n - 1] : text.mid(i, 2);
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

Finding finding(const char *code, const QStringList &args, const QStringList &fixArgs, bool blocking)
{
    // Filled by position in the struct's order, where blocking comes second, not last as in the
    // parameters.
    return Finding{QLatin1String(code), blocking, args, fixArgs};
}

// The result points into the constant table: it stays valid for the whole run and is not the
// caller's to free.
const Chip *knownChip(const QString &vendor, const QString &product)
{
    for (const Chip &c : Chips)
        if (vendor.compare(QLatin1String(c.vendor), Qt::CaseInsensitive) == 0
            && product.compare(QLatin1String(c.product), Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

QJsonObject reportJson(const Report &r, const std::function<QJsonObject(const UsbDevice &)> &more,
                       const QJsonObject &rest)
{
    QJsonArray found;
    for (const Finding &f : r.findings)
        found.append(QJsonObject{{"code", f.code},
                                 {"blocking", f.blocking},
                                 {"text", f.text()},
                                 {"fix", f.fix()},
                                 {"args", QJsonArray::fromStringList(f.args)},
                                 {"fixArgs", QJsonArray::fromStringList(f.fixArgs)}});
    const auto devices = [&](const QList<UsbDevice> &list) {
        QJsonArray out;
        for (const UsbDevice &d : list) {
            QJsonObject o{{"node", d.node},
                          {"vendorId", d.vendorId},
                          {"productId", d.productId},
                          {"manufacturer", d.manufacturer},
                          {"product", d.product},
                          {"driver", d.driver},
                          {"chip", d.chip}};
            const QJsonObject extra = more(d);
            // insert() replaces an existing key, so a value from `more` wins over the common one
            // of the same name.
            for (auto i = extra.begin(); i != extra.end(); ++i)
                o.insert(i.key(), i.value());
            out.append(o);
        }
        return out;
    };
    QJsonObject out{{"usable", r.usable},
                    {"port", r.port},
                    {"conclusion", r.conclusion().text()},
                    {"fix", r.conclusion().fix()},
                    {"findings", found},
                    {"adapters", devices(r.adapters)},
                    {"portless", devices(r.portless)}};
    // Here too a key in `rest` replaces one set above.
    for (auto i = rest.begin(); i != rest.end(); ++i)
        out.insert(i.key(), i.value());
    return out;
}

// Plain concatenation: "/tmp/t" gives "/tmp/t/sys". The defaults begin with a slash, so `top`
// needs none at its end, and an empty `top` leaves them unchanged.
Roots Roots::under(const QString &top)
{
    Roots r;
    const auto below = [&](QString &path) { path = top + path; };
    below(r.sysfs);
    below(r.proc);
    below(r.dev);
    below(r.groupFile);
    // The lists are taken by pointer so that the paths in `r` change, not those of copies.
    for (QStringList *list : {&r.lockDirs, &r.udevRuleDirs, &r.programDirs})
        for (QString &path : *list)
            below(path);
    return r;
}

QString Finding::text() const
{
    const FindingText *t = findingText(code);
    // A code found in neither table is shown itself, so the finding does not vanish from the
    // report.
    return t ? filled(QLatin1String(t->text), args) : code;
}

QString Finding::fix() const
{
    const FindingText *t = findingText(code);
    // Numbered by fixArgs, not args: %1 here may be another value than %1 in the conclusion.
    return t && t->fix ? filled(QLatin1String(t->fix), fixArgs) : QString();
}

QString Report::text() const
{
    QStringList lines;
    const auto add = [&](const Finding &f, const QString &indent) {
        lines << indent + f.text();
        if (!f.fix().isEmpty())
            lines << indent + QStringLiteral("What to do: ") + f.fix();
    };
    add(conclusion(), {});
    if (findings.size() > 1)
        lines << QString() << QStringLiteral("Also:");
    for (qsizetype i = 1; i < findings.size(); ++i)
        add(findings[i], QStringLiteral("  "));
    // The facts follow after an empty line; join() adds no newline after the last line, so one is
    // appended.
    lines << QString() << facts();
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace diag
