#include "window/app/tform1.h"
#include "window/app/accessibility.h"
#include "window/app/keyboard.h"
#include "window/files/sheet.h"
#include "window/params/search.h"
#include "window/params/history.h"
#include "window/params/review.h"
#include "window/app/auxwindows.h"
#include "window/files/filewindow.h"
#include "window/params/numericfilter.h"
#include "ui_tform1.h"
#include "window/link/trafficwindow.h"
#include "window/link/doctorwindow.h"
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

namespace {
constexpr int DesignedClientWidth = 814;
constexpr int DesignedClientHeight = 503;
constexpr int DesignedNotebookHeight = 494;
constexpr int DesignedPageHeight = 456;
} // namespace

TForm1::TForm1(AppEnv env, QWidget *parent)
    : QMainWindow(parent)
    , env_(std::move(env))
    , ui_(std::make_unique<Ui::TForm1>())
{
    prepareFonts();
    // Before any control exists: an interface made for a control is kept for its life.
    accessibility::installFactory();
    ui_->setupUi(this);
    // The client area scrolls only while "Show scrollbars" is on.
    QWidget *client = takeCentralWidget();
    client->setFixedWidth(DesignedClientWidth);
    scrollBox_ = new QScrollArea(this);
    scrollBox_->setObjectName(QStringLiteral("ScrollBox"));
    scrollBox_->setFrameShape(QFrame::NoFrame);
    scrollBox_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollBox_->setWidgetResizable(true);
    scrollBox_->setWidget(client);
    setCentralWidget(scrollBox_);
    client->installEventFilter(this);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    resize(DesignedClientWidth, DesignedClientHeight + menuBar()->sizeHint().height());
    move(186, 148);

    // The separator of the File menu carries its name too.
    const auto fileActions = ui_->File1->actions();
    for (QAction *a : fileActions)
        if (a->isSeparator())
            a->setObjectName(QStringLiteral("N1"));

    const auto named = findChildren<QObject *>();
    for (QObject *o : named)
        if (!o->objectName().isEmpty() && !byName_.contains(o->objectName()))
            byName_.insert(o->objectName(), o);

    Timer2.setInterval(4000);
    if (env_.bannerTimerRuns)
        Timer2.start(); // counts from the creation of the main window

    applyAppearance();
    recordLabelGeometry();
    loadPictures();
    wireHandlers();
    // The status bar goes below the client area: the window grows by its height.
    resize(DesignedClientWidth, DesignedClientHeight + menuBar()->sizeHint().height() + statusBarHeight());

    // Installed, the user's files start in the home folder, not in the program's.
    startDirectory_ = env_.places.portableMode() ? QDir::currentPath() : env_.places.homeDir;
}

namespace {
// Only the main window's closing ends the program: a secondary window still open must not
// keep it running (and the port open) after "Bye" or the close box.
template <typename W, typename... Args> W *secondary(std::unique_ptr<W> &slot, Args &&...args)
{
    if (!slot) {
        slot = std::make_unique<W>(std::forward<Args>(args)...);
        slot->setAttribute(Qt::WA_QuitOnClose, false);
    }
    return slot.get();
}
} // namespace

TForm3 *TForm1::Form3() { return secondary(form3_); }
TForm4 *TForm1::Form4() { return secondary(form4_, *this, startDirectory_); }
TForm5 *TForm1::Form5() { return secondary(form5_, *this, startDirectory_); }
TForm6 *TForm1::Form6() { return secondary(form6_, env_.places.picture(QStringLiteral("summary.jpg"))); }

TForm1::~TForm1()
{
    // Fields losing the focus while the window goes are no edits.
    if (history_)
        history_->stop();
}

QWidget *TForm1::control(const QString &name) const
{
    return qobject_cast<QWidget *>(object(name));
}

QLineEdit *TForm1::edit(const char *name) const
{
    return qobject_cast<QLineEdit *>(object(QLatin1String(name)));
}

QComboBox *TForm1::combo(const char *name) const
{
    return qobject_cast<QComboBox *>(object(QLatin1String(name)));
}

void TForm1::showMessage(MessageKind kind, const QString &text)
{
    const QString title = kind == MessageKind::Information ? QStringLiteral("prompt message")
                          : kind == MessageKind::Error     ? QStringLiteral("Error")
                                                           : QStringLiteral("Ostrel QRDxx Controller System");
    env_.message(this, kind, title, text);
    if (keyboard_)
        keyboard_->returnFocus();
}

