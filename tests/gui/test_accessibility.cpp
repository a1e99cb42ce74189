// What a screen reader sees of the three pages: every control that takes the focus has a name,
// in the current language, and no designer name reaches it.
#include "formfixture.h"
#include <QAccessible>
#include <QComboBox>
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
};

QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
