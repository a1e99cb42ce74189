// The recovery on its own: built from the designed controls, a session, the marks, undo and the
// places, without a main window. What a signal keeps, what the next start offers, and when
// nothing is kept.
#include "partbench.h"
#include "putfile.h"
#include "ui_tform1.h"
#include "window/files/recovery.h"
#include "window/params/history.h"
#include "window/params/marks.h"
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTest>

namespace {
// One start of the window's pages in the given places; the user answers the offer with answer
// (0 "No", 1 "Yes", -1 the question closed).
struct Bench : PartBench {
    explicit Bench(places::Places where) : PartBench(offerText)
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
    PageMarks marks{PageMarks::Collaborators{session, controls, notebook, history.stack(), status, env, messages, text},
                    false};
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
        const places::Places where =
            places::Places::portable(dir.path() + QLatin1Char('/'), dir.path() + QStringLiteral("/backups/"));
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
        QVERIFY2(next.asked[0].startsWith(QStringLiteral("<ui_recovery_offer 20"))
                     && next.asked[0].endsWith(QStringLiteral(">|<ui_no>|<ui_yes>")),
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

    // The pages kept (as a logoff asks for them) are not lost by closing; an edit made after
    // that, or no file at all, is.
    void pagesKeptAsTheyAre()
    {
        QTemporaryDir dir;
        const places::Places where =
            places::Places::portable(dir.path() + QLatin1Char('/'), dir.path() + QStringLiteral("/backups/"));
        Bench b(where);
        QVERIFY(!recovery::pagesKept(b.pages()));
        b.ui.Edit1->setText(QStringLiteral("22"));
        QVERIFY(!recovery::pagesKept(b.pages()));
        QVERIFY(recovery::keepUnsavedEdits(b.pages()));
        QVERIFY(recovery::pagesKept(b.pages()));
        b.ui.Edit1->setText(QStringLiteral("23"));
        QVERIFY(!recovery::pagesKept(b.pages()));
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

    // A recovery file that holds nothing the program kept is not offered, and goes; a link
    // goes itself, never what it points to.
    void nothingUsableIsNotOffered_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("link"); // recovery.el is a link to a file of that content
        QByteArray noise(4096, '\0');
        for (int i = 0; i < noise.size(); ++i)
            noise[i] = char((i * 7919 + 13) % 251);
        QTest::newRow("random bytes") << noise << false;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("a link to the password file") << QByteArray(
            "root:x:0:0:root:/root:/bin/bash\nnobody:x:65534:65534:nobody:/nonexistent:/usr/sbin/nologin\n")
                                                     << true;
        QTest::newRow("a link to a parameter file") << QByteArray("[Basic]\r\nLC=22\r\n") << true;
        QTest::newRow("17 MiB") << "[Basic]\r\nLC=22\r\n" + QByteArray(17 * 1024 * 1024, 'x') << false;
        QTest::newRow("sections without a number") << QByteArray("[Basic]\r\nLC=abc\r\n[Pedal Assist]\r\n") << false;
    }
    void nothingUsableIsNotOffered()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, link);
        QTemporaryDir dir;
        const places::Places where = places::Places::portable(dir.path() + QLatin1Char('/'));
        const QString path = recovery::filePath(where);
        const QString target = dir.path() + QStringLiteral("/elsewhere/passwd");
        if (link) {
            put(target, content);
            QVERIFY(QFile::link(target, path));
        } else {
            put(path, content);
        }
        Bench b(where);
        const QString before = b.field("Edit1");
        recovery::offer(b.pages());
        QCOMPARE(b.asked, QStringList{});
        QCOMPARE(b.field("Edit1"), before);
        QVERIFY(!QFileInfo(path).isSymLink() && !QFile::exists(path));
        if (link)
            QCOMPARE(contentOf(target), content);
    }

    // Put back, a value that no list entry or byte stands for is named as File > Load names it.
    void outOfListValuesAreNamed()
    {
        QTemporaryDir dir;
        const places::Places where = places::Places::portable(dir.path() + QLatin1Char('/'));
        put(recovery::filePath(where), "[Basic]\r\nLC=22\r\nWD=99\r\n[Pedal Assist]\r\nSL=40\r\n");
        Bench b(where);
        QStringList shown;
        b.env.message = [&](QWidget *, MessageKind, const QString &, const QString &text) { shown << text; };
        b.text = [](const char *key) {
            const QString k = QLatin1String(key);
            return k == "ui_file_outofrange"                             ? "<" + k + " %1 %2>"
                   : k == "ui_file_problems" || k == "ui_recovery_offer" ? "<" + k + " %1>"
                                                                         : "<" + k + ">";
        };
        recovery::offer(b.pages());
        QCOMPARE(b.asked.size(), 1);
        QCOMPARE(b.field("Edit1"), QStringLiteral("22"));
        QCOMPARE(shown, QStringList{"<ui_file_problems recovery.el>\n<ui_file_outofrange Basic/WD 99>\n"
                                    "<ui_file_outofrange Pedal Assist/SL 40>"});
    }
};

QTEST_MAIN(TestRecovery)
#include "test_recovery.moc"