void noteActionOrigin(KeyboardReach *keyboard)
{
    if (keyboard)
        keyboard->noteOrigin();
}

void TForm1::Search1Click()
{
    if (!search_)
        search_ = new ParameterSearch(*this);
    search_->open();
}

void TForm1::wireHandlers()
{
    Ui::TForm1 &u = *ui_;
    keyboard_ = new KeyboardReach(*this);
    bind(&Timer2, &QTimer::timeout, [this] { Timer2Timer(); });
    wireSession();
    wireSafetyNet();
    wireDoctor();
    history_ = new PageHistory(*this);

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
    bind(u.Print1, &QAction::triggered, [this] { sheet::print(*this); });
    bind(u.ExportPdf1, &QAction::triggered, [this] { sheet::exportPdf(*this); });
    bind(u.Search1, &QAction::triggered, [this] { Search1Click(); });
    bind(u.KeyboardShortcuts1, &QAction::triggered, [this] { keyboard_->showList(); });
    QAction *const links[] = {u.InternetLink1, u.InternetLink2, u.InternetLink3, u.InternetLink4};
    const ProgramSettings settings = ProgramSettings::load(env_.places);
    session_.setAnswerTimeout(settings.answerTimeoutMs);
    for (int k = 1; k <= 4; ++k) {
        links[k - 1]->setText(settings.linkCaption[k - 1]);
        bind(links[k - 1], &QAction::triggered, [this, k] { InternetLinkClick(k); });
    }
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
    history_->wire();
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == scrollBox_->widget() && event->type() == QEvent::Resize && scrollBox_->widgetResizable())
        followClientHeight();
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
    if (!iconLoaded_) {
        iconLoaded_ = true;
        QMetaObject::invokeMethod(this, &TForm1::loadWindowIcon, Qt::QueuedConnection);
    }
}

int TForm1::statusBarHeight() const
{
    return ui_->StatusBar1->sizeHint().height();
}

void TForm1::followClientHeight()
{
    // Only the heights of the panels, the notebook and the pages follow the window.
    const int dh = scrollBox_->widget()->height() - DesignedClientHeight;
    ui_->Panel1->resize(ui_->Panel1->width(), std::max(0, DesignedClientHeight + dh));
    ui_->Panel2->resize(ui_->Panel2->width(), std::max(0, DesignedClientHeight + dh));
    ui_->TabbedNotebook1->resize(ui_->TabbedNotebook1->width(), std::max(0, DesignedNotebookHeight + dh));
    for (QWidget *page : {static_cast<QWidget *>(ui_->Panel3), static_cast<QWidget *>(ui_->Panel4),
                          static_cast<QWidget *>(ui_->Panel5)})
        page->resize(page->width(), std::max(0, DesignedPageHeight + dh));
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

void TForm1::TabbedNotebook1Change()
{
    TranslationFileLoaded = false;
}

void TForm1::TabbedNotebook1Click()
{
    session_.setPending(PendingRequest::Idle);
    ui_->Memo1->setVisible(true);
    ui_->Button5->setVisible(false);
}

void TForm1::Showscrollbars1Click()
{
    QAction *item = ui_->Showscrollbars1;
    const QSize frameExtra = frameGeometry().size() - geometry().size();
    if (!item->isChecked()) {
        const QRect screen = this->screen()->geometry();
        move(1, 1);
        resize(screen.width() - 100 - frameExtra.width(), screen.height() - 100 - frameExtra.height());
        scrollBox_->setWidgetResizable(false);
        scrollBox_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        scrollBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // A scroll range of 1000 in both directions.
        scrollBox_->widget()->setFixedSize(scrollBox_->viewport()->width() + 1000,
                                           scrollBox_->viewport()->height() + 1000);
        item->setChecked(true);
    } else {
        resize(808 - frameExtra.width(), 600 + statusBarHeight() - frameExtra.height());
        scrollBox_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scrollBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scrollBox_->widget()->setMinimumSize(0, 0);
        scrollBox_->widget()->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        scrollBox_->widget()->setFixedWidth(DesignedClientWidth);
        scrollBox_->setWidgetResizable(true);
        item->setChecked(false);
    }
}

void TForm1::Bye1Click()
{
    close();
}
