/*
 * Lists the backups by controller, compares one with the pages or two with each other, edits their
 * notes and restores values. refill() reads the backup folder into controllers_ and builds the
 * tree, whose rows carry indexes into that list. A changed selection runs compare(), which fills
 * the table and switches the note field and buttons; saveNote() and restore() act on a single
 * chosen backup. selected() returns pointers into controllers_, so they hold until the next
 * refill().
 */
#include "window/files/historywindow.h"
#include "core/errors.h"
#include "window/app/appenv.h"
#include "window/app/notebook.h"
#include "window/files/valuechoice.h"
#include "window/params/controlmap.h"
#include "window/params/pagebinding.h"
#include "window/params/valuetext.h"
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Kept in column 0 of the tree rows: the index into controllers_ and the index into that
// controller's entries, which is -1 on a controller's own row.
constexpr int ControllerRole = Qt::UserRole, EntryRole = Qt::UserRole + 1;
}

HistoryWindow::HistoryWindow(const valuechoice::Pages &pages, Messages &messages)
    : QDialog(&pages.window), p_(pages), messages_(messages)
{
    setObjectName(QStringLiteral("HistoryWindow"));
    auto *layout = new QVBoxLayout(this);
    intro_ = new QLabel(this);
    intro_->setWordWrap(true);
    layout->addWidget(intro_);
    tree_ = new QTreeWidget(this);
    tree_->setObjectName(QStringLiteral("BackupsTree"));
    tree_->setColumnCount(3);
    tree_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tree_->setMinimumSize(640, 220);
    layout->addWidget(tree_);
    auto *noteRow = new QHBoxLayout;
    noteLabel_ = new QLabel(this);
    note_ = new QLineEdit(this);
    note_->setObjectName(QStringLiteral("BackupNote"));
    noteLabel_->setBuddy(note_);
    saveNote_ = new QPushButton(this);
    saveNote_->setObjectName(QStringLiteral("BackupSaveNote"));
    noteRow->addWidget(noteLabel_);
    noteRow->addWidget(note_, 1);
    noteRow->addWidget(saveNote_);
    layout->addLayout(noteRow);
    compared_ = new QLabel(this);
    compared_->setObjectName(QStringLiteral("BackupsCompared"));
    compared_->setWordWrap(true);
    layout->addWidget(compared_);
    diff_ = new QTableWidget(this);
    diff_->setObjectName(QStringLiteral("BackupsDiff"));
    diff_->verticalHeader()->hide();
    diff_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    diff_->setMinimumHeight(160);
    layout->addWidget(diff_);
    auto *buttons = new QDialogButtonBox(this);
    // ActionRole neither accepts nor rejects the dialog, so it stays open after a restore. The
    // empty texts are filled in by retranslate().
    restore_ = buttons->addButton(QString(), QDialogButtonBox::ActionRole);
    restore_->setObjectName(QStringLiteral("BackupRestore"));
    close_ = buttons->addButton(QString(), QDialogButtonBox::RejectRole);
    close_->setObjectName(QStringLiteral("BackupsClose"));
    layout->addWidget(buttons);
    connect(tree_, &QTreeWidget::itemSelectionChanged, this, &HistoryWindow::compare);
    connect(saveNote_, &QPushButton::clicked, this, &HistoryWindow::saveNote);
    connect(note_, &QLineEdit::returnPressed, this, &HistoryWindow::saveNote);
    connect(restore_, &QPushButton::clicked, this, &HistoryWindow::restore);
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
    retranslate();
}

// Sets the fixed texts only. The tree's rows and the comparison keep the language they were built
// in until refill() or compare() runs again.
void HistoryWindow::retranslate()
{
    setWindowTitle(p_.text("ui_history_title"));
    intro_->setText(p_.text("ui_history_intro"));
    tree_->setHeaderLabels(
        {p_.text("ui_history_col_backup"), p_.text("ui_history_col_note"), p_.text("ui_history_col_changes")});
    tree_->setAccessibleName(p_.text("ui_history_title"));
    noteLabel_->setText(p_.text("ui_history_note"));
    note_->setAccessibleName(p_.text("ui_history_note"));
    saveNote_->setText(p_.text("ui_history_save_note"));
    restore_->setText(p_.text("ui_history_restore"));
    close_->setText(p_.text("ui_history_close"));
    diff_->setAccessibleName(p_.text("ui_history_title"));
}

// Shows the window without blocking the caller. Texts and backups are read again at every opening,
// so a changed language or a new backup is seen.
void HistoryWindow::open()
{
    retranslate();
    refill();
    show();
    raise();
    activateWindow();
    tree_->setFocus();
}

