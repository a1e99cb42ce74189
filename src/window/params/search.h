// The parameter search (Ctrl+F, Help > "Search..."): part of a caption, a parameter key or a
// word of the help texts, in the current language, lists the parameters it matches; taking
// one brings its page forward with the focus in its field.
#pragma once
#include "window/app/messages.h"
#include <QDialog>
#include <QList>

class ControlIndex;
class LanguageController;
class Notebook;
class QLineEdit;
class QListWidget;

class ParameterSearch : public QDialog
{
    Q_OBJECT
public:
    // What the search looks through and where it leads: the pages' captions and fields, the
    // help texts, the page of a block.
    struct Collaborators {
        QWidget &window; // its parent, brought forward with the parameter taken
        const ControlIndex &controls;
        Notebook &notebook;
        const LanguageController &language; // the help texts in the current language
        UiText text;
    };
    explicit ParameterSearch(const Collaborators &parts);

    // The parameters (indices into the table) the text matches, in the table's order:
    // captions and keys first, then those whose help has the text.
    QList<int> matches(const QString &text) const;

    // Opens the box afresh in the current language, the text selected for a new search.
    void open() override;
    QLineEdit *query() const { return query_; }
    QListWidget *results() const { return results_; }
    // Brings the parameter of the given row forward and closes the box.
    void take(int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refill();

    Collaborators p_;
    QLineEdit *query_;
    QListWidget *results_;
};
