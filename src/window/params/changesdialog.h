// The changes view: what a write, a file or a backup would change, one row a parameter, with a
// check box per block where the user may choose, and the buttons of the question.
#pragma once
#include "window/app/appenv.h"
#include <QDialog>

class QCheckBox;
class QTableWidget;

class ChangesDialog : public QDialog
{
    Q_OBJECT
public:
    ChangesDialog(QWidget *parent, const ChangesRequest &request);
    // Shows it modally and returns what the user answered.
    static ChangesAnswer ask(QWidget *parent, const ChangesRequest &request);
    // What the user answered so far: the button pressed (-1 none), the boxes as they stand.
    ChangesAnswer answer() const;

private:
    QList<QCheckBox *> choices_;
    QTableWidget *rows_ = nullptr; // with a check box per row
    int pressed_ = -1;
};
