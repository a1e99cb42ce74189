/*
 * Holds two small windows, one with the program's version and licence and one with a picture, and
 * the object that hands out all four secondary windows. SecondaryWindows makes a window the first
 * time it is asked for and returns that same object afterwards, so its size, place and contents
 * last between showings. TForm3 adds its own labels and button to the designed form, and
 * setProgramTexts() fills them and fits the layout.
 */
#include "window/app/auxwindows.h"
#include "ui_tform3.h"
#include "ui_tform6.h"
#include "window/app/appearance.h"
#include "window/app/keyboard.h"
#include "window/files/files.h"
#include "window/files/filewindow.h"
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#ifndef QRD_VERSION
// Used when the build sets no version. The value must be a string literal, because QStringLiteral
// takes it below.
#define QRD_VERSION "unknown"
#endif

// show() alone does nothing for a window already open behind others, so it is also raised and
// given the keyboard.
void showToFront(QWidget *window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

TForm3::TForm3(QWidget *parent) : QWidget(parent), ui_(std::make_unique<Ui::TForm3>())
{
    // Creates Label1 and Label2, so it must run before they are touched.
    ui_->setupUi(this);
    ui_->Label1->setFont(sansFont(19));
    ui_->Label2->setFont(sansFont(19));
    // The designed line is shown whole where the font runs wider than the designed one.
    for (QLabel *designed : {ui_->Label1, ui_->Label2})
        designed->resize(std::max(designed->width(), designed->sizeHint().width()), designed->height());
    // The designed lines name the controller's software and its maker; this program's own
    // version and licence go below them, with a button that takes the focus.
    version_ = new QLabel(this);
    version_->setObjectName(QStringLiteral("ProgramVersion"));
    version_->setGeometry(56, 132, 508, 20);
    licence_ = new QLabel(this);
    licence_->setObjectName(QStringLiteral("ProgramLicence"));
    licence_->setGeometry(56, 154, 508, 20);
    licence_->setWordWrap(true);
    for (QLabel *l : {version_, licence_})
        l->setFont(sansFont(13));
    close_ = new QPushButton(this);
    close_->setObjectName(QStringLiteral("CloseButton"));
    close_->setGeometry(524, 186, 80, 26);
    close_->setDefault(true);
    connect(close_, &QPushButton::clicked, this, &QWidget::close);
    setFocusProxy(close_);
    closeOnEscape(this);
    enterPressesButtons(this);
    // Needs both labels and the button to exist. These English texts stand until setProgramTexts()
    // is called with others.
    setProgramTexts(QStringLiteral("Version of this program: %1").arg(QStringLiteral(QRD_VERSION)),
                    QStringLiteral("Licence: free software under the GNU General Public License, version 3 or later"),
                    QStringLiteral("OK"));
    move(394, 327);
}

// Defined here, where Ui::TForm3 is a complete type, as unique_ptr needs to delete it.
TForm3::~TForm3() = default;

void TForm3::setProgramTexts(const QString &version, const QString &licence, const QString &close)
{
    version_->setText(version);
    licence_->setText(licence);
    // The licence may take two lines in a long language.
    const int lines = std::max(20, licence_->heightForWidth(licence_->width()));
    licence_->resize(licence_->width(), lines);
    close_->setText(close);
    // The button starts at 186 and moves down only for a tall licence. At 20 pixels the licence
    // ends at 173, and 181 is less than 186, so it stays; at 40 it ends at 193 and the button goes
    // to 201.
    close_->move(close_->x(), std::max(186, licence_->geometry().bottom() + 8));
    // Never smaller than what it shows; a size the user gave it otherwise stays.
    if (height() < close_->geometry().bottom() + 12)
        resize(width(), close_->geometry().bottom() + 12);
}

TForm6::TForm6(const QString &picture, QWidget *parent) : QWidget(parent), ui_(std::make_unique<Ui::TForm6>())
{
    ui_->setupUi(this);
    setFont(sansFont(11));
    ui_->Image1->setPictureFile(picture);
    connect(ui_->Image1, &ClickableImage::doubleClicked, this, &TForm6::Image1DblClick);
    move(0, 0);
    closeOnEscape(this);
}

TForm6::~TForm6() = default;

// Only hides the window; the object stays in its slot for the next Form6().
void TForm6::Image1DblClick() { hide(); }

namespace {
// The arguments count only on the call that creates the window; later calls ignore them.
template <typename W, typename... Args> W *secondary(std::unique_ptr<W> &slot, Args &&...args)
{
    if (!slot) {
        slot = std::make_unique<W>(std::forward<Args>(args)...);
        // An open secondary window must not keep the program running once the main window is
        // closed.
        slot->setAttribute(Qt::WA_QuitOnClose, false);
    }
    return slot.get();
}
} // namespace

SecondaryWindows::SecondaryWindows(FilesController &files, Messages &messages, QString summaryPicture, QObject *parent)
    : QObject(parent), files_(files), messages_(messages), summaryPicture_(std::move(summaryPicture))
{}

SecondaryWindows::~SecondaryWindows() = default;

TForm3 *SecondaryWindows::Form3() { return secondary(form3_); }
// startDirectory() is evaluated on every call, but only the first result reaches the window.
TForm4 *SecondaryWindows::Form4() { return secondary(form4_, files_, messages_, files_.startDirectory()); }
TForm5 *SecondaryWindows::Form5() { return secondary(form5_, files_, messages_, files_.startDirectory()); }
TForm6 *SecondaryWindows::Form6() { return secondary(form6_, summaryPicture_); }
