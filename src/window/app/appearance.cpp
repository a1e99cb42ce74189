// Fonts, colours and pictures of the main window, as tables.
#include "window/app/appearance.h"
#include "ui_tform1.h"
#include "window/app/appenv.h"
#include "window/app/clickableimage.h"
#include "window/params/controlmap.h"
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabBar>
#include <QWindow>

namespace {

struct FontRow {
    const char *controls; // names separated by blanks
    int pixelSize;
};

// Each control is in one row. A font set on a container reaches the controls inside it that
// have none of their own, so the containers come last: by then the controls that have their
// own font keep it and need no second look. The designed faces (Arial, MS Sans Serif,
// Microsoft Sans Serif) are all drawn with one sans family: see sansFont().
constexpr FontRow Fonts[] = {
    {"Label12 Label13 Label14 Label15 Label16 Label17 Label18 Label19 Label20 Label21 Label22 Label23 "
     "Label24 Label25 Label26 Label27 Label28 Label35 Label36 Label37 Label38 Label45 BitBtn4 BitBtn5 "
     "BitBtn6 BitBtn7 BitBtn8 BitBtn9 BitBtn2 BitBtn3",
     13},
    {"Label46 Label4 Label5 BitBtn1 BitBtn11 Label6 Label7 Label8 Label9 Label10 Label11", 17},
    {"StaticText1", 96},
    {"Memo1", 17},
    {"GroupBox2 Panel3 Panel4 Panel5", 17},
    {"TabSheet1 TabSheet2 TabSheet3 TabSheet4", 13},
};

struct ColourRow {
    const char *controls;
    QRgb colour;
};

constexpr ColourRow Colours[] = {
    {"Form1 Panel2 Panel3", 0xFFA07A},
    {"Panel4", 0xFFD700},
    {"Panel5", 0xF08080},
};

} // namespace

// The window was designed with Windows' sans faces (Arial, MS Sans Serif, Tahoma). They are all
// drawn with one installed family, Liberation Sans having Arial's metrics. Naming that family
// directly, rather than leaving each designed name to substitution, gives every control of one
// size one font engine and one glyph cache, which the first frame draws with.
QFont sansFont(int pixelSize)
{
    static const QString family = [] {
        for (const char *candidate : {"Liberation Sans", "DejaVu Sans"})
            if (QFontDatabase::hasFamily(QLatin1String(candidate)))
                return QString::fromLatin1(candidate);
        return QStringLiteral("Sans Serif");
    }();
    QFont f{family};
    f.setPixelSize(pixelSize);
    return f;
}

// The window's default font and that of every field and list, set before the controls are
// made so that they are born with it (setting fonts afterwards ripples through every control).
void Appearance::prepareFonts()
{
    QApplication::setFont(sansFont(11));
    QApplication::setFont(sansFont(11), "QLineEdit");
    QApplication::setFont(sansFont(11), "QComboBox");
}

void Appearance::apply(const ControlIndex &controls)
{
    auto each = [this, &controls](const char *names, auto fn) {
        for (const QString &name : QString::fromLatin1(names).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            QWidget *w = name == QLatin1String("Form1") ? &window_ : controls.widget(name);
            if (w)
                fn(w);
        }
    };
    // Fields and lists keep the small font inside the pages' larger one.
    const QFont small = sansFont(11);
    for (QWidget *page : {ui_.Panel3, ui_.Panel4, ui_.Panel5}) {
        const auto fields = page->findChildren<QWidget *>();
        for (QWidget *w : fields)
            if (w->inherits("QLineEdit") || w->inherits("QComboBox"))
                w->setFont(small);
    }
    for (const FontRow &row : Fonts)
        each(row.controls, [&](QWidget *w) { w->setFont(sansFont(row.pixelSize)); });
    ui_.TabbedNotebook1->tabBar()->setFont(sansFont(16));

    for (const ColourRow &row : Colours) {
        each(row.controls, [&](QWidget *w) {
            QPalette p = w->palette();
            p.setColor(QPalette::Window, QColor(row.colour));
            // Dark text on the light designed colours, whatever the desktop's palette: a dark
            // theme's light text would be unreadable on them.
            for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
                p.setColor(group, QPalette::WindowText, QColor(Qt::black));
            p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x4D4D4D));
            w->setPalette(p);
            w->setAutoFillBackground(true);
        });
    }
    // The window's dark text reaches its menu bar, drawn on the window's colour: dark there too,
    // since a dark theme draws the bar with the desktop's light text otherwise. The tab bar draws
    // its tabs in the desktop's colours, so it takes the desktop's text colours back.
    QPalette bar = window_.menuBar()->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText})
            bar.setColor(group, role, QColor(Qt::black));
    window_.menuBar()->setPalette(bar);
    QPalette tabs = ui_.TabbedNotebook1->tabBar()->palette();
    const QPalette desktop = QApplication::palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText})
            tabs.setColor(group, role, desktop.color(group, role));
    ui_.TabbedNotebook1->tabBar()->setPalette(tabs);
    QPalette memo = ui_.Memo1->palette();
    memo.setColor(QPalette::Base, QColor(0xFF8C00));
    memo.setColor(QPalette::Text, QColor(Qt::black));
    ui_.Memo1->setPalette(memo);
}

