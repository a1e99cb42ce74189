#include "window/app/tform1.h"
#include "window/files/filewindow.h"
#include "window/app/accessibility.h"
#include "window/app/appearance.h"
#include "window/app/auxwindows.h"
#include "window/app/clickableimage.h"
#include "window/app/keyboard.h"
#include "window/files/files.h"
#include "window/files/presetwindow.h"
#include "window/files/historywindow.h"
#include "window/files/bundlesaver.h"
#include "window/link/doctorwindow.h"
#include "window/params/pagebinding.h"
#include "window/files/sessionbackup.h"
#include "window/files/sheet.h"
#include "window/lang/language.h"
#include "window/link/connection.h"
#include "window/link/statusview.h"
#include "window/link/traffic.h"
#include "window/link/transfers.h"
#include "window/params/controlmap.h"
#include "window/params/history.h"
#include "window/params/marks.h"
#include "window/params/numericfilter.h"
#include "window/params/review.h"
#include "window/params/search.h"
#include "core/files/settings.h"
#include "ui_tform1.h"
#include <QCloseEvent>
#include <QMouseEvent>
#include <QRegularExpressionValidator>

TForm1::TForm1(AppEnv env, QWidget *parent)
    : QMainWindow(parent)
    , env_(std::move(env))
    , ui_(std::make_unique<Ui::TForm1>())
{
    Appearance::prepareFonts();
    // Before any control exists: an interface made for a control is kept for its life.
    accessibility::installFactory();
    ui_->setupUi(this);
    parts_.appearance_ = new Appearance(*this);

    // The separator of the File menu carries its name too.
    const auto fileActions = ui_->File1->actions();
    for (QAction *a : fileActions)
        if (a->isSeparator())
            a->setObjectName(QStringLiteral("N1"));
    parts_.controls_ = new ControlIndex(*this);

    Timer2.setInterval(4000);
    if (env_.bannerTimerRuns)
        Timer2.start(); // counts from the creation of the main window

    parts_.appearance_->start();
    wireHandlers();
    parts_.appearance_->makeRoomForStatusBar();
}

TForm1::~TForm1()
{
    // Fields losing the focus while the window goes are no edits.
    parts_.history_->stop();
    // The parts go before the session and the controls they use, the last made first.
    QObject *const made[] = {parts_.backups_, parts_.presets_, parts_.search_,  parts_.files_,   parts_.review_,     parts_.history_,
                             parts_.marks_,   parts_.backup_,  parts_.traffic_,    parts_.transfers_,
                             parts_.connection_, parts_.windows_, parts_.language_, parts_.keyboard_};
    for (QObject *part : made)
        delete part;
}

QString TForm1::uiText(const char *key) const
{
    return parts_.language_->text(key);
}

void TForm1::showMessage(MessageKind kind, const QString &text)
{
    const QString title = kind == MessageKind::Information ? QStringLiteral("prompt message")
                          : kind == MessageKind::Error     ? QStringLiteral("Error")
                                                           : QStringLiteral("Ostrel QRDxx Controller System");
    env_.message(this, kind, title, text);
    if (parts_.keyboard_)
        parts_.keyboard_->returnFocus();
}

void noteActionOrigin(const WindowParts &parts)
{
    parts.keyboard().noteOrigin();
}

