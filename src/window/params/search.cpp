/*
 * Turns each change of the typed text into a fresh list of matching parameters and leads from a
 * taken row to that parameter's field. Every matching row carries its parameter's table index as
 * item data, since row numbers and table indices differ; the row that says nothing was found
 * carries none and cannot be taken. The focus stays in the text box while an event filter passes
 * the up and down arrows on to the list, so typing, moving and Enter work without leaving it.
 */
#include "window/params/search.h"
#include "core/params/paramtable.h"
#include "window/app/keyboard.h"
#include "window/app/notebook.h"
#include "window/lang/language.h"
#include "window/params/controlmap.h"
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace {
// A help text matches from this many characters on: shorter, nearly every text would.
constexpr int HelpWordLength = 3;
} // namespace

ParameterSearch::ParameterSearch(const Collaborators &parts)
    : QDialog(&parts.window), p_(parts), query_(new QLineEdit(this)), results_(new QListWidget(this))
{
    setObjectName(QStringLiteral("SearchBox"));
    query_->setObjectName(QStringLiteral("SearchText"));
    results_->setObjectName(QStringLiteral("SearchResults"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(query_);
    layout->addWidget(results_);
    resize(460, 320);
    query_->installEventFilter(this);
    connect(query_, &QLineEdit::textChanged, this, &ParameterSearch::refill);
    // With no current row the list gives -1, which becomes row 0; take() does nothing if that row
    // is absent or is the notice.
    connect(query_, &QLineEdit::returnPressed, this, [this] { take(std::max(0, results_->currentRow())); });
    connect(results_, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) { take(results_->row(item)); });
    connect(results_, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { take(results_->row(item)); });
}

QList<int> ParameterSearch::matches(const QString &text) const
{
    // Outer spaces go and inner runs become one space, so a blank text matches nothing rather than
    // everything.
    const QString wanted = text.simplified();
    QList<int> named, helped;
    if (wanted.isEmpty())
        return named;
    for (int i = 0; i < int(params::Parameters.size()); ++i) {
        const params::Parameter &p = params::Parameters[i];
        // A caption may hold the text anywhere, a key only at its start. Help is tried only when
        // both fail, so no parameter is listed twice.
        if (controlmap::caption(p_.controls, i).contains(wanted, Qt::CaseInsensitive)
            || QLatin1String(p.key).startsWith(wanted, Qt::CaseInsensitive))
            named << i;
        else if (wanted.size() >= HelpWordLength
                 && p_.language.helpText(p.help).simplified().contains(wanted, Qt::CaseInsensitive))
            helped << i;
    }
    return named + helped;
}

void ParameterSearch::open()
{
    setWindowTitle(p_.text("ui_search_title"));
    query_->setPlaceholderText(p_.text("ui_search_hint"));
    query_->setAccessibleName(p_.text("ui_search_title"));
    results_->setAccessibleName(p_.text("ui_search_title"));
    // Reopening with the same text sends no textChanged, so the rows are rebuilt here to pick up
    // captions in the current language.
    refill();
    query_->selectAll();
    show();
    raise();
    activateWindow();
    query_->setFocus(Qt::ShortcutFocusReason);
}

void ParameterSearch::refill()
{
    results_->clear();
    const QList<int> found = matches(query_->text());
    for (int i : found) {
        const params::Parameter &p = params::Parameters[i];
        auto *item = new QListWidgetItem(
            QStringLiteral("%1 - %2 (%3)")
                .arg(controlmap::caption(p_.controls, i), p_.notebook.blockCaption(p.block), QLatin1String(p.key)),
            results_);
        item->setData(Qt::UserRole, i);
    }
    if (found.isEmpty() && !query_->text().trimmed().isEmpty()) {
        auto *none = new QListWidgetItem(p_.text("ui_search_none"), results_);
        // The empty flags also tell eventFilter that this row must not become the current one.
        none->setFlags(Qt::NoItemFlags);
    }
    // Lets Enter take the best match at once, without an arrow key first.
    if (!found.isEmpty())
        results_->setCurrentRow(0);
}

void ParameterSearch::take(int row)
{
    QListWidgetItem *item = results_->item(row);
    if (!item || !item->data(Qt::UserRole).isValid())
        return;
    const int parameter = item->data(Qt::UserRole).toInt();
    const params::Parameter &p = params::Parameters[parameter];
    hide();
    // The page comes to the front before its field gets the focus, as a field on a hidden page
    // could not take it.
    p_.notebook.showBlock(p.block);
    p_.window.activateWindow();
    if (QWidget *field = controlmap::field(p_.controls, parameter))
        field->setFocus(Qt::OtherFocusReason);
}

bool ParameterSearch::eventFilter(QObject *watched, QEvent *event)
{
    // The arrows in the text move through the list.
    if (watched == query_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Down || key == Qt::Key_Up) {
            // The ends do not wrap: Up on row 0 gives -1 and the row stays. The key is used up
            // even then, so it never reaches the text box.
            const int row = results_->currentRow() + (key == Qt::Key_Down ? 1 : -1);
            if (row >= 0 && row < results_->count() && results_->item(row)->flags() != Qt::NoItemFlags)
                results_->setCurrentRow(row);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