void Appearance::loadPictures()
{
    const QString dir = env_.places.dataDir + QStringLiteral("pictures/");
    for (int i = 1; i <= controlmap::HelpIcons; ++i) {
        auto *image = window_.findChild<ClickableImage *>(QStringLiteral("Image%1").arg(i));
        const int help = helpIconNumber(i);
        image->setPictureFile(dir + QStringLiteral("help_%1.png").arg(help, 2, 10, QLatin1Char('0')));
    }
    for (ClickableImage *image : {ui_.Image24, ui_.Image25, ui_.Image26})
        image->setPictureFile(dir + QStringLiteral("screenshot.png"));
    ui_.Image27->setPictureFile(dir + QStringLiteral("help_picture.png"));
}

// Decoding the eight sizes costs more than a tenth of start-up, so the window's first frame
// goes out without them.
void Appearance::loadWindowIcon()
{
    const QString dir = env_.places.dataDir + QStringLiteral("pictures/");
    QIcon icon;
    for (int size : {16, 24, 32, 40, 48, 64, 96, 128})
        icon.addFile(dir + QStringLiteral("app_icon_%1.png").arg(size), QSize(size, size));
    window_.setWindowIcon(icon);
}

void Appearance::recordLabelGeometry()
{
    const auto labels = window_.findChildren<QLabel *>();
    for (QLabel *label : labels) {
        // Fixed-size labels, the brace and the pictures keep their size.
        if (label->inherits("ClickableImage") || label->wordWrap() || label->objectName() == QLatin1String("Label36")
            || label->objectName() == QLatin1String("StaticText1"))
            continue;
        labelGeometry_.insert(label, label->geometry());
    }
    fitLabels();
}

void Appearance::fitLabels()
{
    for (auto it = labelGeometry_.constBegin(); it != labelGeometry_.constEnd(); ++it) {
        QLabel *label = it.key();
        const QRect designed = it.value();
        const int width = std::max(designed.width(), label->sizeHint().width());
        const int x = (label->alignment() & Qt::AlignRight) ? designed.right() + 1 - width : designed.x();
        label->setGeometry(x, label->y(), width, label->height());
    }
}

namespace {
constexpr int DesignedClientWidth = 814;
constexpr int DesignedClientHeight = 503;
constexpr int DesignedNotebookHeight = 494;
constexpr int DesignedPageHeight = 456;
} // namespace

Appearance::Appearance(QMainWindow &window, Ui::TForm1 &ui, const AppEnv &env, QObject *parent)
    : QObject(parent), window_(window), ui_(ui), env_(env)
{
    // The client area scrolls only while "Show scrollbars" is on.
    QWidget *client = window_.takeCentralWidget();
    client->setFixedWidth(DesignedClientWidth);
    scrollBox_ = new QScrollArea(&window_);
    scrollBox_->setObjectName(QStringLiteral("ScrollBox"));
    scrollBox_->setFrameShape(QFrame::NoFrame);
    // The box itself is no stop of the Tab cycle: the controls inside it are.
    scrollBox_->setFocusPolicy(Qt::NoFocus);
    scrollBox_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollBox_->setWidgetResizable(true);
    scrollBox_->setWidget(client);
    window_.setCentralWidget(scrollBox_);
    client->installEventFilter(this);
    window_.setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                           | Qt::WindowCloseButtonHint);
    window_.resize(DesignedClientWidth, DesignedClientHeight + window_.menuBar()->sizeHint().height());
    window_.move(186, 148);
}

