// Help icons, F2, the FAQ entries and the "==>" button.
#include "window/lang/language.h"
#include "window/params/controlmap.h"
#include "window/lang/helparea.h"
#include "window/app/notebook.h"
#include "window/app/tform1.h"
#include "core/lang/langfiles.h"
#include "core/params/paramtable.h"
#include "window/params/pagebinding.h"
#include "ui_tform1.h"

int helpIconNumber(int image)
{
    // The first six icons of the Basic page are not numbered in help order.
    static constexpr int basicPage[] = {0, 5, 1, 4, 6, 2, 3};
    return image <= 6 ? basicPage[image] : image;
}

LanguageController::LanguageController(TForm1 &form)
    : QObject(&form)
    , form_(form)
{
}

const QString &LanguageController::helpText(int number) const { return form_.parts().helpArea().helpText(number); }
const QString &LanguageController::faqText(int k) const { return form_.parts().helpArea().faqText(k); }

int LanguageController::index() const
{
    return pagebinding::selectedIndex(form_.ui()->cl_box);
}

QString LanguageController::pageCaption(std::uint8_t block) const
{
    return form_.parts().notebook().blockCaption(block);
}

void LanguageController::toggleHelpIcons()
{
    Ui::TForm1 &u = *form_.ui();
    const bool hide = !u.Image1->isHidden();
    u.Parameterbuttonsenable1->setChecked(!hide);
    if (!hide)
        form_.parts().helpArea().show();
    for (int i = 1; i <= controlmap::HelpIcons; ++i)
        form_.findChild<QWidget *>(QStringLiteral("Image%1").arg(i))->setVisible(!hide);
    u.Image27->setVisible(!hide);
    u.StaticText1->setVisible(!hide);
    form_.activatePage(lang::ReadKeyText(form_.env().places, QStringLiteral("tab_1"), index()));
}

void LanguageController::showHelp(int number)
{
    form_.activatePage(QStringLiteral("Help"));
    form_.parts().helpArea().showText(helpText(number));
}

void LanguageController::showFaq(int k)
{
    form_.activatePage(QStringLiteral("Help"));
    form_.parts().helpArea().showText(faqText(k));
}

void LanguageController::nextHelp()
{
    helpCursor_ = helpCursor_ + 1 == HelpArea::HelpTexts ? 0 : helpCursor_ + 1;
    form_.parts().helpArea().showText(helpText(helpCursor_ + 1));
    translationLoaded_ = false;
}
