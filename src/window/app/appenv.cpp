/*
 * Fills an AppEnv with callbacks that reach the real machine: ports, clock, screen, file dialogs,
 * message boxes and the desktop. Building it runs none of them; each lambda does its work when the
 * window calls it, so its result is current at that moment. The dialogs are modal objects on the
 * lambda's stack, so their answers are copied out before they are destroyed. Cancelling comes back
 * as a value the caller must test: an empty string, an empty optional, false or -1.
 */
#include "window/app/appenv.h"
#include "core/link/ports.h"
#include "window/params/changesdialog.h"
#include <QCheckBox>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

AppEnv AppEnv::forProgram(const places::Places &places, const QString &extraPort)
{
    // The members not assigned below, machine and bannerTimerRuns, keep their defaults, so the
    // start-up job runs by itself.
    AppEnv env;
    env.places = places;
    // Both parameters are references that may be gone when the list is asked for, so the lambda
    // holds copies. The settings are loaded again on each call, which lets a changed port list
    // show without a restart.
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
    env.screenArea = [] {
        const QScreen *screen = QGuiApplication::primaryScreen();
        // Without a screen the rectangle is invalid, and Appearance::scrollIfTooLarge leaves the
        // window alone for such a one.
        return screen ? screen->availableGeometry() : QRect();
    };
    env.now = [] { return QDateTime::currentDateTime(); };
    env.message = [](QWidget *parent, MessageKind kind, const QString &title, const QString &text) {
        // A kind other than Information or Error gets no icon. Windows line ends are reduced to
        // plain ones in a copy of the text.
        QMessageBox box(kind == MessageKind::Information ? QMessageBox::Information
                        : kind == MessageKind::Error     ? QMessageBox::Critical
                                                         : QMessageBox::NoIcon,
                        title, QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), QMessageBox::Ok,
                        parent);
        box.exec();
    };
    env.openFileName = [](QWidget *parent, const QString &directory) {
        return QFileDialog::getOpenFileName(parent, QString(), directory);
    };
    env.saveFileName = [](QWidget *parent) {
        // With the dialog's own question switched off, the name of an existing file comes back
        // like any other, so replacing it is the caller's decision.
        return QFileDialog::getSaveFileName(parent, QString(), QString(), QString(), nullptr,
                                            QFileDialog::DontConfirmOverwrite);
    };
    env.savePdfName = [](QWidget *parent, const QString &suggested) {
        // The suffix is added before the dialog asks about replacing a file, not after.
        QFileDialog dialog(parent, QString(), QString(), QStringLiteral("PDF (*.pdf)"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // A typed "sheet" becomes "sheet.pdf", and it is that name the dialog checks for an
        // existing file.
        dialog.setDefaultSuffix(QStringLiteral("pdf"));
        dialog.selectFile(suggested);
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
                   ? dialog.selectedFiles().constFirst()
                   : QString();
    };
    env.saveBundleName = [](QWidget *parent, const QString &suggested) {
        // The suggested path is split: for "/tmp/a.zip" the dialog opens in /tmp and the name
        // field holds "a.zip".
        QFileDialog dialog(parent, QString(), QFileInfo(suggested).absolutePath(), QStringLiteral("ZIP (*.zip)"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("zip"));
        dialog.selectFile(QFileInfo(suggested).fileName());
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
                   ? dialog.selectedFiles().constFirst()
                   : QString();
    };
    // An empty optional means cancelled, which differs from accepting with nothing ticked: that
    // gives a list of false values, one per item.
    env.tickChecklist = [](QWidget *parent, const QString &title, const QString &intro, const QStringList &items,
                           const QStringList &buttons) -> std::optional<QList<bool>> {
        QDialog dialog(parent);
        dialog.setObjectName(QStringLiteral("ChecklistDialog"));
        dialog.setWindowTitle(title);
        auto *layout = new QVBoxLayout(&dialog);
        auto *label = new QLabel(intro, &dialog);
        label->setWordWrap(true);
        layout->addWidget(label);
        QList<QCheckBox *> boxes;
        for (const QString &item : items) {
            // The dialog owns the check boxes. The list keeps plain pointers in the order of the
            // items, valid until the lambda returns.
            boxes << new QCheckBox(item, &dialog);
            layout->addWidget(boxes.last());
        }
        auto *box = new QDialogButtonBox(&dialog);
        // value() yields an empty caption when the list is too short, where indexing would run
        // past its end.
        box->addButton(buttons.value(0), QDialogButtonBox::AcceptRole);
        box->addButton(buttons.value(1), QDialogButtonBox::RejectRole);
        QObject::connect(box, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        QObject::connect(box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        layout->addWidget(box);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        // Entry i answers items[i], so the caller can match the two lists by position.
        QList<bool> ticked;
        for (const QCheckBox *b : std::as_const(boxes))
            ticked << b->isChecked();
        return ticked;
    };
    env.choosePrinter = [](QWidget *parent, QPrinter &printer) {
        QPrintDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    };
    env.ask = [](QWidget *parent, const QString &text, const QStringList &buttons) {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Ostrel QRDxx Controller System"), text,
                        QMessageBox::NoButton, parent);
        // The desktop's style may arrange the buttons by role, so the order they were given in is
        // kept here for the index returned. With "Yes" and "No", Yes returns 0, and No or Escape
        // returns 1.
        QList<QAbstractButton *> shown;
        for (int i = 0; i < buttons.size(); ++i)
            shown << box.addButton(buttons[i],
                                   i == buttons.size() - 1 ? QMessageBox::RejectRole : QMessageBox::AcceptRole);
        // Enter and Escape both choose the last button, the harmless one (No, Cancel): a
        // question that can lead to a write or a loss is never answered by a stray key.
        if (!shown.isEmpty()) {
            box.setDefaultButton(qobject_cast<QPushButton *>(shown.last()));
            box.setEscapeButton(shown.last());
        }
        box.exec();
        // Given no buttons, QMessageBox adds an OK of its own; that one is not in the list, so the
        // result is -1.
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
        // The dialog hands back text, not a position, so the text is looked up in the items. Of
        // equal items the first one's index is returned.
        return dialog.exec() == QDialog::Accepted ? int(items.indexOf(dialog.textValue())) : -1;
    };
    env.showChanges = [](QWidget *parent, const ChangesRequest &request) {
        return ChangesDialog::ask(parent, request);
    };
    env.openUrl = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    return env;
}
