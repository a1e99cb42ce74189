// Applying a language to the main window.
#include "window/app/tform1.h"
#include "core/lang/captiontable.h"
#include "core/lang/langfiles.h"
#include "ui_tform1.h"
#include "window/link/trafficwindow.h"

namespace {

const QStringList IntroA = {QStringLiteral("Help topics"), QStringLiteral("Activate the help section by pressing F2"),
                            QStringLiteral("or using the menu \"Help -> Show parameter\" icons.")};
const QStringList IntroB = {QStringLiteral("Viel Erfolg mit diesem Programm. "), QString(),
                            QStringLiteral("Der Hilfebereich kann über das Menü \"Zeige Parametererlärung\""),
                            QStringLiteral("eingebelendet werden.")};
const QStringList IntroC = {QStringLiteral("Área de ayuda"), QStringLiteral("Todo por desgracia aún no se ha traducido mucho"),
                            QStringLiteral("abre el aerea de ayuda con F2")};
const QStringList IntroD = {QStringLiteral("Der Hilfebereich "), QStringLiteral("kann mit einem"), QString(),
                            QStringLiteral("         >> Doppelklick<<"), QString(), QStringLiteral("ausgebelendet werden.")};

// The texts fixed in the program for the languages 0..7; nullptr leaves the caption.
struct FixedRow {
    const char *control;
    const char *text[8];
};

#define EN_DE(en, de) {en, de, en, en, en, en, en, de}
const FixedRow FixedTexts[] = {
    {"FAQ1", EN_DE("FAQ", "FAQ")},
    {"Startprogram1", EN_DE("Run Program", "Starte Programm")},
    {"dfgdfg1", EN_DE("Connect to system", "Verbindung zum Motor")},
    {"fsdfsdf1", EN_DE("Load Flash values", "Motorparameter auslesen")},
    {"Writeflash1", EN_DE("Save Flash values", "Motorparameter speichern")},
    {"Help1", EN_DE("Help", "Help")},
    {"Parameterbuttonsenable1", {"Show parameter icons", "Zeige Parametererklärungen", nullptr, "Show parameter icons",
                                 "Show parameter icons", "Show parameter icons", "Show parameter icons",
                                 "Zeige Parametererklärungen"}},
    {"speichern1", {"Show parameter as text", "Zeige Parameter als Text", "Show parameter as text",
                    "Show parameter as text", "Show parameter as text", "Show parameter as text",
                    "Show parameter as text", "Show parameter as text"}},
    {"c1", EN_DE("(c)", "(c)")},
};
#undef EN_DE

constexpr int OrgEnglish = 8;

} // namespace

// Sets the caption of a control, menu, menu item or page by its name.
static void setCaption(TForm1 &form, const QString &name, const QString &text)
{
    if (name.startsWith(QLatin1String("page:"))) {
        form.ui()->TabbedNotebook1->setTabText(name.mid(5).toInt(), text);
        return;
    }
    QObject *target = form.object(name);
    if (auto *menu = qobject_cast<QMenu *>(target))
        menu->setTitle(text);
    else if (auto *action = qobject_cast<QAction *>(target))
        action->setText(text);
    else if (auto *group = qobject_cast<QGroupBox *>(target))
        group->setTitle(text);
    else if (auto *button = qobject_cast<QAbstractButton *>(target))
        button->setText(text);
    else if (auto *label = qobject_cast<QLabel *>(target))
        label->setText(text);
}

static void setMemoLines(QPlainTextEdit *memo, const QStringList &lines)
{
    memo->setPlainText(lines.join(QLatin1Char('\n')));
}

void TForm1::change_language()
{
    const int L = languageIndex();
    const places::Places &P = env().places;
    // Only a language is stored: text typed into the box that names none is not one.
    if (L >= 0 && L < ui()->cl_box->count())
        lang::WriteLanguageIndex(P, L);
    activatePage(QStringLiteral("Help"));
    QPlainTextEdit *memo = ui()->Memo1;

    if (L >= 0 && L <= 7) {
        static const QStringList *const intro[8] = {&IntroA, &IntroB, &IntroC, &IntroA, &IntroA, &IntroA, &IntroA, &IntroD};
        setMemoLines(memo, *intro[L]);
        if (L == 0) {
            memo->appendPlainText(QString());
            memo->appendPlainText(QStringLiteral("Many thank you to everyone who has helped, to display all the information in the programm."));
        } else if (L == 1) {
            memo->appendPlainText(QStringLiteral("Vielen Dank an alle die geholfen haben, all die Informationen im Programm anzuzeigen."));
        } else if (L == 3) {
            memo->appendPlainText(QStringLiteral("Afficher Merci à tous ceux qui ont aidé, toutes les informations dans le programme."));
        }
        for (const FixedRow &row : FixedTexts)
            if (row.text[L])
                setCaption(*this, QLatin1String(row.control), QString::fromUtf8(row.text[L]));
        for (const lang::CaptionRow &row : lang::Captions) {
            const QString text = row.key ? lang::ReadKeyText(P, QLatin1String(row.key), L) : lang::ReadLabelText(P, L, row.label);
            setCaption(*this, QLatin1String(row.control), text);
        }
        for (int n = 1; n <= 23; ++n)
            HelpTexts[n] = lang::ReadHelpText(P, L, n);
        for (int k = 1; k <= 4; ++k)
            FaqTexts[k] = lang::ReadHelpText(P, L, 100 + k);
    } else if (L == OrgEnglish) {
        setMemoLines(memo, IntroA);
        for (const FixedRow &row : FixedTexts)
            setCaption(*this, QLatin1String(row.control), QString::fromUtf8(row.text[0]));
        for (const lang::CaptionRow &row : lang::Captions)
            if (row.english)
                setCaption(*this, QLatin1String(row.control), QString::fromUtf8(row.english));
        // "org. English" has no help texts of its own: those of the English folder serve.
        for (int n = 1; n <= 23; ++n)
            HelpTexts[n] = lang::ReadHelpText(P, 0, n);
        for (int k = 1; k <= 4; ++k)
            FaqTexts[k] = lang::ReadHelpText(P, 0, 100 + k);
    }
    // The entries the program added to the menus.
    ui()->RestoreBackup1->setText(uiText("ui_restore_menu"));
    ui()->ShowTraffic1->setText(uiText("ui_traffic_menu"));
    if (trafficWindow_)
        trafficWindow_->setTexts(uiText("ui_traffic_title"), uiText("ui_traffic_save"));
    statusNote_->clear();
    marksTimer_.start(); // the marks' tooltips and the status bar in the new language
    fitLabels();
}

QString TForm1::uiText(const char *key) const
{
    return lang::uiText(env().places, key, languageIndex());
}
