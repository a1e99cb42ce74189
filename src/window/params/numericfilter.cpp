#include "window/params/numericfilter.h"
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <algorithm>

bool numericFilterAccepts(char16_t c) { return c == 8 || (c >= u'0' && c <= u'9'); }

namespace {
// Keys that move the cursor, delete or move the focus deliver no character to filter.
bool deliversNoCharacter(int key)
{
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: return true;
    default: return false;
    }
}
} // namespace

bool NumericEntryFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (deliversNoCharacter(key->key()))
            return false;
        // Pasting puts in only digits: anything else is refused and the field stays as it was.
        if (key->matches(QKeySequence::Paste)) {
            const QString pasted = QGuiApplication::clipboard()->text();
            return !std::all_of(pasted.begin(), pasted.end(),
                                [](QChar c) { return numericFilterAccepts(c.unicode()); });
        }
        // A shortcut (Ctrl+A, Ctrl+C, Ctrl+X, Ctrl+Z...) types nothing, whatever text it carries;
        // Ctrl with Alt is AltGr on some keyboards, which does type.
        const Qt::KeyboardModifiers mods = key->modifiers();
        if ((mods & (Qt::ControlModifier | Qt::MetaModifier)) && !(mods & Qt::AltModifier))
            return false;
        const QString text = key->key() == Qt::Key_Backspace ? QStringLiteral("\b") : key->text();
        if (text.isEmpty())
            return false; // modifiers alone
        // Only printable characters that are no digits are refused: the editing keys
        // (Ctrl+A, Ctrl+C, Ctrl+X, Ctrl+Z...) type none and work as in any field.
        for (QChar c : text)
            if (c.isPrint() && !numericFilterAccepts(c.unicode()))
                return true;
        return false;
    }
    return QObject::eventFilter(watched, event);
}
