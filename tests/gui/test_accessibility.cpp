// What a screen reader sees of the three pages: every control that takes the focus has a name,
// in the current language, and no designer name reaches it.
#include "formfixture.h"
#include "ui_filewindow.h"
#include "window/files/filewindow.h"
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabBar>
#include <cmath>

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

// WCAG's relative luminance and contrast ratio.
double luminance(QRgb c)
{
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}
double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of text as drawn in an area of a picture: its most common colour is the
// background, the pixel that stands out most from it is the text.
double drawnContrast(const QImage &image, const QRect &area)
{
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y) | 0xFF000000];
    QRgb background = 0;
    int most = -1;
    for (auto it = counts.begin(); it != counts.end(); ++it)
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    double best = 1;
    for (auto it = counts.begin(); it != counts.end(); ++it)
        best = std::max(best, contrast(background, it.key()));
    return best;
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
        const QRegularExpression designer(
            QStringLiteral("^(Edit|Label|ComboBox|Image|BitBtn|Panel|TabSheet)\\s*\\d+$"));
        for (auto it = english.begin(); it != english.end(); ++it) {
            QVERIFY2(!it.value().trimmed().isEmpty(), qPrintable(it.key() + " has no name"));
            QVERIFY2(!designer.match(it.value()).hasMatch(), qPrintable(it.key() + " is named " + it.value()));
            QWidget *w = sheet->findChild<QWidget *>(it.key());
            // A list by its caption, never by the entry it shows; a picture that takes the focus is a button.
            if (auto *list = qobject_cast<QComboBox *>(w))
                QVERIFY2(it.value() != list->currentText(),
                         qPrintable(it.key() + " is named by its value " + it.value()));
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
        QTest::newRow("low battery") << "ComboBox3"
                                     << "Low Battery Protect(V)" << 2 << "20" << true;
        QTest::newRow("wheel") << "ComboBox4"
                               << "Wheel Diameter(Inch)" << 12 << "700C" << true;
        QTest::newRow("speed meter") << "ComboBox5"
                                     << "Speed Meter Model" << 2 << "By Motor Phase" << true;
        QTest::newRow("pedal type") << "ComboBox6"
                                    << "Pedal Type" << 1 << "DH-Sensor-12" << true;
        QTest::newRow("designated assist") << "ComboBox7"
                                           << "Designated Assist" << 0 << "By Display's Command" << true;
        QTest::newRow("speed limited") << "ComboBox8"
                                       << "Speed Limited" << 11 << "25Km/H" << true;
        QTest::newRow("slow start") << "ComboBox9"
                                    << "Slow-Start Mode(1-8)" << 3 << "4" << true;
        QTest::newRow("work mode") << "ComboBox10"
                                   << "Work Mode(Angular Speed of Pedal/Wheel*10)" << 1 << "10" << true;
        QTest::newRow("throttle mode") << "ComboBox11"
                                       << "Mode" << 1 << "Current" << false;
        QTest::newRow("throttle assist") << "ComboBox12"
                                         << "Designated Assist" << 5 << "4" << true;
        QTest::newRow("throttle speed") << "ComboBox13"
                                        << "Speed Limited" << 1 << "15Km/H" << true;
        QTest::newRow("port") << "ComboBox1"
                              << "Port" << 1 << "ttyUSB0" << false;
        QTest::newRow("baud rate") << "ComboBox2"
                                   << "Baudrate" << 0 << "1200" << true;
        QTest::newRow("language") << "cl_box"
                                  << "Language" << 0 << "English" << true;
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
        box->setCurrentIndex(index == 0 ? 1 : 0); // from another entry, so that it changes
        box->setCurrentIndex(index);
        QCOMPARE(box->currentText(), entry); // the table is what the window holds
        // The popup's list has followed by itself, before anyone asks for it again.
        const QModelIndexList selected = box->view()->selectionModel()->selectedIndexes();
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.first().data().toString(), entry);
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
        const std::pair<QWidget *, const char *> named[] = {{w->ui()->Edit1, "Directory Name"},
                                                            {w->ui()->DirectoryListBox1, "Directories"},
                                                            {w->ui()->FileListBox1, "Files"},
                                                            {w->ui()->DriveComboBox1, "Drives"},
                                                            {w->ui()->FilterComboBox1, "File type"},
                                                            {w->ui()->BitBtn1, saving ? "Save" : "Load"},
                                                            {w->ui()->BitBtn2, "Cancel"}};
        for (const auto &[control, name] : named)
            QCOMPARE(QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name), QLatin1String(name));
        // The filter's entry is heard as its value.
        QCOMPARE(QAccessible::queryAccessibleInterface(w->ui()->FilterComboBox1)->text(QAccessible::Value),
                 QStringLiteral("*.el"));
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
                QVERIFY2(!name.isEmpty(),
                         qPrintable(QStringLiteral("page %1, stop %2: %3 (%4) has no name")
                                        .arg(page)
                                        .arg(i)
                                        .arg(focus->objectName(), QLatin1String(focus->metaObject()->className()))));
                QTest::keyClick(focus, Qt::Key_Tab);
            }
            QVERIFY2(seen.size() > (page == 3 ? 5 : 10),
                     qPrintable(QStringLiteral("page %1: %2 stops").arg(page).arg(seen.size())));
        }
    }

    // Under a dark desktop palette the designed pages stay readable: every caption and field of
    // the three pages and the right-hand panel, the menu bar, the tab captions and the help
    // text, at least 4.5:1 as drawn.
    void pagesReadableUnderADarkPalette_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light desktop") << false;
        QTest::newRow("dark desktop") << true;
    }
    void pagesReadableUnderADarkPalette()
    {
        QFETCH(bool, dark);
        const QPalette before = QApplication::palette();
        if (dark) {
            QPalette p;
            for (auto [role, colour] : {std::pair{QPalette::Window, 0x2D2D2D},
                                        {QPalette::WindowText, 0xEEEEEE},
                                        {QPalette::Base, 0x1E1E1E},
                                        {QPalette::AlternateBase, 0x2A2A2A},
                                        {QPalette::Text, 0xEEEEEE},
                                        {QPalette::Button, 0x353535},
                                        {QPalette::ButtonText, 0xEEEEEE}})
                p.setColor(role, QColor(QRgb(colour)));
            QApplication::setPalette(p);
        }
        struct Restore {
            QPalette palette;
            ~Restore() { QApplication::setPalette(palette); }
        } restore{before};
        FormFixture f;
        f.put("language.txt", "0\r\n");
        f.start().Timer2.stop();
        f.form->Timer2Timer();
        int measured = 0;
        double lowest = 100;
        QString worst;
        auto measure = [&](QWidget *area) {
            const QImage image = area->grab().toImage();
            for (QWidget *w : area->findChildren<QWidget *>()) {
                const bool text = (qobject_cast<QLabel *>(w) && !w->inherits("ClickableImage")
                                   && !qobject_cast<QLabel *>(w)->text().trimmed().isEmpty())
                                  || (qobject_cast<QLineEdit *>(w) && !qobject_cast<QLineEdit *>(w)->text().isEmpty());
                if (!text || !w->isVisibleTo(area) || w->objectName().isEmpty()
                    || w->objectName() == QLatin1String("StaticText1"))
                    continue;
                const QRect rect = QRect(w->mapTo(area, QPoint(0, 0)), w->size()).intersected(image.rect());
                if (rect.isEmpty())
                    continue;
                const double ratio = drawnContrast(image, rect);
                ++measured;
                if (ratio < lowest) {
                    lowest = ratio;
                    worst = w->objectName();
                }
            }
        };
        for (int page = 0; page < 3; ++page) {
            f.ui().TabbedNotebook1->setCurrentIndex(page);
            measure(f.ui().TabbedNotebook1->widget(page));
        }
        measure(f.ui().Panel2);
        f.ui().TabbedNotebook1->setCurrentIndex(3);
        f.ui().Memo1->setPlainText(QStringLiteral("Nr.2 Limited Current"));
        const QImage memo = f.ui().Memo1->viewport()->grab().toImage();
        const double help = drawnContrast(memo, QRect(0, 0, memo.width(), 30));
        // The menu bar's titles and the notebook's tab captions, each as drawn.
        const auto measureArea = [&](const QImage &image, const QRect &area, const QString &name) {
            const double ratio = drawnContrast(image, area.intersected(image.rect()));
            ++measured;
            if (ratio < lowest) {
                lowest = ratio;
                worst = name;
            }
        };
        QMenuBar *bar = f.form->menuBar();
        const QImage menus = bar->grab().toImage();
        int titles = 0;
        for (QAction *a : bar->actions())
            if (a->isVisible() && !bar->actionGeometry(a).isEmpty()) {
                measureArea(menus, bar->actionGeometry(a), QStringLiteral("menu ") + a->text());
                ++titles;
            }
        // A menu keeps the desktop's colours, whatever the bar it opens from.
        QMenu *file = f.ui().File1;
        file->ensurePolished();
        file->adjustSize();
        const QImage entries = file->grab().toImage();
        for (QAction *a : file->actions())
            if (!a->isSeparator() && !a->text().isEmpty() && a->isEnabled())
                measureArea(entries, file->actionGeometry(a), QStringLiteral("menu entry ") + a->text());
        QTabBar *tabs = f.ui().TabbedNotebook1->tabBar();
        const QImage tabImage = tabs->grab().toImage();
        for (int i = 0; i < tabs->count(); ++i)
            measureArea(tabImage, tabs->tabRect(i).adjusted(4, 3, -4, -3), QStringLiteral("tab ") + tabs->tabText(i));
        QCOMPARE(titles, 4); // File, FAQ, Help, Internet help topics
        QVERIFY(measured > 60);
        QVERIFY2(lowest >= 4.5, qPrintable(QStringLiteral("%1: %2:1").arg(worst).arg(lowest, 0, 'f', 2)));
        QVERIFY2(help >= 4.5, qPrintable(QStringLiteral("help text: %1:1").arg(help, 0, 'f', 2)));
    }
};

QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
