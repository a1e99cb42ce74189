/*
 * Opens the secondary windows from the main window's click handlers and passes web links on to the
 * desktop. A handler asks SecondaryWindows for a form, which is made on the first request and
 * handed back as the same object from then on; showToFront then displays it.
 */
#include "window/app/keyboard.h"
#include "window/app/auxwindows.h"
#include "window/app/tform1.h"
#include "window/files/files.h"
#include "window/files/filewindow.h"
#include "core/files/settings.h"
#include <QUrl>
#include "ui_tform3.h"
#include "ui_tform6.h"
#include <QFont>

void showToFront(QWidget *window)
{
    // show() does nothing for a window that is already visible, so raising and activating are what
    // bring it out from behind others.
    window->show();
    window->raise();
    window->activateWindow();
}

TForm3::TForm3(QWidget *parent)
    : QWidget(parent)
    , ui_(std::make_unique<Ui::TForm3>())
{
    ui_->setupUi(this);
    ui_->Label1->setFont(sansFont(19));
    ui_->Label2->setFont(sansFont(19));
    move(394, 327);
}

TForm3::~TForm3() = default;

TForm6::TForm6(const QString &picture, QWidget *parent)
    : QWidget(parent)
    , ui_(std::make_unique<Ui::TForm6>())
{
    ui_->setupUi(this);
    setFont(sansFont(11));
    ui_->Image1->setPictureFile(picture);
    connect(ui_->Image1, &ClickableImage::doubleClicked, this, &TForm6::Image1DblClick);
    move(0, 0);
    closeOnEscape(this);
}

TForm6::~TForm6() = default;

void TForm6::Image1DblClick()
{
    hide();
}

namespace {
// The arguments count only when the slot is empty; later calls still evaluate them but return the
// existing window, so a changed start directory does not reach it this way.
template <typename W, typename... Args> W *secondary(std::unique_ptr<W> &slot, Args &&...args)
{
    if (!slot) {
        slot = std::make_unique<W>(std::forward<Args>(args)...);
        slot->setAttribute(Qt::WA_QuitOnClose, false);
    }
    return slot.get();
}
} // namespace

SecondaryWindows::SecondaryWindows(TForm1 &form)
    : QObject(&form)
    , form_(form)
{
}

SecondaryWindows::~SecondaryWindows() = default;

TForm3 *SecondaryWindows::Form3() { return secondary(form3_); }
TForm4 *SecondaryWindows::Form4() { return secondary(form4_, form_, form_.parts().files().startDirectory()); }
TForm5 *SecondaryWindows::Form5() { return secondary(form5_, form_, form_.parts().files().startDirectory()); }
TForm6 *SecondaryWindows::Form6() { return secondary(form6_, form_.env().places.picture(QStringLiteral("summary.jpg"))); }

void TForm1::c1Click()
{
    showToFront(parts().windows().Form3());
}

void TForm1::Image27Click()
{
    showToFront(parts().windows().Form6());
}

void TForm1::InternetLinkClick(int link)
{
    // Links are numbered from 1: link 1 reads linkAddress[0], so 0 must not be passed.
    OpenWebAddress(ProgramSettings::load(env().places).linkAddress[link - 1]);
}

void TForm1::OpenWebAddress(const QString &address)
{
    // Only web addresses go to the desktop; nothing from the settings is run as a command.
    const QUrl url(address, QUrl::StrictMode);
    if (url.isValid() && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http")))
        env().openUrl(url);
}
