// Every controller's history apart from any window: a folder of backups of two controllers
// grouped and compared, the note, no backup equal to the newest, the first never pruned.
#include "core/files/history.h"
#include "core/link/session.h"
#include "sampleblocks.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Without kc the set keeps the sample blocks' own KC, which is 40. With it, only KC in block 0x53
// changes, so two sets built here differ in one parameter at most.
params::ParameterSet sampleSet(const char *kc = nullptr)
{
    params::ParameterSet set;
    set.setBlock(0x52, sample::Basic);
    set.setBlock(0x53, sample::Pedal);
    set.setBlock(0x54, sample::Throttle);
    if (kc)
        set.set(params::ParameterSet::indexOf(0x53, "KC"), {kc, -1});
    return set;
}

// The temporary directory is deleted with this object, so each test that creates its own Folder
// starts empty and leaves nothing behind.
struct Folder {
    QTemporaryDir dir;
    QString path() const { return dir.path() + QLatin1Char('/'); }
    // Saves first, because the stamp goes onto a file that already exists. With a null id the file
    // stays unstamped and the note is dropped. The returned full path is what the tests compare
    // with the results of history.
    QString backup(const QString &name, const params::ParameterSet &set, const ControllerIdentity *id,
                   const QString &note = {})
    {
        const QString file = path() + name + ".el";
        set.save(file);
        if (id)
            history::stamp(file, *id, note);
        return file;
    }
};
} // namespace

class TestHistory : public QObject
{
    Q_OBJECT
private slots:
    void backupsAreGroupedByControllerWithTheirChanges()
    {
        Folder f;
        // The identities differ only in firmware version. Their backups share the QR01 name
        // prefix, so the prefix alone could not tell the two groups apart.
        const ControllerIdentity a = sample::identity("1.0.2.5"), b = sample::identity("2.0.0.0");
        f.backup("QR01_2026-03-01_10-00-00", sampleSet(), &a);
        f.backup("QR01_2026-03-02_10-00-00", sampleSet(), &b, "Ben's bike");
        f.backup("QR01_2026-03-15_09-30-00", sampleSet("55"), &a, "Anna's bike");
        f.backup("QR02_2026-01-01_08-00-00", sampleSet(), nullptr); // made before backups named their controller
        // The copy carries a valid stamp from the first backup, so only its name can keep it out
        // of the list.
        QFile::copy(f.path() + "QR01_2026-03-01_10-00-00.el", f.path() + "mine.el"); // not the program's: never listed
        const QList<history::Controller> all = history::read(f.path());
        QCOMPARE(all.size(), 3);
        QCOMPARE(all[0].identity, QStringLiteral("OSTR QR01 hw 1.0 fw 1.0.2.5 48V 25A"));
        // Entries run from newest to oldest: index 0 is 15 March, index 1 is 1 March, the
        // controller's first.
        QCOMPARE(all[0].entries.size(), 2);
        QCOMPARE(all[0].entries[0].note, QStringLiteral("Anna's bike"));
        QVERIFY(!all[0].entries[0].first);
        QVERIFY(all[0].entries[1].first);
        QCOMPARE(all[0].entries[0].sinceBefore.size(), 1);
        // Side a is the earlier backup of the same controller and side b the entry itself, so KC
        // reads 40, then 55.
        const params::Difference &d = all[0].entries[0].sinceBefore[0];
        QCOMPARE(params::Parameters[d.parameter].key, "KC");
        QCOMPARE(d.a, QStringLiteral("40"));
        QCOMPARE(d.b, QStringLiteral("55"));
        QCOMPARE(all[1].identity, QStringLiteral("OSTR QR01 hw 1.0 fw 2.0.0.0 48V 25A"));
        QCOMPARE(all[1].entries[0].note, QStringLiteral("Ben's bike"));
        // With no stamp to read, the group is named after the file name's prefix.
        QCOMPARE(all[2].identity, QStringLiteral("QR02"));
        QCOMPARE(history::findByName(f.path(), "QR01_2026-03-15_09-30-00"), f.path() + "QR01_2026-03-15_09-30-00.el");
        QVERIFY(history::findByName(f.path(), "mine").isEmpty());
    }

