// The backup store and the safe reader under faults: a full disk, files left by a crash or by an
// older version, a file above a reader's limit, no home folder.
#include "core/errors.h"
#include "core/files/backupstore.h"
#include "core/files/safefile.h"
#include "fulldisk.h"
#include "putfile.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
const QByteArray Whole = "[Basic]\r\nLC=17\r\n";
const QDateTime Noon = QDateTime(QDate(2026, 12, 16), QTime(12, 0, 0));

} // namespace

class TestBackupStore : public QObject
{
    Q_OBJECT
private slots:
    void aBackupIsBornWhole()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + "/backups";
        const QString path = backupstore::create(folder, "QR01", Noon, Whole);
        QCOMPARE(path, folder + "/QR01_2026-12-16_12-00-00.el");
        QCOMPARE(contentOf(path), Whole);
        // A second one of the same second never replaces the first.
        const QString second = backupstore::create(folder, "QR01", Noon, "[Basic]\r\nLC=18\r\n");
        QCOMPARE(second, folder + "/QR01_2026-12-16_12-00-00_2.el");
        QCOMPARE(contentOf(path), Whole);
        // Nothing but the two backups is left in the folder.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }

    void aFullDiskLeavesNoBackupName()
    {
        QTemporaryDir dir;
        FullDisk disk(dir.path());
        REQUIRE_MOUNTED(disk);
        QDir().mkpath(dir.path() + "/backups");
        disk.fill();
        QVERIFY_THROWS_EXCEPTION(
            InOutError, backupstore::create(dir.path() + "/backups", "QR01", Noon, QByteArray(4096, '\n') + Whole));
        // No empty or cut file under a backup's name, and no temporary one either.
        QCOMPARE(QDir(dir.path() + "/backups").entryList(QDir::Files | QDir::Hidden), QStringList());
        QVERIFY(backupstore::list(dir.path() + "/backups").isEmpty());
    }

    // Thousands of backups must not be read at every write: the index beside them knows each
    // as it was, and only a file that is new or changed since is read. It is never believed
    // over the folder.
    void theIndexSparesTheReadsAndIsNeverBelieved()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + '/';
        const auto backup = [&](const QString &name, const QByteArray &identity, int daysAgo) {
            QFile f(folder + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(Whole + "[Controller]\r\nIdentity=" + identity + "\r\n");
            f.flush();
            f.setFileTime(QDateTime::currentDateTime().addDays(-daysAgo), QFileDevice::FileModificationTime);
        };
        const auto listed = [&](qint64 reads) {
            const qint64 before = safefile::filesRead();
            QStringList out;
            for (const backupstore::Backup &b : backupstore::list(folder))
                out << QFileInfo(b.path).fileName() + ' ' + b.identity;
            if (safefile::filesRead() - before != reads)
                qWarning() << "files read:" << safefile::filesRead() - before << "expected:" << reads;
            return safefile::filesRead() - before == reads ? out : QStringList{"(not the reads expected)"};
        };
        backup("QR01_2026-01-01_10-00-00.el", "OSTR QR01 hw 1.0 fw 1.0.2.5 48V 25A", 3);
        backup("QR01_2026-01-02_10-00-00.el", "OSTR QR01 hw 1.0 fw 2.0.0.0 48V 25A", 2);
        backup("QR02_2026-01-03_10-00-00.el", "", 1);
        const QStringList all{"QR02_2026-01-03_10-00-00.el ",
                              "QR01_2026-01-02_10-00-00.el OSTR QR01 hw 1.0 fw 2.0.0.0 48V 25A",
                              "QR01_2026-01-01_10-00-00.el OSTR QR01 hw 1.0 fw 1.0.2.5 48V 25A"};
        QCOMPARE(listed(3), all); // no index yet: each file once
        QVERIFY(QFile::exists(folder + backupstore::IndexName));
        QCOMPARE(listed(1), all); // the index alone
        // Changed since (a note by another program, same size or not): read again.
        backup("QR01_2026-01-02_10-00-00.el", "OSTR QR01 hw 1.0 fw 2.0.0.9 48V 25A", 1);
        QCOMPARE(listed(2),
                 (QStringList{all[0], "QR01_2026-01-02_10-00-00.el OSTR QR01 hw 1.0 fw 2.0.0.9 48V 25A", all[2]}));
        // Just written: read at every look until it has settled, for the clock of a file system
        // may not tell two changes of one second apart.
        backup("QR01_2026-01-04_10-00-00.el", "OSTR QR01 hw 1.0 fw 3.0.0.0 48V 25A", 0);
        QCOMPARE(listed(2).size(), 4);
        QCOMPARE(listed(2).size(), 4);
        // Gone, though the index names it: not listed.
        QFile::remove(folder + "QR01_2026-01-01_10-00-00.el");
        QCOMPARE(listed(2).size(), 3);
        // Become empty (as a full disk left it with an older version): no backup.
        backup("QR02_2026-01-03_10-00-00.el", "", 5);
        QFile(folder + "QR02_2026-01-03_10-00-00.el").resize(0);
        QCOMPARE(listed(3).size(), 2);
        // A damaged index costs the reads, nothing else.
        put(folder + backupstore::IndexName,
            "qrdcontroller backups index 1\nQR01_2026-01-02_10-00-00.el\tx\t1\t1\tforged\n");
        QCOMPARE(listed(4), (QStringList{"QR01_2026-01-04_10-00-00.el OSTR QR01 hw 1.0 fw 3.0.0.0 48V 25A",
                                         "QR01_2026-01-02_10-00-00.el OSTR QR01 hw 1.0 fw 2.0.0.9 48V 25A"}));
    }

