// What a full disk, a FIFO or a runaway file does to the files the program reads and writes:
// nothing it writes may end shorter or different, and nothing it reads may block the start.
#include "core/errors.h"
#include "core/files/safefile.h"
#include "core/lang/langfiles.h"
#include "formfixture.h"
#include "fulldisk.h"
#include "ui_filewindow.h"
#include "window/files/filewindow.h"
#include <QCryptographicHash>
#include <sys/stat.h>

namespace {
// Kept as raw bytes because the tests compare whole files. It mixes two keys with a comment line,
// so a save that dropped or reordered anything would show as a difference.
const QByteArray OldSet = "[Basic]\r\nLBP=20\r\nLC=15\r\n; the rider's note\r\n";

// Creates missing parent folders and removes whatever holds the name first, since mkfifo fails on
// an existing path. A failed QVERIFY here leaves only this helper; the calling test is marked as
// failed but runs on.
void makeFifo(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path);
    QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
}
} // namespace

// Each slot builds its own folder and, where needed, its own small disk, so a filled disk or a
// planted FIFO cannot affect the next slot. The disk tests share one order: write the old file,
// fill the disk, try to write, then compare the bytes on disk.
class TestFileFaults : public QObject
{
    Q_OBJECT
private slots:
    void writerOnAFullDiskKeepsTheOldFile()
    {
        QTemporaryDir dir;
        // Declared after the temporary folder, so it is destroyed before that folder is removed
        // from under it.
        FullDisk disk(dir.path() + "/disk");
        REQUIRE_MOUNTED(disk);
        const QString path = dir.path() + "/disk/system.el";
        // An empty return means success and a non-empty one carries the error. This write has to
        // come before fill(), or there would be no old file to protect.
        QVERIFY(safefile::replaceFile(path, OldSet).isEmpty());
        disk.fill();
        // Larger than the buffer and smaller than it: both must fail, neither may touch the file.
        for (const int size : {100, 64 * 1024}) {
            QVERIFY(!safefile::replaceFile(path, QByteArray(size, 'n')).isEmpty());
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), OldSet);
        }
        QVERIFY(!safefile::createNewFile(dir.path() + "/disk/new.jpg", QByteArray(100, 'j')).isEmpty());
        // Hidden files are listed too, so a leftover temporary file with a leading dot would show
        // up as an extra name, and so would a partly written new.jpg.
        QCOMPARE(QDir(dir.path() + "/disk").entryList(QDir::Files | QDir::Hidden),
                 QStringList({".filler", "system.el"}));
        // Here the failure arrives as an exception rather than a returned text, and a failed first
        // write must not leave an empty language.txt behind.
        QVERIFY_THROWS_EXCEPTION(InOutError,
                                 lang::WriteLanguageIndex(places::Places::portable(dir.path() + "/disk/"), 3));
        QVERIFY(!QFileInfo::exists(dir.path() + "/disk/language.txt"));
    }

    void saveWindowOnAFullDiskShowsTheMessageAndKeepsTheFile()
    {
        FormFixture f;
        f.start();
        FullDisk disk(f.P + "disk");
        REQUIRE_MOUNTED(disk);
        const QString path = f.P + "disk/system.el";
        QVERIFY(safefile::replaceFile(path, OldSet).isEmpty());
        disk.fill();
        // Built on the main form's own files and messages objects, so an error raised in this
        // window ends up in f.messages, where the test can read it.
        auto save = std::make_unique<TForm4>(f.form->parts().files(), f.form->messages());
        save->setDirectory(f.P + "disk");
        save->show();
        save->ui()->Edit1->setText(QStringLiteral("system.el"));
        save->ui()->BitBtn1->click();
        QCOMPARE(f.texts(), QStringList({QStringLiteral("In %1 kann nicht geschrieben werden").arg(path)}));
        QCOMPARE(f.messages[0].kind, MessageKind::Error);
        // The window stays open after the failure, so the user can still pick another name or
        // folder.
        QVERIFY(save->isVisible());
        QFile in(path);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QCOMPARE(in.readAll(), OldSet);
    }

    // Two separate writers are tried on the same full disk: Button5 for the export and Button7 for
    // the help text. Messages add up over the test, so the first failure is messages[0] and the
    // second messages[1].
    void exportAndHelpTextOnAFullDisk()
    {
        FormFixture f;
        f.start();
        FullDisk disk(f.P + "disk");
        REQUIRE_MOUNTED(disk);
        QVERIFY(safefile::replaceFile(f.P + "disk/export.txt", "old export\r\n").isEmpty());
        QVERIFY(safefile::replaceFile(f.P + "disk/nr1.txt", "old help\r\n").isEmpty());
        disk.fill();

        f.form->speichern1Click();
        // saveFile and openFile are the fixture's answers to the file dialogs, so each must be set
        // before the click that asks for it.
        f.saveFile = f.P + "disk/export.txt";
        f.ui().Button5->click();
        QCOMPARE(f.messages.size(), 1);
        QVERIFY(
            f.messages[0].text.startsWith(QStringLiteral("Datei \"%1\" kann nicht erstellt werden. ").arg(f.saveFile)));

        f.form->Editmode1Click();
        f.openFile = f.P + "disk/nr1.txt";
        f.ui().Button6->click();
        // 39 characters against the 10 bytes on disk, so a write straight into the old file could
        // not leave it unchanged.
        f.ui().Memo1->setPlainText(QStringLiteral("a longer help text than the one on disk"));
        f.ui().Button7->click();
        QCOMPARE(f.messages.size(), 2);
        QVERIFY(f.messages[1].text.startsWith(
            QStringLiteral("E/A-Fehler: %1 kann nicht geschrieben werden").arg(f.openFile)));
        QCOMPARE(f.read("disk/export.txt"), QByteArray("old export\r\n"));
        QCOMPARE(f.read("disk/nr1.txt"), QByteArray("old help\r\n"));
    }

    // Opening a FIFO for reading normally waits until some process opens it for writing. As no
    // writer exists here, one plain open during the start would hang the test instead of failing
    // it.
    void fifosInPlaceOfFilesDoNotBlockTheStart()
    {
        FormFixture f;
        for (const char *name :
             {"system.el", "settings.ini", "language/ger/label_1.txt", "language/ger/tab_1.txt", "language/vers.txt"}) {
            f.own(name);
            makeFifo(f.P + name);
        }
        f.start(); // returns at all: nothing waited for a writer
        QVERIFY(f.form->isVisible());
        QCOMPARE(f.ui().Edit1->text(), QStringLiteral("10"));    // system.el read as missing: the defaults
        QCOMPARE(f.ui().TabbedNotebook1->tabText(0), QString()); // tab_1 read as missing: no caption
        // The neighbouring tab keeps its caption: one unreadable file costs only its own text, not
        // the whole language.
        QCOMPARE(f.ui().TabbedNotebook1->tabText(1), QStringLiteral("Pedalunterstützung"));
        QVERIFY(f.messages.isEmpty());
        // A FIFO chosen as a help text to edit is refused, not waited on.
        f.openFile = f.P + "language/vers.txt";
        f.ui().Button6->click();
        QCOMPARE(f.messages.size(), 1);
        QCOMPARE(f.messages[0].kind, MessageKind::Error);
    }

    // The language file is both read and written during the start, so the FIFO is met twice: the
    // read falls back to index 1 without a message, and the write gives the single message checked
    // below.
    void aFifoAsTheLanguageChoice()
    {
        FormFixture f;
        makeFifo(f.P + "language.txt");
        f.start(); // read as missing (German); storing the choice over it is refused with the file's error
        QCOMPARE(f.form->parts().language().index(), 1);
        QCOMPARE(f.messages.size(), 1);
        QVERIFY(f.messages[0].text.startsWith(
            QStringLiteral("E/A-Fehler: %1language.txt kann nicht geschrieben werden").arg(f.P)));
        // Would be true if storing the choice had put a regular file in the FIFO's place.
        QVERIFY(QFileInfo(f.P + "language.txt").isFile() == false);
    }

    void aRunawayFileIsNoParameterFile()
    {
        FormFixture f;
        f.start();
        // The inner block closes the file before it is measured, so the buffered text has reached
        // the disk. The beginning is a valid section and key, followed by filler up to 17 * 1024 *
        // 1024 = 17825792 bytes.
        const QString path = f.P + "huge.el";
        {
            QFile big(path);
            QVERIFY(big.open(QIODevice::WriteOnly));
            QVERIFY(big.write("[Basic]\r\nLC=1\r\n") > 0);
            QVERIFY(big.resize(17 * 1024 * 1024)); // past what any parameter file holds
        }
        // Comparing hashes keeps a failure report short, where comparing the contents would mean
        // handling 17 MiB values.
        const auto digest = [&] {
            QFile in(path);
            in.open(QIODevice::ReadOnly);
            return QCryptographicHash::hash(in.readAll(), QCryptographicHash::Sha1);
        };
        const QByteArray before = digest();
        // Saving first has to take in the existing file to keep its foreign lines, so an oversized
        // one is refused with InOutError instead of being cut down to the part that was read.
        QVERIFY_THROWS_EXCEPTION(InOutError, f.form->parts().files().WriteParameterFile(path));
        QCOMPARE(QFileInfo(path).size(), 17 * 1024 * 1024);
        QCOMPARE(digest(), before);
    }
};

QTEST_MAIN(TestFileFaults)
#include "test_filefaults.moc"
