// Everything by keyboard: accelerator letters in the menus of every language, the shortcuts and
// their list, F1, the Tab order of a page, Escape in the secondary windows, the search box and
// the printed sheet.
#include "connected.h"
#include "pdftext.h"
#include "ui_filewindow.h"
#include "window/app/clickableimage.h"
#include "window/app/keyboard.h"
#include "window/files/files.h"
#include "window/files/filewindow.h"
#include "window/link/trafficwindow.h"
#include "window/params/changesdialog.h"
#include "window/params/search.h"
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

namespace {
// The main window shown, active, in the given language, on the given page.
struct Active {
    explicit Active(int language = 0)
    {
        f.put("language.txt", QByteArray::number(language) + "\r\n");
        f.start();
        f.form->Timer2.stop();
        f.form->activateWindow();
        active = QTest::qWaitForWindowActive(f.form.get());
    }
    bool active = false; // window shortcuts work only in the active window
    FormControls &ui() { return f.ui(); }
    void page(int index) { ui().TabbedNotebook1->setCurrentIndex(index); }
    QWidget *focus() const { return QApplication::focusWidget(); }
    FormFixture f;
};

// The letter after the one accelerator marker of a caption; none when there is none or more than one.
std::optional<QChar> acceleratorOf(const QString &text)
{
    std::optional<QChar> found;
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        if (found)
            return std::nullopt;
        found = text[i + 1].toLower();
    }
    return found;
}

} // namespace

class TestKeyboard : public QObject
{
    Q_OBJECT
private slots:
    // Every menu and every entry can be reached by a letter, no letter twice in one menu, in
    // every language; the marker never shows in the caption the user reads.
    void menusHaveAcceleratorsInEveryLanguage_data()
    {
        QTest::addColumn<int>("language");
        const char *names[] = {"English",   "Deutsch", "Espanol",   "Francais",    "Italy",
                               "Portugues", "Swedish", "Tuerkisch", "org. English"};
        for (int i = 0; i <= 8; ++i)
            QTest::newRow(names[i]) << i;
    }
    void menusHaveAcceleratorsInEveryLanguage()
    {
        QFETCH(int, language);
        Active a(1);
        QVERIFY(a.active);
        a.ui().cl_box->setCurrentIndex(language);
        QSet<QChar> titles;
        for (QAction *top : a.f.form->menuBar()->actions()) {
            const std::optional<QChar> title = acceleratorOf(top->text());
            QVERIFY2(title && title->isLetterOrNumber(), qPrintable(top->text()));
            QVERIFY2(!titles.contains(*title), qPrintable(top->text()));
            titles.insert(*title);
            QSet<QChar> letters;
            for (QAction *entry : top->menu()->actions()) {
                if (entry->isSeparator())
                    continue;
                const std::optional<QChar> letter = acceleratorOf(entry->text());
                QVERIFY2(letter, qPrintable(entry->text()));
                QVERIFY2(!letters.contains(*letter), qPrintable(top->text() + " > " + entry->text()));
                letters.insert(*letter);
            }
        }
        // Switching again marks the captions of the new language, not the marked ones again.
        a.ui().cl_box->setCurrentIndex(language == 0 ? 1 : 0);
        a.ui().cl_box->setCurrentIndex(language);
        // Captions that no switch sets again keep one marker, not one more each time.
        QVERIFY(acceleratorOf(a.ui().Editmode1->text()));
        QCOMPARE(shownCaption(a.ui().Editmode1->text()), QStringLiteral("Edit mode"));
        QVERIFY(acceleratorOf(a.ui().InternetLink1->text()));
        QVERIFY(!shownCaption(a.ui().InternetLink1->text()).contains(QLatin1Char('&')));
    }

