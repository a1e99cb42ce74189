/*
 * Fills the program's settings by looking up each key in the user's file first, then in the
 * installed one, then in a built-in default. Both files are indexed once at the start, and the
 * lambda get does the lookups for flags, texts and numbers alike. Values that cannot be used, such
 * as a timeout that is no number, fall back to the default without an error.
 */
#include "core/files/settings.h"
#include "core/files/profile.h"

namespace {
struct LinkDefault {
    const char *caption;
    const char *address;
};
// Entry i stands in for the keys Caption and Address numbered i + 1.
constexpr LinkDefault LinkDefaults[4] = {
    {"Endless Sphere forum (English)", "https://endless-sphere.com/sphere/"},
    {"Wikipedia: Electric bicycle", "https://en.wikipedia.org/wiki/Electric_bicycle"},
    {"Pedelecs und E-Bikes (Deutsch)", "https://www.pedelecs.de/"},
    {"Pedelecforum (Deutsch)", "https://www.pedelecforum.de/forum/"},
};
} // namespace

ProgramSettings ProgramSettings::load(const places::Places &places)
{
    const profile::Index installed(profile::readFileForIndex(places.settingsFile()));
    const QString userFile = places.userSettingsFile();
    const profile::Index user(profile::readFileForIndex(userFile.isEmpty() ? QString() : userFile));
    auto get = [&](const char *section, const QByteArray &key, const char *fallback) {
        auto v = user.value(section, key);
        // An empty value counts as not given: "Region=" in the user's file lets the installed
        // file's region through.
        if (!v || v->isEmpty())
            v = installed.value(section, key);
        return v && !v->isEmpty() ? QString::fromUtf8(*v) : QString::fromUtf8(fallback);
    };
    auto flag = [&](const char *section, const QByteArray &key) {
        // A switch is off only when it is spelled so (" Off " is trimmed and lowered to "off"); a
        // missing or misspelled value leaves it on.
        const QString v = get(section, key, "1").trimmed().toLower();
        return !(v == QLatin1String("0") || v == QLatin1String("false") || v == QLatin1String("no")
                 || v == QLatin1String("off"));
    };
    ProgramSettings s;
    s.confirmUnreadWrite = flag("Safety", "ConfirmUnreadWrite");
    s.confirmDiscard = flag("Safety", "ConfirmDiscard");
    s.reviewBeforeWrite = flag("Safety", "ReviewBeforeWrite");
    s.verifyAfterWrite = flag("Safety", "VerifyAfterWrite");
    s.checkAnswers = flag("Line", "CheckAnswers");
    s.endAtLastByte = flag("Line", "EndAtLastByte");
    s.recheckBeforeWrite = flag("Safety", "RecheckBeforeWrite");
    s.region = get("Safety", "Region", "").trimmed();
    s.extraPorts = get("System", "ExtraPorts", "").split(QLatin1Char(','), Qt::SkipEmptyParts);
    bool ok = false;
    const QString given = get("Link", "AnswerTimeoutMs", "");
    const int timeout = given.toInt(&ok);
    // "0" is accepted and means no limit; "-5", "3s" or no value at all gives 3000 and counts as
    // not given.
    s.answerTimeoutGiven = ok && timeout >= 0;
    s.answerTimeoutMs = s.answerTimeoutGiven ? timeout : 3000;
    for (QString &p : s.extraPorts)
        p = p.trimmed();
    for (int i = 0; i < 4; ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        // Caption and address fall back separately, so a file may change one and keep the other's
        // default.
        s.linkCaption[i] = get("Links", "Caption" + n, LinkDefaults[i].caption);
        s.linkAddress[i] = get("Links", "Address" + n, LinkDefaults[i].address);
    }
    return s;
}
