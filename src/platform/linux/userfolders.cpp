#include "platform/userfolders.h"
#include "core/lang/shownname.h"
#include <QDir>

namespace {
// An XDG base folder: the variable when it holds an absolute path (a relative one is ignored,
// as the XDG rules say), else its default in the home folder.
QString xdgHome(const char *variable, const char *fallback)
{
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return value.endsWith(QLatin1Char('/')) ? value : value + QLatin1Char('/');
    QString home = QDir::homePath();
    if (!home.endsWith(QLatin1Char('/')))
        home += QLatin1Char('/');
    return home + QLatin1String(fallback);
}
} // namespace

QString platform::userFolderBase(UserFolder kind)
{
    return kind == UserFolder::Config ? xdgHome("XDG_CONFIG_HOME", ".config/")
                                      : xdgHome("XDG_DATA_HOME", ".local/share/");
}

// HOME unset (and no absolute XDG_DATA_HOME): Qt would offer "/".
bool platform::userDataFolderKnown()
{
    const QString home = qEnvironmentVariable("HOME");
    return QDir::isAbsolutePath(qEnvironmentVariable("XDG_DATA_HOME"))
           || (!home.isEmpty() && QDir::isAbsolutePath(home));
}

QString platform::userDataFolderProblem()
{
    if (userDataFolderKnown())
        return {};
    const QString home = qEnvironmentVariable("HOME");
    if (home.isEmpty())
        return QStringLiteral("HOME is not set");
    return QStringLiteral("HOME is \"%1\", not an absolute path").arg(lang::shownName(home));
}
