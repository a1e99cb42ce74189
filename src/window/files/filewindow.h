// The Save and Load windows: a drive list, a directory list, a file list with a filter,
// and the name box. Hidden, not destroyed, when closed.
#pragma once
#include <QHash>
#include <QWidget>
#include <memory>

namespace Ui {
class FileWindow;
}
class FilesController;
class Messages;

class FileWindow : public QWidget
{
    Q_OBJECT
public:
    // files: what saves and loads the chosen file; messages: where its errors are reported.
    // directory: where it starts (empty: the current directory).
    FileWindow(FilesController &files, Messages &messages, bool saving, const QString &directory = {});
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

    FilesController &files_;
    Messages &messages_;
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
    TForm4(FilesController &files, Messages &messages, const QString &directory = {})
        : FileWindow(files, messages, true, directory)
    {}
};

class TForm5 : public FileWindow
{
    Q_OBJECT
public:
    TForm5(FilesController &files, Messages &messages, const QString &directory = {})
        : FileWindow(files, messages, false, directory)
    {}
};
