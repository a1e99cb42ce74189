/*
 * Builds the main window and routes its events. The constructor sets up the designed controls,
 * makes the parts so that each can be handed those before it, connects the parts to each other and
 * then binds menus, buttons and fields to short handlers, which mostly forward to one part. The
 * parts work on a common session, environment, message sender and control index. The first show
 * event runs FormShow, which fills the lists and sets the starting state; a close event goes
 * through only when the edits are kept or may be discarded.
 */
#include "window/app/tform1.h"
#include "core/files/settings.h"
#include "core/lang/langfiles.h"
#include "ui_tform1.h"
#include "window/app/accessibility.h"
#include "window/app/appearance.h"
#include "window/app/auxwindows.h"
#include "window/app/clickableimage.h"
#include "window/app/keyboard.h"
#include "window/app/notebook.h"
#include "window/files/bundlesaver.h"
#include "window/files/files.h"
#include "window/files/filewindow.h"
#include "window/files/historywindow.h"
#include "window/files/presetwindow.h"
#include "window/files/sessionbackup.h"
#include "window/files/sheet.h"
#include "window/lang/helparea.h"
#include "window/lang/language.h"
#include "window/link/connection.h"
#include "window/link/doctorwindow.h"
#include "window/link/statusview.h"
#include "window/link/traffic.h"
#include "window/link/transfers.h"
#include "window/params/controlmap.h"
#include "window/params/history.h"
#include "window/params/marks.h"
#include "window/params/numericfilter.h"
#include "window/params/pagebinding.h"
#include "window/params/review.h"
#include "window/params/search.h"
#include <QCloseEvent>
#include <QMouseEvent>
#include <QRegularExpressionValidator>
#include <QUrl>

// The parameter env is empty after the move, so messages_ takes its function from the member env_.
// Members are initialised in the order of their declaration, so env_ has to be declared before
// messages_.
TForm1::TForm1(AppEnv env, QWidget *parent)
    : QMainWindow(parent), env_(std::move(env)), ui_(std::make_unique<Ui::TForm1>()), messages_(this, env_.message)
{
    Appearance::prepareFonts();
    // Before any control exists: an interface made for a control is kept for its life.
    accessibility::installFactory();
    // Creates the controls with their object names. The lookups by name further on (Edit1, Image1
    // and so on) find nothing before this call.
    ui_->setupUi(this);
    // After a message box the focus goes back to where the action began.
    messages_.setAfterMessage([this] {
        // The keyboard part is made later, in makeParts; a message box that closes before then has
        // no focus to give back.
        if (parts_.keyboard_)
            parts_.keyboard_->returnFocus();
    });
    // These three are made ahead of the others because makeParts hands the notebook and the help
    // area on, and the appearance is started before the handlers are wired.
    parts_.notebook_ = std::make_unique<Notebook>(ui_->TabbedNotebook1, this);
    parts_.helpArea_ = std::make_unique<HelpArea>(ui_->Memo1, ui_->Button5, this);
    parts_.appearance_ = std::make_unique<Appearance>(*this, *ui_, env_, this);

    // The separator of the File menu carries its name too.
    const auto fileActions = ui_->File1->actions();
    for (QAction *a : fileActions)
        if (a->isSeparator())
            a->setObjectName(QStringLiteral("N1"));
    // Made after setupUi and after the separator got its name, so that the names are complete by
    // the time it can look for them.
    parts_.controls_ = std::make_unique<ControlIndex>(*this);

    Timer2.setInterval(4000);
    // FormShow leaves a running timer alone, so a window shown one second from now still has its
    // Timer2Timer call about three seconds after that.
    if (env_.bannerTimerRuns)
        Timer2.start(); // counts from the creation of the main window

    parts_.appearance_->start(*parts_.controls_);
    wireHandlers();
    parts_.appearance_->makeRoomForStatusBar();
}

// The body runs while the parts and the controls still exist. The parts are destroyed after it,
// and the child widgets later still, by the QWidget base class.
TForm1::~TForm1()
{
    // Fields losing the focus while the window goes are no edits.
    parts_.history_->stop();
}

// Defined here and not in the header because unique_ptr needs the full type of a part to delete
// it; the header only declares the classes, while this file includes them.
WindowParts::WindowParts() = default;
WindowParts::~WindowParts() = default;

