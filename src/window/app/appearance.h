// The main window's looks: fonts and colours as tables, the pictures, labels that grow with
// their captions, the client area that scrolls only while "Show scrollbars" is on, and the
// window icon decoded after the first frame.
#pragma once
#include <QHash>
#include <QObject>
#include <QRect>

namespace Ui {
class TForm1;
}
class ControlIndex;
class QFont;
class QLabel;
class QMainWindow;
class QScrollArea;
struct AppEnv;

// The sans font every window of the program is drawn with, at a size in pixels.
QFont sansFont(int pixelSize);

class Appearance : public QObject
{
    Q_OBJECT
public:
    // Before any control is made: they are born with the program's fonts.
    static void prepareFonts();

    // Wraps the window's client area in its scroll box; start() once the controls are indexed.
    // env: where the pictures are.
    Appearance(QMainWindow &window, Ui::TForm1 &ui, const AppEnv &env, QObject *parent = nullptr);
    // The fonts and colours of the controls by name, the labels' designed places, the pictures.
    void start(const ControlIndex &controls);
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
    void apply(const ControlIndex &controls);
    void loadPictures();
    void loadWindowIcon();
    void recordLabelGeometry();
    void followClientHeight();
    int statusBarHeight() const;
    void toggleScrollbars(const QRect &screen);

    QMainWindow &window_;
    Ui::TForm1 &ui_;
    const AppEnv &env_;
    QScrollArea *scrollBox_ = nullptr;
    QHash<QLabel *, QRect> labelGeometry_;
    bool iconLoaded_ = false;
};