    // Each shortcut presses its button, on the page on show only, and only while the button is on.
    void shortcutsPressTheirButtons_data()
    {
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("buttonsOn");
        QTest::addColumn<QString>("pressed"); // empty: none
        const QKeySequence read(Qt::CTRL | Qt::Key_R), write(Qt::CTRL | Qt::SHIFT | Qt::Key_W);
        QTest::newRow("Connect") << QKeySequence(Qt::CTRL | Qt::Key_L) << 0 << true << "BitBtn1";
        QTest::newRow("Close") << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L) << 0 << true << "BitBtn11";
        QTest::newRow("Read Flash") << QKeySequence(Qt::Key_F5) << 1 << true << "BitBtn2";
        QTest::newRow("Write Flash") << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F) << 2 << true << "BitBtn3";
        QTest::newRow("read Basic") << read << 0 << true << "BitBtn5";
        QTest::newRow("write Basic") << write << 0 << true << "BitBtn4";
        QTest::newRow("read Pedal Assist") << read << 1 << true << "BitBtn6";
        QTest::newRow("write Pedal Assist") << write << 1 << true << "BitBtn7";
        QTest::newRow("read Throttle") << read << 2 << true << "BitBtn8";
        QTest::newRow("write Throttle") << write << 2 << true << "BitBtn9";
        QTest::newRow("screenshot of Pedal Assist") << QKeySequence(Qt::Key_F12) << 1 << true << "Image25";
        QTest::newRow("read on the Help page") << read << 3 << true << "";
        QTest::newRow("screenshot on the Help page") << QKeySequence(Qt::Key_F12) << 3 << true << "";
        QTest::newRow("write on the Help page") << write << 3 << true << "";
        QTest::newRow("Read Flash while off") << QKeySequence(Qt::Key_F5) << 0 << false << "";
        QTest::newRow("write while off") << write << 0 << false << "";
        QTest::newRow("Write Flash while off") << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F) << 0 << false << "";
    }
    void shortcutsPressTheirButtons()
    {
        QFETCH(QKeySequence, keys);
        QFETCH(int, page);
        QFETCH(bool, buttonsOn);
        QFETCH(QString, pressed);
        Active a;
        QVERIFY(a.active);
        a.page(page);
        const QStringList buttons = {"BitBtn1", "BitBtn11", "BitBtn2", "BitBtn3", "BitBtn4",
                                     "BitBtn5", "BitBtn6",  "BitBtn7", "BitBtn8", "BitBtn9"};
        QList<std::shared_ptr<QSignalSpy>> spies;
        for (const QString &name : buttons) {
            auto *b = a.f.form->findChild<QPushButton *>(name);
            QVERIFY(b);
            // Not connected: pressing Connect or Close does nothing but be counted here.
            b->setEnabled(buttonsOn);
            spies << std::make_shared<QSignalSpy>(b, &QPushButton::clicked);
        }
        for (const char *name : {"Image24", "Image25", "Image26"})
            spies << std::make_shared<QSignalSpy>(a.f.form->findChild<ClickableImage *>(name),
                                                  &ClickableImage::clicked);
        a.ui().BitBtn1->setEnabled(true);
        a.ui().ComboBox1->setEditText(QString()); // no port: Connect says so and stops
        // Typed in a field, a list's text or the help text: the editors must not swallow the keys.
        QWidget *const typingIn[] = {a.ui().Edit1, a.ui().ComboBox8, a.ui().Edit28, a.ui().Memo1};
        typingIn[page]->setFocus();
        QVERIFY(QApplication::focusWidget());
        QTest::keySequence(QApplication::focusWidget(), keys);
        const QStringList all = buttons + QStringList{"Image24", "Image25", "Image26"};
        for (int i = 0; i < all.size(); ++i)
            QVERIFY2(spies[i]->count() == (all[i] == pressed ? 1 : 0), qPrintable(all[i]));
    }

    // The menu shortcuts of the desktop: Ctrl+O, Ctrl+S, Ctrl+F, Ctrl+P, F12, Ctrl+Q.
    void menuShortcutsDoTheirWork()
    {
        Active a;
        QVERIFY(a.active);
        QTest::keySequence(a.f.form.get(), QKeySequence(Qt::CTRL | Qt::Key_O));
        QVERIFY(a.f.form->parts().windows().Form5()->isVisible());
        a.f.form->parts().windows().Form5()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(a.f.form->parts().windows().Form5()));
        QTest::keyClick(a.f.form->parts().windows().Form5(), Qt::Key_Escape);
        QVERIFY(!a.f.form->parts().windows().Form5()->isVisible());
        a.f.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(a.f.form.get()));
        QTest::keySequence(a.f.form.get(), QKeySequence(Qt::CTRL | Qt::Key_S));
        QVERIFY(a.f.form->parts().windows().Form4()->isVisible());
        a.f.form->parts().windows().Form4()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(a.f.form->parts().windows().Form4()));
        QTest::keyClick(a.f.form->parts().windows().Form4(), Qt::Key_Escape);
        QVERIFY(!a.f.form->parts().windows().Form4()->isVisible());

        a.f.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(a.f.form.get()));
        QTest::keySequence(a.f.form.get(), QKeySequence(Qt::CTRL | Qt::Key_F));
        QVERIFY(a.f.form->parts().search() && a.f.form->parts().search()->isVisible());
        QTest::keyClick(a.f.form->parts().search(), Qt::Key_Escape);
        QVERIFY(!a.f.form->parts().search()->isVisible());

        a.f.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(a.f.form.get()));
        a.f.printFile = a.f.P + QStringLiteral("printed.pdf");
        QTest::keySequence(a.f.form.get(), QKeySequence(Qt::CTRL | Qt::Key_P));
        QVERIFY(QFileInfo(a.f.printFile).size() > 0);
        a.f.printFile.clear(); // the print dialog cancelled: nothing printed, nothing said
        QTest::keySequence(a.f.form.get(), QKeySequence(Qt::CTRL | Qt::Key_P));
        QVERIFY(a.f.messages.isEmpty());

        a.ui().ShowTraffic1->trigger();
        QVERIFY(a.f.form->parts().traffic().window()->isVisible());
        a.f.form->parts().traffic().window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(a.f.form->parts().traffic().window()));
        QTest::keyClick(a.f.form->parts().traffic().window(), Qt::Key_Escape);
        QVERIFY(!a.f.form->parts().traffic().window()->isVisible());

        a.f.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(a.f.form.get()));
        QTest::keySequence(a.f.form.get(), QKeySequence(Qt::CTRL | Qt::Key_Q));
        QVERIFY(!a.f.form->isVisible());
    }

    // F1 in a field shows its parameter's help on the Help page, the focus in the help text.
    void f1ShowsTheHelpOfTheField_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("heading"); // the help text's first line, French
        QTest::newRow("Limited Current") << "Edit1" << 0 << QString::fromUtf8("N° 2 Courant limite (A)");
        QTest::newRow("an assist level") << "Edit7" << 0 << QString::fromUtf8("N° 3 Niveaux d'assistance 0 à 9");
        QTest::newRow("Speed Limited, a list") << "ComboBox8" << 1 << QString::fromUtf8("N° 9 Vitesse maximale");
        QTest::newRow("Start Voltage") << "Edit28" << 2 << QString::fromUtf8("N° 18 Tension de début (x100mV)");
    }
    void f1ShowsTheHelpOfTheField()
    {
        QFETCH(QString, field);
        QFETCH(int, page);
        QFETCH(QString, heading);
        Active a(3);
        QVERIFY(a.active);
        a.page(page);
        QWidget *w = a.f.form->parts().controls().widget(field);
        w->setFocus();
        QTest::keyClick(a.focus(), Qt::Key_F1);
        QCOMPARE(a.ui().TabbedNotebook1->currentIndex(), 3);
        QVERIFY(a.ui().Memo1->isVisible());
        QCOMPARE(a.ui().Memo1->toPlainText().section(QLatin1Char('\n'), 0, 0), heading);
        QCOMPARE(a.focus(), static_cast<QWidget *>(a.ui().Memo1));
    }

    // Tab walks the whole Basic page: every field, help icon, the camera and both buttons.
    void tabReachesEveryControlOfTheBasicPage()
    {
        Active a;
        QVERIFY(a.active);
        a.ui().Parameterbuttonsenable1->trigger(); // the help icons on show
        a.page(0);
        a.ui().BitBtn4->setEnabled(true); // as when connected
        a.ui().BitBtn5->setEnabled(true);
        QWidget *page = a.ui().Panel3;
        QSet<QString> wanted;
        for (QWidget *w : page->findChildren<QWidget *>())
            if (w->isVisibleTo(page) && !w->objectName().isEmpty()
                && (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) || qobject_cast<QPushButton *>(w)
                    || w->objectName().startsWith(QLatin1String("Image"))))
                wanted.insert(w->objectName());
        for (const char *name : {"Edit1", "Edit11", "ComboBox3", "ComboBox5", "Edit22", "Image2", "Image5", "Image24",
                                 "BitBtn5", "BitBtn4"})
            QVERIFY2(wanted.contains(QLatin1String(name)), name); // the page is what the test thinks it is
        a.ui().Edit1->setFocus();
        QSet<QString> reached;
        for (int i = 0; i < 400 && !(wanted - reached).isEmpty(); ++i) {
            QWidget *f = a.focus();
            QVERIFY(f);
            // A list's own line edit stands for its list.
            QWidget *named = f->objectName().isEmpty() && f->parentWidget() ? f->parentWidget() : f;
            reached.insert(named->objectName());
            QTest::keyClick(f, Qt::Key_Tab);
        }
        const QSet<QString> missing = wanted - reached;
        QVERIFY2(missing.isEmpty(), qPrintable(QStringList(missing.values()).join(", ")));
    }

    // Help > "Keyboard shortcuts" lists them with the captions of the current language.
    void theListNamesEveryShortcut()
    {
        Active a;
        QVERIFY(a.active);
        a.ui().KeyboardShortcuts1->trigger();
        QCOMPARE(a.f.messages.size(), 1);
        QCOMPARE(a.f.messages[0].title, QStringLiteral("Keyboard shortcuts"));
        const QStringList lines = a.f.messages[0].text.split('\n');
        for (const char *line :
             {"Ctrl+L: Connect", "Ctrl+Shift+L: Close", "F5: Read Flash", "Ctrl+Shift+F: Write Flash",
              "Ctrl+R: Read this page", "Ctrl+Shift+W: Write this page", "F12: Screenshot", "Ctrl+O: Load",
              "Ctrl+S: Save", "Ctrl+P: Print...", "Ctrl+F: Search...", "Ctrl+Z: Undo",
              "F1: Help for the field in focus", "Ctrl+Tab: Next page", "Ctrl+Q: Bye", "Ctrl+Shift+P: Export PDF...",
              "Ctrl+Shift+O: Restore backup...", "Ctrl+Shift+K: Check connection..."})
            QVERIFY2(lines.contains(QLatin1String(line)), line);
        a.ui().cl_box->setCurrentIndex(1);
        a.f.messages.clear();
        a.ui().KeyboardShortcuts1->trigger();
        QCOMPARE(a.f.messages[0].title, QStringLiteral("Tastenkürzel"));
        QVERIFY2(a.f.messages[0].text.contains(QStringLiteral(": Diese Seite lesen")),
                 qPrintable(a.f.messages[0].text));
    }

    // After a message box the focus is back where the action started.
    void focusReturnsAfterAMessage()
    {
        Active a;
        QVERIFY(a.active);
        a.page(0);
        a.ui().Edit1->setFocus();
        a.ui().Mersion1->trigger(); // "Custom version": a message box
        QCOMPARE(a.f.messages.size(), 1);
        QCOMPARE(a.focus(), static_cast<QWidget *>(a.ui().Edit1));
        // Moved away while the box was up (as the box itself takes the focus): it comes back.
        a.f.onMessage = [&](const ShownMessage &) { a.ui().cl_box->setFocus(); };
        a.ui().Edit7->setFocus();
        a.ui().Mersion1->trigger();
        QCOMPARE(a.focus(), static_cast<QWidget *>(a.ui().Edit7));
    }

    // A control that is off when the box closes gets the focus back when it is on again, unless
    // the user has gone elsewhere meanwhile.
    void focusReturnsWhenTheControlIsOnAgain()
    {
        Active a;
        QVERIFY(a.active);
        a.page(0);
        for (bool userMovesOn : {false, true}) {
            a.ui().Edit1->setFocus();
            a.f.onMessage = [&](const ShownMessage &) { a.ui().Edit1->setEnabled(false); };
            a.ui().Mersion1->trigger();
            if (userMovesOn)
                a.ui().Edit7->setFocus();
            a.ui().Edit1->setEnabled(true);
            a.f.form->parts().keyboard().controlsChanged();
            QCOMPARE(a.focus(), static_cast<QWidget *>(userMovesOn ? a.ui().Edit7 : a.ui().Edit1));
            // Paid or dropped: nothing more happens later.
            a.ui().Edit12->setFocus();
            a.f.form->parts().keyboard().controlsChanged();
            QCOMPARE(a.focus(), static_cast<QWidget *>(a.ui().Edit12));
        }
    }

    // The search finds a caption, a key and a word of the help texts, in the current language;
    // Enter brings the page forward with the focus in the field.
    void searchFindsAndGoesThere_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("first"); // the first row found
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("field");
        QTest::newRow("a caption") << 0 << "limited curr"
                                   << "Limited Current(A) - Basic (LC)" << 0 << "Edit1";
        QTest::newRow("a key") << 0 << "alc3"
                               << "Assist3 Limit Current(%) - Basic (ALC3)" << 0 << "Edit5";
        QTest::newRow("a help word") << 0 << "crossing"
                                     << "Time of Stop(x10ms) - Pedal Assist (TS)" << 1 << "Edit25";
        QTest::newRow("a French caption") << 3 << "courant lim"
                                          << "Courant lim.(A) - Base (LC)" << 0 << "Edit1";
        QTest::newRow("a key on another page") << 0 << "sdn"
                                               << "Startup Degree(Signal No.) - Pedal Assist (SDN)" << 1 << "Edit24";
    }
    void searchFindsAndGoesThere()
    {
        QFETCH(int, language);
        QFETCH(QString, text);
        QFETCH(QString, first);
        QFETCH(int, page);
        QFETCH(QString, field);
        Active a(language);
        QVERIFY(a.active);
        a.page(3);
        a.ui().Search1->trigger();
        ParameterSearch *search = a.f.form->parts().search();
        QVERIFY(search && search->isVisible());
        QTest::keyClicks(search->query(), text);
        QVERIFY(search->results()->count() > 0);
        QCOMPARE(search->results()->item(0)->text(), first);
        QTest::keyClick(search->query(), Qt::Key_Return);
        QVERIFY(!search->isVisible());
        QCOMPARE(a.ui().TabbedNotebook1->currentIndex(), page);
        QWidget *in = a.f.form->focusWidget();
        QVERIFY(in == a.f.form->parts().controls().widget(field)
                || (in && in->parentWidget() == a.f.form->parts().controls().widget(field)));
        // Nothing matches: said so, and Enter goes nowhere.
        a.ui().Search1->trigger();
        search->query()->setText(QStringLiteral("zzqx"));
        QCOMPARE(search->results()->count(), 1);
        QCOMPARE(search->results()->item(0)->flags(), Qt::NoItemFlags);
        QTest::keyClick(search->query(), Qt::Key_Return);
        QVERIFY(search->isVisible());
    }

    // The sheet, printed or as a PDF: the title, the date, every caption in the chosen language
    // with its value as the page shows it.
    void theSheetReadsBack()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        Active a(3);
        QVERIFY(a.active);
        a.ui().Edit1->setText(QStringLiteral("25"));
        a.ui().ComboBox8->setCurrentIndex(a.ui().ComboBox8->findText(QStringLiteral("25Km/H")));
        a.ui().ComboBox11->setCurrentIndex(1);
        a.f.saveFile = a.f.P + QStringLiteral("sheet.pdf");
        a.ui().ExportPdf1->trigger();
        QCOMPARE(a.f.suggestedPdf, QStringLiteral("parametres-2015-03-05.pdf")); // in the chosen language
        QCOMPARE(a.f.messages.size(), 1);
        QCOMPARE(a.f.messages[0].text,
                 QStringLiteral("La fiche des paramètres a été enregistrée sous %1.").arg(a.f.P + "sheet.pdf"));
        a.f.printFile = a.f.P + QStringLiteral("printed.pdf");
        a.ui().Print1->trigger();
        QCOMPARE(a.f.messages.size(), 1);
        for (const QString &file : {QStringLiteral("sheet.pdf"), QStringLiteral("printed.pdf")}) {
            const QString text = pdfText(a.f.P + file).value_or(QString()).simplified();
            for (const char *part : {"Paramètres du contrôleur", "Ostrel QRDxx Controller System", "2015-03-05 14:07",
                                     "Non connecté : les valeurs sont celles des pages.", "Paramètre", "Valeur",
                                     "Courant lim.(A) 25 A", "Vitesse max 25Km/H"})
                QVERIFY2(text.contains(QString::fromUtf8(part)), qPrintable(file + ": " + part + "\n" + text));
        }
        // A file that cannot be written: said, with the reason.
        a.f.saveFile = a.f.P + QStringLiteral("no/such/folder/sheet.pdf");
        a.ui().ExportPdf1->trigger();
        QCOMPARE(a.f.messages.size(), 2);
        QCOMPARE(a.f.messages[1].kind, MessageKind::Error);
        QVERIFY2(a.f.messages[1].text.contains(a.f.P + "no/such/folder/sheet.pdf"), qPrintable(a.f.messages[1].text));
    }

    // Export PDF, "Restore backup..." and "Check connection..." have their keys in the window.
    void menuEntriesWithoutButtonsHaveKeys_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QKeySequence>("keys");
        QTest::newRow("Export PDF") << "ExportPdf1" << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P);
        QTest::newRow("Restore backup") << "RestoreBackup1" << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O);
        QTest::newRow("Check connection") << "CheckConnection1" << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K);
    }
    void menuEntriesWithoutButtonsHaveKeys()
    {
        QFETCH(QString, entry);
        QFETCH(QKeySequence, keys);
        Active a;
        QVERIFY(a.active);
        auto *action = a.f.form->findChild<QAction *>(entry);
        QVERIFY(action);
        // Stopped before its work: only the trigger is counted here.
        action->setEnabled(true);
        QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
        QSignalSpy triggered(action, &QAction::triggered);
        a.ui().Edit1->setFocus(); // typed in a field: the field must not take the keys
        QTest::keySequence(a.focus(), keys);
        QCOMPARE(triggered.count(), 1);
    }

    // File > Load by keyboard alone: Enter or Space on a file loads it; a file saved in the same
    // session is listed when the window is opened again; Enter in the Save window saves.
    void loadAndSaveByKeyboard_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void loadAndSaveByKeyboard()
    {
        QFETCH(int, key);
        Active a;
        QVERIFY(a.active);
        QDir::setCurrent(a.f.P);
        TForm5 *load = a.f.form->parts().windows().Form5();
        TForm4 *save = a.f.form->parts().windows().Form4();
        // The Load window seen once before the file exists.
        QTest::keySequence(a.f.form.get(), QKeySequence::Open);
        QVERIFY(load->isVisible());
        load->setDirectory(a.f.P);
        QVERIFY(load->ui()->FileListBox1->findItems(QStringLiteral("shop.el"), Qt::MatchExactly).isEmpty());
        load->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(load));
        QTest::keyClick(load, Qt::Key_Escape);
        QVERIFY(!load->isVisible());

        // Saved by typing its name and Enter.
        a.ui().Edit1->setText(QStringLiteral("17"));
        a.f.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(a.f.form.get()));
        QTest::keySequence(a.f.form.get(), QKeySequence::Save);
        QVERIFY(save->isVisible());
        save->setDirectory(a.f.P);
        save->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(save));
        save->ui()->Edit1->setFocus();
        QTest::keyClicks(save->ui()->Edit1, QStringLiteral("shop.el"));
        QTest::keyClick(save->ui()->Edit1, Qt::Key_Return);
        QVERIFY(!save->isVisible());
        QVERIFY(a.f.read("shop.el").contains("LC=17\r\n"));
        // Enter on the focused Save button saves as well.
        a.ui().Edit1->setText(QStringLiteral("18"));
        save->show();
        save->ui()->Edit1->setText(QStringLiteral("other.el"));
        save->ui()->BitBtn1->setFocus();
        QTest::keyClick(save->ui()->BitBtn1, Qt::Key_Return);
        QVERIFY(!save->isVisible());
        QVERIFY(a.f.read("other.el").contains("LC=18\r\n"));

        // Opened again: the new file is there; the key on it loads it.
        a.ui().Edit1->setText(QStringLiteral("25"));
        a.f.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(a.f.form.get()));
        QTest::keySequence(a.f.form.get(), QKeySequence::Open);
        QVERIFY(load->isVisible());
        load->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(load));
        QListWidget *files = load->ui()->FileListBox1;
        const QList<QListWidgetItem *> found = files->findItems(QStringLiteral("shop.el"), Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        files->setFocus();
        files->setCurrentItem(found[0], QItemSelectionModel::NoUpdate); // where the arrow keys left it
        QTest::keyClick(files, Qt::Key(key));
        QVERIFY(!load->isVisible());
        QCOMPARE(a.ui().Edit1->text(), QStringLiteral("17"));
    }

    // About: a button takes the focus, Escape or Enter closes it; it says which version is this
    // program's and its licence, beside the designed lines.
    void aboutByKeyboard()
    {
        Active a(1);
        QVERIFY(a.active);
        TForm3 *about = a.f.form->parts().windows().Form3();
        for (int key : {int(Qt::Key_Escape), int(Qt::Key_Return)}) {
            a.f.form->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(a.f.form.get()));
            a.ui().c1->trigger();
            QVERIFY(about->isVisible());
            QVERIFY(QTest::qWaitForWindowActive(about));
            auto *button = qobject_cast<QPushButton *>(QApplication::focusWidget());
            QVERIFY2(button && button->window() == about, "no button of About has the focus");
            QCOMPARE(button->text(), QStringLiteral("OK"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
            QVERIFY(!about->isVisible());
        }
        QCOMPARE(about->findChild<QLabel *>("Label1")->text(), QStringLiteral("Controllerst    V1.00.01"));
        const QString version = about->findChild<QLabel *>("ProgramVersion")->text();
        QVERIFY2(QRegularExpression(QStringLiteral("^Version dieses Programms: \\d+\\.\\d+\\.\\d+$"))
                     .match(version)
                     .hasMatch(),
                 qPrintable(version));
        QCOMPARE(about->findChild<QLabel *>("ProgramLicence")->text(),
                 QStringLiteral("Lizenz: freie Software unter der GNU General Public License, Version 3 oder später"));
        // Nothing is cut: the licence and the button lie inside the window.
        for (const char *name : {"ProgramLicence", "CloseButton", "Label1", "Label2"})
            QVERIFY2(about->rect().contains(about->findChild<QWidget *>(name)->geometry()), name);
        for (const char *name : {"Label1", "Label2", "ProgramVersion", "ProgramLicence"}) {
            auto *line = about->findChild<QLabel *>(name);
            QVERIFY2(line->width() >= line->sizeHint().width() || line->wordWrap(), name);
        }
    }

    // The help text area gives up Tab; Ctrl+Tab turns the page with the focus on the new page.
    void theHelpAreaGivesUpTab()
    {
        Active a;
        QVERIFY(a.active);
        a.page(3);
        QPlainTextEdit *memo = a.ui().Memo1;
        memo->setPlainText(QStringLiteral("Help"));
        memo->setFocus();
        QTest::keyClick(memo, Qt::Key_Tab);
        QVERIFY(a.focus() != memo);
        QCOMPARE(memo->toPlainText(), QStringLiteral("Help"));
        memo->setFocus();
        QTest::keyClick(memo, Qt::Key_Tab, Qt::ShiftModifier);
        QVERIFY(a.focus() != memo);
        QCOMPARE(memo->toPlainText(), QStringLiteral("Help"));
        // Ctrl+Tab from the help text and from the right-hand panel: the focus goes to the page.
        for (QWidget *from : {static_cast<QWidget *>(memo), static_cast<QWidget *>(a.ui().ComboBox2)}) {
            a.page(3);
            from->setFocus();
            QTest::keyClick(a.focus(), Qt::Key_Tab, Qt::ControlModifier);
            QCOMPARE(a.ui().TabbedNotebook1->currentIndex(), 0);
            QVERIFY2(a.ui().TabbedNotebook1->widget(0)->isAncestorOf(a.focus()), qPrintable(a.focus()->objectName()));
        }
        QTest::keyClick(a.focus(), Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(a.ui().TabbedNotebook1->currentIndex(), 3);
        QCOMPARE(a.focus(), static_cast<QWidget *>(memo));
    }

    // A review that lists changes is answered by the keyboard alone, in every language: the
    // focus starts in the table, Tab leaves it for the check boxes and then the buttons, each
    // box and button has a letter of its own, and Alt with the take button's letter loads.
    void aReviewIsConfirmedByKeysAlone_data() { menusHaveAcceleratorsInEveryLanguage_data(); }
    void aReviewIsConfirmedByKeysAlone()
    {
        QFETCH(int, language);
        Active a(language);
        QVERIFY(a.active);
        a.f.put(QStringLiteral("shop.el"), "[Basic]\r\nLC=17\r\n");
        a.ui().Edit1->setText(QStringLiteral("25"));
        QStringList path;    // where Tab and Shift+Tab took the focus
        QStringList letters; // each box's and button's letter, boxes first
        ChangesAnswer answered;
        a.f.answerChanges = [&](const ChangesRequest &request) {
            ChangesDialog d(a.f.form.get(), request);
            d.show();
            d.activateWindow();
            if (!QTest::qWaitFor([&d] { return d.isActiveWindow(); }))
                return ChangesAnswer{};
            const QList<QCheckBox *> boxes = d.findChildren<QCheckBox *>();
            QList<QPushButton *> buttons;
            for (const QString &caption : request.buttons)
                for (QPushButton *b : d.findChildren<QPushButton *>())
                    if (shownCaption(b->text()) == caption)
                        buttons << b;
            const auto where = [&] {
                QWidget *w = QApplication::focusWidget();
                if (qobject_cast<QTableWidget *>(w))
                    return QStringLiteral("table");
                if (const qsizetype i = boxes.indexOf(w); i >= 0)
                    return QStringLiteral("box %1").arg(i + 1);
                if (const qsizetype i = buttons.indexOf(w); i >= 0)
                    return QStringLiteral("button %1").arg(i + 1);
                return QStringLiteral("elsewhere ")
                       + (w ? w->metaObject()->className() + QStringLiteral(" ") + w->objectName()
                            : QStringLiteral("none"));
            };
            path << where();
            for (int i = 0; i < 4; ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                path << where();
            }
            for (int i = 0; i < 4; ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
                path << where();
            }
            for (QAbstractButton *b : boxes)
                letters << acceleratorOf(b->text()).value_or(QChar()).toUpper();
            for (QAbstractButton *b : buttons)
                letters << acceleratorOf(b->text()).value_or(QChar()).toUpper();
            const QChar take =
                buttons.isEmpty() ? QChar() : acceleratorOf(buttons[0]->text()).value_or(QChar()).toUpper();
            if (take.isLetterOrNumber()) {
                // The button clicks a moment later, as it shows itself pressed first.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key(take.unicode()), Qt::AltModifier);
                if (!QTest::qWaitFor([&d] { return d.isHidden(); }))
                    return ChangesAnswer{};
            }
            answered = d.answer();
            return answered;
        };
        a.f.form->parts().files().LoadParameterFile(a.f.P + QStringLiteral("shop.el"));
        QCOMPARE(a.f.changes.size(), 1);
        QCOMPARE(path,
                 (QStringList{"table", "box 1", "box 2", "box 3", "button 1", "box 3", "box 2", "box 1", "table"}));
        QCOMPARE(letters.size(), 5);
        for (const QString &letter : letters)
            QVERIFY2(!letter.isEmpty() && letter[0].isLetterOrNumber(), qPrintable(letters.join(QLatin1Char(' '))));
        QCOMPARE(QSet<QString>(letters.begin(), letters.end()).size(), 5);
        QCOMPARE(answered.button, 0);
        QCOMPARE(a.ui().Edit1->text(), QStringLiteral("17"));
    }

    // A key whose button cannot act now says why in the status bar instead of doing nothing.
    void aKeyThatCannotActSaysWhy_data()
    {
        QTest::addColumn<int>("state"); // 0 not connected, 1 Connect waiting, 2 a transfer running
        QTest::addColumn<QByteArray>("language");
        QTest::addColumn<QString>("said"); // %1: the port
        QTest::newRow("not connected") << 0 << QByteArray("0")
                                       << "F5 does nothing now: no controller is connected. Press Connect first.";
        QTest::newRow("not connected, German")
            << 0 << QByteArray("1")
            << "F5 geht gerade nicht: Es ist kein Controller verbunden. Drück zuerst auf Verbinden.";
        QTest::newRow("waiting") << 1 << QByteArray("0")
                                 << "F5 does nothing now: the controller on %1 has not answered yet.";
        QTest::newRow("waiting, Turkish")
            << 1 << QByteArray("7") << "F5 şu anda bir şey yapmaz: %1 portundaki kontrolcü henüz yanıt vermedi.";
        QTest::newRow("transfer") << 2 << QByteArray("0")
                                  << "F5 does nothing now: a transfer is under way. Press it again when it has ended.";
    }
    void aKeyThatCannotActSaysWhy()
    {
        QFETCH(int, state);
        QFETCH(QByteArray, language);
        QFETCH(QString, said);
        VirtualControllerOptions o;
        o.silent = state == 1;
        Connected c(o, [&](FormFixture &f) { f.put("language.txt", language + "\r\n"); });
        c.form().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&c.form()));
        if (state == 1)
            c.ui().BitBtn1->click();
        if (state == 2) {
            QVERIFY(c.connect());
            c.ui().BitBtn2->click();
            QVERIFY(!c.ui().BitBtn2->isEnabled());
        }
        const int requests = c.requests();
        QTest::keyClick(&c.form(), Qt::Key_F5);
        QCOMPARE(c.form().parts().status().text(), said.arg(c.controller.path));
        if (state != 2)
            QCOMPARE(c.requests(), requests);
    }

    // The questions that can lead to a write or a loss (the unread-write question, the review,
    // "Discard changes?") take the harmless last button on Enter and on Escape alike.
    void enterAndEscapeChooseTheHarmlessAnswer_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Escape") << int(Qt::Key_Escape);
    }
    void enterAndEscapeChooseTheHarmlessAnswer()
    {
        QFETCH(int, key);
        const auto pressLater = [key] {
            QTimer::singleShot(200, [key] {
                if (QWidget *w = QApplication::activeModalWidget())
                    QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, Qt::Key(key));
            });
        };
        const AppEnv env = AppEnv::forProgram(places::Places::portable(QDir::tempPath()));
        QWidget parent;
        parent.show();
        pressLater();
        QCOMPARE(env.ask(&parent, QStringLiteral("Discard changes?"), {QStringLiteral("Yes"), QStringLiteral("No")}),
                 1);
        pressLater();
        QCOMPARE(
            env.ask(&parent, QStringLiteral("Read first?"),
                    {QStringLiteral("Read, back up and write"), QStringLiteral("Write"), QStringLiteral("Cancel")}),
            2);
        ChangesRequest review;
        review.title = review.heading = QStringLiteral("31 values will change:");
        review.columns = {QStringLiteral("Parameter"), QStringLiteral("New")};
        review.rows = {{QStringLiteral("Limited Current(A)"), QStringLiteral("10 A")}};
        review.buttons = {QStringLiteral("Write"), QStringLiteral("Cancel")};
        pressLater();
        const int answer = env.showChanges(&parent, review).button;
        QVERIFY2(answer == 1 || answer == -1, qPrintable(QString::number(answer))); // Cancel, or closed: never Write
    }
};

QTEST_MAIN(TestKeyboard)
#include "test_keyboard.moc"
