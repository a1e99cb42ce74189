// File > "Backups..." against the virtual controller: a folder of backups of two controllers
// grouped, compared, noted, and one value restored through the choice per value.
#include "connected.h"
#include "core/files/history.h"
#include "core/link/session.h"
#include "window/files/files.h"
#include "window/files/historywindow.h"
#include "window/files/valuechoice.h"
#include "window/params/history.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

namespace {
// Saves a full parameter set that differs between backups only in KC, then stamps the file with
// the controller's identity and the note. The stamp comes second because it works on the saved
// file. The date in the name is the one the window shows.
void backup(FormFixture &f, const QString &name, const QString &firmware, const char *kc, const QString &note = {})
{
    params::ParameterSet set;
    set.setBlock(0x52, sample::Basic);
    set.setBlock(0x53, sample::Pedal);
    set.setBlock(0x54, sample::Throttle);
    set.set(params::ParameterSet::indexOf(0x53, "KC"), {kc, -1});
    QDir().mkpath(f.P + "backups");
    const QString file = f.P + "backups/" + name + ".el";
    set.save(file);
    history::stamp(file, sample::identity(firmware), note);
}

void prepare(FormFixture &f)
{
    f.put("language.txt", "0\r\n");
    f.put("settings.ini", "[Safety]\r\nConfirmUnreadWrite=0\r\nReviewBeforeWrite=0\r\nVerifyAfterWrite=0\r\n");
    backup(f, "QR01_2026-03-01_10-00-00", "1.0.2.5", "40");
    backup(f, "QR01_2026-03-10_10-00-00", "2.0.0.0", "30", "Ben");
    backup(f, "QR01_2026-03-15_10-00-00", "1.0.2.5", "55", "Anna");
}

// Both positions count from 0, with the newest backup of a controller first. The controller must
// exist: topLevelItem gives null for a position out of range, and child is called on it unchecked.
QTreeWidgetItem *entry(QTreeWidget *tree, int controller, int backup)
{
    return tree->topLevelItem(controller)->child(backup);
}

// Clears first, so exactly the given entries are selected. What the window compares depends on
// that number: two are compared with each other, one with the pages.
void choose(QTreeWidget *tree, const QList<QTreeWidgetItem *> &items)
{
    tree->clearSelection();
    for (QTreeWidgetItem *i : items)
        i->setSelected(true);
}
} // namespace

// The tests work on real files in the fixture's backups folder and answer the review of changes
// through answerChanges. Each review that was shown is kept in c.f.changes, so its wording can be
// checked after the click that raised it. The answer must be set before that click.
class TestHistoryWindow : public QObject
{
    Q_OBJECT
private slots:
    void groupedComparedNotedAndRestored()
    {
        Connected c({}, prepare);
        QVERIFY(c.connect());
        c.ui().Backups1->trigger();
        HistoryWindow *w = c.form().parts().backups();
        // The pointer is tested first, so a window that was never created fails the check instead
        // of crashing the test.
        QVERIFY(w && w->isVisible());
        auto *tree = w->findChild<QTreeWidget *>("BackupsTree");
        auto *diff = w->findChild<QTableWidget *>("BackupsDiff");
        QCOMPARE(tree->topLevelItemCount(), 2);
        QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("OSTR QR01 hw 1.0 fw 1.0.2.5 48V 25A"));
        QCOMPARE(tree->topLevelItem(0)->childCount(), 2);
        QCOMPARE(entry(tree, 0, 0)->text(0), QStringLiteral("2026-03-15 10:00:00"));
        QCOMPARE(entry(tree, 0, 0)->text(1), QStringLiteral("Anna"));
        // Compared with the next older backup of the same controller: KC went from 40 to 55 and
        // everything else stayed the same. The oldest has nothing to be compared with and says so
        // in words.
        QCOMPARE(entry(tree, 0, 0)->text(2), QStringLiteral("1 value changed"));
        QCOMPARE(tree->topLevelItem(0)->text(2), QStringLiteral("2 backups"));
        QCOMPARE(tree->topLevelItem(1)->text(2), QStringLiteral("1 backup"));
        QCOMPARE(entry(tree, 0, 1)->text(2), QStringLiteral("the first: its values as they came"));
        QCOMPARE(tree->topLevelItem(1)->text(1), QStringLiteral("Ben"));

