/*
 * Ties keys to the main window: menu entries carry their own, and other keys press whichever of
 * their buttons is on show, so the button's own handlers run. The constructor makes the actions,
 * and shortcuts() finds them again by object name to list them. Menu letters are worked out afresh
 * from the plain caption kept on each action. The focus's return is shared state: noteOrigin()
 * records a control, returnFocus() goes back to it or leaves the return owed, and
 * controlsChanged() then settles it unless focusTaken() has cancelled it.
 */
#include "window/app/keyboard.h"
#include "core/params/paramtable.h"
#include "ui_tform1.h"
#include "window/app/appenv.h"
#include "window/app/clickableimage.h"
#include "window/app/notebook.h"
#include "window/lang/helparea.h"
#include "window/params/controlmap.h"
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSet>
#include <QShortcut>
#include <QTabWidget>

namespace {
// Properties of a marked caption: the caption as set, and the text with its marker.
constexpr char PlainProperty[] = "plainCaption";
constexpr char MarkedProperty[] = "markedCaption";

// The caption the action carries now without any marker this object put in.
QString plainOf(const QAction *a)
{
    // An unchanged marked text means the caption is still the one marked last time, so its stored
    // plain form is used; marking the marked text again would double its "&". Any other text was
    // set since then and is itself the plain caption.
    if (a->text() == a->property(MarkedProperty).toString())
        return a->property(PlainProperty).toString();
    return a->text();
}

void mark(QAction *a, QSet<QChar> &taken)
{
    const QString plain = plainOf(a);
    const QString text = withAccelerator(plain, taken);
    a->setProperty(PlainProperty, plain);
    a->setProperty(MarkedProperty, text);
    a->setText(text);
}

// True means the press was delivered, not that the action behind it succeeded. A null, hidden or
// disabled widget gives false, so callers can try the next one.
bool press(QWidget *w)
{
    if (!w || !w->isVisible() || !w->isEnabled())
        return false;
    if (auto *button = qobject_cast<QAbstractButton *>(w))
        button->click();
    else if (auto *picture = qobject_cast<ClickableImage *>(w))
        emit picture->clicked();
    else
        return false;
    return true;
}
} // namespace

QString withAccelerator(const QString &plain, QSet<QChar> &taken)
{
    int at = -1;
    // The first pass takes only word starts, the second any letter or digit. "Save & exit" with S
    // taken skips the S, finds the e after the space and becomes "Save && &exit". If every
    // character is taken, at stays -1 and the caption gets no marker.
    for (int pass = 0; pass < 2 && at < 0; ++pass)
        for (int i = 0; i < plain.size() && at < 0; ++i) {
            const QChar c = plain[i];
            if (!c.isLetterOrNumber() || taken.contains(c.toUpper()))
                continue;
            if (pass == 0 && i > 0 && plain[i - 1].isLetterOrNumber())
                continue;
            at = i;
        }
    QString out;
    for (int i = 0; i < plain.size(); ++i) {
        if (i == at)
            out += QLatin1Char('&');
        out += plain[i] == QLatin1Char('&') ? QStringLiteral("&&") : QString(plain[i]);
    }
    if (at >= 0)
        taken.insert(plain[at].toUpper()); // as Qt matches a mnemonic
    return out;
}

