// Screenshots of the main window into the screenshot folder ("screenshots" beside the
// program, or the user's pictures folder when installed).
#include "core/errors.h"
#include "core/files/safefile.h"
#include "core/files/screenshotname.h"
#include "ui_tform1.h"
#include "window/app/appenv.h"
#include "window/app/errortext.h"
#include "window/app/notebook.h"
#include "window/files/files.h"
#include "window/lang/helparea.h"
#include "window/lang/language.h"
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QImageWriter>
#include <QScreen>

namespace {
constexpr int JpegQuality = 70;

// Copies what the screen shows of a window, frame and title included.
QPixmap CaptureWindowArea(QWidget *window)
{
    const QRect r = window->frameGeometry();
    QScreen *screen = window->screen();
    if (!screen)
        return {};
    return screen->grabWindow(0, r.x(), r.y(), r.width(), r.height());
}
} // namespace

void FilesController::screenshot(int page, bool hideIconsFirst, const QString &statusPrefix)
{
    auto hideIcons = [this] {
        if (!p_.ui.Image1->isHidden())
            p_.language.toggleHelpIcons();
    };
    if (hideIconsFirst)
        hideIcons();
    const places::Places &places = p_.env.places;
    const QString folder = places.screenshotDir;
    if (!places.portableMode())
        QDir().mkpath(folder); // the user's pictures folder is made on first use
    if (!QDir(folder).exists()) {
        p_.notebook.activatePage(QStringLiteral("Help"));
        p_.help.setText(QStringLiteral("Error no screenshots directory found"));
        return;
    }
    if (!hideIconsFirst)
        hideIcons();

    QWidget *foreground = QApplication::activeWindow();
    const QPixmap shot = CaptureWindowArea(foreground ? foreground : &p_.window);
    p_.ui.screenimage->setPixmap(shot);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(JpegQuality);
    writer.setProgressiveScanWrite(false);
    writer.setOptimizedWrite(false);
    // Beside the program the name is shown as the folder and file ("screenshots/..."); in the
    // user's pictures folder, with the whole path.
    const QString relative = screenshotFileName(page, p_.env.now());
    const QString shownFolder = places.portableMode() ? relative.left(relative.indexOf(QLatin1Char('/')) + 1) : folder;
    const QString first = shownFolder + relative.mid(relative.indexOf(QLatin1Char('/')) + 1);
    auto fullPath = [&](const QString &shown) { return folder + shown.mid(shownFolder.size()); };
    if (!writer.write(shot.toImage().convertToFormat(QImage::Format_RGB32)))
        throw InOutError(createFailedText(fullPath(first), writer.errorString()));
    // A second picture within the same second gets "_2", "_3", ... instead of replacing the first.
    QString name = first;
    for (int n = 2;; ++n) {
        bool taken = false;
        const QString failure = safefile::createNewFile(fullPath(name), jpeg, &taken);
        if (failure.isEmpty())
            break;
        if (!taken || n > 999)
            throw InOutError(createFailedText(fullPath(name), failure));
        name = QString(first).insert(first.size() - 4, QStringLiteral("_%1").arg(n));
    }
    p_.help.setText(statusPrefix + name);
    p_.help.show();
    p_.notebook.activatePage(QStringLiteral("Help"));
}

void FilesController::showScreenshots()
{
    const places::Places &places = p_.env.places;
    if (!places.portableMode())
        QDir().mkpath(places.screenshotDir);
    p_.env.openUrl(QUrl::fromLocalFile(places.screenshotDir.chopped(1)));
}
