/*
 * Turns what guards::check finds in a parameter set into sentences in the window's language. Each
 * call to warnings() takes the region from the settings and the voltage class of the connected
 * controller, runs the check and picks a text by the kind of each finding, filling its
 * placeholders. Small helpers word the field, the region and the voltages; nothing is kept between
 * calls.
 */
#include "window/params/guardtext.h"
#include "core/files/settings.h"
#include "core/link/session.h"
#include "core/params/guards.h"
#include "window/app/notebook.h"
#include "window/params/controlmap.h"
#include "window/params/valuetext.h"

namespace guardtext {

namespace {
QString named(const Sources &from, int parameter)
{
    // Trimmed twice: first so that a colon followed by blanks is still found, then for blanks left
    // before it. "Limited Current(A) :" on the Basic page gives "Limited Current(A) (Basic)".
    QString caption = controlmap::caption(from.controls, parameter).trimmed();
    if (caption.endsWith(QLatin1Char(':')))
        caption.chop(1);
    return QStringLiteral("%1 (%2)").arg(caption.trimmed(),
                                         from.notebook.blockCaption(params::Parameters[parameter].block));
}

QString ruleName(const Sources &from, const guards::Region &r)
{
    // Dashes in the code become underscores: "a-b" is looked up as "ui_region_a_b".
    const QByteArray key = QByteArray("ui_region_") + QByteArray(r.code).replace('-', '_');
    return from.text(key.constData());
}

QString volts(const Sources &from, qint64 tenths) { return valuetext::number(tenths, 1, from.text); }
} // namespace

QStringList warnings(const Sources &from, const params::ParameterSet &set, const params::ParameterSet *before)
{
    const guards::Region *region = guards::region(ProgramSettings::load(from.places).region);
    const auto &identity = from.session.identity();
    // Without an identified controller the voltage class is nullptr. The cutoff case below
    // dereferences identity, so it counts on check() reporting that kind only when given a class.
    const QList<guards::Warning> found = guards::check(set, region, identity ? &identity->voltage() : nullptr, before);
    // "Wheel Diameler(Inch) (Basic) from 26" to 16"", and the second joined to the first.
    const auto changes = [&](const guards::Warning &w) {
        // before is dereferenced for each changed parameter, so a warning may list changes only
        // when the old values were passed in.
        QStringList parts;
        for (int p : w.changed)
            parts << from.text("ui_guard_sensing_change")
                         .arg(named(from, p), before->shown(p).display(), set.shown(p).display());
        return parts.size() == 2 ? from.text("ui_guard_sensing_both").arg(parts[0], parts[1]) : parts.value(0);
    };
    QStringList out;
    for (const guards::Warning &w : found) {
        const bool throttle = params::Parameters[w.parameter].block == 0x54;
        switch (w.kind) {
        case guards::Warning::AboveLegalLimit:
            // Each chained arg() fills the lowest-numbered placeholder still left, so this order
            // fixes what %1 to %4 mean in the text.
            out << from.text(throttle ? "ui_guard_above_throttle" : "ui_guard_above_assist")
                       .arg(named(from, w.parameter))
                       .arg(w.value)
                       .arg(ruleName(from, *w.region))
                       .arg(w.high);
            break;
        case guards::Warning::LimitByDisplay:
            out << from.text(throttle ? "ui_guard_display_throttle" : "ui_guard_display_assist")
                       .arg(named(from, w.parameter), ruleName(from, *w.region))
                       .arg(w.high);
            break;
        case guards::Warning::CutoffOutsideClass:
            out << from.text("ui_guard_cutoff")
                       .arg(named(from, w.parameter))
                       .arg(w.value)
                       .arg(QLatin1String(identity->voltage().name))
                       .arg(w.low)
                       .arg(w.high);
            break;
        case guards::Warning::ThrottleVoltages:
            // w.high + 1 is the first value past the bound: a high of 34 goes to volts() as 35.
            out << from.text("ui_guard_throttle_volts")
                       .arg(named(from, w.parameter), volts(from, w.value), named(from, w.other),
                            volts(from, w.high + 1));
            break;
        case guards::Warning::LevelFalls:
            out << from.text("ui_guard_level").arg(named(from, w.parameter)).arg(w.value).arg(w.low);
            break;
        case guards::Warning::SensingLimit:
            out << from.text("ui_guard_sensing_limit")
                       .arg(changes(w), named(from, w.parameter))
                       .arg(w.low)
                       .arg(w.value);
            break;
        case guards::Warning::SensingDisplay:
            out << from.text("ui_guard_sensing_display").arg(changes(w)).arg(w.low).arg(w.value);
            break;
        case guards::Warning::SensingSource: out << from.text("ui_guard_sensing_source").arg(changes(w)); break;
        }
    }
    // An empty list means no warnings, so the heading is added only to a filled one.
    if (!out.isEmpty())
        out.prepend(from.text("ui_guard_heading"));
    return out;
}

} // namespace guardtext
