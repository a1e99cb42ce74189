// The main window's looks: fonts and colours as tables, the pictures, labels that grow with
// their captions, the client area that scrolls only while "Show scrollbars" is on, and the
// window icon decoded after the first frame.
#pragma once
#include <QHash>
#include <QObject>
#include <QRect>

class QFont;
class QLabel;
class QScrollArea;
class TForm1;

// The sans font every window of the program is drawn with, at a size in pixels.
QFont sansFont(int pixelSize);

class Appearance : public QObject
{
    Q_OBJECT
public:
    // Before any control is made: they are born with the program's fonts.
    static void prepareFonts();

    // Wraps the client area in its scroll box; start() once the controls are indexed.
    explicit Appearance(TForm1 &form);
    void start();
    // Labels grow with their captions: right-aligned ones to the left, others to the right.
    void fitLabels();
    void toggleScrollbars(); // "Show scrollbars"
    // Shows the scroll bars when the window is larger than the screen's area given.
    void scrollIfTooLarge(const QRect &screen);
    // After the window's first frame: the icon's sizes are decoded then.
    void firstFramePainted();
    // The status bar goes below the client area: the window grows by its height.
    void makeRoomForStatusBar();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void apply();
    void loadPictures();
    void loadWindowIcon();
    void recordLabelGeometry();
    void followClientHeight();
    int statusBarHeight() const;
    void toggleScrollbars(const QRect &screen);

    TForm1 &form_;
    QScrollArea *scrollBox_ = nullptr;
    QHash<QLabel *, QRect> labelGeometry_;
    bool iconLoaded_ = false;
};
