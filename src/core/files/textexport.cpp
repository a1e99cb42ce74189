#include "core/files/textexport.h"
#include "core/params/paramtable.h"
#include <cstring>

namespace textexport {

namespace {
// One line of the export: a page heading, an empty line, a parameter or an assist level.
struct Line {
    const char *key;    // nullptr: page heading (page in `page`) or empty line (page < 0)
    const char *second; // assist levels: the speed limit's key
    int page;
};

constexpr Line Lines[] = {
    {nullptr, nullptr, 0}, {"LBP", nullptr, 0},    {"LC", nullptr, 0},    {"ALC0", "ALBP0", 0}, {"ALC1", "ALBP1", 0},
    {"ALC2", "ALBP2", 0},  {"ALC3", "ALBP3", 0},   {"ALC4", "ALBP4", 0},  {"ALC5", "ALBP5", 0}, {"ALC6", "ALBP6", 0},
    {"ALC7", "ALBP7", 0},  {"ALC8", "ALBP8", 0},   {"ALC9", "ALBP9", 0},  {"WD", nullptr, 0},   {"SMM", nullptr, 0},
    {"SMS", nullptr, 0},   {nullptr, nullptr, -1}, {nullptr, nullptr, 1}, {"PT", nullptr, 1},   {"DA", nullptr, 1},
    {"SL", nullptr, 1},    {"SC", nullptr, 1},     {"SSM", nullptr, 1},   {"SDN", nullptr, 1},  {"WM", nullptr, 1},
    {"TS", nullptr, 1},    {"CD", nullptr, 1},     {"SD", nullptr, 1},    {"KC", nullptr, 1},   {nullptr, nullptr, -1},
    {nullptr, nullptr, 2}, {"SV", nullptr, 2},     {"EV", nullptr, 2},    {"MODE", nullptr, 2}, {"DA", nullptr, 2},
    {"SL", nullptr, 2},    {"SC", nullptr, 2},
};
static_assert(std::size(Lines) == 37);

int parameterOf(const char *key, int page)
{
    for (int i = 0; i < int(params::Parameters.size()); ++i)
        if (params::pageIndex(params::Parameters[i].block) == page && std::strcmp(params::Parameters[i].key, key) == 0)
            return i;
    return -1;
}
} // namespace

QStringList buildLines(const Source &source)
{
    QStringList out;
    for (const Line &l : Lines) {
        if (!l.key) {
            out << (l.page < 0 ? QString() : source.page(l.page));
            continue;
        }
        const int parameter = parameterOf(l.key, l.page);
        QString line = source.caption(parameter) + QStringLiteral(":  ") + source.value(parameter);
        if (l.second)
            line += QLatin1Char(',') + source.value(parameterOf(l.second, l.page));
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
