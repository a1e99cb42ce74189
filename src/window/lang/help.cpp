// Help icons, F2, the FAQ entries and the "==>" button.
#include "window/lang/language.h"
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

static void setMemoText(QPlainTextEdit *memo, const QString &text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    memo->setPlainText(t);
    memo->setVisible(true); // asked for: shown, even after a transfer hid the area
}

LanguageController::LanguageController(TForm1 &form)
    : QObject(&form)
    , form_(form)
{
}

int LanguageController::index() const
{
    return pagebinding::selectedIndex(form_.ui()->cl_box);
}

QString LanguageController::pageCaption(std::uint8_t block) const
{
    // The page's caption in the current language; a language file may leave it blank.
    const QString page = form_.ui()->TabbedNotebook1->tabText(params::pageIndex(block));
    return page.trimmed().isEmpty() ? QString::fromLatin1(params::sectionName(block)) : page;
}

void LanguageController::toggleHelpIcons()
{
    Ui::TForm1 &u = *form_.ui();
    const bool hide = !u.Image1->isHidden();
    u.Parameterbuttonsenable1->setChecked(!hide);
    if (!hide)
        u.Memo1->setVisible(true);
    for (int i = 1; i <= 23; ++i)
        form_.findChild<QWidget *>(QStringLiteral("Image%1").arg(i))->setVisible(!hide);
    u.Image27->setVisible(!hide);
    u.StaticText1->setVisible(!hide);
    form_.activatePage(lang::ReadKeyText(form_.env().places, QStringLiteral("tab_1"), index()));
}

void LanguageController::showHelp(int number)
{
    form_.activatePage(QStringLiteral("Help"));
    setMemoText(form_.ui()->Memo1, help_[number]);
}

void LanguageController::showFaq(int k)
{
    form_.activatePage(QStringLiteral("Help"));
    setMemoText(form_.ui()->Memo1, faq_[k]);
}

void LanguageController::nextHelp()
{
    helpCursor_ = helpCursor_ + 1 == 23 ? 0 : helpCursor_ + 1;
    setMemoText(form_.ui()->Memo1, help_[helpCursor_ + 1]);
    translationLoaded_ = false;
}
