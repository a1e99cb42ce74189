// Screenshots of the main window into the "screenshots" folder beside the program.
#include "window/app/tform1.h"
#include "core/files/screenshotname.h"
#include "core/params/wholenumber.h"
#include "ui_tform1.h"
#include <QApplication>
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
    const QString name = screenshotFileName(page, env().now());
    const QString path = env().programDir + name;
    QImageWriter writer(path, "jpeg");
    writer.setQuality(JpegQuality);
    writer.setProgressiveScanWrite(false);
    writer.setOptimizedWrite(false);
    if (!writer.write(shot.toImage().convertToFormat(QImage::Format_RGB32)))
        throw InOutError(QStringLiteral("Datei \"%1\" kann nicht erstellt werden. %2").arg(path, writer.errorString()));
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