        // Two side by side, the older on the left.
        choose(tree, {entry(tree, 0, 0), entry(tree, 0, 1)});
        // The newer entry was passed first, yet its 55 % belongs in the right-hand column: age
        // decides the sides, not the order of selection.
        QCOMPARE(diff->rowCount(), 1);
        QVERIFY2(w->findChild<QLabel *>("BackupsCompared")->text().endsWith(": 1 value differs."),
                 qPrintable(w->findChild<QLabel *>("BackupsCompared")->text()));
        QCOMPARE(diff->item(0, 0)->text(), QStringLiteral("Keep Current(%)"));
        QCOMPARE(diff->item(0, 2)->text(), QStringLiteral("40 %"));
        QCOMPARE(diff->item(0, 3)->text(), QStringLiteral("55 %"));

        // A note tells the two bikes apart.
        choose(tree, {entry(tree, 1, 0)});
        auto *note = w->findChild<QLineEdit *>("BackupNote");
        QCOMPARE(note->text(), QStringLiteral("Ben"));
        note->setText("Ben, green cargo bike");
        w->findChild<QPushButton *>("BackupSaveNote")->click();
        // Read back from the disk, as the tree alone could show a note that was never stored.
        QVERIFY(FormFixture::readFile(c.f.P + "backups/QR01_2026-03-10_10-00-00.el")
                    .contains("Note=Ben, green cargo bike"));
        QCOMPARE(tree->topLevelItem(1)->child(0)->text(1), QStringLiteral("Ben, green cargo bike"));

        // Another controller's backup: the review says so. Cancelled, nothing changes.
        c.f.answerChanges = [](const ChangesRequest &) { return ChangesAnswer{1, {}}; };
        // The answer 1 set above is the position of the pressed button, here Cancel, the second
        // after Restore.
        w->findChild<QPushButton *>("BackupRestore")->click();
        QCOMPARE(c.f.changes.size(), 1);
        QVERIFY2(c.f.changes[0].warnings.value(0)
                     == "This was saved from another controller (OSTR QR01 hw 1.0 fw 2.0.0.0 48V 25A) "
                        "than the one connected (OSTR QR01 hw 1.0 fw 1.0.2.5 48V 25A).",
                 qPrintable(c.f.changes[0].warnings.join('\n')));