QString withoutAccelerator(const QString &text)
{
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        // Drops the "&" and copies the next character unexamined, so "&&" leaves one "&". An "&"
        // at the very end has nothing to mark and is kept.
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

// Only references to the window, the controls and the other parts are kept, so they must outlive
// this object. The actions belong to the window, but their connections end with this object.
KeyboardReach::KeyboardReach(const Collaborators &parts, QObject *parent) : QObject(parent), p_(parts)
{
    Ui::TForm1 &u = p_.ui;
    u.Load->setShortcut(QKeySequence::Open);
    u.Save1->setShortcut(QKeySequence::Save);
    u.Bye1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    u.Print1->setShortcut(QKeySequence::Print);
    u.Search1->setShortcut(QKeySequence::Find);
    u.ExportPdf1->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    u.RestoreBackup1->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    u.CheckConnection1->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K));
    // The help text area gives Tab back to the window, as the other fields do.
    u.Memo1->setTabChangesFocus(true);
    // Reading is harmless and gets the plain keys; a write needs Shift as well, and asks
    // every question its button asks.
    pressing("KeyConnect", QKeySequence(Qt::CTRL | Qt::Key_L), {u.BitBtn1});
    pressing("KeyClose", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L), {u.BitBtn11}, true);
    const ControlIndex &controls = p_.controls;
    // Gathers the buttons of all blocks. Those on pages not shown are invisible and press()
    // refuses them, so one key serves whichever page is open.
    QList<QWidget *> reads, writes;
    for (const controlmap::BlockControls &row : controlmap::BlockButtons) {
        reads << controls.widget(QLatin1String(row.read));
        writes << controls.widget(QLatin1String(row.write));
    }
    pressing("KeyReadFlash", QKeySequence(Qt::Key_F5), {controls.widget(QLatin1String(controlmap::ReadFlashButton))},
             true);
    pressing("KeyWriteFlash", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F),
             {controls.widget(QLatin1String(controlmap::WriteFlashButton))}, true);
    pressing("KeyPageRead", QKeySequence(Qt::CTRL | Qt::Key_R), reads, true);
    pressing("KeyPageWrite", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W), writes, true);
    pressing("KeyScreenshot", QKeySequence(Qt::Key_F12), {u.Image24, u.Image25, u.Image26});
    auto *help = new QAction(&p_.window);
    help->setObjectName(QStringLiteral("KeyFieldHelp"));
    help->setShortcut(QKeySequence(Qt::Key_F1));
    help->setShortcutContext(Qt::WindowShortcut);
    // An exception from the help ends in the error box instead of escaping into Qt's event loop.
    connect(help, &QAction::triggered, this, [this] { p_.messages.guarded([this] { fieldHelp(); }); });
    p_.window.addAction(help);
    actions_ << help;
    for (int step : {1, -1}) {
        auto *turn = new QAction(&p_.window);
        turn->setObjectName(step > 0 ? QStringLiteral("KeyNextPage") : QStringLiteral("KeyPreviousPage"));
        turn->setShortcut(step > 0 ? QKeySequence(Qt::CTRL | Qt::Key_Tab)
                                   : QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab));
        turn->setShortcutContext(Qt::WindowShortcut);
        connect(turn, &QAction::triggered, this,
                [this, step] { p_.messages.guarded([this, step] { turnPage(step); }); });
        p_.window.addAction(turn);
        actions_ << turn;
    }
}

