#include "window/params/changesdialog.h"
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

ChangesDialog::ChangesDialog(QWidget *parent, const ChangesRequest &request)
    : QDialog(parent)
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
    }
    if (!request.rows.isEmpty()) {
        auto *table = new QTableWidget(int(request.rows.size()), int(request.columns.size()), this);
        table->setObjectName(QStringLiteral("ChangesTable"));
        table->setHorizontalHeaderLabels(request.columns);
        table->verticalHeader()->hide();
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        for (int r = 0; r < request.rows.size(); ++r)
            for (int c = 0; c < request.columns.size(); ++c)
                table->setItem(r, c, new QTableWidgetItem(request.rows[r].value(c)));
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
        table->horizontalHeader()->setStretchLastSection(true);
        table->setAccessibleName(request.heading);
        table->setMinimumWidth(560);
        layout->addWidget(table);
    }
    for (const QString &block : request.blockChoices) {
        auto *box = new QCheckBox(block, this);
        box->setChecked(true);
        choices_ << box;
        layout->addWidget(box);
    }
    auto *buttons = new QDialogButtonBox(this);
    for (int i = 0; i < request.buttons.size(); ++i) {
        const bool last = i == request.buttons.size() - 1;
        QPushButton *b = buttons->addButton(request.buttons[i], last ? QDialogButtonBox::RejectRole : QDialogButtonBox::AcceptRole);
        // Enter chooses the last button (Cancel), as Escape does: a write or a take needs a
        // deliberate press of its own button.
        b->setAutoDefault(false);
        if (last)
            b->setDefault(true);
        connect(b, &QPushButton::clicked, this, [this, i, last] {
            pressed_ = i;
            last ? reject() : accept();
        });
    }
    layout->addWidget(buttons);
}

ChangesAnswer ChangesDialog::ask(QWidget *parent, const ChangesRequest &request)
{
    ChangesDialog dialog(parent, request);
    dialog.exec();
    ChangesAnswer answer;
    answer.button = dialog.pressed_;
    for (QCheckBox *box : dialog.choices_)
        answer.chosen << box->isChecked();
    if (dialog.rows_)
        for (int r = 0; r < dialog.rows_->rowCount(); ++r)
            answer.chosenRows << (dialog.rows_->item(r, 0)->checkState() == Qt::Checked);
    return answer;
}
