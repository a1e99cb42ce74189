#include "window/params/changesdialog.h"
#include "window/app/keyboard.h"
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {
struct Table {
    QStringList columns;
    QList<QStringList> cells;
};
// The request's columns and rows, and what each change does as one more column when given.
Table withEffects(const ChangesRequest &request)
{
    Table t{request.columns, request.rows};
    if (request.effects.isEmpty())
        return t;
    t.columns << request.effectsColumn;
    for (int r = 0; r < t.cells.size(); ++r)
        t.cells[r] << request.effects.value(r);
    return t;
}
} // namespace

ChangesDialog::ChangesDialog(QWidget *parent, const ChangesRequest &request) : QDialog(parent)
{
    setObjectName(QStringLiteral("ChangesDialog"));
    setWindowTitle(request.title);
    auto *layout = new QVBoxLayout(this);
    auto *heading = new QLabel(request.heading, this);
    heading->setObjectName(QStringLiteral("ChangesHeading"));
    heading->setWordWrap(true);
    layout->addWidget(heading);
    if (!request.counts.isEmpty()) {
        auto *counts = new QLabel(request.counts, this);
        counts->setObjectName(QStringLiteral("ChangesCounts"));
        counts->setWordWrap(true);
        layout->addWidget(counts);
    }
    QTableWidget *table = nullptr;
    QWidget *warningsLabel = nullptr;
    if (!request.warnings.isEmpty()) {
        // Read as one text, selectable, so that a screen reader and the keyboard reach it.
        auto *warnings = new QLabel(request.warnings.join(QLatin1Char('\n')), this);
        warnings->setObjectName(QStringLiteral("ChangesWarnings"));
        warnings->setWordWrap(true);
        warnings->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        warnings->setFocusPolicy(Qt::StrongFocus);
        warnings->setAccessibleName(request.warnings.value(0));
        warnings->setAccessibleDescription(request.warnings.join(QLatin1Char('\n')));
        warnings->setStyleSheet(QStringLiteral("QLabel { color: #8a4b00; }"));
        layout->addWidget(warnings);
        warningsLabel = warnings;
    }
    if (!request.rows.isEmpty()) {
        const auto [columns, cells] = withEffects(request);
        table = new QTableWidget(int(cells.size()), int(columns.size()), this);
        table->setObjectName(QStringLiteral("ChangesTable"));
        table->setHorizontalHeaderLabels(columns);
        table->verticalHeader()->hide();
        // Tab leaves the table for the check boxes and the buttons; the arrow keys move in it.
        table->setTabKeyNavigation(false);
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        for (int r = 0; r < cells.size(); ++r)
            for (int c = 0; c < columns.size(); ++c)
                table->setItem(r, c, new QTableWidgetItem(cells[r].value(c)));
        if (request.rowChoices) {
            // Space on a row's first cell ticks it, as a click on its box does.
            for (int r = 0; r < request.rows.size(); ++r) {
                QTableWidgetItem *item = table->item(r, 0);
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(Qt::Checked);
            }
            table->setSelectionBehavior(QAbstractItemView::SelectItems);
            table->setCurrentCell(0, 0);
            rows_ = table;
        }
        table->resizeColumnsToContents();
        if (!request.effects.isEmpty()) {
            // The sentences wrap in a column of a readable width.
            const int last = int(columns.size()) - 1;
            table->setColumnWidth(last,
                                  std::min(table->columnWidth(last), table->fontMetrics().averageCharWidth() * 48));
            table->resizeRowsToContents();
        }
        table->horizontalHeader()->setStretchLastSection(true);
        table->setAccessibleName(request.heading);
        // Wide enough for every column whole, the last one too, as far as the screen allows.
        int needed = 2 * table->frameWidth() + table->verticalScrollBar()->sizeHint().width();
        for (int c = 0; c < table->columnCount(); ++c)
            needed += table->columnWidth(c);
        const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
        const int room = screen ? screen->availableGeometry().width() * 9 / 10 : needed;
        if (needed > room) {
            // Too wide for the screen: the parameters' names wrap, every value stays whole.
            const int first =
                std::max(table->fontMetrics().averageCharWidth() * 16, table->columnWidth(0) - (needed - room));
            needed -= table->columnWidth(0) - first;
            table->setColumnWidth(0, first);
            table->resizeRowsToContents();
        }
        table->setMinimumWidth(std::max(needed, std::min(560, room)));
        layout->addWidget(table);
    }
    // One letter each for the buttons and the check boxes, the buttons first, none twice.
    QSet<QChar> letters;
    QStringList buttonCaptions;
    for (const QString &caption : request.buttons)
        buttonCaptions << withAccelerator(caption, letters);
    for (const QString &block : request.blockChoices) {
        auto *box = new QCheckBox(withAccelerator(block, letters), this);
        box->setChecked(true);
        choices_ << box;
        layout->addWidget(box);
    }
    auto *buttons = new QDialogButtonBox(this);
    QList<QWidget *> order{warningsLabel, table};
    for (QCheckBox *box : std::as_const(choices_))
        order << box;
    for (int i = 0; i < request.buttons.size(); ++i) {
        const bool last = i == request.buttons.size() - 1;
        QPushButton *b =
            buttons->addButton(buttonCaptions[i], last ? QDialogButtonBox::RejectRole : QDialogButtonBox::AcceptRole);
        // Enter chooses the last button (Cancel), as Escape does: a write or a take needs a
        // deliberate press of its own button.
        b->setAutoDefault(false);
        if (last)
            b->setDefault(true);
        connect(b, &QPushButton::clicked, this, [this, i, last] {
            pressed_ = i;
            last ? reject() : accept();
        });
        order << b;
    }
    layout->addWidget(buttons);
    // The warnings, the table, the check boxes, then the buttons in the order of the question,
    // whatever order the style lays them out in; the focus starts in the table.
    order.removeAll(nullptr);
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    if (table)
        table->setFocus();
}

ChangesAnswer ChangesDialog::ask(QWidget *parent, const ChangesRequest &request)
{
    ChangesDialog dialog(parent, request);
    dialog.exec();
    return dialog.answer();
}

ChangesAnswer ChangesDialog::answer() const
{
    ChangesAnswer answer;
    answer.button = pressed_;
    for (QCheckBox *box : choices_)
        answer.chosen << box->isChecked();
    if (rows_)
        for (int r = 0; r < rows_->rowCount(); ++r)
            answer.chosenRows << (rows_->item(r, 0)->checkState() == Qt::Checked);
    return answer;
}