// Needs the language part, so it must not be called before makeParts has got that far.
QString TForm1::uiText(const char *key) const { return parts_.language_->text(key); }

void noteActionOrigin(const WindowParts &parts) { parts.keyboard().noteOrigin(); }

void TForm1::wireHandlers()
{
    // Loaded once and handed to the parts and the menus. The parts must exist before wireParts
    // connects them and before the fields and buttons are bound.
    const ProgramSettings settings = ProgramSettings::load(env_.places);
    session_.setAnswerTimeout(settings.answerTimeoutMs);
    makeParts(settings);
    wireParts();
    bind(&Timer2, &QTimer::timeout, [this] { Timer2Timer(); });
    wireMenus(settings);
    wireButtons();
    // Comes before the history is wired: Qt asks the event filter installed last first, so the
    // other order would show a key to the number filter before the history.
    wireFields();
    // Watched after the number filter, so that undo and Escape are seen first.
    parts_.history_->wire();
}

// The parts, each after what it is handed.
void TForm1::makeParts(const ProgramSettings &settings)
{
    Ui::TForm1 &u = *ui_;
    WindowParts &p = parts_;
    // Looks up the language part when called, not now. It can therefore be handed to parts made
    // before the language part, as long as they ask for no text while being constructed.
    const UiText text = [this](const char *key) { return uiText(key); };
    p.status_ = std::make_unique<StatusView>(u.StatusBar1);
    // Its last callback uses the connection, which is made further down. That works because the
    // callback is run by a later key press, not by the constructor; a call from there would meet a
    // null pointer.
    p.keyboard_ = std::make_unique<KeyboardReach>(
        KeyboardReach::Collaborators{*this, u, *p.controls_, *p.notebook_, *p.helpArea_, env_, messages_, text,
                                     [this](int helpNumber) { HelpIconClick(helpNumber); },
                                     [this] { TabbedNotebook1Click(); },
                                     [this](const QKeySequence &keys, bool forController) {
                                         // NativeText spells the keys as the platform shows them,
                                         // so the refusal names the shortcut as the user knows it
                                         // from the menus.
                                         parts_.status().show(parts_.connection().refusal(
                                             keys.toString(QKeySequence::NativeText), forController));
                                     }},
        this);
    p.language_ =
        std::make_unique<LanguageController>(LanguageController::Collaborators{*this, u, *p.controls_, env_, messages_,
                                                                               *p.status_, *p.notebook_, *p.helpArea_},
                                             this);
    p.traffic_ = std::make_unique<TrafficRecord>(session_, env_, messages_, text, u.ShowTraffic1, this);
    p.review_ = std::make_unique<WriteReview>(
        WriteReview::Collaborators{*this, session_, *p.controls_, *p.notebook_, env_, text}, settings.reviewBeforeWrite,
        this);
    // Made before the marks, which are handed its stack().
    p.history_ = std::make_unique<PageHistory>(session_, u, *p.controls_, *p.notebook_, text, this);
    // The marks follow every edit; one pass after a burst of changes.
    p.marks_ =
        std::make_unique<PageMarks>(PageMarks::Collaborators{session_, *p.controls_, *p.notebook_, p.history_->stack(),
                                                             *p.status_, env_, messages_, text},
                                    settings.confirmDiscard, this);
    p.backup_ = std::make_unique<SessionBackup>(session_, env_, messages_, text, this);
    p.connection_ =
        std::make_unique<Connection>(session_, u, env_, messages_, text, *p.status_, *p.helpArea_, settings, this);
    // Takes nearly all the parts made so far, so a new part that transfers depend on has to be
    // made above this line, and declared above transfers_ in WindowParts to outlive it.
    p.transfers_ = std::make_unique<Transfers>(
        Transfers::Collaborators{session_, *p.controls_, env_, messages_, text, *p.status_, *p.notebook_, *p.helpArea_,
                                 *p.connection_, *p.backup_, *p.marks_, *p.history_, *p.review_, *p.traffic_,
                                 *p.keyboard_},
        settings, this);
    p.files_ = std::make_unique<FilesController>(
        FilesController::Collaborators{*this, u, *p.controls_, *p.notebook_, *p.helpArea_, *p.language_, *p.history_,
                                       *p.marks_, *p.review_, env_, messages_, text},
        this);
    // Comes after the file controller it is handed. The search, preset, backups and bundle objects
    // are not made here but in their menu handlers.
    p.windows_ = std::make_unique<SecondaryWindows>(*p.files_, messages_,
                                                    env_.places.picture(QStringLiteral("summary.jpg")), this);
}

