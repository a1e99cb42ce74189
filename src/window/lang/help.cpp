// Help icons, F2, the FAQ entries and the "==>" button.
#include "core/lang/langfiles.h"
#include "core/params/paramtable.h"
#include "ui_tform1.h"
#include "window/app/appenv.h"
#include "window/app/notebook.h"
#include "window/lang/helparea.h"
#include "window/lang/language.h"
#include "window/params/controlmap.h"
#include "window/params/pagebinding.h"

// Shows help and FAQ texts on request and switches the help icons on and off. showHelp and showFaq
// turn to the Help page first; nextHelp steps a cursor through the texts and leaves the page
// alone. HelpArea holds the texts.
int helpIconNumber(int image)
{
    // The first six icons of the Basic page are not numbered in help order.
    static constexpr int basicPage[] = {0, 5, 1, 4, 6, 2, 3};
    // Image 3 gives help text 4, image 7 stays 7; entry 0 is a filler, and a negative image would
    // read outside the table.
    return image <= 6 ? basicPage[image] : image;
}

LanguageController::LanguageController(const Collaborators &parts, QObject *parent) : QObject(parent), p_(parts) {}

const QString &LanguageController::helpText(int number) const { return p_.help.helpText(number); }
const QString &LanguageController::faqText(int k) const { return p_.help.faqText(k); }

int LanguageController::index() const { return pagebinding::selectedIndex(p_.ui.cl_box); }

QString LanguageController::pageCaption(std::uint8_t block) const { return p_.notebook.blockCaption(block); }

void LanguageController::toggleHelpIcons()
{
    Ui::TForm1 &u = p_.ui;
    // Image1 decides for all icons; isHidden reads its own flag, so this works while another page
    // is in front.
    const bool hide = !u.Image1->isHidden();
    u.Parameterbuttonsenable1->setChecked(!hide);
    if (!hide)
        p_.help.show();
    for (int i = 1; i <= controlmap::HelpIcons; ++i)
        p_.controls.widget(QStringLiteral("Image%1").arg(i))->setVisible(!hide);
    u.Image27->setVisible(!hide);
    u.StaticText1->setVisible(!hide);
    p_.notebook.activatePage(lang::ReadKeyText(p_.env.places, QStringLiteral("tab_1"), index()));
}

void LanguageController::showHelp(int number)
{
    p_.notebook.activatePage(QStringLiteral("Help"));
    p_.help.showText(helpText(number));
}

void LanguageController::showFaq(int k)
{
    p_.notebook.activatePage(QStringLiteral("Help"));
    p_.help.showText(faqText(k));
}

void LanguageController::nextHelp()
{
    // From -1 the first call shows text 1; cursor 22 is text 23, and the next call wraps to text
    // 1.
    helpCursor_ = helpCursor_ + 1 == HelpArea::HelpTexts ? 0 : helpCursor_ + 1;
    p_.help.showText(helpText(helpCursor_ + 1));
    translationLoaded_ = false;
}
