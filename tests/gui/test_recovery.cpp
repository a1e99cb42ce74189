// The recovery on its own: built from the designed controls, a session, the marks, undo and the
// places, without a main window. What a signal keeps, what the next start offers, and when
// nothing is kept.
#include "window/files/recovery.h"
#include "window/params/history.h"
#include "window/params/marks.h"
#include "partbench.h"
#include "putfile.h"
#include "ui_tform1.h"
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTest>

namespace {
// One start of the window's pages in the given places; the user answers the offer with answer
// (0 "No", 1 "Yes", -1 the question closed).
struct Bench : PartBench {
    explicit Bench(places::Places where)
        : PartBench(offerText)
    {
        env.places = std::move(where);
        answer = 1;
        marks.noteBaseline(); // the pages as the program starts count as saved
        history.reset();
    }
    // Each text shows as its key; the offer's with the time it names.
    static QString offerText(const char *key)
    {
        return qstrcmp(key, "ui_recovery_offer") == 0 ? QStringLiteral("<ui_recovery_offer %1>") : keyText(key);
    }
    recovery::Pages pages() { return recovery::Pages{window, session, controls, marks, history, env, text}; }
    QString field(const char *name) { return controls.edit(name)->text(); }

    PageHistory history{session, ui, controls, notebook, text};
    PageMarks marks{PageMarks::Collaborators{session, controls, notebook, history.stack(), status, env, messages, text}, false};
};

} // namespace

class TestRecovery : public QObject
{
    Q_OBJECT
private slots:
    // Edits are kept beside the program as a ".el" file of the three sections; the next start
    // asks once and either answer removes the file; "Yes" puts the edits back as one step.
    void keptEditsAreOfferedAtTheNextStart_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("putBack");
        QTest::newRow("Yes") << 1 << true;
        QTest::newRow("No") << 0 << false;
        QTest::newRow("question closed") << -1 << true;
    }
    void keptEditsAreOfferedAtTheNextStart()
    {
        QFETCH(int, answer);
        QFETCH(bool, putBack);
        QTemporaryDir dir;
        const places::Places where = places::Places::portable(dir.path() + QLatin1Char('/'), dir.path() + QStringLiteral("/backups/"));
        const QString path = recovery::filePath(where);
        QCOMPARE(path, dir.path() + QStringLiteral("/recovery.el"));
        QString before;
        {
            Bench b(where);
            before = b.field("Edit1");
            b.ui.Edit1->setText(QStringLiteral("22"));
            QVERIFY(recovery::keepUnsavedEdits(b.pages()));
        }
        const QByteArray kept = contentOf(path);
        QVERIFY2(kept.startsWith("[Basic]\r\n") && kept.contains("\r\nLC=22\r\n") && kept.contains("[Pedal Assist]\r\n")
                     && kept.contains("[Throttle Handle]\r\n"),
                 kept);

        Bench next(where);
        next.answer = answer;
        recovery::offer(next.pages());
        QCOMPARE(next.asked.size(), 1);
        QVERIFY2(next.asked[0].startsWith(QStringLiteral("<ui_recovery_offer 20")) && next.asked[0].endsWith(QStringLiteral(">|<ui_no>|<ui_yes>")),
                 qPrintable(next.asked[0]));
        QCOMPARE(next.field("Edit1"), putBack ? QStringLiteral("22") : before);
        QCOMPARE(next.history.stack().count(), putBack ? 1 : 0);
        QVERIFY(!QFile::exists(path));
        if (putBack) {
            next.history.undo();
            QCOMPARE(next.field("Edit1"), before);
        }

        // Nothing left to offer after that.
        Bench third(where);
        recovery::offer(third.pages());
        QCOMPARE(third.asked, QStringList{});
    }

    // Nothing is kept without unsaved edits, installed without a home folder, or when the file
    // cannot be written; no file is left behind then.
    void nothingKept()
    {
        QTemporaryDir dir;
        const places::Places portable = places::Places::portable(dir.path() + QLatin1Char('/'));
        {
            Bench b(portable);
            QVERIFY(!recovery::keepUnsavedEdits(b.pages()));
            QVERIFY(!QFile::exists(recovery::filePath(portable)));
        }
        {
            places::Places homeless = portable;
            homeless.mode = places::Mode::Installed;
            homeless.backupDir.clear();
            Bench b(homeless);
            b.ui.Edit1->setText(QStringLiteral("22"));
            QVERIFY(!recovery::keepUnsavedEdits(b.pages()));
            QVERIFY(!QFile::exists(recovery::filePath(homeless)));
        }
        {
            places::Places blocked = portable;
            QFile file(dir.path() + QStringLiteral("/afile"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.close();
            blocked.userDataDir = dir.path() + QStringLiteral("/afile/"); // a file where the folder should be
            Bench b(blocked);
            b.ui.Edit1->setText(QStringLiteral("22"));
            QVERIFY(!recovery::keepUnsavedEdits(b.pages()));
        }
    }
};

QTEST_MAIN(TestRecovery)
#include "test_recovery.moc"
