// File > "Backups...": every controller's backups, grouped by the controller's identity,
// newest first, each with its note and what changed since the one before; one backup against
// the pages or two side by side; a note to tell two bikes apart; restore through the choice
// per value.
#pragma once
#include "core/files/history.h"
#include "window/files/valuechoice.h"
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTreeWidget;

class HistoryWindow : public QDialog
{
    Q_OBJECT
public:
    // pages: the pages a backup is compared with and restored into, the window it is shown
    // over (its parent); messages: what the user is told.
    HistoryWindow(const valuechoice::Pages &pages, Messages &messages);

    // Reads the folder again and shows the list.
    void open() override;
    void retranslate();

private:
    void refill();
    QList<const history::Entry *> selected() const;
    void compare();
    void saveNote();
    void restore();

    valuechoice::Pages p_;
    Messages &messages_;
    QList<history::Controller> controllers_;
    QLabel *intro_;
    QTreeWidget *tree_;
    QLabel *compared_;
    QTableWidget *diff_;
    QLabel *noteLabel_;
    QLineEdit *note_;
    QPushButton *saveNote_;
    QPushButton *restore_;
    QPushButton *close_;
};