void TForm1::wireMenus(const ProgramSettings &settings)
{
    Ui::TForm1 &u = *ui_;
    // Fires for each change of page, whether by the user or by the program. What must follow only
    // the user's own page turns is in TabbedNotebook1Click, called from the event filter.
    bind(u.TabbedNotebook1, &QTabWidget::currentChanged, [this] { TabbedNotebook1Change(); });
    // Both are watched because the keys arrive at different widgets: the arrow keys at the tab
    // strip, Ctrl+Tab at the notebook.
    u.TabbedNotebook1->tabBar()->installEventFilter(this);
    u.TabbedNotebook1->installEventFilter(this);
    u.TabbedNotebook1->tabBar()->setCursor(Qt::PointingHandCursor);

    // Menus
    bind(u.Load, &QAction::triggered, [this] { LoadClick(); });
    bind(u.Save1, &QAction::triggered, [this] { Save1Click(); });
    bind(u.Bye1, &QAction::triggered, [this] { Bye1Click(); });
    QAction *const faq[] = {u.Startprogram1, u.dfgdfg1, u.fsdfsdf1, u.Writeflash1};
    // The FAQ numbers count from 1 and the array from 0, so Startprogram1 is FAQ 1 and Writeflash1
    // is FAQ 4. The number is captured by value, as the loop variable is gone when the entry is
    // clicked.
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
        // The captions are set once, here, while InternetLinkClick loads the settings again for
        // the address. Entry 1 uses index 0 of both arrays.
        links[k - 1]->setText(settings.linkCaption[k - 1]);
        bind(links[k - 1], &QAction::triggered, [this, k] { InternetLinkClick(k); });
    }
    // The entries this program added go straight to their objects.
    bind(u.RestoreBackup1, &QAction::triggered, [this] { parts_.files().restoreBackup(); });
    bind(u.ShowTraffic1, &QAction::triggered, [this] { parts_.traffic().show(); });
    bind(u.CheckConnection1, &QAction::triggered, [this] { parts_.connection().check(); });
    // Gathers the sources at each print or export, so that the language index is the one in use at
    // that moment and not the one at start.
    const auto sheetSources = [this] {
        return sheet::Sources{*this,
                              *ui_,
                              *parts_.controls_,
                              *parts_.notebook_,
                              *parts_.connection_,
                              session_,
                              *parts_.backup_,
                              env_,
                              messages_,
                              [this](const char *key) { return uiText(key); },
                              parts_.language_->index()};
    };
    bind(u.Print1, &QAction::triggered, [sheetSources] { sheet::print(sheetSources()); });
    bind(u.ExportPdf1, &QAction::triggered, [sheetSources] { sheet::exportPdf(sheetSources()); });
    // What the preset and backups windows take values into the pages with.
    const auto pages = [this] {
        // The preset window and the backups window are each given their own set at first use and
        // keep working after a language switch, because the texts are looked up through uiText
        // when needed.
        return valuechoice::Pages{*this,
                                  session_,
                                  *parts_.controls_,
                                  *parts_.notebook_,
                                  *parts_.history_,
                                  *parts_.marks_,
                                  env_,
                                  [this](const char *key) { return uiText(key); }};
    };
    bind(u.Search1, &QAction::triggered, [this] {
        // The first use makes the window, later ones find the pointer set and just open it again.
        // Being made late, it must not be used elsewhere without a test for null; the same holds
        // for the presets, the backups and the bundle below.
        if (!parts_.search_)
            parts_.search_ = std::make_unique<ParameterSearch>( // made at the first search
                ParameterSearch::Collaborators{*this, *parts_.controls_, *parts_.notebook_, *parts_.language_,
                                               [this](const char *key) { return uiText(key); }});
        parts_.search_->open();
    });
    bind(u.ApplyPreset1, &QAction::triggered, [this, pages] {
        if (!parts_.presets_)
            parts_.presets_ = std::make_unique<PresetApplier>( // made at the first use
                pages(), messages_, [this] { return lang::LanguageFolder(parts_.language().index()); }, this);
        parts_.presets_->choose();
    });
    bind(u.Backups1, &QAction::triggered, [this, pages] {
        if (!parts_.backups_)
            parts_.backups_ = std::make_unique<HistoryWindow>(pages(), messages_); // made at the first use
        parts_.backups_->open();
    });
    bind(u.SaveBundle1, &QAction::triggered, [this] {
        if (!parts_.bundle_) // made at the first use, with what it reads
            parts_.bundle_ = std::make_unique<BundleSaver>(
                *this, BundleSaver::Inputs{env_, session_, parts_.traffic().log(),
                                           [this] { return pagebinding::pageSet(parts_.controls()); },
                                           [this] { return parts_.connection().port(); },
                                           [this]() -> std::optional<diag::Report> {
                                               const ConnectionDoctor *doctor = parts_.connection().doctor();
                                               // There is a report only when the doctor exists and
                                               // its window has been made; in the other cases the
                                               // bundle is told so by nullopt.
                                               return doctor && doctor->window() ? doctor->window()->report()
                                                                                 : std::nullopt;
                                           },
                                           [this](const char *key) { return uiText(key); },
                                           [this](MessageKind kind, const QString &text) { showMessage(kind, text); },
                                           [this] { return ui_->BundleAllNotes1->isChecked(); }});
        parts_.bundle_->save();
    });
    bind(u.KeyboardShortcuts1, &QAction::triggered, [this] { parts_.keyboard().showList(); });
}