    void aStampedBackupStaysAParameterFile()
    {
        Folder f;
        const ControllerIdentity a = sample::identity("1.0.2.5");
        // The set is loaded only after both the stamp with a line break in its note and the later
        // setNote, so neither may damage the parameters.
        const QString file = f.backup("QR01_2026-03-01_10-00-00", sampleSet(), &a, "line\nbreak");
        history::setNote(file, "Carla, blue frame");
        params::ParameterSet back;
        QVERIFY(back.load(file).complete());
        QVERIFY(params::ParameterSet::diff(back, sampleSet()).isEmpty());
        QCOMPARE(history::read(f.path())[0].entries[0].note, QStringLiteral("Carla, blue frame"));
    }

    void noBackupEqualToTheControllersNewest()
    {
        Folder f;
        const ControllerIdentity a = sample::identity("1.0.2.5"), b = sample::identity("2.0.0.0");
        const std::uint8_t all[] = {0x52, 0x53, 0x54}, pedal[] = {0x53};
        // KC is 50 here and 40 in the newest, so the two backups differ inside block 0x53 and a
        // match shows which one was compared.
        const QString older = f.backup("QR01_2026-03-01_10-00-00", sampleSet("50"), &a);
        const QString newest = f.backup("QR01_2026-03-02_10-00-00", sampleSet(), &a);
        QCOMPARE(history::sameAsNewest(f.path(), a, sampleSet(), all), newest);
        QCOMPARE(history::sameAsNewest(f.path(), a, sampleSet(), pedal), newest);
        // Equal to an older one only: a new backup is made.
        QVERIFY(history::sameAsNewest(f.path(), a, sampleSet("50"), all).isEmpty());
        // The values equal those of the other controller's newest backup, but b has none of its
        // own, so nothing matches.
        QVERIFY(history::sameAsNewest(f.path(), b, sampleSet(), all).isEmpty());
        // The session's own file does not count.
        QCOMPARE(history::sameAsNewest(f.path(), a, sampleSet("50"), all, newest), older);
    }

    // 104 writes that changed nothing used to push a bike's originals out of the pool.
    void theFirstBackupOfEachControllerIsNeverPruned()
    {
        Folder f;
        const ControllerIdentity a = sample::identity("1.0.2.5"), b = sample::identity("2.0.0.0");
        const QString firstA = f.backup("QR01_2025-01-01_00-00-00", sampleSet("1"), &a);
        const QString firstB = f.backup("QR01_2025-01-02_00-00-00", sampleSet("2"), &b);
        QString keep;
        // Names run from 10-00-00 to 10-01-43 (i = 103 gives 1 and 43), zero-padded so that they
        // sort by time. KC cycles through 10 to 59, so neighbours always differ and none equals
        // the first backups' 1 or 2.
        for (int i = 0; i < 104; ++i)
            keep = f.backup(QStringLiteral("QR01_2026-02-01_10-%1-%2")
                                .arg(i / 60, 2, 10, QChar('0'))
                                .arg(i % 60, 2, 10, QChar('0')),
                            sampleSet(QByteArray::number(10 + i % 50).constData()), &a);
        history::prune(f.path(), keep);
        QVERIFY(QFile::exists(firstA));
        QVERIFY(QFile::exists(firstB));
        QVERIFY(QFile::exists(keep));
        // The two first backups are held in addition to the Kept others, and keep is counted among
        // those others.
        QCOMPARE(backupstore::list(f.path()).size(), backupstore::Kept + 2);
        // The oldest of the others went.
        QVERIFY(!QFile::exists(f.path() + "QR01_2026-02-01_10-00-00.el"));
    }
};

QTEST_GUILESS_MAIN(TestHistory)
#include "test_history.moc"
