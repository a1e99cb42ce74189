#include "core/paths/places.h"
#include "platform/userfolders.h"
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace places {

namespace {
constexpr const char *ProgramName = "qrdcontroller";

QString withSlash(QString dir)
{
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

QString userFolder(QStandardPaths::StandardLocation location)
{
    // The program's own folder inside the generic location: the same name whatever the
    // organisation or application name of the process.
    QString base;
    if (location == QStandardPaths::GenericDataLocation)
        base = platform::userFolderBase(platform::UserFolder::Data);
    else if (location == QStandardPaths::GenericConfigLocation)
        base = platform::userFolderBase(platform::UserFolder::Config);
    else
        base = withSlash(QStandardPaths::writableLocation(location));
    return base + QLatin1String(ProgramName) + QLatin1Char('/');
}

// The backups' folder; empty when the user's data folder is not known (no home folder), where
// the system would offer a shared place: no backup is made rather than one there.
QString defaultBackupDir()
{
    if (!platform::userDataFolderKnown())
        return {};
    return userFolder(QStandardPaths::GenericDataLocation) + QStringLiteral("backups/");
}

bool isInside(const QString &path, const QString &dir) { return !dir.isEmpty() && path.startsWith(dir); }
} // namespace

Places Places::portable(const QString &programDir, const QString &backupDir)
{
    Places p;
    p.mode = Mode::Portable;
    p.programDir = withSlash(programDir);
    p.dataDir = p.configDir = p.userDataDir = p.homeDir = p.programDir;
    p.screenshotDir = p.programDir + QStringLiteral("screenshots/");
    p.backupDir = backupDir.isEmpty() ? defaultBackupDir() : withSlash(backupDir);
    return p;
}

Places Places::installed(const QString &programDir, const QString &dataDir)
{
    Places p;
    p.mode = Mode::Installed;
    p.programDir = withSlash(programDir);
    p.dataDir = withSlash(dataDir);
    p.configDir = userFolder(QStandardPaths::GenericConfigLocation);
    p.userDataDir = userFolder(QStandardPaths::GenericDataLocation);
    p.screenshotDir = userFolder(QStandardPaths::PicturesLocation);
    p.backupDir = defaultBackupDir();
    p.homeDir = withSlash(QDir::homePath());
    return p;
}

Places Places::decide(const QString &programDir)
{
    // Portable needs the language pack beside the program as well: a program installed into
    // a folder of the user's own (~/.local/bin) or run by root from /usr/bin is installed.
    const bool packBeside = QFileInfo(withSlash(programDir) + QStringLiteral("language")).isDir();
    if (packBeside && folderWritable(programDir))
        return portable(programDir);
    const QString data = QDir::cleanPath(programDir + QStringLiteral("/../share/") + QLatin1String(ProgramName));
    // A portable folder that cannot be written still reads its own data.
    return installed(programDir, packBeside && !QFileInfo(data).isDir() ? programDir : data);
}

QString Places::userSettingsFile() const
{
    return portableMode() ? QString() : configDir + QStringLiteral("settings.ini");
}

QString Places::systemSetToRead() const
{
    const QString user = configDir + QStringLiteral("system.el");
    return portableMode() || QFileInfo::exists(user) ? user : dataDir + QStringLiteral("system.el");
}

QString Places::languageFile(const QString &relative) const
{
    if (!portableMode()) {
        QString user = userLanguageRoot() + relative;
        if (QFileInfo::exists(user))
            return user;
    }
    return languageRoot() + relative;
}

QString Places::languageFileForWriting(const QString &chosen) const
{
    if (!portableMode() && isInside(chosen, languageRoot()))
        return userLanguageRoot() + chosen.mid(languageRoot().size());
    return chosen;
}

QString Places::parameterFileForWriting(const QString &chosen) const
{
    if (portableMode())
        return chosen;
    const QFileInfo info(chosen);
    const QString folder = withSlash(info.absolutePath());
    if (info.fileName() == QLatin1String("system.el")
        && (folder == homeDir || folder == programDir || folder == dataDir))
        return configDir + QStringLiteral("system.el");
    return chosen;
}

bool folderWritable(const QString &dir)
{
    if (!QFileInfo(dir).isDir())
        return false;
    QTemporaryFile probe(withSlash(dir) + QStringLiteral(".write-test-XXXXXX"));
    return probe.open();
}

} // namespace places
