#include "core/files/textexport.h"

namespace textexport {

namespace {
// One line of the export: a page heading, an empty line, a parameter or an assist level.
struct Line {
    const char *label;  // nullptr: page heading (page in `page`) or empty line (page < 0)
    const char *value;
    const char *second; // assist levels: the speed-limit field
    int page;
};

constexpr Line Lines[] = {
    {nullptr, nullptr, nullptr, 0},
    {"Label12", "ComboBox3", nullptr, 0},
    {"Label13", "Edit1", nullptr, 0},
    {"Label16", "Edit2", "Edit12", 0},
    {"Label17", "Edit3", "Edit13", 0},
    {"Label18", "Edit4", "Edit14", 0},
    {"Label19", "Edit5", "Edit15", 0},
    {"Label20", "Edit6", "Edit16", 0},
    {"Label21", "Edit7", "Edit17", 0},
    {"Label22", "Edit8", "Edit18", 0},
    {"Label23", "Edit9", "Edit19", 0},
    {"Label24", "Edit10", "Edit20", 0},
    {"Label25", "Edit11", "Edit21", 0},
    {"Label26", "ComboBox4", nullptr, 0},
    {"Label27", "ComboBox5", nullptr, 0},
    {"Label28", "Edit22", nullptr, 0},
    {nullptr, nullptr, nullptr, -1},
    {nullptr, nullptr, nullptr, 1},
    {"Label29", "ComboBox6", nullptr, 1},
    {"Label30", "ComboBox7", nullptr, 1},
    {"Label31", "ComboBox8", nullptr, 1},
    {"Label32", "Edit23", nullptr, 1},
    {"Label33", "ComboBox9", nullptr, 1},
    {"Label34", "Edit24", nullptr, 1},
    {"Label35", "ComboBox10", nullptr, 1},
    {"Label36", "Edit25", nullptr, 1},
    {"Label37", "Edit26", nullptr, 1},
    {"Label38", "Edit27", nullptr, 1},
    {"Label45", "Edit31", nullptr, 1},
    {nullptr, nullptr, nullptr, -1},
    {nullptr, nullptr, nullptr, 2},
    {"Label39", "Edit28", nullptr, 2},
    {"Label40", "Edit29", nullptr, 2},
    {"Label41", "ComboBox11", nullptr, 2},
    {"Label42", "ComboBox12", nullptr, 2},
    {"Label43", "ComboBox13", nullptr, 2},
    {"Label44", "Edit30", nullptr, 2},
};
static_assert(std::size(Lines) == 37);
} // namespace

QStringList buildLines(const ScreenText &screen)
{
    QStringList out;
    for (const Line &l : Lines) {
        if (!l.label) {
            out << (l.page < 0 ? QString() : screen(QStringLiteral("page:%1").arg(l.page)));
            continue;
        }
        QString line = screen(QLatin1String(l.label)) + QStringLiteral(":  ") + screen(QLatin1String(l.value));
        if (l.second)
            line += QLatin1Char(',') + screen(QLatin1String(l.second));
        out << line;
    }
    return out;
}

QByteArray fileBytes(const QString &memoText)
{
    if (memoText.isEmpty())
        return {};
    QStringList lines = memoText.split(QLatin1Char('\n'));
    // A final line break ends the last line; it does not start another.
    if (lines.size() > 1 && lines.back().isEmpty())
        lines.removeLast();
    QByteArray out;
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        out += line.toUtf8() + "\r\n";
    }
    return out;
}

} // namespace textexport
