// The notebook of the main window (TabbedNotebook1): which page is on show, turning to a page
// by its caption or by its block, and the pages' captions. The one owner of the page on show:
// the others turn pages here.
#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>

class QTabWidget;

class Notebook : public QObject
{
    Q_OBJECT
public:
    explicit Notebook(QTabWidget *notebook, QObject *parent = nullptr);

    // The page whose caption is this one (case ignored); false when none has it.
    bool activatePage(const QString &caption);
    void showPage(int index);
    // The page of a block (Basic, Pedal Assist, Throttle Handle).
    void showBlock(std::uint8_t block);
    int current() const;
    QString caption(int page) const;
    void setCaption(int page, const QString &text);
    // A block page's caption as shown now; its section name when a language file left it blank.
    QString blockCaption(std::uint8_t block) const;
    // The three block pages' captions as shown now.
    QStringList blockCaptions() const;
    QTabWidget *widget() const { return notebook_; }

signals:
    // Another page is on show (by the user or the program).
    void pageChanged(int index);

private:
    QTabWidget *notebook_;
};
