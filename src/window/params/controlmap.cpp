#include "window/params/controlmap.h"
#include "core/params/paramtable.h"
#include "window/app/tform1.h"
#include <QLabel>
#include <cstring>

namespace controlmap {

namespace {
struct CaptionLink {
    const char *key;
    std::uint8_t block;
    const char *label;
};

constexpr CaptionLink Captions[] = {
    {"LBP", 0x52, "Label12"},   {"LC", 0x52, "Label13"},    {"WD", 0x52, "Label26"},    {"SMM", 0x52, "Label27"},
    {"SMS", 0x52, "Label28"},   {"PT", 0x53, "Label29"},    {"DA", 0x53, "Label30"},    {"SL", 0x53, "Label31"},
    {"SC", 0x53, "Label32"},    {"SSM", 0x53, "Label33"},   {"SDN", 0x53, "Label34"},   {"WM", 0x53, "Label35"},
    {"TS", 0x53, "Label36"},    {"CD", 0x53, "Label37"},    {"SD", 0x53, "Label38"},    {"KC", 0x53, "Label45"},
    {"SV", 0x54, "Label39"},    {"EV", 0x54, "Label40"},    {"MODE", 0x54, "Label41"},  {"DA", 0x54, "Label42"},
    {"SL", 0x54, "Label43"},    {"SC", 0x54, "Label44"},
};

QString labelText(const TForm1 &form, const QString &name)
{
    const auto *label = qobject_cast<QLabel *>(form.control(name));
    QString text = label ? label->text().simplified() : QString();
    while (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text.trimmed();
}
} // namespace

QString caption(const TForm1 &form, int parameter)
{
    const params::Parameter &p = params::Parameters[parameter];
    for (const CaptionLink &link : Captions)
        if (link.block == p.block && std::strcmp(link.key, p.key) == 0) {
            const QString text = labelText(form, QLatin1String(link.label));
            return text.isEmpty() ? QString::fromLatin1(p.name) : text;
        }
    // The assist levels: the level's row and the column, current or speed.
    const bool current = std::strncmp(p.key, "ALC", 3) == 0;
    const int level = QByteArray(p.key + (current ? 3 : 4)).toInt();
    const QString row = labelText(form, QStringLiteral("Label%1").arg(16 + level));
    const QString column = labelText(form, current ? QStringLiteral("Label14") : QStringLiteral("Label15"));
    return row.isEmpty() ? QString::fromLatin1(p.name) : row + QLatin1Char(' ') + column;
}

} // namespace controlmap
