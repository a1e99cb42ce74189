// Screenshots of the main window into the "screenshots" folder beside the program.
#include "window/app/tform1.h"
#include "core/files/screenshotname.h"
#include "core/params/wholenumber.h"
#include "ui_tform1.h"
#include "core/files/safefile.h"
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

void TForm1::takeScreenshot(int page, bool hideIconsFirst, const QString &statusPrefix)
{
    auto hideIcons = [this] {
        if (!ui()->Image1->isHidden())
            Parameterbuttonsenable1Click();
    };
    if (hideIconsFirst)
        hideIcons();
    const QString folder = env().programDir + QStringLiteral("screenshots");
    if (!QDir(folder).exists()) {
        activatePage(QStringLiteral("Help"));
        ui()->Memo1->setPlainText(QStringLiteral("Error no screenshots directory found"));
        return;
    }
    if (!hideIconsFirst)
        hideIcons();

    QWidget *foreground = QApplication::activeWindow();
    const QPixmap shot = CaptureWindowArea(foreground ? foreground : this);
    ui()->screenimage->setPixmap(shot);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(JpegQuality);
    writer.setProgressiveScanWrite(false);
    writer.setOptimizedWrite(false);
    const QString first = screenshotFileName(page, env().now());
    if (!writer.write(shot.toImage().convertToFormat(QImage::Format_RGB32)))
        throw InOutError(QStringLiteral("Datei \"%1\" kann nicht erstellt werden. %2")
                             .arg(env().programDir + first, writer.errorString()));
    // A second picture within the same second gets "_2", "_3", ... instead of replacing the first.
    QString name = first;
    for (int n = 2;; ++n) {
        bool taken = false;
        const QString failure = safefile::createNewFile(env().programDir + name, jpeg, &taken);
        if (failure.isEmpty())
            break;
        if (!taken || n > 999)
            throw InOutError(QStringLiteral("Datei \"%1\" kann nicht erstellt werden. %2").arg(env().programDir + name, failure));
        name = QString(first).insert(first.size() - 4, QStringLiteral("_%1").arg(n));
    }
    ui()->Memo1->setPlainText(statusPrefix + name);
    activatePage(QStringLiteral("Help"));
}

void TForm1::Image24Click()
{
    takeScreenshot(1, true, QStringLiteral("Klick save:       "));
}

void TForm1::Image25Click()
{
    takeScreenshot(2, false, QStringLiteral("Klick:       "));
}

void TForm1::Image26Click()
{
    takeScreenshot(3, false, QStringLiteral("Klick:       "));
}

void TForm1::Showscreenshots1Click()
{
    env().openUrl(QUrl::fromLocalFile(env().programDir + QStringLiteral("screenshots")));
}
