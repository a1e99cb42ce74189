// The Save and Load windows: a drive list, a directory list, a file list with a filter,
// and the name box. Hidden, not destroyed, when closed.
#pragma once
#include <QHash>
#include <QWidget>
#include <memory>

namespace Ui { class FileWindow; }
class TForm1;

class FileWindow : public QWidget
{
    Q_OBJECT
public:
    // directory: where it starts (empty: the current directory).
    FileWindow(TForm1 &main, bool saving, const QString &directory = {});
    ~FileWindow() override;

    Ui::FileWindow *ui() const { return ui_.get(); }
    QString directory() const { return directory_; }
    void setDirectory(const QString &dir);

    void FormShow();
    void DirectoryListBox1Change();
    void FileListBox1DblClick();
    void BitBtn1Click();
    void BitBtn2Click();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setNameFromFileList();
    void fillDrives();
    void fillDirectories();
    void fillFiles();
    QString driveOf(const QString &dir) const;

    TForm1 &main_;
    bool saving_;
    std::unique_ptr<Ui::FileWindow> ui_;
    QString directory_;
    QHash<QString, QString> driveDirectory_; // last directory per drive
    bool filesRead_ = false;
};

class TForm4 : public FileWindow
{
    Q_OBJECT
public:
    explicit TForm4(TForm1 &main, const QString &directory = {}) : FileWindow(main, true, directory) {}
};

class TForm5 : public FileWindow
{
    Q_OBJECT
public:
    explicit TForm5(TForm1 &main, const QString &directory = {}) : FileWindow(main, false, directory) {}
};
