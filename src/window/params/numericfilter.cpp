#include "window/params/numericfilter.h"
#include <QKeyEvent>

bool numericFilterAccepts(char16_t c)
{
    return c == 8 || (c >= u'0' && c <= u'9');
}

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
    case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}
} // namespace

bool NumericEntryFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (deliversNoCharacter(key->key()))
            return false;
        const QString text = key->key() == Qt::Key_Backspace ? QStringLiteral("\b") : key->text();
        if (text.isEmpty())
            return false; // modifiers alone
        for (QChar c : text)
            if (!numericFilterAccepts(c.unicode()))
                return true;
        return false;
    }
    return QObject::eventFilter(watched, event);
}
