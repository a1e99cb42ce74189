/*
 * Turns the tabs of a QTabWidget it is handed and reads or sets their captions, passing the
 * widget's currentChanged on as its own signal. A block number becomes a tab number through
 * params::pageIndex.
 */
#include "window/app/notebook.h"
#include "core/params/paramtable.h"
#include <QTabWidget>

Notebook::Notebook(QTabWidget *notebook, QObject *parent) : QObject(parent), notebook_(notebook)
{
    connect(notebook_, &QTabWidget::currentChanged, this, &Notebook::pageChanged);
}

bool Notebook::activatePage(const QString &caption)
{
    for (int i = 0; i < notebook_->count(); ++i) {
        // The whole caption must match, blanks included; of two equal captions the first tab wins.
        if (notebook_->tabText(i).compare(caption, Qt::CaseInsensitive) == 0) {
            notebook_->setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

void Notebook::showPage(int index) { notebook_->setCurrentIndex(index); }
void Notebook::showBlock(std::uint8_t block) { notebook_->setCurrentIndex(params::pageIndex(block)); }
int Notebook::current() const { return notebook_->currentIndex(); }
QString Notebook::caption(int page) const { return notebook_->tabText(page); }
void Notebook::setCaption(int page, const QString &text) { notebook_->setTabText(page, text); }

QString Notebook::blockCaption(std::uint8_t block) const
{
    const QString page = notebook_->tabText(params::pageIndex(block));
    // Trimming serves the test only: a caption of blanks gives the section name, any other is
    // returned with its blanks.
    return page.trimmed().isEmpty() ? QString::fromLatin1(params::sectionName(block)) : page;
}

QStringList Notebook::blockCaptions() const
{
    return {notebook_->tabText(0), notebook_->tabText(1), notebook_->tabText(2)};
}
