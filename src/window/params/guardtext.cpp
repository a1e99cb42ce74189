#include "window/params/guardtext.h"
#include "core/files/settings.h"
#include "core/link/session.h"
#include "core/params/guards.h"
#include "window/app/tform1.h"
#include "window/lang/language.h"
#include "window/params/controlmap.h"

namespace guardtext {

namespace {
QString named(const TForm1 &form, int parameter)
{
    QString caption = controlmap::caption(form.parts().controls(), parameter).trimmed();
    if (caption.endsWith(QLatin1Char(':')))
        caption.chop(1);
    return QStringLiteral("%1 (%2)").arg(caption.trimmed(),
                                          form.parts().language().pageCaption(params::Parameters[parameter].block));
}

QString ruleName(const TForm1 &form, const guards::Region &r)
{
    const QByteArray key = QByteArray("ui_region_") + QByteArray(r.code).replace('-', '_');
    return form.uiText(key.constData());
}

QString volts(qint64 tenths)
{
    return QString::number(double(tenths) / 10, 'f', 1);
}
} // namespace

QStringList warnings(const TForm1 &form, const params::ParameterSet &set)
{
    const guards::Region *region = guards::region(ProgramSettings::load(form.env().places).region);
    const auto &identity = form.session().identity();
    const QList<guards::Warning> found = guards::check(set, region, identity ? &identity->voltage() : nullptr);
    QStringList out;
    for (const guards::Warning &w : found) {
        const bool throttle = params::Parameters[w.parameter].block == 0x54;
        switch (w.kind) {
        case guards::Warning::AboveLegalLimit:
            out << form.uiText(throttle ? "ui_guard_above_throttle" : "ui_guard_above_assist")
                       .arg(named(form, w.parameter))
                       .arg(w.value)
                       .arg(ruleName(form, *w.region))
                       .arg(w.high);
            break;
        case guards::Warning::LimitByDisplay:
            out << form.uiText(throttle ? "ui_guard_display_throttle" : "ui_guard_display_assist")
                       .arg(named(form, w.parameter), ruleName(form, *w.region))
                       .arg(w.high);
            break;
        case guards::Warning::CutoffOutsideClass:
            out << form.uiText("ui_guard_cutoff")
                       .arg(named(form, w.parameter))
                       .arg(w.value)
                       .arg(QLatin1String(identity->voltage().name))
                       .arg(w.low)
                       .arg(w.high);
            break;
        case guards::Warning::ThrottleVoltages:
            out << form.uiText("ui_guard_throttle_volts")
                       .arg(named(form, w.parameter), volts(w.value), named(form, w.other), volts(w.high + 1));
            break;
        case guards::Warning::LevelFalls:
            out << form.uiText("ui_guard_level").arg(named(form, w.parameter)).arg(w.value).arg(w.low);
            break;
        }
    }
    if (!out.isEmpty())
        out.prepend(form.uiText("ui_guard_heading"));
    return out;
}

} // namespace guardtext
