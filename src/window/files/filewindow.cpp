/*
 * Runs one file chooser in two modes, saving or loading, over a drive list, a directory list and a
 * file list. setDirectory() is the common path for a changed drive or directory: it refills the
 * lists, then sets the name box from the file list. BitBtn1Click() joins directory and name, hands
 * the path to the files controller and hides the window. Reading a file list also moves the
 * program's working directory. A later showing refreshes the file list and keeps the chosen entry.
 */
#include "window/files/filewindow.h"
#include "ui_filewindow.h"
#include "window/app/auxwindows.h"
#include "window/app/keyboard.h"
#include "window/app/messages.h"
#include "window/files/files.h"
#include <QDir>
#include <QKeyEvent>
#include <QStorageInfo>

FileWindow::FileWindow(FilesController &files, Messages &messages, bool saving, const QString &directory)
    : files_(files), messages_(messages), saving_(saving), ui_(std::make_unique<Ui::FileWindow>())
{
    ui_->setupUi(this);
    setObjectName(saving ? QStringLiteral("Form4") : QStringLiteral("Form5"));
    setWindowTitle(saving ? QStringLiteral("Save") : QStringLiteral("Load"));
    ui_->BitBtn1->setText(saving ? QStringLiteral("Save") : QStringLiteral("Load"));
    // When loading, the name comes from the file list; when saving it can also be typed.
    ui_->Edit1->setReadOnly(!saving);
    resize(540, saving ? 362 : 370);
    move(saving ? QPoint(373, 311) : QPoint(445, 339));
    QFont f = font();
    f.setPointSize(8);
    setFont(f);

    directory_ = directory.isEmpty() ? QDir::currentPath() : directory;

    // Saving or loading may raise an error. The guard reports it, and because the error leaves
    // BitBtn1Click() before hide(), the window stays open for another try.
    connect(ui_->BitBtn1, &QPushButton::clicked, this, [this] { messages_.guarded([this] { BitBtn1Click(); }); });
    connect(ui_->BitBtn2, &QPushButton::clicked, this, &FileWindow::BitBtn2Click);
    connect(ui_->FileListBox1, &QListWidget::itemDoubleClicked, this, &FileWindow::FileListBox1DblClick);
    // The path is taken out of the item as a string first, since setDirectory() clears the list
    // and deletes the item.
    connect(ui_->DirectoryListBox1, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { setDirectory(item->data(Qt::UserRole).toString()); });
    // The activated signal comes from the user's choice, not from setCurrentIndex(), so
    // setDirectory() can set the index without being called again. A drive not visited yet has no
    // remembered directory and opens at its root.
    connect(ui_->DriveComboBox1, &QComboBox::activated, this, [this](int index) {
        const QString drive = ui_->DriveComboBox1->itemData(index).toString();
        setDirectory(driveDirectory_.value(drive, drive));
    });
    connect(ui_->FilterComboBox1, &QComboBox::currentIndexChanged, this, [this] { fillFiles(); });
    closeOnEscape(this);
    // By keyboard: Enter or Space on a file takes it (Load loads it; Save puts its name into the
    // name box), Enter in the name box presses the first button, Enter on a button presses it.
    ui_->FileListBox1->installEventFilter(this);
    connect(ui_->Edit1, &QLineEdit::returnPressed, ui_->BitBtn1, &QPushButton::click);
    enterPressesButtons(this);
    // Each list and the name box by its label, for assistive technology.
    ui_->Label2->setBuddy(ui_->Edit1);
    ui_->Label3->setBuddy(ui_->DirectoryListBox1);
    ui_->Label4->setBuddy(ui_->FileListBox1);
    ui_->Label1->setBuddy(ui_->DriveComboBox1);
    // The label without its last character. chopped(1) needs at least one character after
    // trimming, so these labels must not be blank.
    ui_->Edit1->setAccessibleName(ui_->Label2->text().trimmed().chopped(1));
    ui_->DirectoryListBox1->setAccessibleName(ui_->Label3->text().trimmed().chopped(1));
    ui_->FileListBox1->setAccessibleName(ui_->Label4->text().trimmed().chopped(1));
    ui_->DriveComboBox1->setAccessibleName(ui_->Label1->text().trimmed().chopped(1));
    ui_->FilterComboBox1->setAccessibleName(QStringLiteral("File type"));
}

