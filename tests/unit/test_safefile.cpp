// The one safe writer and reader on its own, on every system the program is built for (the
// Windows build runs it under Wine): a new file takes only a free name and leaves nothing
// beside it, a replaced file holds the new bytes, a folder reads as missing.
#include "core/files/safefile.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestSafeFile : public QObject
{
    Q_OBJECT
private slots:
    void newFileTakesOnlyAFreeName()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("set.el"));
        bool taken = true;
        QCOMPARE(safefile::createNewFile(path, "first", &taken), QString());
        QVERIFY(!taken);
        QVERIFY(!safefile::createNewFile(path, "second", &taken).isEmpty());
        QVERIFY(taken);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("first"));
        f.close();
        // Only the file itself is left: no temporary beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("set.el")});

        QCOMPARE(safefile::replaceFile(path, "third"), QString());
        const safefile::ReadResult r = safefile::readRegularFile(path, 100);
        QCOMPARE(r.status, safefile::ReadStatus::Ok);
        QCOMPARE(r.bytes, QByteArray("third"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("set.el")});
        QCOMPARE(safefile::readRegularFile(dir.path(), 100).status, safefile::ReadStatus::Missing);
    }
};

QTEST_APPLESS_MAIN(TestSafeFile)
#include "test_safefile.moc"
