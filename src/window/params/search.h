// The parameter search (Ctrl+F, Help > "Search..."): part of a caption, a parameter key or a
// word of the help texts, in the current language, lists the parameters it matches; taking
// one brings its page forward with the focus in its field.
#pragma once
#include <QDialog>
#include <QList>

class QLineEdit;
class QListWidget;
class TForm1;

class ParameterSearch : public QDialog
{
    Q_OBJECT
public:
    explicit ParameterSearch(TForm1 &form);

    // The parameters (indices into the table) the text matches, in the table's order:
    // captions and keys first, then those whose help has the text.
    static QList<int> matches(const TForm1 &form, const QString &text);

    // Opens the box afresh in the current language, the text selected for a new search.
    void open();
    QLineEdit *query() const { return query_; }
    QListWidget *results() const { return results_; }
    // Brings the parameter of the given row forward and closes the box.
    void take(int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refill();

    TForm1 &form_;
    QLineEdit *query_;
    QListWidget *results_;
};
