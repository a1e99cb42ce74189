// A picture that reports clicks and double-clicks (help icons, screenshot icons, the summary picture).
#pragma once
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

class ClickableImage : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;

    // The picture is decoded the first time the control is shown, not before.
    void setPictureFile(const QString &path)
    {
        pictureFile_ = path;
        if (isVisible())
            loadPicture();
    }

signals:
    void clicked();
    void doubleClicked();

protected:
    void showEvent(QShowEvent *e) override
    {
        loadPicture();
        QLabel::showEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            emit clicked();
        QLabel::mouseReleaseEvent(e);
    }
    // Taking the focus, it works as a button: Enter or Space presses it.
    void keyPressEvent(QKeyEvent *e) override
    {
        if (focusPolicy() != Qt::NoFocus && e->modifiers() == Qt::NoModifier
            && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space)) {
            emit clicked();
            return;
        }
        QLabel::keyPressEvent(e);
    }
    // The focus is seen: a frame around the picture while it has it.
    void paintEvent(QPaintEvent *e) override
    {
        QLabel::paintEvent(e);
        if (!hasFocus())
            return;
        QPainter painter(this);
        // Black reads on every page colour (they stay light under any desktop palette).
        painter.setPen(QPen(QColor(Qt::black), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
    void mouseDoubleClickEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton)
            emit doubleClicked();
        QLabel::mouseDoubleClickEvent(e);
    }

private:
    void loadPicture()
    {
        if (!pictureFile_.isEmpty()) {
            setPixmap(QPixmap(pictureFile_));
            pictureFile_.clear();
        }
    }
    QString pictureFile_;
};
