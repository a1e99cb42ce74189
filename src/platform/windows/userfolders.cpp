#include "platform/userfolders.h"
#include <QDir>
#include <QStandardPaths>

// Settings roam with the user (%APPDATA%); backups and edited help texts stay on this
// machine (%LOCALAPPDATA%).
QString platform::userFolderBase(UserFolder kind)
{
    QString base = qEnvironmentVariable(kind == UserFolder::Config ? "APPDATA" : "LOCALAPPDATA");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    base = QDir::fromNativeSeparators(base);
    return base.endsWith(QLatin1Char('/')) ? base : base + QLatin1Char('/');
}

// The system names every user's application data folder itself.
bool platform::userDataFolderKnown() { return true; }

QString platform::userDataFolderProblem() { return {}; }
