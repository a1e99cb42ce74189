#include "window/app/appenv.h"
#include "window/params/changesdialog.h"
#include "core/link/ports.h"
#include "core/files/profile.h"
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QPushButton>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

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
} // namespace

ProgramSettings ProgramSettings::load(const places::Places &places)
{
    const profile::Index installed(profile::readFileForIndex(places.settingsFile()));
    const QString userFile = places.userSettingsFile();
    const profile::Index user(profile::readFileForIndex(userFile.isEmpty() ? QString() : userFile));
    auto get = [&](const char *section, const QByteArray &key, const char *fallback) {
        auto v = user.value(section, key);
        if (!v || v->isEmpty())
            v = installed.value(section, key);
        return v && !v->isEmpty() ? QString::fromUtf8(*v) : QString::fromUtf8(fallback);
    };
    auto flag = [&](const char *section, const QByteArray &key) {
        const QString v = get(section, key, "1").trimmed().toLower();
        return !(v == QLatin1String("0") || v == QLatin1String("false") || v == QLatin1String("no") || v == QLatin1String("off"));
    };
    ProgramSettings s;
    s.confirmUnreadWrite = flag("Safety", "ConfirmUnreadWrite");
    s.confirmDiscard = flag("Safety", "ConfirmDiscard");
    s.reviewBeforeWrite = flag("Safety", "ReviewBeforeWrite");
    s.verifyAfterWrite = flag("Safety", "VerifyAfterWrite");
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

AppEnv AppEnv::forProgram(const places::Places &places, const QString &extraPort)
{
    AppEnv env;
    env.places = places;
    env.serialPorts = [places, extraPort] {
        // The port given on the command line comes first, even before it exists (an adapter
        // not plugged in yet); then those named in the settings, while they exist.
        QStringList names;
        if (!extraPort.isEmpty())
            names << extraPort;
        for (const QString &extra : ProgramSettings::load(places).extraPorts)
            if (QFileInfo::exists(extra))
                names << extra;
        return names + systemSerialPorts();
    };
    env.rightsCheck = [] { return serialPortRights(); };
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
    env.savePdfName = [](QWidget *parent, const QString &suggested) {
        // The suffix is added before the dialog asks about replacing a file, not after.
        QFileDialog dialog(parent, QString(), QString(), QStringLiteral("PDF (*.pdf)"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("pdf"));
        dialog.selectFile(suggested);
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first() : QString();
    };
    env.choosePrinter = [](QWidget *parent, QPrinter &printer) {
        QPrintDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    };
    env.ask = [](QWidget *parent, const QString &text, const QStringList &buttons) {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Ostrel QRDxx Controller System"), text,
                        QMessageBox::NoButton, parent);
        QList<QAbstractButton *> shown;
        for (int i = 0; i < buttons.size(); ++i)
            shown << box.addButton(buttons[i], i == buttons.size() - 1 ? QMessageBox::RejectRole
                                                                       : QMessageBox::AcceptRole);
        if (!shown.isEmpty())
            box.setDefaultButton(qobject_cast<QPushButton *>(shown.first()));
        box.exec();
        return int(shown.indexOf(box.clickedButton()));
    };
    env.chooseItem = [](QWidget *parent, const QString &title, const QStringList &items, const QStringList &buttons) {
        QInputDialog dialog(parent);
        dialog.setWindowTitle(QStringLiteral("Ostrel QRDxx Controller System"));
        dialog.setLabelText(title);
        dialog.setComboBoxItems(items);
        dialog.setComboBoxEditable(false);
        dialog.setOkButtonText(buttons.value(0));
        dialog.setCancelButtonText(buttons.value(1));
        return dialog.exec() == QDialog::Accepted ? int(items.indexOf(dialog.textValue())) : -1;
    };
    env.showChanges = [](QWidget *parent, const ChangesRequest &request) { return ChangesDialog::ask(parent, request); };
    env.openUrl = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    return env;
}
