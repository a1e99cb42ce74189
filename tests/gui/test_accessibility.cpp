// What a screen reader sees of the three pages: every control that takes the focus has a name,
// in the current language, and no designer name reaches it.
#include "formfixture.h"
#include "window/files/filewindow.h"
#include "ui_filewindow.h"
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRegularExpression>

namespace {
// Every control of a page that the keyboard reaches, with the name assistive technology reads.
QMap<QString, QString> namesOnPage(QWidget *page)
{
    QMap<QString, QString> out;
    const auto widgets = page->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        if (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(page) || w->window() != page->window())
            continue; // not reached by Tab; a list's popup is a window of its own
        if (w->objectName().isEmpty() && w->parentWidget() && !w->parentWidget()->objectName().isEmpty())
            continue; // a list's own line edit: named with its list
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
        out.insert(w->objectName(), a ? a->text(QAccessible::Name) : QString());
    }
    return out;
}
// The caption a label shows, as a name: without the colon that ends it.
QString captionOf(const QLabel *label)
{
    QString text = label->text().simplified();
    while (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text.trimmed();
}

// The label that names a control (its buddy is the control).
const QLabel *labelFor(QWidget *window, const QWidget *control)
{
    const auto labels = window->findChildren<QLabel *>();
    for (const QLabel *label : labels)
        if (label->buddy() == control)
            return label;
    return nullptr;
}

// What assistive technology reads as a list's entry: its value, the item selected in its
// popup list, and for a list that takes typed text the text of its line edit.
struct HeardEntry {
    QString value;
    QStringList selectedInPopup;
    QString typed; // empty for a list without free text
};
HeardEntry heard(QComboBox *list)
{
    HeardEntry out;
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(list);
    out.value = a->text(QAccessible::Value);
    for (int i = 0; i < a->childCount(); ++i) {
        QAccessibleInterface *child = a->child(i);
        if (!child)
            continue;
        if (child->tableInterface())
            for (QAccessibleInterface *cell : child->tableInterface()->selectedCells())
                out.selectedInPopup << cell->text(QAccessible::Name);
        else if (child->textInterface())
            out.typed = child->textInterface()->text(0, child->textInterface()->characterCount());
    }
    return out;
}

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT
private slots:
    void everyControlIsNamed_data()
    {
        QTest::addColumn<int>("page");
        QTest::newRow("Basic") << 0;
        QTest::newRow("Pedal Assist") << 1;
        QTest::newRow("Throttle Handle") << 2;
    }
    void everyControlIsNamed()
    {
        QFETCH(int, page);
        FormFixture f;
        f.put("language.txt", "0\r\n");
        f.start().Timer2.stop();
        f.form->Timer2Timer(); // the end of start-up: the help icons are shown
        QWidget *sheet = f.ui().TabbedNotebook1->widget(page);
        f.ui().TabbedNotebook1->setCurrentIndex(page);
        const QMap<QString, QString> english = namesOnPage(sheet);
        QVERIFY(english.size() > 8);
        const QRegularExpression designer(QStringLiteral("^(Edit|Label|ComboBox|Image|BitBtn|Panel|TabSheet)\\s*\\d+$"));
        for (auto it = english.begin(); it != english.end(); ++it) {
            QVERIFY2(!it.value().trimmed().isEmpty(), qPrintable(it.key() + " has no name"));
            QVERIFY2(!designer.match(it.value()).hasMatch(), qPrintable(it.key() + " is named " + it.value()));
            QWidget *w = sheet->findChild<QWidget *>(it.key());
            // A list by its caption, never by the entry it shows; a picture that takes the focus is a button.
            if (auto *list = qobject_cast<QComboBox *>(w))
                QVERIFY2(it.value() != list->currentText(), qPrintable(it.key() + " is named by its value " + it.value()));
            if (it.key().startsWith(QLatin1String("Image")))
                QVERIFY2(QAccessible::queryAccessibleInterface(w)->role() == QAccessible::Button, qPrintable(it.key()));
        }
        // The help icons and the camera say what they do.
        const QStringList all = english.values();
        QVERIFY(std::any_of(all.begin(), all.end(), [](const QString &n) { return n.startsWith("Help: "); }));
        QVERIFY(all.contains("Screenshot"));

        // In German the fields' names follow the captions.
        f.ui().cl_box->setCurrentIndex(1);
        const QMap<QString, QString> german = namesOnPage(sheet);
        int changed = 0;
        for (auto it = english.begin(); it != english.end(); ++it)
            changed += german.value(it.key()) != it.value();
        QVERIFY2(changed >= english.size() / 2, qPrintable(QString::number(changed)));
    }

    // A list is named by its caption, never by the value it shows.
    void listsByCaption()
    {
        FormFixture f;
        f.put("language.txt", "0\r\n");
        f.start().Timer2.stop();
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(f.ui().ComboBox4);
        QCOMPARE(a->text(QAccessible::Name), QStringLiteral("Wheel Diameter(Inch)"));
        a = QAccessible::queryAccessibleInterface(f.ui().Edit1);
        QCOMPARE(a->text(QAccessible::Name), QStringLiteral("Limited Current(A)"));
        QCOMPARE(f.ui().Label13->buddy(), f.ui().Edit1);
    }

    // Every list of the window: its caption as its name, its entry as Qt's own combo box
    // interface offers it (value, the popup list's selected item, the line edit), and both
    // follow a new entry and a switch of language.
    void listsTellCaptionAndEntry_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("english"); // the name in English
        QTest::addColumn<int>("index");       // the entry chosen
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("frenchDiffers"); // the French caption is another word
        QTest::newRow("low battery") << "ComboBox3" << "Low Battery Protect(V)" << 2 << "20" << true;
        QTest::newRow("wheel") << "ComboBox4" << "Wheel Diameter(Inch)" << 12 << "700C" << true;
        QTest::newRow("speed meter") << "ComboBox5" << "Speed Meter Model" << 2 << "By Motor Phase" << true;
        QTest::newRow("pedal type") << "ComboBox6" << "Pedal Type" << 1 << "DH-Sensor-12" << true;
        QTest::newRow("designated assist") << "ComboBox7" << "Designated Assist" << 0 << "By Display's Command" << true;
        QTest::newRow("speed limited") << "ComboBox8" << "Speed Limited" << 11 << "25Km/H" << true;
        QTest::newRow("slow start") << "ComboBox9" << "Slow-Start Mode(1-8)" << 3 << "4" << true;
        QTest::newRow("work mode") << "ComboBox10" << "Work Mode(Angular Speed of Pedal/Wheel*10)" << 1 << "10" << true;
        QTest::newRow("throttle mode") << "ComboBox11" << "Mode" << 1 << "Current" << false;
        QTest::newRow("throttle assist") << "ComboBox12" << "Designated Assist" << 5 << "4" << true;
        QTest::newRow("throttle speed") << "ComboBox13" << "Speed Limited" << 1 << "15Km/H" << true;
        QTest::newRow("port") << "ComboBox1" << "Port" << 1 << "ttyUSB0" << false;
        QTest::newRow("baud rate") << "ComboBox2" << "Baudrate" << 0 << "1200" << true;
        QTest::newRow("language") << "cl_box" << "Language" << 0 << "English" << true;
    }
    void listsTellCaptionAndEntry()
    {
        QFETCH(QString, list);
        QFETCH(QString, english);
        QFETCH(int, index);
        QFETCH(QString, entry);
        QFETCH(bool, frenchDiffers);
        FormFixture f;
        f.ports = {QStringLiteral("ttyS0"), QStringLiteral("ttyUSB0")};
        f.put("language.txt", "0\r\n");
        f.start().Timer2.stop();
        auto *box = f.form->findChild<QComboBox *>(list);
        QVERIFY(box);
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(box);
        QCOMPARE(a->role(), QAccessible::ComboBox);
        QCOMPARE(a->text(QAccessible::Name), english);
        const QLabel *label = labelFor(f.form.get(), box);
        QVERIFY2(label, "no label names the list");

        // A new entry is heard.
        if (list != QLatin1String("cl_box"))
            box->setCurrentIndex(index == 0 ? 1 : 0); // from another entry, so that it changes
        box->setCurrentIndex(index);
        QCOMPARE(box->currentText(), entry); // the table is what the window holds
        HeardEntry now = heard(box);
        QCOMPARE(now.value, entry);
        QCOMPARE(now.selectedInPopup, QStringList{entry});
        QCOMPARE(now.typed, box->isEditable() ? entry : QString());
        QCOMPARE(a->text(QAccessible::Name), english); // a new entry leaves the name

        // A typed entry is heard too.
        if (box->isEditable() && list != QLatin1String("cl_box")) {
            box->setEditText(QStringLiteral("17"));
            now = heard(box);
            QCOMPARE(now.value, QStringLiteral("17"));
            QCOMPARE(now.typed, QStringLiteral("17"));
            box->setCurrentIndex(index);
        }

        // In French: the French caption, the same entry (the language box shows its new one).
        f.ui().cl_box->setCurrentIndex(3);
        const QString french = list == QLatin1String("cl_box") ? QStringLiteral("Francais") : entry;
        QCOMPARE(a->text(QAccessible::Name), captionOf(label));
        QVERIFY2(!frenchDiffers || a->text(QAccessible::Name) != english, qPrintable(a->text(QAccessible::Name)));
        now = heard(box);
        QCOMPARE(now.value, french);
        QCOMPARE(now.selectedInPopup, QStringList{french});
    }

    // No control reads a designer's hint ("Label 26", "Lbel 12") as its description; the help
    // text area and its button are named in the current language.
    void noMeaninglessDescriptions()
    {
        FormFixture f;
        f.put("language.txt", "0\r\n");
        f.start().Timer2.stop();
        f.form->Timer2Timer();
        const QRegularExpression hint(QStringLiteral("^L?a?bel\\s*\\d+$"));
        int labels = 0;
        for (QWidget *w : f.form->findChildren<QWidget *>()) {
            QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
            if (!a)
                continue;
            labels += qobject_cast<QLabel *>(w) != nullptr;
            QVERIFY2(!hint.match(a->text(QAccessible::Description)).hasMatch(),
                     qPrintable(w->objectName() + " is described as " + a->text(QAccessible::Description)));
            QVERIFY2(!hint.match(a->text(QAccessible::Name)).hasMatch(), qPrintable(w->objectName()));
        }
        QVERIFY(labels > 40);
        // The designed tooltips stay.
        QCOMPARE(f.ui().Label37->toolTip(), QStringLiteral("Label 26"));
        QCOMPARE(f.ui().Label23->toolTip(), QStringLiteral("Lbel 12"));
        // The labels still name their fields.
        QAccessibleInterface *label = QAccessible::queryAccessibleInterface(f.ui().Label13);
        QCOMPARE(label->text(QAccessible::Name), QStringLiteral("Limited Current(A):"));
        const auto labelled = label->relations(QAccessible::Labelled);
        QVERIFY(!labelled.isEmpty() && labelled.first().first->object() == f.ui().Edit1);

        auto nameOf = [](QWidget *w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name); };
        QCOMPARE(nameOf(f.ui().Memo1), QStringLiteral("Help text"));
        QCOMPARE(nameOf(f.ui().Button4), QStringLiteral("Next help text"));
        f.ui().cl_box->setCurrentIndex(1);
        QCOMPARE(nameOf(f.ui().Memo1), QStringLiteral("Hilfetext"));
        QCOMPARE(nameOf(f.ui().Button4), QStringLiteral("Nächster Hilfetext"));
    }

    // The Save and Load windows are dialogs with their title as name, and their name box and
    // lists are named by their labels.
    void fileWindowsAreNamedDialogs_data()
    {
        QTest::addColumn<bool>("saving");
        QTest::newRow("Save") << true;
        QTest::newRow("Load") << false;
    }
    void fileWindowsAreNamedDialogs()
    {
        QFETCH(bool, saving);
        FormFixture f;
        f.start().Timer2.stop();
        FileWindow *w = saving ? static_cast<FileWindow *>(f.form->parts().windows().Form4())
                               : static_cast<FileWindow *>(f.form->parts().windows().Form5());
        w->show();
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
        QCOMPARE(a->role(), QAccessible::Dialog);
        QCOMPARE(a->text(QAccessible::Name), saving ? QStringLiteral("Save") : QStringLiteral("Load"));
        const std::pair<QWidget *, const char *> named[] = {
            {w->ui()->Edit1, "Directory Name"}, {w->ui()->DirectoryListBox1, "Directories"}, {w->ui()->FileListBox1, "Files"},
            {w->ui()->DriveComboBox1, "Drives"}, {w->ui()->FilterComboBox1, "File type"}, {w->ui()->BitBtn1, saving ? "Save" : "Load"},
            {w->ui()->BitBtn2, "Cancel"}};
        for (const auto &[control, name] : named)
            QCOMPARE(QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name), QLatin1String(name));
        // The filter's entry is heard as its value.
        QCOMPARE(QAccessible::queryAccessibleInterface(w->ui()->FilterComboBox1)->text(QAccessible::Value), QStringLiteral("*.el"));
    }

    // Tab through the whole window, from its start: every control the focus rests on has a name.
    void theTabCycleHasNoUnnamedStop()
    {
        FormFixture f;
        f.put("language.txt", "0\r\n");
        f.start().Timer2.stop();
        f.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.form.get()));
        for (int page = 0; page < 4; ++page) {
            if (page > 0)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
            QCOMPARE(f.ui().TabbedNotebook1->currentIndex(), page);
            QSet<QWidget *> seen;
            for (int i = 0; i < 300; ++i) {
                QWidget *focus = QApplication::focusWidget();
                QVERIFY(focus);
                if (seen.contains(focus))
                    break;
                seen.insert(focus);
                const QString name = QAccessible::queryAccessibleInterface(focus)->text(QAccessible::Name).trimmed();
                QVERIFY2(!name.isEmpty(), qPrintable(QStringLiteral("page %1, stop %2: %3 (%4) has no name")
                                                         .arg(page).arg(i).arg(focus->objectName(), QLatin1String(focus->metaObject()->className()))));
                QTest::keyClick(focus, Qt::Key_Tab);
            }
            QVERIFY2(seen.size() > (page == 3 ? 5 : 10), qPrintable(QStringLiteral("page %1: %2 stops").arg(page).arg(seen.size())));
        }
    }
};

QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
