// The About window and the summary picture window: shown modeless, hidden on close,
// the same window with its place and size each time.
#pragma once
#include <QWidget>
#include <memory>

namespace Ui { class TForm3; class TForm6; }

class TForm3 : public QWidget
{
    Q_OBJECT
public:
    explicit TForm3(QWidget *parent = nullptr);
    ~TForm3() override;

private:
    std::unique_ptr<Ui::TForm3> ui_;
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

// Makes a secondary window visible and brings it to the front.
void showToFront(QWidget *window);
