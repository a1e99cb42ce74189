// The About window and the summary picture window: shown modeless, hidden on close,
// the same window with its place and size each time.
#pragma once
#include <QWidget>
#include <memory>

namespace Ui {
class TForm3;
class TForm6;
} // namespace Ui
class QLabel;
class QPushButton;

class TForm3 : public QWidget
{
    Q_OBJECT
public:
    explicit TForm3(QWidget *parent = nullptr);
    ~TForm3() override;
    // Below the designed lines: this program's version and licence, and the button that
    // closes the window, in the current language.
    void setProgramTexts(const QString &version, const QString &licence, const QString &close);

private:
    std::unique_ptr<Ui::TForm3> ui_;
    QLabel *version_ = nullptr;
    QLabel *licence_ = nullptr;
    QPushButton *close_ = nullptr;
};

class TForm6 : public QWidget
{
    Q_OBJECT
public:
    explicit TForm6(const QString &picture, QWidget *parent = nullptr);
    ~TForm6() override;
    void Image1DblClick();

private:
    std::unique_ptr<Ui::TForm6> ui_;
};

class FilesController;
class Messages;
class TForm4;
class TForm5;

// The secondary windows, made when first needed: nothing of them is on screen at start.
// Only the main window's closing ends the program: a secondary window still open must not
// keep it running (and the port open) after "Bye" or the close box.
class SecondaryWindows : public QObject
{
    Q_OBJECT
public:
    // files: what the Save and Load windows save and load with, and where they start;
    // messages: where their errors are reported; summaryPicture: the summary window's picture.
    SecondaryWindows(FilesController &files, Messages &messages, QString summaryPicture, QObject *parent = nullptr);
    ~SecondaryWindows() override;
    TForm3 *Form3(); // About
    TForm4 *Form4(); // Save
    TForm5 *Form5(); // Load
    TForm6 *Form6(); // the summary picture

private:
    FilesController &files_;
    Messages &messages_;
    QString summaryPicture_;
    std::unique_ptr<TForm3> form3_;
    std::unique_ptr<TForm4> form4_;
    std::unique_ptr<TForm5> form5_;
    std::unique_ptr<TForm6> form6_;
};

// Makes a secondary window visible and brings it to the front.
void showToFront(QWidget *window);
