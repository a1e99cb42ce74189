#include "window/params/valuetext.h"

namespace valuetext {

namespace {
// A unit of the parameter table, the pack's text that writes a value in it, and the value in
// that text: the table's number times `times`, with `decimals` places after the language's
// decimal sign.
struct UnitWords {
    const char *unit;
    const char *key;
    int times;
    int decimals;
};
constexpr UnitWords Units[] = {
    {"%", "ui_value_percent", 1, 0},
    {"x10ms", "ui_value_ms", 10, 0},
    {"x100mV", "ui_value_volts", 1, 1},
};

} // namespace

QString number(qint64 n, int decimals, const UiText &text)
{
    if (decimals == 0)
        return QString::number(n);
    qint64 scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    const QString sign = n < 0 ? QStringLiteral("-") : QString();
    const qint64 magnitude = n < 0 ? -n : n;
    return sign + QString::number(magnitude / scale) + text("ui_decimal_sign").trimmed()
           + QStringLiteral("%1").arg(magnitude % scale, decimals, 10, QLatin1Char('0'));
}
QString written(const params::ShownValue &value, const UiText &text)
{
    if (!value.number || value.text != QString::number(*value.number))
        return value.display();
    for (const UnitWords &u : Units)
        if (value.unit == QLatin1String(u.unit))
            return text(u.key).arg(number(*value.number * u.times, u.decimals, text));
    return value.display();
}

} // namespace valuetext