void TForm1::wireHandlers()
{
    Ui::TForm1 &u = *ui_;
    const ProgramSettings settings = ProgramSettings::load(env_.places);
    session_.setAnswerTimeout(settings.answerTimeoutMs);
    WindowParts &p = parts_;
    p.keyboard_ = new KeyboardReach(*this);
    p.language_ = new LanguageController(*this);
    p.windows_ = new SecondaryWindows(*this);
    p.status_ = new StatusView(u.StatusBar1);
    p.review_ = new WriteReview(*this, settings.reviewBeforeWrite);
    p.connection_ = new Connection(*this, settings);
    p.transfers_ = new Transfers(*this, settings);
    p.traffic_ = new TrafficRecord(*this);
    // The marks follow every edit; one pass after a burst of changes.
    p.marks_ = new PageMarks(*this, *p.status_, settings.confirmDiscard);
    p.backup_ = new SessionBackup(*this);
    p.history_ = new PageHistory(*this);
    p.files_ = new FilesController(*this);
    bind(&Timer2, &QTimer::timeout, [this] { Timer2Timer(); });

    bind(u.TabbedNotebook1, &QTabWidget::currentChanged, [this] { TabbedNotebook1Change(); });
    u.TabbedNotebook1->tabBar()->installEventFilter(this);
    u.TabbedNotebook1->installEventFilter(this);
    u.TabbedNotebook1->tabBar()->setCursor(Qt::PointingHandCursor);

    // Menus
    bind(u.Load, &QAction::triggered, [this] { LoadClick(); });
    bind(u.Save1, &QAction::triggered, [this] { Save1Click(); });
    bind(u.Bye1, &QAction::triggered, [this] { Bye1Click(); });
    QAction *const faq[] = {u.Startprogram1, u.dfgdfg1, u.fsdfsdf1, u.Writeflash1};
    for (int k = 1; k <= 4; ++k)
        bind(faq[k - 1], &QAction::triggered, [this, k] { FaqClick(k); });
    bind(u.Parameterbuttonsenable1, &QAction::triggered, [this] { Parameterbuttonsenable1Click(); });
    bind(u.speichern1, &QAction::triggered, [this] { speichern1Click(); });
    bind(u.c1, &QAction::triggered, [this] { c1Click(); });
    bind(u.Mersion1, &QAction::triggered, [this] { Mersion1Click(); });
    bind(u.Showscreenshots1, &QAction::triggered, [this] { Showscreenshots1Click(); });
    bind(u.Showscrollbars1, &QAction::triggered, [this] {
        // The check mark records the layout; the menu's own toggle is taken back first.
        ui_->Showscrollbars1->setChecked(!ui_->Showscrollbars1->isChecked());
        Showscrollbars1Click();
    });
    bind(u.Editmode1, &QAction::triggered, [this] { Editmode1Click(); });
    QAction *const links[] = {u.InternetLink1, u.InternetLink2, u.InternetLink3, u.InternetLink4};
    for (int k = 1; k <= 4; ++k) {
        links[k - 1]->setText(settings.linkCaption[k - 1]);
        bind(links[k - 1], &QAction::triggered, [this, k] { InternetLinkClick(k); });
    }
    // The entries this program added go straight to their objects.
    bind(u.RestoreBackup1, &QAction::triggered, [this] { parts_.files().restoreBackup(); });
    bind(u.ShowTraffic1, &QAction::triggered, [this] { parts_.traffic().show(); });
    bind(u.CheckConnection1, &QAction::triggered, [this] { parts_.connection().check(); });
    bind(u.Print1, &QAction::triggered, [this] { sheet::print(*this); });
    bind(u.ExportPdf1, &QAction::triggered, [this] { sheet::exportPdf(*this); });
    bind(u.Search1, &QAction::triggered, [this] {
        if (!parts_.search_)
            parts_.search_ = new ParameterSearch(*this); // made at the first search
        parts_.search_->open();
    });
    bind(u.ApplyPreset1, &QAction::triggered, [this] {
        if (!parts_.presets_)
            parts_.presets_ = new PresetApplier(*this); // made at the first use
        parts_.presets_->choose();
    });
    bind(u.Backups1, &QAction::triggered, [this] {
        if (!parts_.backups_)
            parts_.backups_ = new HistoryWindow(*this); // made at the first use
        parts_.backups_->open();
    });
    bind(u.SaveBundle1, &QAction::triggered, [this] {
        if (!parts_.bundle_) // made at the first use, with what it reads
            parts_.bundle_ = new BundleSaver(
                *this, {env_, session_, parts_.traffic().log(), [this] { return pagebinding::pageSet(*this); },
                        [this] { return parts_.connection().port(); },
                        [this]() -> std::optional<diag::Report> {
                            const ConnectionDoctor *doctor = parts_.connection().doctor();
                            return doctor && doctor->window() ? doctor->window()->report() : std::nullopt;
                        },
                        [this](const char *key) { return uiText(key); },
                        [this](MessageKind kind, const QString &text) { showMessage(kind, text); }});
        parts_.bundle_->save();
    });
    bind(u.KeyboardShortcuts1, &QAction::triggered, [this] { parts_.keyboard().showList(); });

    // Right-hand panel and pages
    bind(u.BitBtn1, &QPushButton::clicked, [this] { BitBtn1Click(); });
    bind(u.BitBtn11, &QPushButton::clicked, [this] { BitBtn11Click(); });
    bind(u.BitBtn2, &QPushButton::clicked, [this] { BitBtn2Click(); });
    bind(u.BitBtn3, &QPushButton::clicked, [this] { BitBtn3Click(); });
    bind(u.BitBtn4, &QPushButton::clicked, [this] { BitBtn4Click(); });
    bind(u.BitBtn5, &QPushButton::clicked, [this] { BitBtn5Click(); });
    bind(u.BitBtn6, &QPushButton::clicked, [this] { BitBtn6Click(); });
    bind(u.BitBtn7, &QPushButton::clicked, [this] { BitBtn7Click(); });
    bind(u.BitBtn8, &QPushButton::clicked, [this] { BitBtn8Click(); });
    bind(u.BitBtn9, &QPushButton::clicked, [this] { BitBtn9Click(); });
    bind(u.Button4, &QPushButton::clicked, [this] { Button4Click(); });
    bind(u.Button5, &QPushButton::clicked, [this] { Button5Click(); });
    bind(u.Button6, &QPushButton::clicked, [this] { Button6Click(); });
    bind(u.Button7, &QPushButton::clicked, [this] { Button7Click(); });
    // Picking an entry changes the text too; typing that matches no entry switches to no language.
    bind(u.cl_box, &QComboBox::editTextChanged, [this] { change_language(); });

    bind(u.Image24, &ClickableImage::clicked, [this] { Image24Click(); });
    bind(u.Image25, &ClickableImage::clicked, [this] { Image25Click(); });
    bind(u.Image26, &ClickableImage::clicked, [this] { Image26Click(); });
    bind(u.Image27, &ClickableImage::clicked, [this] { Image27Click(); });
    for (int i = 1; i <= 23; ++i) {
        auto *icon = findChild<ClickableImage *>(QStringLiteral("Image%1").arg(i));
        const int help = helpIconNumber(i);
        bind(icon, &ClickableImage::clicked, [this, help] { HelpIconClick(help); });
    }

    auto *filter = new NumericEntryFilter(this);
    for (int i = 1; i <= 31; ++i) {
        QLineEdit *field = findChild<QLineEdit *>(QStringLiteral("Edit%1").arg(i));
        field->installEventFilter(filter);
        // The other ways in (the context menu's Paste, the middle button's selection, a drop)
        // bring digits only too.
        field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), field));
        // Characters composed by an input method would pass by the key filter.
        field->setAttribute(Qt::WA_InputMethodEnabled, false);
    }
    // Typed text stays typed text: Enter must not add it to a list as a new entry.
    const auto lists = findChildren<QComboBox *>();
    for (QComboBox *list : lists)
        list->setInsertPolicy(QComboBox::NoInsert);
    // Watched after the number filter, so that undo and Escape are seen first.
    p.history_->wire();
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    // The user's own page changes: a left click on a tab, the arrow keys on the tab strip
    // and Ctrl+Tab in the notebook. Other buttons and the mouse wheel turn no page and
    // count for nothing.
    QTabWidget *notebook = ui_->TabbedNotebook1;
    if (watched == notebook->tabBar() && event->type() == QEvent::Wheel)
        return true;
    const bool leftPress = (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
                           && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
    if ((watched == notebook->tabBar() && leftPress)
        || ((watched == notebook->tabBar() || watched == notebook) && event->type() == QEvent::KeyPress)) {
        const int before = notebook->currentIndex();
        const bool handled = static_cast<QObject *>(watched)->event(event);
        if (notebook->currentIndex() != before)
            guarded([this] { TabbedNotebook1Click(); });
        return handled;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    if (!shown_) {
        shown_ = true;
        guarded([this] { FormShow(); });
    }
}

void TForm1::paintEvent(QPaintEvent *e)
{
    QMainWindow::paintEvent(e);
    parts_.appearance_->firstFramePainted();
}

void TForm1::closeEvent(QCloseEvent *e)
{
    if (!parts_.marks().mayDiscard()) {
        e->ignore();
        return;
    }
    QMainWindow::closeEvent(e);
}

bool TForm1::activatePage(const QString &caption)
{
    for (int i = 0; i < ui_->TabbedNotebook1->count(); ++i) {
        if (ui_->TabbedNotebook1->tabText(i).compare(caption, Qt::CaseInsensitive) == 0) {
            ui_->TabbedNotebook1->setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

// The specified handlers: each forwards to the object that owns its concern.

void TForm1::TabbedNotebook1Change() { parts_.language().forgetTranslation(); }

void TForm1::TabbedNotebook1Click()
{
    session_.setPending(PendingRequest::Idle);
    ui_->Memo1->setVisible(true);
    ui_->Button5->setVisible(false);
}

void TForm1::Showscrollbars1Click() { parts_.appearance().toggleScrollbars(); }
void TForm1::Bye1Click() { close(); }

void TForm1::BitBtn1Click() { parts_.connection().open(); }
void TForm1::BitBtn11Click() { parts_.connection().close(); }
void TForm1::BitBtn5Click() { parts_.transfers().read(frames::BlockScope::one(frames::BasicCode)); }
void TForm1::BitBtn6Click() { parts_.transfers().read(frames::BlockScope::one(frames::PedalAssistCode)); }
void TForm1::BitBtn8Click() { parts_.transfers().read(frames::BlockScope::one(frames::ThrottleCode)); }
void TForm1::BitBtn4Click() { parts_.transfers().write(frames::BlockScope::one(frames::BasicCode)); }
void TForm1::BitBtn7Click() { parts_.transfers().write(frames::BlockScope::one(frames::PedalAssistCode)); }
void TForm1::BitBtn9Click() { parts_.transfers().write(frames::BlockScope::one(frames::ThrottleCode)); }
void TForm1::BitBtn2Click() { parts_.transfers().read(frames::BlockScope::all()); }
void TForm1::BitBtn3Click() { parts_.transfers().write(frames::BlockScope::all()); }

void TForm1::LoadClick() { showToFront(parts_.windows().Form5()); }
void TForm1::Save1Click() { showToFront(parts_.windows().Form4()); }
void TForm1::speichern1Click() { parts_.files().showAsText(); }
void TForm1::Button5Click() { parts_.files().saveText(); }
void TForm1::Image24Click() { parts_.files().screenshot(1, true, QStringLiteral("Klick save:       ")); }
void TForm1::Image25Click() { parts_.files().screenshot(2, false, QStringLiteral("Klick:       ")); }
void TForm1::Image26Click() { parts_.files().screenshot(3, false, QStringLiteral("Klick:       ")); }
void TForm1::Showscreenshots1Click() { parts_.files().showScreenshots(); }

void TForm1::change_language() { parts_.language().change(); }
void TForm1::Parameterbuttonsenable1Click() { parts_.language().toggleHelpIcons(); }
void TForm1::HelpIconClick(int helpNumber) { parts_.language().showHelp(helpNumber); }
void TForm1::FaqClick(int k) { parts_.language().showFaq(k); }
void TForm1::Button4Click() { parts_.language().nextHelp(); }
void TForm1::Editmode1Click() { parts_.language().editMode(); }
void TForm1::Button6Click() { parts_.language().loadTranslation(); }
void TForm1::Button7Click() { parts_.language().saveTranslation(); }
void TForm1::Mersion1Click() { parts_.language().showVersion(); }
