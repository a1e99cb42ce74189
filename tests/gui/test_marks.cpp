// The marks on their own: built from the designed controls, a session, the notebook, the undo
// steps, the status bar and the message boxes, without a main window. Each text it asks for
// shows here as "<key>", so that the test sees which one it chose.
#include "partbench.h"
#include "ui_tform1.h"
#include "window/params/marks.h"
#include <QLineEdit>
#include <QMainWindow>
#include <QTest>
#include <QUndoStack>

namespace {
struct Bench : PartBench {
    explicit Bench(bool confirmDiscard = true)
    {
        marks = std::make_unique<PageMarks>(
            PageMarks::Collaborators{session, controls, notebook, steps, status, env, messages, text}, confirmDiscard);
    }

    QUndoStack steps;
    std::unique_ptr<PageMarks> marks;
};
} // namespace

class TestMarks : public QObject
{
    Q_OBJECT
private slots:
    // Nothing read: the note says whose values the pages hold, the start set's until the first
    // step or edit; on the Help page there is none.
    void theNoteSaysWhoseValuesThePagesHold()
    {
        Bench b;
        b.marks->noteBaseline(); // the set the program starts with counts as saved
        b.notebook.showPage(0);
        b.marks->refresh();
        QCOMPARE(b.status.note(), QStringLiteral("<ui_status_startset>"));
        b.steps.push(new QUndoCommand(QStringLiteral("edit")));
        b.marks->refresh();
        QCOMPARE(b.status.note(), QStringLiteral("<ui_status_notread>"));
        b.steps.clear();
        b.ui.Edit1->setText(QStringLiteral("77"));
        b.marks->refresh();
        QCOMPARE(b.status.note(), QStringLiteral("<ui_status_notread>"));
        b.notebook.showPage(3);
        b.marks->refresh();
        QCOMPARE(b.status.note(), QString());
    }

    void closingAsksOnlyForUnsavedEdits()
    {
        Bench b;
        b.marks->noteBaseline();
        QVERIFY(!b.marks->hasUnsavedChanges());
        QVERIFY(b.marks->mayDiscard());
        QVERIFY(b.asked.isEmpty());

        b.ui.Edit1->setText(b.ui.Edit1->text() + QStringLiteral("1"));
        QVERIFY(b.marks->hasUnsavedChanges());
        b.answer = 1; // No
        QVERIFY(!b.marks->mayDiscard());
        QCOMPARE(b.asked, QStringList{QStringLiteral("<ui_discard>|<ui_yes>|<ui_no>")});
        b.answer = 0; // Yes
        QVERIFY(b.marks->mayDiscard());

        // Only the Basic block counts as saved: the edit is in it, so nothing is unsaved.
        b.marks->noteBaseline(frames::BlockScope::one(frames::BasicCode));
        QVERIFY(!b.marks->hasUnsavedChanges());
    }

    void withoutTheQuestionClosingNeverAsks()
    {
        Bench b(false);
        b.marks->noteBaseline();
        b.ui.Edit1->setText(QStringLiteral("99"));
        QVERIFY(b.marks->hasUnsavedChanges());
        QVERIFY(b.marks->mayDiscard());
        QVERIFY(b.asked.isEmpty());
    }
};

QTEST_MAIN(TestMarks)
#include "test_marks.moc"