bool FileWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui_->FileListBox1 && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool take = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space;
        QListWidgetItem *item = ui_->FileListBox1->currentItem();
        // Enter on the numeric pad carries KeypadModifier, so that one is ignored; with Ctrl,
        // Shift or Alt the key goes on to the list.
        if (take && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && item) {
            // Selected as well as current, because setNameFromFileList() ignores an item that is
            // not selected.
            ui_->FileListBox1->setCurrentItem(item, QItemSelectionModel::ClearAndSelect);
            FileListBox1DblClick();
            if (saving_)
                ui_->Edit1->setFocus(Qt::OtherFocusReason);
            else
                messages_.guarded([this] { BitBtn1Click(); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Defined here, where Ui::FileWindow is complete, as unique_ptr needs to delete it.
FileWindow::~FileWindow() = default;

// The longest listed root that contains the directory. With "/" and "/media/usb" listed,
// "/media/usb/maps" gives "/media/usb", while "/media/usb2" gives "/" because the comparison
// includes the trailing slash.
QString FileWindow::driveOf(const QString &dir) const
{
    QString best = QStringLiteral("/");
    for (int i = 0; i < ui_->DriveComboBox1->count(); ++i) {
        const QString root = ui_->DriveComboBox1->itemData(i).toString();
        const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
        if ((dir == root || dir.startsWith(prefix)) && root.size() > best.size())
            best = root;
    }
    return best;
}

void FileWindow::fillDrives()
{
    // A system without drive letters offers the roots of its mounted file systems.
    QStringList roots;
    const auto volumes = QStorageInfo::mountedVolumes();
    for (const QStorageInfo &v : volumes)
        if (v.isValid() && v.isReady() && !roots.contains(v.rootPath()))
            roots << v.rootPath();
    // driveOf() falls back to "/", so it must be in the list for findData() to find it.
    if (!roots.contains(QStringLiteral("/")))
        roots << QStringLiteral("/");
    roots.sort();
    ui_->DriveComboBox1->clear();
    for (const QString &r : roots)
        ui_->DriveComboBox1->addItem(r, r);
    ui_->DriveComboBox1->setCurrentIndex(ui_->DriveComboBox1->findData(driveOf(directory_)));
}

void FileWindow::fillDirectories()
{
    QListWidget *list = ui_->DirectoryListBox1;
    list->clear();
    const QString drive = driveOf(directory_);
    // The path from the drive's root down to the directory, then its subdirectories.
    QStringList chain;
    // For /home/a/b on drive / the chain is /, /home, /home/a, /home/a/b, indented by 0, 2, 4 and
    // 6 spaces; the subdirectories get 8. A failing cdUp() ends the loop if the drive's root is
    // not met.
    for (QDir d(directory_);;) {
        chain.prepend(d.absolutePath());
        if (d.absolutePath() == drive || !d.cdUp())
            break;
    }
    int depth = 0;
    for (const QString &path : chain) {
        const QString name = path == drive ? path : QDir(path).dirName();
        auto *item = new QListWidgetItem(QString(qsizetype(depth) * 2, QLatin1Char(' ')) + name, list);
        item->setData(Qt::UserRole, path);
        ++depth;
    }
    // Set before the subdirectories are added, while the last row is still the directory itself.
    list->setCurrentRow(list->count() - 1);
    const QStringList subdirs = QDir(directory_).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &s : subdirs) {
        auto *item = new QListWidgetItem(QString(qsizetype(depth) * 2, QLatin1Char(' ')) + s, list);
        item->setData(Qt::UserRole, QDir(directory_).absoluteFilePath(s));
    }
}

void FileWindow::fillFiles()
{
    // The second filter entry lists every file; any other index, also -1 for none, lists *.el.
    const QString mask = ui_->FilterComboBox1->currentIndex() == 1 ? QStringLiteral("*") : QStringLiteral("*.el");
    ui_->FileListBox1->clear();
    ui_->FileListBox1->addItems(QDir(directory_).entryList({mask}, QDir::Files, QDir::Name));
    filesRead_ = true;
    // Reading a directory makes it the program's working directory, as these lists always did.
    QDir::setCurrent(directory_);
}

void FileWindow::setDirectory(const QString &dir)
{
    directory_ = QDir(dir).absolutePath();
    const QString drive = driveOf(directory_);
    driveDirectory_[drive] = directory_;
    ui_->DriveComboBox1->setCurrentIndex(ui_->DriveComboBox1->findData(drive));
    fillDirectories();
    fillFiles();
    // The refilled list has no selection, so this empties the name box, a typed name included.
    DirectoryListBox1Change();
}

void FileWindow::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    if (!filesRead_) {
        // The lists are read when the window is first shown.
        fillDrives();
        fillDirectories();
        fillFiles();
    } else {
        // And again at every showing, so that a file saved meanwhile is listed; the entry
        // chosen before stays chosen while it is there.
        const QListWidgetItem *was = ui_->FileListBox1->currentItem();
        // Copied now, because fillFiles() deletes the item.
        const QString name = was ? was->text() : QString();
        const bool selected = was && was->isSelected();
        fillFiles();
        const auto found = ui_->FileListBox1->findItems(name, Qt::MatchExactly);
        // NoUpdate makes the entry current without selecting it, so FormShow() below puts its name
        // into the box only if it was selected before.
        if (!name.isEmpty() && !found.isEmpty())
            ui_->FileListBox1->setCurrentItem(found.first(), selected ? QItemSelectionModel::ClearAndSelect
                                                                      : QItemSelectionModel::NoUpdate);
    }
    FormShow();
}

void FileWindow::setNameFromFileList()
{
    const QListWidgetItem *item = ui_->FileListBox1->currentItem();
    ui_->Edit1->setText(item && item->isSelected() ? item->text() : QString());
}

void FileWindow::FormShow() { setNameFromFileList(); }

void FileWindow::DirectoryListBox1Change() { setNameFromFileList(); }

void FileWindow::FileListBox1DblClick() { setNameFromFileList(); }

void FileWindow::BitBtn1Click()
{
    const QString name = ui_->Edit1->text();
    if (name.isEmpty())
        return;
    // No second slash at the root: "/" and "a.el" give "/a.el".
    const QString path = directory_ + (directory_.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + name;
    if (saving_)
        files_.WriteParameterFile(path);
    else
        files_.LoadParameterFile(path);
    hide();
}

void FileWindow::BitBtn2Click() { hide(); }