        // Last month's value of this bike, one value only.
        const QString before = c.ui().Edit31->text();
        choose(tree, {entry(tree, 0, 0)});
        QVERIFY(diff->rowCount() > 1); // against the pages, in a sentence of its own
        QCOMPARE(w->findChild<QLabel *>("BackupsCompared")->text(),
                 QStringLiteral("2026-03-15 10:00:00 against the pages: %1 values differ.").arg(diff->rowCount()));
        // Presses the first button and ticks only the row named "Keep Current(%)". The list starts
        // out all false, so every other differing value must stay as it is on the pages.
        c.f.answerChanges = [](const ChangesRequest &r) {
            QList<bool> rows(r.rows.size(), false);
            for (int i = 0; i < r.rows.size(); ++i)
                rows[i] = r.rows[i].value(0) == "Keep Current(%)";
            return ChangesAnswer{0, {}, rows};
        };
        const QString current = c.ui().Edit1->text(); // Limited Current differs too, unticked
        w->findChild<QPushButton *>("BackupRestore")->click();
        QCOMPARE(c.f.changes.size(), 2);
        // Reviews are collected in order, so the cancelled one is at 0 and this one at 1.
        const ChangesRequest &review = c.f.changes[1];
        QCOMPARE(review.title, QStringLiteral("Restore values"));
        QCOMPARE(review.buttons, (QStringList{"Restore", "Cancel"})); // not "Load": nothing is loaded from a file
        QVERIFY(review.rowChoices);
        // This backup carries the same identity as the connected controller, so the warning about
        // another one must not appear, though other warnings may.
        QVERIFY(review.warnings.isEmpty() || !review.warnings[0].startsWith("This was saved"));
        QVERIFY2(review.counts.endsWith(" unchanged."), qPrintable(review.counts)); // none missing: not counted
        QCOMPARE(c.ui().Edit31->text(), QStringLiteral("55"));
        QCOMPARE(c.ui().Edit1->text(), current);
        // One undo takes the whole restore back.
        c.form().parts().history().undo();
        QCOMPARE(c.ui().Edit31->text(), before);
    }

    // File > Load and "Restore backup...": a box per value as well as per page, the counts, and
    // the warning for a file saved from another controller.
    void aChoicePerValueWhenLoading()
    {
        // The pages are set to 12 and 40 and the file holds 21 and 33, so both values differ and
        // both get a row. Only the unticked one may keep its old value.
        Connected c({}, prepare);
        QVERIFY(c.connect());
        auto &u = c.ui();
        u.Edit1->setText("12");
        u.Edit31->setText("40");
        c.f.put("shop.el", "[Basic]\r\nLC=21\r\n[Pedal Assist]\r\nKC=33\r\n");
        // The opposite of the restore test: every page and every row is ticked except "Keep
        // Current(%)", so a refused row must win over its ticked page.
        c.f.answerChanges = [](const ChangesRequest &r) {
            QList<bool> rows;
            for (const QStringList &row : r.rows)
                rows << (row.value(0) != "Keep Current(%)");
            return ChangesAnswer{0, QList<bool>(r.blockChoices.size(), true), rows};
        };
        c.form().parts().files().LoadParameterFile(c.f.P + "shop.el");
        QCOMPARE(c.f.changes.size(), 1);
        QVERIFY(c.f.changes[0].rowChoices);
        // A complete set has 42 values and the file gives 2, which leaves 40 missing.
        QVERIFY2(c.f.changes[0].counts.endsWith(", 40 missing from the file."), qPrintable(c.f.changes[0].counts));
        QCOMPARE(u.Edit1->text(), QStringLiteral("21"));
        QCOMPARE(u.Edit31->text(), QStringLiteral("40"));

        // By date over all controllers the order is 15, 10 and 1 March, so position 1 is the
        // backup with firmware 2.0.0.0.
        c.f.chooseIndex = 1; // the second newest: the other controller's
        c.f.answerChanges = [](const ChangesRequest &) { return ChangesAnswer{1, {}}; };
        c.ui().RestoreBackup1->trigger();
        QCOMPARE(c.f.changes.size(), 2);
        QVERIFY2(c.f.changes[1].warnings.value(0).startsWith(
                     "This was saved from another controller (OSTR QR01 hw 1.0 fw 2.0.0.0 48V 25A)"),
                 qPrintable(c.f.changes[1].warnings.join('\n')));
    }

    // A count of one in its singular, in the words of each language; a count of none is left out.
    void choiceCounts_data()
    {
        // The three counts stand for changed, unchanged and missing, in this order. The column
        // names must match the QFETCH names in the test below.
        QTest::addColumn<int>("language");
        QTest::addColumn<QList<int>>("counts");
        QTest::addColumn<QString>("text");
        QTest::newRow("English") << 0 << QList<int>{1, 40, 1}
                                 << "1 will change, 40 unchanged, 1 missing from the file.";
        QTest::newRow("German") << 1 << QList<int>{1, 2, 1} << "1 ändert sich, 2 bleiben gleich, 1 fehlt in der Datei.";
        QTest::newRow("Spanish") << 2 << QList<int>{1, 1, 2} << "Cambiará 1, 1 no cambia, faltan 2 en el archivo.";
        // The missing count is 0, so its clause disappears together with its comma and the
        // sentence still ends in a full stop.
        QTest::newRow("French, none missing") << 3 << QList<int>{2, 1, 0} << "2 vont changer, 1 reste identique.";
        QTest::newRow("Italian, none missing")
            << 4 << QList<int>{1, 41, 0} << "1 valore cambierà, 41 restano invariati.";
        // Two counts are 0 here, which leaves a single clause.
        QTest::newRow("Turkish, none unchanged") << 7 << QList<int>{42, 0, 0} << "42 değişecek.";
        QTest::newRow("English, all missing but one")
            << 0 << QList<int>{1, 0, 41} << "1 will change, 41 missing from the file.";
    }
    // Runs once per row above, each time with a newly started form, because the language is read
    // from language.txt during the start.
    void choiceCounts()
    {
        QFETCH(int, language);
        QFETCH(QList<int>, counts);
        QFETCH(QString, text);
        FormFixture f;
        f.put("language.txt", QByteArray::number(language) + "\r\n");
        f.start();
        // countsText gets its words through the function passed in, so the lambda ties it to the
        // language of this form.
        QCOMPARE(valuechoice::countsText([&f](const char *key) { return f.form->uiText(key); }, counts[0], counts[1],
                                         counts[2]),
                 text);
    }
};

QTEST_MAIN(TestHistoryWindow)
#include "test_historywindow.moc"