void HistoryWindow::refill()
{
    controllers_ = history::read(p_.env.places.backupDir);
    tree_->clear();
    for (int c = 0; c < controllers_.size(); ++c) {
        const history::Controller &controller = controllers_[c];
        QStringList notes;
        // The controller's row gathers the distinct notes of its backups in their order: "a",
        // none, "a", "b" gives "a, b".
        for (const history::Entry &e : controller.entries)
            if (!e.note.isEmpty() && !notes.contains(e.note))
                notes << e.note;
        auto *top = new QTreeWidgetItem(tree_, {controller.identity, notes.join(QStringLiteral(", ")),
                                                controller.entries.size() == 1
                                                    ? p_.text("ui_history_count_one")
                                                    : p_.text("ui_history_count").arg(controller.entries.size())});
        top->setData(0, ControllerRole, c);
        top->setData(0, EntryRole, -1);
        // A controller's row cannot be selected, so it does not count towards the one or two
        // backups chosen.
        top->setFlags(top->flags() & ~Qt::ItemIsSelectable);
        for (int i = 0; i < controller.entries.size(); ++i) {
            const history::Entry &e = controller.entries[i];
            // An entry marked first has no count to show. Otherwise a single change has its own
            // sentence, while 0 or 3 changes put the number into the general one.
            QString changes = e.first                     ? p_.text("ui_history_first")
                              : e.sinceBefore.size() == 1 ? p_.text("ui_history_changed_one")
                                                          : p_.text("ui_history_changed").arg(e.sinceBefore.size());
            QStringList names;
            for (const params::Difference &d : e.sinceBefore)
                names << controlmap::caption(p_.controls, d.parameter);
            auto *item = new QTreeWidgetItem(
                top, {e.backup.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), e.note, changes});
            item->setToolTip(2, names.join(QLatin1Char('\n')));
            item->setToolTip(0, QFileInfo(e.backup.path).fileName());
            item->setData(0, ControllerRole, c);
            item->setData(0, EntryRole, i);
        }
        top->setExpanded(true);
    }
    for (int col = 0; col < 3; ++col)
        tree_->resizeColumnToContents(col);
    // The rebuilt tree has no selection, so this clears the old comparison and turns the note
    // field and buttons off.
    compare();
}

// The chosen backups as pointers into controllers_, in order of time. A caller that runs refill()
// must first copy what it still needs.
QList<const history::Entry *> HistoryWindow::selected() const
{
    QList<const history::Entry *> out;
    for (QTreeWidgetItem *item : tree_->selectedItems()) {
        const int c = item->data(0, ControllerRole).toInt(), i = item->data(0, EntryRole).toInt();
        // Skips the controller rows, whose entry index is -1, and an index beyond the list as it
        // is now.
        if (i >= 0 && c < controllers_.size() && i < controllers_[c].entries.size())
            out << &controllers_[c].entries[i];
    }
    // The older one first.
    std::sort(out.begin(), out.end(),
              [](const history::Entry *a, const history::Entry *b) { return a->backup.time < b->backup.time; });
    return out;
}