    // Files under a backup's name that are no whole backup (an empty one of an older version,
    // a cut or foreign one) are neither listed, nor counted among those kept, nor removed.
    void onlyWholeBackupsAreListedCountedAndPruned()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + '/';
        for (int i = 0; i < 5; ++i)
            put(folder + QStringLiteral("QR01_2027-01-01_00-00-0%1.el").arg(i), QByteArray()); // newest, but empty
        put(folder + "QR01_2027-01-01_00-00-09.el", "LC=17\r\n"); // no section: not a parameter file
        for (int i = 0; i < backupstore::Kept + 3; ++i)
            put(folder + Noon.addSecs(i).toString("'QR01_'yyyy-MM-dd_HH-mm-ss'.el'"), Whole);
        const QString keep = folder + Noon.toString("'QR01_'yyyy-MM-dd_HH-mm-ss'.el'"); // the oldest: the session's own
        QCOMPARE(backupstore::list(folder).size(), backupstore::Kept + 3);
        backupstore::prune(folder, keep);
        const QList<backupstore::Backup> left = backupstore::list(folder);
        QCOMPARE(left.size(), backupstore::Kept);
        QCOMPARE(left.last().path, keep);
        QCOMPARE(left.first().time, Noon.addSecs(backupstore::Kept + 2)); // the newest whole ones stay
        for (int i = 0; i < 5; ++i)
            QVERIFY(QFile::exists(folder + QStringLiteral("QR01_2027-01-01_00-00-0%1.el").arg(i)));
        QVERIFY(QFile::exists(folder + "QR01_2027-01-01_00-00-09.el"));
    }

    // A writer killed before it named its backup leaves a temporary file: pruned once it is an
    // hour old (no writer is at it then), never while it may still be written.
    void temporariesOfKilledWritersArePruned()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + '/';
        const QString stale = folder + ".QR01_2026-12-16_12-00-00.el.AbC123",
                      fresh = folder + ".QR01_2026-12-16_12-00-01.el.xYz789", mine = folder + ".notes.el.AbC123";
        for (const QString &path : {stale, fresh, mine}) {
            put(path, Whole);
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite));
            if (path != fresh)
                QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(-7200), QFileDevice::FileModificationTime));
        }
        backupstore::prune(folder, QString());
        QVERIFY(!QFile::exists(stale));
        QVERIFY(QFile::exists(fresh));
        QVERIFY(QFile::exists(mine));
    }

    void noFolderNoBackup()
    {
        // No home folder known: the places give no folder, and no backup lands anywhere else.
        try {
            backupstore::create(QString(), "QR01", Noon, Whole);
            QFAIL("a backup without a folder");
        } catch (const InOutError &e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains("HOME is not set"), e.what());
        }
        QVERIFY(!QFile::exists("QR01_2026-12-16_12-00-00.el"));
        QVERIFY(!QFile::exists("/QR01_2026-12-16_12-00-00.el"));
    }

    void aFileAboveTheLimitIsNeverReadCut()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/text.txt";
        put(path, QByteArray(1000, 'a'));
        safefile::ReadResult r = safefile::readRegularFile(path, 1000);
        QCOMPARE(r.status, safefile::ReadStatus::Ok);
        QCOMPARE(r.bytes.size(), 1000);
        r = safefile::readRegularFile(path, 999);
        QCOMPARE(r.status, safefile::ReadStatus::TooLarge);
        QVERIFY(r.bytes.isEmpty());
        // A small file takes no buffer of the limit's size.
        r = safefile::readRegularFile(path, 16 * 1024 * 1024);
        QVERIFY2(r.bytes.capacity() < 64 * 1024, QByteArray::number(r.bytes.capacity()));
    }
};

QTEST_GUILESS_MAIN(TestBackupStore)
#include "test_backupstore.moc"