void Appearance::start(const ControlIndex &controls)
{
    apply(controls);
    recordLabelGeometry();
    loadPictures();
}

void Appearance::makeRoomForStatusBar()
{
    window_.resize(DesignedClientWidth,
                   DesignedClientHeight + window_.menuBar()->sizeHint().height() + statusBarHeight());
}

void Appearance::firstFramePainted()
{
    if (!iconLoaded_) {
        iconLoaded_ = true;
        QMetaObject::invokeMethod(this, &Appearance::loadWindowIcon, Qt::QueuedConnection);
    }
}

bool Appearance::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == scrollBox_->widget() && event->type() == QEvent::Resize && scrollBox_->widgetResizable())
        followClientHeight();
    return QObject::eventFilter(watched, event);
}

int Appearance::statusBarHeight() const { return ui_.StatusBar1->sizeHint().height(); }

void Appearance::followClientHeight()
{
    // Only the heights of the panels, the notebook and the pages follow the window.
    Ui::TForm1 &u = ui_;
    const int dh = scrollBox_->widget()->height() - DesignedClientHeight;
    u.Panel1->resize(u.Panel1->width(), std::max(0, DesignedClientHeight + dh));
    u.Panel2->resize(u.Panel2->width(), std::max(0, DesignedClientHeight + dh));
    u.TabbedNotebook1->resize(u.TabbedNotebook1->width(), std::max(0, DesignedNotebookHeight + dh));
    for (QWidget *page :
         {static_cast<QWidget *>(u.Panel3), static_cast<QWidget *>(u.Panel4), static_cast<QWidget *>(u.Panel5)})
        page->resize(page->width(), std::max(0, DesignedPageHeight + dh));
}

void Appearance::scrollIfTooLarge(const QRect &screen)
{
    // At a large scaling the designed window may not fit: its scroll bars then come on by
    // themselves, as "Show scrollbars" shows them.
    if (screen.isValid() && !ui_.Showscrollbars1->isChecked()
        && (window_.width() > screen.width() || window_.height() > screen.height()))
        toggleScrollbars(screen);
}

void Appearance::toggleScrollbars() { toggleScrollbars(window_.screen()->geometry()); }

void Appearance::toggleScrollbars(const QRect &screen)
{
    QAction *item = ui_.Showscrollbars1;
    const QSize frameExtra = window_.frameGeometry().size() - window_.geometry().size();
    if (!item->isChecked()) {
        // The frame's corner, title bar included, goes to the screen's corner. Before the window
        // is shown, a move() may end up placing its client area there instead (so at 200 %
        // scaling on X11), with the title bar above the screen's edge: once it is shown, its
        // frame is placed again.
        const QPoint corner(screen.x() + 1, screen.y() + 1);
        window_.move(corner);
        QMetaObject::invokeMethod(
            this,
            [this, corner] {
                if (QWindow *handle = window_.windowHandle())
                    handle->setFramePosition(corner);
            },
            Qt::QueuedConnection);
        window_.resize(screen.width() - 100 - frameExtra.width(), screen.height() - 100 - frameExtra.height());
        scrollBox_->setWidgetResizable(false);
        scrollBox_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        scrollBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // A scroll range of 1000 in both directions.
        scrollBox_->widget()->setFixedSize(scrollBox_->viewport()->width() + 1000,
                                           scrollBox_->viewport()->height() + 1000);
        item->setChecked(true);
    } else {
        window_.resize(808 - frameExtra.width(), 600 + statusBarHeight() - frameExtra.height());
        scrollBox_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scrollBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scrollBox_->widget()->setMinimumSize(0, 0);
        scrollBox_->widget()->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        scrollBox_->widget()->setFixedWidth(DesignedClientWidth);
        scrollBox_->setWidgetResizable(true);
        item->setChecked(false);
    }
}
