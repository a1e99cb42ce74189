// Applying a language to the main window.
#include "window/app/tform1.h"
#include "core/lang/langfiles.h"
#include "ui_tform1.h"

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

// Captions read from the language files: a label file number or a key, and the fixed
// English caption of "org. English" (nullptr: left as it is).
struct CaptionRow {
    const char *control;
    int label;
    const char *key;
    const char *english;
};

const CaptionRow Captions[] = {
    {"File1", 0, "menu_1", "File"},
    {"Load", 0, "menu_2", "Load"},
    {"Save1", 0, "menu_3", "Save"},
    {"Bye1", 0, "menu_4", nullptr},
    {"Label12", 1, nullptr, "Low Battery Protect(V):"},
    {"Label13", 2, nullptr, "Limited Current(A):"},
    {"Label14", 3, nullptr, "Limit Current(%)"},
    {"Label15", 4, nullptr, "Limit Spd(%)"},
    {"Label16", 5, nullptr, "Assit0:"},
    {"Label17", 6, nullptr, "Assit1:"},
    {"Label18", 7, nullptr, "Assit2:"},
    {"Label19", 8, nullptr, "Assit3:"},
    {"Label20", 9, nullptr, "Assit4:"},
    {"Label21", 10, nullptr, "Assit5:"},
    {"Label22", 11, nullptr, "Assit6:"},
    {"Label23", 12, nullptr, "Assit7:"},
    {"Label24", 13, nullptr, "Assit8:"},
    {"Label25", 14, nullptr, "Assit9:"},
    {"Label26", 15, nullptr, "Wheel Diameler(Inch):"},
    {"Label27", 16, nullptr, "Speed Meter Model:"},
    {"Label28", 17, nullptr, "SpdMeter Signal:"},
    {"Label29", 18, nullptr, "Pedal Type: "},
    {"Label30", 19, nullptr, "Disignated Assist: "},
    {"Label31", 20, nullptr, "Speed Limited: "},
    {"Label32", 21, nullptr, "Start Current(%):"},
    {"Label33", 22, nullptr, "Slow-Start Mode(1-8):"},
    {"Label34", 23, nullptr, "Startup Dgree(Signal No.):"},
    {"Label35", 24, nullptr, "Work Mode(Angular Speed of pedal/wheel*10): "},
    {"Label36", 25, nullptr, "Time of stop(x10ms): "},
    {"Label37", 26, nullptr, "Current Decay(1-8):"},
    {"Label38", 27, nullptr, "Stop Decay(x10ms):"},
    {"Label45", 28, nullptr, "Keep Current(%)"},
    {"Label39", 29, nullptr, "Start Voltage(x100mv): "},
    {"Label40", 30, nullptr, "End Voltage(x100mV): "},
    {"Label41", 31, nullptr, "Mode: "},
    {"Label42", 32, nullptr, "Designated Assist: "},
    {"Label43", 33, nullptr, "Speed Limited: "},
    {"Label44", 34, nullptr, "Start Current(%): "},
    {"Label46", 35, nullptr, "Language"},
    {"GroupBox1", 36, nullptr, nullptr},
    {"Label4", 37, nullptr, nullptr},
    {"Label5", 38, nullptr, "Bandrate:"},
    {"GroupBox2", 39, nullptr, nullptr},
    {"BitBtn1", 0, "btn_connect", "Connect"},
    {"BitBtn11", 0, "btn_disconnect", "Close"},
    {"BitBtn2", 0, "btn_flashread", "Read Flash"},
    {"BitBtn3", 0, "btn_flashwrite", "Write Flash"},
    {"BitBtn5", 0, "btn_read", "Read"},
    {"BitBtn6", 0, "btn_read", "Read"},
    {"BitBtn8", 0, "btn_read", "Read"},
    {"BitBtn4", 0, "btn_write", "Write"},
    {"BitBtn7", 0, "btn_write", "Write"},
    {"BitBtn9", 0, "btn_write", "Write"},
    {"page:0", 0, "tab_1", "Basic"},
    {"page:1", 0, "tab_2", "Pedal Assist"},
    {"page:2", 0, "tab_3", "Throttle Handle"},
};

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
    const QString &P = env().programDir;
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
        for (const CaptionRow &row : Captions) {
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
        for (const CaptionRow &row : Captions)
            if (row.english)
                setCaption(*this, QLatin1String(row.control), QString::fromUtf8(row.english));
        // "org. English" has no help texts of its own: those of the English folder serve.
        for (int n = 1; n <= 23; ++n)
            HelpTexts[n] = lang::ReadHelpText(P, 0, n);
        for (int k = 1; k <= 4; ++k)
            FaqTexts[k] = lang::ReadHelpText(P, 0, 100 + k);
    }
    fitLabels();
}