// One backup against the pages, or two side by side.
void HistoryWindow::compare()
{
    const QList<const history::Entry *> chosen = selected();
    diff_->clear();
    diff_->setRowCount(0);
    // A note and a restore need exactly one backup; with none or several the field is emptied too.
    note_->setEnabled(chosen.size() == 1);
    saveNote_->setEnabled(chosen.size() == 1);
    restore_->setEnabled(chosen.size() == 1);
    note_->setText(chosen.size() == 1 ? chosen[0]->note : QString());
    if (chosen.isEmpty() || chosen.size() > 2) {
        compared_->setText(p_.text("ui_history_choose"));
        diff_->setColumnCount(0);
        return;
    }
    // Read from the controls at this moment, so edits not yet written count too.
    const params::ParameterSet pages = pagebinding::pageSet(p_.controls);
    const history::Entry &a = *chosen[0];
    const params::ParameterSet &left = a.values;
    // With two backups selected() has put the older first, so it is on the left and the newer on
    // the right; a single backup stands left of the pages.
    const params::ParameterSet &right = chosen.size() == 2 ? chosen[1]->values : pages;
    const QString stamp = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    const QString leftName = a.backup.time.toString(stamp);
    const QString rightName = chosen.size() == 2 ? chosen[1]->backup.time.toString(stamp) : p_.text("ui_col_pages");
    QList<params::Difference> rows;
    for (const params::Difference &d : params::ParameterSet::diff(left, right)) {
        const std::uint8_t block = params::Parameters[d.parameter].block;
        // A block that a backup does not hold has no stored value to compare. If one backup holds
        // three blocks and the other two of them, differences in the third are dropped. Against
        // the pages, the single backup's own blocks decide.
        if (a.blocks.contains(block) && (chosen.size() == 1 || chosen[1]->blocks.contains(block)))
            rows << d;
    }
    // Against the pages a sentence of its own: the column's heading does not read in a sentence.
    if (chosen.size() == 2)
        compared_->setText(rows.isEmpty() ? p_.text("ui_history_same").arg(leftName, rightName)
                           : rows.size() == 1
                               ? p_.text("ui_history_compared_one").arg(leftName, rightName)
                               : p_.text("ui_history_compared").arg(leftName, rightName).arg(rows.size()));
    else
        compared_->setText(rows.isEmpty()     ? p_.text("ui_history_same_pages").arg(leftName)
                           : rows.size() == 1 ? p_.text("ui_history_compared_pages_one").arg(leftName)
                                              : p_.text("ui_history_compared_pages").arg(leftName).arg(rows.size()));
    diff_->setColumnCount(4);
    diff_->setHorizontalHeaderLabels({p_.text("ui_col_parameter"), p_.text("ui_col_page"), leftName, rightName});
    diff_->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const int p = rows[r].parameter;
        const QStringList cells{
            controlmap::caption(p_.controls, p), p_.notebook.blockCaption(params::Parameters[p].block),
            valuetext::written(left.shown(p), p_.text), valuetext::written(right.shown(p), p_.text)};
        for (int c = 0; c < 4; ++c)
            diff_->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    diff_->resizeColumnsToContents();
    diff_->horizontalHeader()->setStretchLastSection(true);
}

// Reached by the button or by Enter in the note field. It writes the note, reads all backups again
// and chooses the same one again, which runs compare() and puts the stored note back into the
// field.
void HistoryWindow::saveNote()
{
    const QList<const history::Entry *> chosen = selected();
    if (chosen.size() != 1)
        return;
    // A copy, because refill() replaces the entry that chosen points to.
    const QString path = chosen[0]->backup.path;
    try {
        history::setNote(path, note_->text());
    } catch (const InOutError &e) {
        // The tree is left as it was and the typed note stays in the field, ready for another try.
        // An error without a reason of its own is shown with its general text.
        messages_.show(MessageKind::Plain,
                       p_.text("ui_backup_failed").arg(e.reason.isEmpty() ? QString::fromUtf8(e.what()) : e.reason));
        return;
    }
    refill();
    // The same backup chosen again.
    for (QTreeWidgetItemIterator it(tree_); *it; ++it) {
        // Found by path, as the indexes may differ after the new read. The test of i comes first,
        // since controller rows carry -1.
        const int c = (*it)->data(0, ControllerRole).toInt(), i = (*it)->data(0, EntryRole).toInt();
        if (i >= 0 && controllers_[c].entries[i].backup.path == path) {
            tree_->setCurrentItem(*it);
            (*it)->setSelected(true);
        }
    }
}

// Offers the values of one backup for choosing and puts the chosen ones into the pages; take() is
// not reached before choose() has returned a list.
void HistoryWindow::restore()
{
    const QList<const history::Entry *> chosen = selected();
    if (chosen.size() != 1)
        return;
    const history::Entry &e = *chosen[0];
    valuechoice::Source source;
    source.name = QFileInfo(e.backup.path).fileName();
    source.column = e.backup.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    source.values = e.values;
    source.blocks = e.blocks;
    // Backups made before they named their controller carry the model only: no warning then.
    source.controller = e.identity.contains(QLatin1Char(' ')) ? e.identity : QString();
    bool unchanged = false;
    const std::optional<QList<int>> values = valuechoice::choose(p_, source, &unchanged);
    if (unchanged) {
        messages_.show(MessageKind::Plain, p_.text("ui_history_same"));
        return;
    }
    // No list and an empty list both leave the pages as they are, without a message.
    if (!values || values->isEmpty())
        return;
    const int taken = valuechoice::take(p_, e.values, *values);
    messages_.show(MessageKind::Plain, taken == 1 ? p_.text("ui_history_restored_one").arg(source.name)
                                                  : p_.text("ui_history_restored").arg(taken).arg(source.name));
    // With one backup chosen the right column shows the pages, which take() has just changed.
    compare();
}
