#include "window/app/appenv.h"
#include "core/link/ports.h"
#include "core/files/profile.h"
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryFile>
#include <sys/stat.h>

namespace {
struct LinkDefault {
    const char *caption;
    const char *address;
};
constexpr LinkDefault LinkDefaults[4] = {
    {"Endless Sphere forum (English)", "https://endless-sphere.com/sphere/"},
    {"Wikipedia: Electric bicycle", "https://en.wikipedia.org/wiki/Electric_bicycle"},
    {"Pedelecs und E-Bikes (Deutsch)", "https://www.pedelecs.de/"},
    {"Pedelecforum (Deutsch)", "https://www.pedelecforum.de/forum/"},
};
constexpr const char *DefaultRightsDir = "/var/lock/qrdcontroller";
} // namespace

ProgramSettings ProgramSettings::load(const QString &programDir)
{
    const profile::Index ini(profile::readFileForIndex(programDir + QStringLiteral("settings.ini")));
    auto get = [&](const char *section, const QByteArray &key, const char *fallback) {
        const auto v = ini.value(section, key);
        return v && !v->isEmpty() ? QString::fromUtf8(*v) : QString::fromUtf8(fallback);
    };
    ProgramSettings s;
    s.rightsCheckDir = get("System", "RightsCheckDir", DefaultRightsDir);
    s.extraPorts = get("System", "ExtraPorts", "").split(QLatin1Char(','), Qt::SkipEmptyParts);
    bool ok = false;
    const int timeout = get("Link", "AnswerTimeoutMs", "3000").toInt(&ok);
    s.answerTimeoutMs = ok && timeout >= 0 ? timeout : 3000;
    for (QString &p : s.extraPorts)
        p = p.trimmed();
    for (int i = 0; i < 4; ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        s.linkCaption[i] = get("Links", "Caption" + n, LinkDefaults[i].caption);
        s.linkAddress[i] = get("Links", "Address" + n, LinkDefaults[i].address);
    }
    return s;
}

bool systemLocationWritable(const QString &dir)
{
    if (!QFileInfo(dir).isDir()) {
        if (!QDir().mkpath(dir))
            return false;
        // Like the lock folder: every user may add to it, nobody may remove another's files.
        ::chmod(QFile::encodeName(dir).constData(), 01777);
    }
    QTemporaryFile probe(dir + QStringLiteral("/.rights-XXXXXX"));
    return probe.open();
}

AppEnv AppEnv::forProgram(const QString &programDir, const QString &extraPort)
{
    AppEnv env;
    env.programDir = programDir;
    env.serialPorts = [programDir, extraPort] {
        // The port given on the command line, then those named in the settings, come first
        // while they exist.
        QStringList names;
        if (!extraPort.isEmpty() && QFileInfo::exists(extraPort))
            names << extraPort;
        for (const QString &extra : ProgramSettings::load(programDir).extraPorts)
            if (QFileInfo::exists(extra))
                names << extra;
        return names + systemSerialPorts();
    };
    env.rightsCheck = [programDir] {
        return systemLocationWritable(ProgramSettings::load(programDir).rightsCheckDir);
    };
    env.now = [] { return QDateTime::currentDateTime(); };
    env.message = [](QWidget *parent, MessageKind kind, const QString &title, const QString &text) {
        QMessageBox box(kind == MessageKind::Information ? QMessageBox::Information
                        : kind == MessageKind::Error    ? QMessageBox::Critical
                                                        : QMessageBox::NoIcon,
                        title, QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                        QMessageBox::Ok, parent);
        box.exec();
    };
    env.openFileName = [](QWidget *parent, const QString &directory) {
        return QFileDialog::getOpenFileName(parent, QString(), directory);
    };
    env.saveFileName = [](QWidget *parent) {
        return QFileDialog::getSaveFileName(parent, QString(), QString(), QString(), nullptr,
                                            QFileDialog::DontConfirmOverwrite);
    };
    env.openUrl = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    return env;
}
