// Help icons, F2, the FAQ entries and the "==>" button.
#include "window/app/tform1.h"
#include "core/lang/langfiles.h"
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

void TForm1::Parameterbuttonsenable1Click()
{
    Ui::TForm1 &u = *ui();
    const bool hide = !u.Image1->isHidden();
    u.Parameterbuttonsenable1->setChecked(!hide);
    if (!hide)
        u.Memo1->setVisible(true);
    for (int i = 1; i <= 23; ++i)
        findChild<QWidget *>(QStringLiteral("Image%1").arg(i))->setVisible(!hide);
    u.Image27->setVisible(!hide);
    u.StaticText1->setVisible(!hide);
    activatePage(lang::ReadKeyText(env().places, QStringLiteral("tab_1"), languageIndex()));
}

void TForm1::HelpIconClick(int helpNumber)
{
    activatePage(QStringLiteral("Help"));
    setMemoText(ui()->Memo1, HelpTexts[helpNumber]);
}

void TForm1::FaqClick(int k)
{
    activatePage(QStringLiteral("Help"));
    setMemoText(ui()->Memo1, FaqTexts[k]);
}

void TForm1::Button4Click()
{
    HelpCursor = HelpCursor + 1 == 23 ? 0 : HelpCursor + 1;
    setMemoText(ui()->Memo1, HelpTexts[HelpCursor + 1]);
    TranslationFileLoaded = false;
}
