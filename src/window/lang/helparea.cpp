/*
 * Wraps the memo widget that displays help, so its visibility and content are changed through one
 * object. setText, setLines and appendLine leave the visibility alone; showText also makes the
 * area visible.
 */
#include "window/lang/helparea.h"
#include <QPlainTextEdit>
#include <QTextDocument>

HelpArea::HelpArea(QPlainTextEdit *memo, QWidget *saveButton, QObject *parent)
    : QObject(parent), memo_(memo), saveButton_(saveButton)
{}

void HelpArea::show() { memo_->setVisible(true); }
void HelpArea::hide() { memo_->setVisible(false); }
// Also false while a parent such as the page is hidden, even after show().
bool HelpArea::shown() const { return memo_->isVisible(); }

void HelpArea::showText(const QString &text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    memo_->setPlainText(t);
    show();
}

void HelpArea::setText(const QString &text) { memo_->setPlainText(text); }
void HelpArea::setLines(const QStringList &lines) { memo_->setPlainText(lines.join(QLatin1Char('\n'))); }
void HelpArea::appendLine(const QString &line) { memo_->appendPlainText(line); }
QString HelpArea::text() const { return memo_->toPlainText(); }
// Paragraphs are separated by U+2029 here, not by a line feed; saveTranslation converts them.
QString HelpArea::rawText() const { return memo_->document()->toRawText(); }
void HelpArea::clear() { memo_->clear(); }
void HelpArea::offerSave(bool offered) { saveButton_->setVisible(offered); }
void HelpArea::takeFocus() { memo_->setFocus(Qt::ShortcutFocusReason); }