// The right-hand panel and the pages.
void TForm1::wireButtons()
{
    Ui::TForm1 &u = *ui_;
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
    // The form must hold Image1 up to the number in HelpIcons: findChild gives null for a name it
    // lacks. The icon's place in the row and its help number are not the same thing, so
    // helpIconNumber translates once, and the handler keeps the result.
    for (int i = 1; i <= controlmap::HelpIcons; ++i) {
        auto *icon = findChild<ClickableImage *>(QStringLiteral("Image%1").arg(i));
        const int help = helpIconNumber(i);
        bind(icon, &ClickableImage::clicked, [this, help] { HelpIconClick(help); });
    }
}

void TForm1::wireFields()
{
    // One filter object serves all number fields and is deleted with the window.
    auto *filter = new NumericEntryFilter(this);
    for (int i = 1; i <= controlmap::NumberFields; ++i) {
        // As with the icons, each name from Edit1 up to NumberFields has to exist in the form,
        // since the pointer is used without a test.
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
    // Covers the lists that exist now; a combo box created later has to set its own policy.
    for (QComboBox *list : lists)
        list->setInsertPolicy(QComboBox::NoInsert);
}

// Who follows what changed: the one place that says how the parts hang together.
void TForm1::wireParts()
{
    WindowParts &p = parts_;
    // Plain pointers are enough here: the parts own the objects, and Qt drops a connection when
    // its sender or receiver is destroyed.
    Connection *connection = p.connection_.get();
    Transfers *transfers = p.transfers_.get();
    // The line: the transfer buttons follow the connection; a new session starts its own
    // backup with nothing waiting; a lost line ends the transfer it broke.
    connect(connection, &Connection::connectedChanged, transfers, &Transfers::connectionChanged);
    // Slots of one signal run in the order they were connected: the backup starts its session
    // first, then the waiting write is forgotten, then the marks are asked to refresh.
    connect(connection, &Connection::sessionStarted, p.backup_.get(), &SessionBackup::startSession);
    connect(connection, &Connection::sessionStarted, transfers, &Transfers::forgetQueuedWrite);
    connect(connection, &Connection::sessionStarted, p.marks_.get(), &PageMarks::refreshSoon);
    // Passes on the block code that was under way along with the text. Naming transfers as the
    // context ends the connection with that object, so the captured pointer is not used after it.
    connect(connection, &Connection::lineLost, transfers,
            [transfers](const QString &text, std::uint8_t during) { transfers->reportUnfinished(text, during); });
    connect(connection, &Connection::panelChanged, p.appearance_.get(), &Appearance::fitLabels);
    // Undo, redo and revert: the marks follow what the pages hold.
    connect(p.history_.get(), &PageHistory::pagesChanged, p.marks_.get(), &PageMarks::refresh);

    // The language: each part sets its own texts, then what works on the finished captions.
    LanguageController *language = p.language_.get();
    // Connects any part that has a retranslate() method. The part is also the context object, so
    // the slot is gone once the part is.
    auto retranslate = [this, language](auto *part) {
        connect(language, &LanguageController::languageChanged, part,
                [this, part] { guarded([part] { part->retranslate(); }); });
    };
    retranslate(p.files_.get());
    retranslate(p.traffic_.get());
    retranslate(connection);
    retranslate(p.history_.get());
    retranslate(p.keyboard_.get());
    connect(language, &LanguageController::languageChanged, this,
            [this] { guarded([this] { retranslateEntries(); }); });
    // The same for a method chosen by the caller, given as a member pointer, and for the later
    // signal captionsChanged.
    auto afterCaptions = [this, language](auto *part, auto member) {
        connect(language, &LanguageController::captionsChanged, part,
                [this, part, member] { guarded([part, member] { (part->*member)(); }); });
    };
    afterCaptions(p.keyboard_.get(), &KeyboardReach::markMenus);
    connect(language, &LanguageController::captionsChanged, this, [this, language] {
        guarded([this, language] {
            accessibility::nameControls(accessibility::Controls{*this, *ui_, *parts_.controls_, *parts_.notebook_,
                                                                *language,
                                                                [this](const char *key) { return uiText(key); }});
        });
    });
    afterCaptions(p.marks_.get(), &PageMarks::refresh);
    // Connected last on purpose of order: labels are fitted after the menus are marked, the
    // controls named and the marks refreshed.
    afterCaptions(p.appearance_.get(), &Appearance::fitLabels);
}

// The entries whose windows are made at their first use.
void TForm1::retranslateEntries()
{
    // Set by the window itself, because at a language switch the objects behind these entries may
    // not have been made yet and could not answer the signal.
    ui_->Print1->setText(uiText("ui_print_menu"));
    ui_->ExportPdf1->setText(uiText("ui_pdf_menu"));
    ui_->ApplyPreset1->setText(uiText("ui_preset_menu"));
    ui_->Backups1->setText(uiText("ui_history_menu"));
    ui_->SaveBundle1->setText(uiText("ui_bundle_menu"));
    ui_->BundleAllNotes1->setText(uiText("ui_bundle_allnotes_menu"));
    ui_->Search1->setText(uiText("ui_search_menu"));
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    // The user's own page changes: a left click on a tab, the arrow keys on the tab strip
    // and Ctrl+Tab in the notebook. Other buttons and the mouse wheel turn no page and
    // count for nothing.
    QTabWidget *notebook = ui_->TabbedNotebook1;
    // Returning true ends the event here, so the tab strip never sees the wheel.
    if (watched == notebook->tabBar() && event->type() == QEvent::Wheel)
        return true;
    // Qt reports the second of two quick presses as a double click in place of a press. Without
    // that case, a fast second click on another tab would turn the page unnoticed.
    const bool leftPress = (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
                           && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
    if ((watched == notebook->tabBar() && leftPress)
        || ((watched == notebook->tabBar() || watched == notebook) && event->type() == QEvent::KeyPress)) {
        // Whether the user turned the page shows only by comparing before and after, so the event
        // is delivered here. With page 0 on show, the right arrow gives 0 and then 1 and counts; a
        // click on the current tab gives 0 and 0 and does not.
        const int before = notebook->currentIndex();
        // A direct call to event() does not pass through the event filters, so this method is not
        // entered again. The cast is needed because event() is public in QObject but protected in
        // QWidget.
        const bool handled = static_cast<QObject *>(watched)->event(event);
        if (notebook->currentIndex() != before)
            guarded([this] { TabbedNotebook1Click(); });
        // The widget has had the event already; reporting a handled one as not handled would make
        // Qt deliver it a second time.
        return handled;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    if (!shown_) {
        // Set before the call, so that another show event during FormShow does not start it again.
        // Hiding and showing the window later leaves the fields and the connection as they are.
        shown_ = true;
        guarded([this] { FormShow(); });
    }
}

void TForm1::paintEvent(QPaintEvent *e)
{
    QMainWindow::paintEvent(e);
    // Called at every repaint, not just the first, so firstFramePainted() has to tell the first
    // call from the rest itself.
    parts_.appearance_->firstFramePainted();
}

void TForm1::closeEvent(QCloseEvent *e)
{
    // Edits kept for the next start (a logoff asked for them) are not lost by closing.
    if (!recovery::pagesKept(*this) && !parts_.marks().mayDiscard()) {
        // An ignored close event leaves the window open with its edits. mayDiscard() is not called
        // at all when the pages are kept.
        e->ignore();
        return;
    }
    QMainWindow::closeEvent(e);
}

bool TForm1::activatePage(const QString &caption) { return parts_.notebook_->activatePage(caption); }

// The specified handlers: each forwards to the object that owns its concern.

void TForm1::TabbedNotebook1Change() { parts_.language().forgetTranslation(); }

// Follows a page turned by the user, from the event filter or from the keyboard part. The
// session's pending request is set back to idle, and the help area shows its normal text with no
// offer to save. A page turned by the program does not come through here.
void TForm1::TabbedNotebook1Click()
{
    session_.setPending(PendingRequest::Idle);
    parts_.helpArea().show();
    parts_.helpArea().offerSave(false);
}

void TForm1::Showscrollbars1Click() { parts_.appearance().toggleScrollbars(); }
// Goes through closeEvent, so the menu entry can be refused just like the window's close button.
void TForm1::Bye1Click() { close(); }

void TForm1::BitBtn1Click() { parts_.connection().open(); }
void TForm1::BitBtn11Click() { parts_.connection().close(); }
// The button numbers follow no order: 5, 6 and 8 read the basic, pedal assist and throttle blocks,
// 4, 7 and 9 write them, 2 reads all and 3 writes all. Only the scope differs, so one block and
// all blocks take the same path through the transfers.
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

// Runs at each change of the language box's text and once from FormShow, which blocks the box's
// signal while setting it.
void TForm1::change_language() { parts_.language().change(); }
void TForm1::Parameterbuttonsenable1Click() { parts_.language().toggleHelpIcons(); }
// Reached from a click on an icon and from the keyboard part; both pass the help number, not the
// number of the image.
void TForm1::HelpIconClick(int helpNumber) { parts_.language().showHelp(helpNumber); }
void TForm1::FaqClick(int k) { parts_.language().showFaq(k); }
void TForm1::Button4Click() { parts_.language().nextHelp(); }
void TForm1::Editmode1Click() { parts_.language().editMode(); }
void TForm1::Button6Click() { parts_.language().loadTranslation(); }
void TForm1::Button7Click() { parts_.language().saveTranslation(); }
void TForm1::Mersion1Click() { parts_.language().showVersion(); }

// About, the summary picture and the Internet links.

void TForm1::c1Click()
{
    TForm3 *about = parts().windows().Form3();
    // The texts are set at each opening, before the window shows, so that they are in the language
    // now in use.
    about->setProgramTexts(uiText("ui_about_version").arg(QStringLiteral(QRD_VERSION)), uiText("ui_about_licence"),
                           uiText("ui_ok"));
    showToFront(about);
    about->setFocus(Qt::ActiveWindowFocusReason);
}

void TForm1::Image27Click() { showToFront(parts().windows().Form6()); }

// Link numbers run from 1 to 4 and the array from 0, so link 0 would read before its start.
void TForm1::InternetLinkClick(int link) { OpenWebAddress(ProgramSettings::load(env().places).linkAddress[link - 1]); }

void TForm1::OpenWebAddress(const QString &address)
{
    // Only web addresses go to the desktop; nothing from the settings is run as a command.
    const QUrl url(address, QUrl::StrictMode);
    // The scheme is compared after QUrl has put it in lower case, so capitals do no harm. An
    // address without a scheme, with another one or malformed is dropped without a message; strict
    // parsing does not repair it.
    if (url.isValid() && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http")))
        env().openUrl(url);
}
