// Applying a language to the main window.
#include "core/lang/captiontable.h"
#include "core/lang/langfiles.h"
#include "core/params/parameterset.h"
#include "ui_tform1.h"
#include "window/app/appenv.h"
#include "window/app/errortext.h"
#include "window/app/notebook.h"
#include "window/lang/helparea.h"
#include "window/lang/language.h"
#include "window/link/statusview.h"
#include "window/params/controlmap.h"
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QTranslator>
#include <optional>

namespace {

const QStringList IntroA = {QStringLiteral("Help topics"), QStringLiteral("Activate the help section by pressing F2"),
                            QStringLiteral("or using the menu \"Help -> Show parameter\" icons.")};
const QStringList IntroB = {QStringLiteral("Viel Erfolg mit diesem Programm. "), QString(),
                            QStringLiteral("Der Hilfebereich kann über das Menü \"Zeige Parametererlärung\""),
                            QStringLiteral("eingebelendet werden.")};
const QStringList IntroC = {QStringLiteral("Área de ayuda"),
                            QStringLiteral("Todo por desgracia aún no se ha traducido mucho"),
                            QStringLiteral("abre el aerea de ayuda con F2")};
const QStringList IntroD = {QStringLiteral("Der Hilfebereich "),
                            QStringLiteral("kann mit einem"),
                            QString(),
                            QStringLiteral("         >> Doppelklick<<"),
                            QString(),
                            QStringLiteral("ausgebelendet werden.")};

// The texts fixed in the program for the languages 0..7; nullptr leaves the caption.
struct FixedRow {
    const char *control;
    const char *text[8];
};

#define EN_DE(en, de)                                                                                                  \
    {                                                                                                                  \
        en, de, en, en, en, en, en, de                                                                                 \
    }
const FixedRow FixedTexts[] = {
    {"FAQ1", EN_DE("FAQ", "FAQ")},
    {"Startprogram1", EN_DE("Run Program", "Starte Programm")},
    {"dfgdfg1", EN_DE("Connect to system", "Verbindung zum Motor")},
    {"fsdfsdf1", EN_DE("Load Flash values", "Motorparameter auslesen")},
    {"Writeflash1", EN_DE("Save Flash values", "Motorparameter speichern")},
    {"Help1", EN_DE("Help", "Help")},
    {"Parameterbuttonsenable1",
     {"Show parameter icons", "Zeige Parametererklärungen", nullptr, "Show parameter icons", "Show parameter icons",
      "Show parameter icons", "Show parameter icons", "Zeige Parametererklärungen"}},
    {"speichern1",
     {"Show parameter as text", "Zeige Parameter als Text", "Show parameter as text", "Show parameter as text",
      "Show parameter as text", "Show parameter as text", "Show parameter as text", "Show parameter as text"}},
    {"c1", EN_DE("(c)", "(c)")},
};
#undef EN_DE

// The captions of the window's other controls: the number of the label file or the key in the
// language folders, and the built-in English of "org. English" (nullptr: left as it is).
struct ControlCaption {
    const char *control; // a control, menu or menu entry by name; "page:N" for page N
    int label;
    const char *key;
    const char *english;
};

const ControlCaption ControlCaptions[] = {
    {"File1", 0, "menu_1", "File"},
    {"Load", 0, "menu_2", "Load"},
    {"Save1", 0, "menu_3", "Save"},
    {"Bye1", 0, "menu_4", nullptr},
    {"Label14", 3, nullptr, "Limit Current(%)"},
    {"Label15", 4, nullptr, "Limit Spd(%)"},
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

// Qt's translation of its own texts for each language ("qtbase_de.qm"); English needs none.
const char *const QtTranslations[] = {nullptr,     "qtbase_de", "qtbase_es", "qtbase_fr", "qtbase_it",
                                      "qtbase_pt", "qtbase_sv", "qtbase_tr", nullptr};

// The texts the status bar shows. At a language switch the one on show is said again in the
// new language, with what filled its placeholders.
const char *const StatusTexts[] = {"ui_status_closed",
                                   "ui_status_waiting",
                                   "ui_status_connected",
                                   "ui_status_reading",
                                   "ui_status_writing",
                                   "ui_timeout",
                                   "ui_lost",
                                   "ui_answer_damaged",
                                   "ui_identity_again",
                                   "ui_status_noanswer",
                                   "ui_doctor_hint",
                                   "ui_verify_mismatch",
                                   "ui_answer_unframed",
                                   "ui_ack_unsettled",
                                   "ui_other_controller",
                                   "ui_recheck_differs"};

const QRegularExpression Placeholder(QStringLiteral("%([1-9])"));

// What filled the placeholders of `text` to give `shown`, by placeholder number; nothing when
// `shown` was not made of `text`.
std::optional<QStringList> fillingOf(const QString &text, const QString &shown)
{
    QString pattern;
    QList<int> numbers;
    qsizetype done = 0;
    for (auto it = Placeholder.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        pattern += QRegularExpression::escape(text.mid(done, m.capturedStart() - done)) + QStringLiteral("(.*)");
        numbers << m.captured(1).toInt();
        done = m.capturedEnd();
    }
    pattern += QRegularExpression::escape(text.mid(done));
    const QRegularExpression whole(QRegularExpression::anchoredPattern(pattern),
                                   QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = whole.match(shown);
    if (!m.hasMatch())
        return std::nullopt;
    QStringList filling(9);
    for (int i = 0; i < numbers.size(); ++i)
        filling[numbers[i] - 1] = m.captured(i + 1);
    return filling;
}

// `text` with its placeholders filled in one pass.
QString filled(const QString &text, const QStringList &filling)
{
    QString out;
    qsizetype done = 0;
    for (auto it = Placeholder.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += text.mid(done, m.capturedStart() - done) + filling.value(m.captured(1).toInt() - 1);
        done = m.capturedEnd();
    }
    return out + text.mid(done);
}

} // namespace

// The status text `shown`, said in the language `to` when it is one of the status bar's texts
// in the language `from`; a page it names is named by its new caption.
static QString statusIn(const places::Places &places, const QString &shown, int from, int to,
                        const QStringList &oldPages, const QStringList &newPages)
{
    for (const char *key : StatusTexts) {
        const QString text = lang::uiText(places, key, from);
        std::optional<QStringList> filling = text.isEmpty() ? std::nullopt : fillingOf(text, shown);
        if (!filling)
            continue;
        for (QString &part : *filling) {
            if (part.isEmpty())
                continue;
            if (oldPages.contains(part)) {
                part = newPages.value(oldPages.indexOf(part), part);
                continue;
            }
            // A reason the window said in the language, such as why the line was lost.
            for (const char *reason : LineReasonKeys)
                if (part == lang::uiText(places, reason, from)) {
                    part = lang::uiText(places, reason, to);
                    break;
                }
        }
        return filled(lang::uiText(places, key, to), *filling);
    }
    return shown;
}

// Qt's own texts (the standard buttons of its dialogs, a field's context menu) in the language:
// the system's translation of Qt, or the program's own where the system has none (Portuguese,
// Swedish).
static void useQtTranslation(QObject *owner, QTranslator *&installed, int languageIndex)
{
    const char *file = languageIndex >= 0 && languageIndex <= OrgEnglish ? QtTranslations[languageIndex] : nullptr;
    if (installed && file && installed->objectName() == QLatin1String(file))
        return;
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
        installed = nullptr;
    }
    if (!file)
        return;
    auto *translator = new QTranslator(owner);
    // The system's catalogue first; for the languages it lacks, the program's own.
    if (!translator->load(QLatin1String(file), QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        && !translator->load(QLatin1String(file), QStringLiteral(":/qtcatalogues"))) {
        delete translator;
        return;
    }
    translator->setObjectName(QLatin1String(file));
    QCoreApplication::installTranslator(translator);
    installed = translator;
}

// Sets the caption of a control, menu, menu item or page by its name.
static void setCaption(const ControlIndex &controls, Notebook &notebook, const QString &name, const QString &text)
{
    if (name.startsWith(QLatin1String("page:"))) {
        notebook.setCaption(name.mid(5).toInt(), text);
        return;
    }
    QObject *target = controls.object(name);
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

void LanguageController::change()
{
    const int L = index();
    const places::Places &P = p_.env.places;
    // A switch reads the pack afresh: its files may have been edited meanwhile.
    lang::forgetTexts();
    // Only a language is stored: text typed into the box that names none is not one.
    if (L >= 0 && L < p_.ui.cl_box->count())
        lang::WriteLanguageIndex(P, L);
    p_.notebook.activatePage(QStringLiteral("Help"));
    HelpArea &help = p_.help;
    const QStringList oldPages = p_.notebook.blockCaptions();

    if (L >= 0 && L <= 7) {
        static const QStringList *const intro[8] = {&IntroA, &IntroB, &IntroC, &IntroA,
                                                    &IntroA, &IntroA, &IntroA, &IntroD};
        help.setLines(*intro[L]);
        if (L == 0) {
            help.appendLine(QString());
            help.appendLine(QStringLiteral(
                "Many thank you to everyone who has helped, to display all the information in the programm."));
        } else if (L == 1) {
            help.appendLine(QStringLiteral(
                "Vielen Dank an alle die geholfen haben, all die Informationen im Programm anzuzeigen."));
        } else if (L == 3) {
            help.appendLine(
                QStringLiteral("Afficher Merci à tous ceux qui ont aidé, toutes les informations dans le programme."));
        }
        for (const FixedRow &row : FixedTexts)
            if (row.text[L])
                setCaption(p_.controls, p_.notebook, QLatin1String(row.control), QString::fromUtf8(row.text[L]));
        for (const ControlCaption &row : ControlCaptions) {
            const QString text =
                row.key ? lang::ReadKeyText(P, QLatin1String(row.key), L) : lang::ReadLabelText(P, L, row.label);
            setCaption(p_.controls, p_.notebook, QLatin1String(row.control), text);
        }
        for (const lang::ParameterCaption &row : lang::ParameterCaptions)
            if (QLabel *label =
                    controlmap::captionLabel(p_.controls, params::ParameterSet::indexOf(row.block, row.key)))
                label->setText(lang::ReadLabelText(P, L, row.label));
        for (int n = 1; n <= HelpArea::HelpTexts; ++n)
            help.setHelpText(n, lang::ReadHelpText(P, L, n));
        for (int k = 1; k <= HelpArea::FaqTexts; ++k)
            help.setFaqText(k, lang::ReadHelpText(P, L, 100 + k));
    } else if (L == OrgEnglish) {
        help.setLines(IntroA);
        for (const FixedRow &row : FixedTexts)
            setCaption(p_.controls, p_.notebook, QLatin1String(row.control), QString::fromUtf8(row.text[0]));
        for (const ControlCaption &row : ControlCaptions)
            if (row.english)
                setCaption(p_.controls, p_.notebook, QLatin1String(row.control), QString::fromUtf8(row.english));
        for (const lang::ParameterCaption &row : lang::ParameterCaptions)
            if (QLabel *label =
                    controlmap::captionLabel(p_.controls, params::ParameterSet::indexOf(row.block, row.key)))
                label->setText(QString::fromUtf8(row.english));
        // "org. English" has no help texts of its own: those of the English folder serve.
        for (int n = 1; n <= HelpArea::HelpTexts; ++n)
            help.setHelpText(n, lang::ReadHelpText(P, 0, n));
        for (int k = 1; k <= HelpArea::FaqTexts; ++k)
            help.setFaqText(k, lang::ReadHelpText(P, 0, 100 + k));
    }
    // Each part sets its own texts: the entries it added to the menus, its windows.
    emit languageChanged();
    useQtTranslation(this, qtTranslation_, L);
    // The status bar in the new language, now rather than at the next event.
    StatusView &status = p_.status;
    if (!status.text().isEmpty())
        status.show(statusIn(P, status.text(), status.language(), L, oldPages, p_.notebook.blockCaptions()));
    status.setLanguage(L);
    // Every caption is set: the menus' accelerators, the names screen readers say, the labels'
    // room and the marks' tooltips follow.
    emit captionsChanged();
}

QString LanguageController::text(const char *key) const { return lang::uiText(p_.env.places, key, index()); }