void KeyboardReach::turnPage(int step)
{
    QTabWidget *notebook = p_.notebook.widget();
    const int n = notebook->count();
    // Adding n keeps the sum from going negative: with 5 pages, back from page 0 is (0 - 1 + 5) %
    // 5 = 4, and on from page 4 is (4 + 1 + 5) % 5 = 0. The notebook must have at least one page,
    // since n is the divisor.
    p_.notebook.showPage((notebook->currentIndex() + step + n) % n);
    p_.pageTurned();
    // The focus goes to the page turned to: its first control in the Tab order.
    QWidget *page = notebook->currentWidget();
    // The focus chain is a ring through the whole window, so the walk ends when it comes back to
    // the page, and controls outside the page are passed over. With nothing on the page to take
    // the focus, the tab bar gets it.
    for (QWidget *w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain())
        if (page->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()
            && !w->focusProxy()) {
            w->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    notebook->tabBar()->setFocus(Qt::TabFocusReason);
}

QAction *KeyboardReach::pressing(const char *name, const QKeySequence &keys, const QList<QWidget *> &buttons,
                                 bool forController)
{
    auto *action = new QAction(&p_.window);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    // Tries the buttons in list order and stops at the first that takes the press, so one key
    // never starts two actions. The pointers are kept in the lambda, so the buttons must live as
    // long as the action can fire.
    connect(action, &QAction::triggered, this, [this, buttons, keys, forController] {
        for (QWidget *b : buttons)
            if (press(b))
                return;
        if (p_.cannotAct)
            p_.cannotAct(keys, forController);
    });
    p_.window.addAction(action);
    actions_ << action;
    return action;
}

QList<KeyboardReach::Shortcut> KeyboardReach::shortcuts() const
{
    Ui::TForm1 &u = p_.ui;
    auto caption = [](const QString &text) { return withoutAccelerator(text).trimmed(); }; // a menu entry's
    auto button = [](const QString &text) { return text.trimmed(); };
    // The result of findChild() is used unchecked: a name here must be exactly one given to
    // pressing() or set in the constructor.
    auto keys = [this](const char *name) { return p_.window.findChild<QAction *>(QLatin1String(name))->shortcut(); };
    // Keys and captions are read from the controls at each call, so the list follows a change of
    // language or of a shortcut.
    return {
        {keys("KeyConnect"), button(u.BitBtn1->text())},
        {keys("KeyClose"), button(u.BitBtn11->text())},
        {keys("KeyReadFlash"), button(u.BitBtn2->text())},
        {keys("KeyWriteFlash"), button(u.BitBtn3->text())},
        {keys("KeyPageRead"), p_.text("ui_key_page_read")},
        {keys("KeyPageWrite"), p_.text("ui_key_page_write")},
        {keys("KeyScreenshot"), p_.text("ui_screenshot")},
        {u.Load->shortcut(), caption(u.Load->text())},
        {u.Save1->shortcut(), caption(u.Save1->text())},
        {u.Print1->shortcut(), caption(u.Print1->text())},
        {u.ExportPdf1->shortcut(), caption(u.ExportPdf1->text())},
        {u.RestoreBackup1->shortcut(), caption(u.RestoreBackup1->text())},
        {u.CheckConnection1->shortcut(), caption(u.CheckConnection1->text())},
        {u.Search1->shortcut(), caption(u.Search1->text())},
        {u.Undo1->shortcut(), caption(u.Undo1->text())},
        {u.Redo1->shortcut(), caption(u.Redo1->text())},
        {keys("KeyFieldHelp"), p_.text("ui_key_field_help")},
        {u.Parameterbuttonsenable1->shortcut(), caption(u.Parameterbuttonsenable1->text())},
        {keys("KeyNextPage"), p_.text("ui_key_next_page")},
        {keys("KeyPreviousPage"), p_.text("ui_key_previous_page")},
        {u.Bye1->shortcut(), caption(u.Bye1->text())},
    };
}

void KeyboardReach::showList()
{
    QStringList lines;
    for (const Shortcut &s : shortcuts())
        lines << s.keys.toString(QKeySequence::NativeText) + QStringLiteral(": ") + s.name;
    // This box does not go through Messages, whose after-message step therefore does not run; the
    // focus's return is asked for directly below.
    p_.env.message(&p_.window, MessageKind::Plain, withoutAccelerator(p_.ui.KeyboardShortcuts1->text()),
                   lines.join(QLatin1Char('\n')));
    returnFocus();
}

void KeyboardReach::markMenus()
{
    QMenuBar *bar = p_.window.menuBar();
    // The menu titles share one set of letters and each menu starts an empty one, so a letter can
    // recur in different menus but not within one. Earlier entries choose first: after "Load" has
    // L, "Log" becomes "L&og".
    QSet<QChar> titles;
    for (QAction *top : bar->actions()) {
        mark(top, titles);
        if (QMenu *menu = top->menu()) {
            QSet<QChar> entries;
            for (QAction *a : menu->actions())
                if (!a->isSeparator())
                    mark(a, entries);
        }
    }
}

void KeyboardReach::fieldHelp()
{
    QWidget *focus = QApplication::focusWidget();
    // A negative number means that the focus is not in a parameter's field; the help icons are
    // tried next, then the Help page.
    if (const int parameter = controlmap::parameterOf(p_.controls, focus); parameter >= 0) {
        p_.showHelp(params::Parameters[parameter].help);
        p_.help.takeFocus();
        return;
    }
    // On a help icon: its help, as Enter would show it.
    const QString name = focus ? focus->objectName() : QString();
    // "Image12" yields 12. A name without a number after "Image" yields 0 from toInt() and fails
    // the lower bound. An icon that refuses the press also falls through to the Help page.
    if (qobject_cast<ClickableImage *>(focus) && name.startsWith(QLatin1String("Image")) && name.mid(5).toInt() >= 1
        && name.mid(5).toInt() <= controlmap::HelpIcons && press(focus))
        return;
    p_.notebook.activatePage(QStringLiteral("Help"));
    p_.help.show();
    p_.help.takeFocus();
}

// Sets the caption without a marker; markMenus() has to run afterwards to give the entry its
// letter again.
void KeyboardReach::retranslate() { p_.ui.KeyboardShortcuts1->setText(p_.text("ui_keys_menu")); }

void KeyboardReach::noteOrigin()
{
    returnOwed_ = false; // a new action: an older one's return is no longer wanted
    QWidget *focus = QApplication::focusWidget();
    // With the focus in another window, or nowhere, there is no origin and a later returnFocus()
    // does nothing.
    origin_ = focus && focus->window() == &p_.window ? focus : nullptr;
}

void KeyboardReach::returnFocus()
{
    returnOwed_ = false;
    if (!origin_)
        return;
    // A control that can take the focus gets it at once and is forgotten, so a second message box
    // does not pull the focus back again.
    if (origin_->isVisible() && origin_->isEnabled()) {
        origin_->setFocus(Qt::OtherFocusReason);
        origin_ = nullptr;
        return;
    }
    // Off for now (a transfer's buttons): back as soon as it is on again, unless the user has
    // gone elsewhere meanwhile.
    returnOwed_ = true;
    // The window's own focus widget is remembered even while another window is active, which makes
    // it comparable later in controlsChanged().
    leftAt_ = p_.window.focusWidget();
}

// Has to be called after controls are switched on or shown, as nothing here watches them. For
// example, a write button disabled during its transfer gets the focus back on the first call after
// it is enabled.
void KeyboardReach::controlsChanged()
{
    if (!returnOwed_ || !origin_ || !origin_->isVisible() || !origin_->isEnabled())
        return;
    // The user has moved on since the return became owed, so it is dropped rather than taking the
    // focus away from the new place.
    if (p_.window.focusWidget() != leftAt_) {
        returnOwed_ = false;
        return;
    }
    returnFocus();
}

// Cancels only the pending return; the origin stays, and a later returnFocus() can still go to it.
void KeyboardReach::focusTaken() { returnOwed_ = false; }

void closeOnEscape(QWidget *window)
{
    // The window owns the shortcut, which goes with it. Since close() sends a close event, the
    // window's own closing rules still apply.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    escape->setContext(Qt::WindowShortcut);
    QObject::connect(escape, &QShortcut::activated, window, &QWidget::close);
}

namespace {
// Enter (on the keypad too) presses the button that has the focus, as Space does.
class EnterPresses : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        auto *button = qobject_cast<QAbstractButton *>(watched);
        // The keypad's Enter carries KeypadModifier, so that one is masked out; with Ctrl, Shift
        // or Alt the key passes through unchanged.
        if (!button || (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || !button->isEnabled())
            return false;
        button->click();
        // Returning true consumes the key, so neither the button nor its parents handle it a
        // second time.
        return true;
    }
};
} // namespace

void enterPressesButtons(QWidget *window)
{
    auto *filter = new EnterPresses(window);
    // Covers only the buttons that exist now, at any depth, so call it once the window is fully
    // built. One filter, owned by the window, serves them all.
    const auto buttons = window->findChildren<QAbstractButton *>();
    for (QAbstractButton *b : buttons)
        b->installEventFilter(filter);
}
