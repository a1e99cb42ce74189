// Caption switching, help icons, FAQ, "==>", edit mode and the shipped language pack.
#include "core/lang/langfiles.h"
#include "formfixture.h"
#include "window/link/statusview.h"
#include "window/params/marks.h"
#include "window/params/review.h"
#include "window/params/valuetext.h"
#include <QDirIterator>
#include <QFileDialog>
#include <QLayout>
#include <QLibraryInfo>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QStringDecoder>
#include <QTranslator>

namespace {
// Gives a test a running form in one line. The fixture is started in the constructor, so whatever
// must lie on disk before the start cannot be put there through this struct; fileLanguages() uses
// a bare FormFixture for that reason. With no language.txt put first, the form comes up in German,
// which many tests below rely on.
struct Started {
    // `pack` goes straight to the fixture; emptyLanguageFolderEmptiesTheFileCaptions() passes
    // false to run with no caption or help files.
    explicit Started(bool pack = true) : f(pack)
    {
        f.start();
        // The form is used only after start(). Timer2 is stopped so that its ticks cannot change
        // the form while a test is comparing it.
        f.form->Timer2.stop();
        // Drops what the start itself reported, so that a test can compare the whole list or its
        // size and find only its own messages.
        f.messages.clear();
    }
    TForm1 &form() { return *f.form; }
    FormControls &ui() { return f.ui(); }
    // Goes through the box, so the switch runs by the box's own change signal. Choosing the index
    // already on show emits nothing and therefore switches nothing. Indexes 0 to 7 are the entries
    // of Folders; 8 is the English with fixed captions.
    void choose(int index) { ui().cl_box->setCurrentIndex(index); }
    // Plain text from a Qt editor has LF line ends, whatever the file had. Comparisons with raw
    // help texts must therefore turn CR LF into LF first.
    QString memo() { return ui().Memo1->toPlainText(); }
    FormFixture f;
};

// The caption a language file should yield, read here without the program's own reader so that the
// two can be held against each other. trimmed() takes off the line end of the file. A file that
// cannot be opened gives a null string, which compares equal to an empty caption.
QString fileCaption(const QString &P, const QString &folder, const QString &file)
{
    QFile in(P + "language/" + folder + "/" + file + ".txt");
    return in.open(QIODevice::ReadOnly) ? QString::fromUtf8(in.readAll()).trimmed() : QString();
}

// The position is the language's index in the box and in language.txt, so the order must not
// change: Folders[1] is "ger" because index 1 is German. shippedPackIsComplete() also walks this
// list, so a folder added here is checked there too.
const char *const Folders[] = {"eng", "ger", "esp", "french", "italy", "portugues", "swedish", "tuerkisch"};
} // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name with _data first to
// fill its table. The class has no fields: each test that needs a form builds its own, so tests
// can be run singly and in any order.
class TestLanguage : public QObject
{
    Q_OBJECT
private slots:
    void fileLanguages_data()
    {
        // The memo is checked by its start and its end only, so a row need not carry the whole
        // text. The other columns are menu captions that do not come from the pack's files and so
        // have to be written out here.
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("memoStart");
        QTest::addColumn<QString>("memoEnd");
        QTest::addColumn<QString>("startProgram");
        QTest::addColumn<QString>("iconsItem");
        QTest::addColumn<QString>("asText");
        // Shared by the five rows whose memo opens in English: 0, 3, 4, 5 and 6. For 4 to 6 the
        // expected end, "icons.", is also the end of this text, so a memo holding just this text
        // passes both checks.
        const QString introA = "Help topics\nActivate the help section by pressing F2\nor using the menu \"Help -> "
                               "Show parameter\" icons.";
        QTest::newRow("English")
            << 0 << introA
            << "icons.\n\nMany thank you to everyone who has helped, to display all the information in the programm."
            << "Run Program"
            << "Show parameter icons"
            << "Show parameter as text";
        QTest::newRow("Deutsch") << 1 << "Viel Erfolg mit diesem Programm. \n\nDer Hilfebereich"
                                 << "eingebelendet werden.\nVielen Dank an alle die geholfen haben, all die "
                                    "Informationen im Programm anzuzeigen."
                                 << "Starte Programm"
                                 << "Zeige Parametererklärungen"
                                 << "Zeige Parameter als Text";
        // The strings are compared letter by letter, so their spelling here has to match what the
        // program shows, odd or not.
        QTest::newRow("Espanol") << 2 << "Área de ayuda\n"
                                 << "abre el aerea de ayuda con F2"
                                 << "Run Program"
                                 << "Sho parameter help"
                                 << "Show parameter as text";
        QTest::newRow("Francais")
            << 3 << introA
            << "icons.\nAfficher Merci à tous ceux qui ont aidé, toutes les informations dans le programme."
            << "Run Program"
            << "Show parameter icons"
            << "Show parameter as text";
        QTest::newRow("Italy") << 4 << introA << "icons."
                               << "Run Program"
                               << "Show parameter icons"
                               << "Show parameter as text";
        QTest::newRow("Portugues") << 5 << introA << "icons."
                                   << "Run Program"
                                   << "Show parameter icons"
                                   << "Show parameter as text";
        QTest::newRow("Swedish") << 6 << introA << "icons."
                                 << "Run Program"
                                 << "Show parameter icons"
                                 << "Show parameter as text";
        // This row expects German memo and menu texts beside an English "Show parameter as text";
        // the pack's own files are checked apart from that, through the folder "tuerkisch".
        QTest::newRow("Tuerkisch")
            << 7 << "Der Hilfebereich \nkann mit einem\n\n         >> Doppelklick<<\n\nausgebelendet werden."
            << "ausgebelendet werden."
            << "Starte Programm"
            << "Zeige Parametererklärungen"
            << "Show parameter as text";
    }
    void fileLanguages()
    {
        QFETCH(int, index);
        QFETCH(QString, memoStart);
        QFETCH(QString, memoEnd);
        QFETCH(QString, startProgram);
        QFETCH(QString, iconsItem);
        QFETCH(QString, asText);
        FormFixture f;
        // Has to be in place before start(), which takes the language from it. It is written
        // without a line end, so the CR LF found later proves that the switch wrote the file anew.
        f.put("language.txt", QByteArray::number(index));
        f.start();
        f.form->Timer2.stop();
        FormControls &u = f.ui();
        // Leaves the help page first, so that finding page 3 afterwards shows that the switch
        // itself turned to it.
        u.TabbedNotebook1->setCurrentIndex(0);
        f.form->change_language(); // as the box's own change does; Spanish keeps the designed icon item
        QCOMPARE(f.read("language.txt"), QByteArray::number(index) + "\r\n");
        QCOMPARE(u.TabbedNotebook1->currentIndex(), 3);
        QVERIFY2(u.Memo1->toPlainText().startsWith(memoStart), qPrintable(u.Memo1->toPlainText()));
        QVERIFY2(u.Memo1->toPlainText().endsWith(memoEnd), qPrintable(u.Memo1->toPlainText()));
        QCOMPARE(shownCaption(u.Startprogram1->text()), startProgram);
        QCOMPARE(shownCaption(u.Parameterbuttonsenable1->text()), iconsItem);
        QCOMPARE(shownCaption(u.speichern1->text()), asText);
        QCOMPARE(shownCaption(u.c1->text()), QStringLiteral("(c)"));
        // From here on the expected captions are read from the same folder the form was given. A
        // changed wording in the pack therefore needs no change here, only a changed pairing of
        // file and control does, such as label_34 with Label44.
        const QString folder = QLatin1String(Folders[index]);
        QCOMPARE(u.Label12->text(), fileCaption(f.P, folder, "label_1"));
        QCOMPARE(u.Label44->text(), fileCaption(f.P, folder, "label_34"));
        QCOMPARE(u.GroupBox2->title(), fileCaption(f.P, folder, "label_39"));
        QCOMPARE(shownCaption(u.Bye1->text()), fileCaption(f.P, folder, "menu_4"));
        QCOMPARE(u.BitBtn9->text(), fileCaption(f.P, folder, "btn_write"));
        QCOMPARE(u.TabbedNotebook1->tabText(2), fileCaption(f.P, folder, "tab_3"));
        // The fourth tab has no file and keeps this word in each of the eight languages, while the
        // first three take tab_1 to tab_3.
        QCOMPARE(u.TabbedNotebook1->tabText(3), QStringLiteral("Help"));
        QCOMPARE(f.form->parts().language().helpText(23), lang::ReadHelpText(f.form->env().places, index, 23));
        // FAQ texts share the reader of the help texts under numbers raised by 100: FAQ 4 is asked
        // for as 104.
        QCOMPARE(f.form->parts().language().faqText(4), lang::ReadHelpText(f.form->env().places, index, 104));
        // Left alone by every switch.
        QCOMPARE(shownCaption(u.Editmode1->text()), QStringLiteral("Edit mode"));
        QCOMPARE(u.Label6->text(), QStringLiteral("Manufacturer:"));
        QCOMPARE(f.form->windowTitle(), QStringLiteral("Ostrel QRDxx Controller System"));
    }

    void orgEnglishUsesFixedCaptionsAndTheEnglishHelp()
    {
        // Starting in German matters: a caption the switch leaves alone then still shows German,
        // and can be told from one that was set to English.
        Started s; // German first
        const QString bye = shownCaption(s.ui().Bye1->text());
        const QString network = s.ui().GroupBox1->title();
        // Index 8 has no entry in Folders. Its captions are literals in the program, and its help
        // texts are those of index 0.
        s.choose(8);
        FormControls &u = s.ui();
        QCOMPARE(s.memo(), QStringLiteral("Help topics\nActivate the help section by pressing F2\nor using the menu "
                                          "\"Help -> Show parameter\" icons."));
        QCOMPARE(u.TabbedNotebook1->tabText(0), QStringLiteral("Basic"));
        QCOMPARE(u.Label46->text(), QStringLiteral("Language"));
        QCOMPARE(shownCaption(u.File1->title()), QStringLiteral("File"));
        QCOMPARE(u.Label16->text(), QStringLiteral("Assit0:"));
        QCOMPARE(u.Label5->text(), QStringLiteral("Bandrate:"));
        QCOMPARE(u.BitBtn11->text(), QStringLiteral("Close"));
        QCOMPARE(shownCaption(u.dfgdfg1->text()), QStringLiteral("Connect to system"));
        // Bye1 and GroupBox1 are not among the fixed captions, so both still hold what the
        // language before put there.
        QCOMPARE(shownCaption(u.Bye1->text()), bye);
        QCOMPARE(u.GroupBox1->title(), network);
        QCOMPARE(s.form().parts().language().helpText(1), lang::ReadHelpText(s.f.form->env().places, 0, 1));
        // Without this the comparison above would also pass if both sides were empty.
        QVERIFY(!s.form().parts().language().helpText(1).isEmpty());
    }

    // Typed text that names no language switches to none and is not stored as a choice.
    void typedTextWithoutEntry()
    {
        Started s;
        // A language other than the starting one, so that language.txt is written once with a
        // known value, 3, before anything is typed.
        s.choose(3);
        const QString caption = s.ui().Label12->text();
        s.ui().TabbedNotebook1->setCurrentIndex(0);
        s.ui().cl_box->setFocus();
        // With the old entry selected, the first key replaces it; otherwise the letters would be
        // added to the entry's text.
        s.ui().cl_box->lineEdit()->selectAll();
        QTest::keyClicks(s.ui().cl_box, QStringLiteral("Klingon"));
        // -1 is the index of a box whose text matches no entry. The switch still runs and turns to
        // the help page, but the file keeps 3 and the captions stay French.
        QCOMPARE(s.form().parts().language().index(), -1);
        QCOMPARE(s.f.read("language.txt"), QByteArray("3\r\n"));
        QCOMPARE(s.ui().TabbedNotebook1->currentIndex(), 3);
        QCOMPARE(s.ui().Label12->text(), caption);
        QVERIFY(s.f.messages.isEmpty());
    }

    // The status bar says what it said in the new language at once, not from its next change on;
    // what filled the text (here the reason) stays.
    void statusFollowsTheLanguageAtOnce()
    {
        Started s; // German
        QCOMPARE(s.form().parts().status().text(), QStringLiteral("Nicht verbunden"));
        s.choose(0);
        QCOMPARE(s.form().parts().status().text(), QStringLiteral("Not connected"));
        // Emits the session's signal directly, so no port or controller is needed. The reason is
        // one the program has no translation for, which is why the same words in brackets are
        // expected in German and in French while the sentence around them changes.
        emit s.form().session().linkLost(QStringLiteral("Input/output error")); // as the session says it
        s.choose(1);
        QCOMPARE(s.form().parts().status().text(),
                 QStringLiteral(
                     "Die Verbindung zum Controller ist abgebrochen (Input/output error). Prüfe Kabel und Port."));
        s.choose(3);
        QCOMPARE(
            s.form().parts().status().text(),
            QStringLiteral(
                "La connexion avec le contrôleur a été perdue (Input/output error). Vérifiez le câble et le port."));
    }

    // Qt's own texts, such as the standard buttons of its dialogs, follow the language: from the
    // system's translation of Qt (Debian: qt6-translations-l10n), or the program's own.
    void qtTextsFollowTheLanguage()
    {
        const QString translations = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QLatin1Char('/');
        // The German catalogue belongs to the Qt installation. Without it "Cancel" would stay
        // English and the test would fail for a reason outside the program, so it is skipped.
        if (!QFileInfo::exists(translations + "qtbase_de.qm"))
            QSKIP("Qt's German translation (qtbase_de.qm) is not installed");
        // A function and not a stored string: the translators installed at the time of each call
        // decide the answer, so it must be asked again after each switch.
        const auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
        Started s; // German
        QCOMPARE(cancel(), QStringLiteral("Abbrechen"));
        s.choose(0);
        QCOMPARE(cancel(), QStringLiteral("Cancel"));
        s.choose(1);
        QCOMPARE(cancel(), QStringLiteral("Abbrechen"));
        // With no translation of Qt installed, translate() hands back its source text, which is
        // the English caption.
        s.choose(8);
        QCOMPARE(cancel(), QStringLiteral("Cancel"));
        // Debian ships none for Portuguese and Swedish: the program brings its own.
        const auto yes = [] { return QCoreApplication::translate("QPlatformTheme", "&Yes"); };
        const auto paste = [] { return QCoreApplication::translate("QLineEdit", "&Paste"); };
        s.choose(5);
        QCOMPARE(cancel(), QStringLiteral("Cancelar"));
        QCOMPARE(yes(), QStringLiteral("&Sim"));
        QCOMPARE(paste(), QStringLiteral("C&olar"));
        s.choose(6);
        QCOMPARE(cancel(), QStringLiteral("Avbryt"));
        QCOMPARE(yes(), QStringLiteral("&Ja"));
        QCOMPARE(paste(), QStringLiteral("Klistra &in"));
        // Back from a language whose Qt texts come from the program's own catalogue, to show that
        // this one is taken out again as well.
        s.choose(0);
        QCOMPARE(cancel(), QStringLiteral("Cancel"));
        QVERIFY(s.f.messages.isEmpty());
    }

    // Qt's file, print and page dialogs in Portuguese and Swedish, which Debian brings no
    // translation of Qt for: every text of theirs that the dialogs ask for is in the program's
    // own catalogue, and a few are written out.
    void qtDialogsInPortugueseAndSwedish_data()
    {
        QTest::addColumn<int>("language");
        // The three parts are split at the bar, so none of them may contain one. The context is
        // the name Qt looks the text up under, and the source must match Qt's text exactly,
        // ampersand and line break included, or the lookup finds nothing.
        QTest::addColumn<QStringList>("expected"); // context|source|translation
        QTest::newRow("portugues")
            << 5
            << QStringList{
                   "QFileDialog|Look in:|Procurar em:",
                   "QFileDialog|File &name:|&Nome do ficheiro:",
                   "QFileDialog|Files of type:|Ficheiros do tipo:",
                   "QFileSystemModel|Date Modified|Data de modificação",
                   "QFileDialog|%1 already exists.\nDo you want to replace it?|%1 já existe.\nPretende substituí-lo?",
                   "QPrintWidget|Printer|Impressora",
                   "QPrintDialog|&Options >>|&Opções >>",
                   "QPageSetupWidget|Portrait|Vertical"};
        QTest::newRow("swedish")
            << 6
            << QStringList{
                   "QFileDialog|Look in:|Leta i:",
                   "QFileDialog|File &name:|Fil&namn:",
                   "QFileDialog|Files of type:|Filer av typen:",
                   "QFileSystemModel|Date Modified|Ändringsdatum",
                   "QFileDialog|%1 already exists.\nDo you want to replace it?|%1 finns redan.\nVill du ersätta den?",
                   "QPrintWidget|Printer|Skrivare",
                   "QPrintDialog|&Options >>|&Alternativ >>",
                   "QPageSetupWidget|Portrait|Stående"};
    }
    // Works in two halves. First the few written-out rows are compared word for word. Then the
    // real dialogs are opened with a listening translator in front, and each text they asked for
    // is looked up again without it; a text that comes back as its English source has no
    // translation.
    void qtDialogsInPortugueseAndSwedish()
    {
        QFETCH(int, language);
        QFETCH(QStringList, expected);
        Started s;
        s.choose(language);
        for (const QString &row : expected) {
            const QStringList part = row.split(QLatin1Char('|'));
            QCOMPARE(QCoreApplication::translate(part[0].toLatin1().constData(), part[1].toUtf8().constData()),
                     part[2]);
        }
        // What the dialogs ask for, heard by a translator asked before the others.
        struct Heard : QTranslator {
            // mutable because translate() is const in QTranslator, yet has to note what it was
            // asked.
            mutable QList<std::tuple<QByteArray, QByteArray, QByteArray>> asked;
            QString translate(const char *context, const char *source, const char *comment, int) const override
            {
                // The pointers are only sure to be valid during the call, so the texts are copied.
                // A missing comment is kept as an empty array and turned back into a null pointer
                // for the second lookup.
                asked.append({context, source, comment ? QByteArray(comment) : QByteArray()});
                // A null string means "not known here", so Qt goes on to the next translator and
                // the dialogs still show their translated texts.
                return QString();
            }
            // A QTranslator with no catalogue loaded calls itself empty. This one has none either
            // but does want to be asked, so it says otherwise.
            bool isEmpty() const override { return false; }
        } heard;
        // Qt asks the translator installed last first. It must come after the language switch, or
        // the catalogue installed by the switch would answer before it and the texts would go
        // unheard.
        QCoreApplication::installTranslator(&heard);
        {
            QFileDialog files(&s.form(), QString(), QDir::tempPath());
            // A native dialog of the desktop would not ask Qt's translators for its texts, and
            // nothing would be heard.
            files.setOption(QFileDialog::DontUseNativeDialog);
            files.setAcceptMode(QFileDialog::AcceptSave);
            files.setNameFilter(QStringLiteral("PDF (*.pdf)"));
            files.show();
            // The detail view has column headings, such as "Date Modified" of QFileSystemModel,
            // which the list view does not show.
            files.setViewMode(QFileDialog::Detail);
            QTRY_VERIFY(files.isVisible());
            QCoreApplication::processEvents();
            QPrinter printer;
            QPrintDialog print(&printer, &s.form());
            print.show();
            QCoreApplication::processEvents();
            // The button that unfolds the options is found by ">>", which stands in its caption in
            // both languages ("&Opções >>", "&Alternativ >>"), so the search does not depend on
            // the translation. Clicking it brings out the texts of the folded part.
            for (QPushButton *b : print.findChildren<QPushButton *>())
                if (b->text().contains(QLatin1String(">>")))
                    b->click(); // the options
            QCoreApplication::processEvents();
            QPageSetupDialog page(&printer, &s.form());
            page.show();
            QCoreApplication::processEvents();
        }
        // Must happen before the loop below. That loop calls translate() itself, and a listener
        // still installed would append to the very list being walked, which would invalidate its
        // iterators.
        QCoreApplication::removeTranslator(&heard);
        // Only these contexts count. Opening the dialogs also makes other parts of Qt and of the
        // program ask for texts, which this test makes no claim about.
        static const QStringList Dialogs = {"QFileDialog",      "QFileSystemModel", "QAbstractFileIconProvider",
                                            "QPrintDialog",     "QPrintWidget",     "QPrintSettingsOutput",
                                            "QPageSetupWidget", "QPlatformTheme"};
        // Written alike in both: keys, marks and numbers.
        static const QRegularExpression Alike(QStringLiteral("^(OK|Alt\\+\\w+|\\.\\.\\.|[0-9 ()x]+)$"));
        // The typographic units, named alike in both (Portuguese writes "Cícero").
        static const QStringList Units = {"mm", QStringLiteral("Pica (P\u0338)"), "Didot (DD)", "Cicero (CC)"};
        // A text equal to its source counts as untranslated, so words that are rightly the same in
        // both languages have to be left out beforehand by Alike and Units. A new one of that kind
        // belongs in those lists, not in the catalogue.
        QStringList untranslated;
        int dialogTexts = 0;
        for (const auto &[context, source, comment] : std::as_const(heard.asked)) {
            if (!Dialogs.contains(QString::fromLatin1(context)) || Alike.match(QString::fromUtf8(source)).hasMatch()
                || Units.contains(QString::fromUtf8(source)))
                continue;
            ++dialogTexts;
            // The comment tells equal sources apart, so it is passed on just as the dialog gave
            // it. An empty one goes back to a null pointer.
            const QString text = QCoreApplication::translate(context.constData(), source.constData(),
                                                             comment.isEmpty() ? nullptr : comment.constData());
            if (text == QString::fromUtf8(source))
                untranslated << QStringLiteral("%1: %2").arg(QString::fromLatin1(context), QString::fromUtf8(source));
        }
        // Guards the check after it: if the dialogs had not opened or the listener had heard
        // nothing, the list of untranslated texts would be empty and the test would pass for
        // nothing. The number counts requests, so a text asked for twice counts twice.
        QVERIFY2(dialogTexts > 100, qPrintable(QString::number(dialogTexts)));
        untranslated.removeDuplicates();
        QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(QLatin1Char('\n'))));
    }

    void emptyLanguageFolderEmptiesTheFileCaptions()
    {
        Started s(false);
        // Captions read from files turn empty, since no file answers, while those written in the
        // program, such as "Run Program", are set as usual.
        s.choose(0);
        QCOMPARE(s.ui().Label12->text(), QString());
        QCOMPARE(s.ui().TabbedNotebook1->tabText(0), QString());
        QCOMPARE(shownCaption(s.ui().Startprogram1->text()), QStringLiteral("Run Program"));
        QCOMPARE(s.form().parts().language().helpText(5), QString());
    }

    void unwritableLanguageFileChangesNothingElse()
    {
        Started s;
        // Neither the first page nor the help page, so that both a jump to help and a reset would
        // be noticed.
        s.ui().TabbedNotebook1->setCurrentIndex(1);
        const QString caption = s.ui().Label12->text();
        // The file has to go first, because a directory cannot be made under a name that is taken.
        QFile::remove(s.f.P + "language.txt");
        QDir().mkdir(s.f.P + "language.txt"); // cannot be opened as a file
        s.choose(0);
        // One error and no more: the failed write ends the switch before the captions and the page
        // are touched, so the form never shows a language that was not stored.
        QCOMPARE(s.f.messages.size(), 1);
        QCOMPARE(s.f.messages[0].kind, MessageKind::Error);
        QCOMPARE(s.ui().Label12->text(), caption);
        QCOMPARE(s.ui().TabbedNotebook1->currentIndex(), 1);
    }

    void helpIconsToggleAndShowTheirText()
    {
        Started s;
        FormControls &u = s.ui();
        QVERIFY(u.Image1->isHidden());
        s.form().Parameterbuttonsenable1Click();
        QVERIFY(!u.Image1->isHidden() && !u.Image23->isHidden() && !u.Image27->isHidden()
                && !u.StaticText1->isHidden());
        QVERIFY(u.Parameterbuttonsenable1->isChecked());
        QCOMPARE(u.TabbedNotebook1->currentIndex(), 0);
        // A click on an icon shows the help of its number, and the help area with it, even when
        // Connect or a transfer had hidden it.
        for (int n = 1; n <= 23; ++n)
            s.f.put(QStringLiteral("language/ger/nr%1.txt").arg(n), QStringLiteral("help %1\r\n").arg(n).toLatin1());
        // Runs the switch again in the same language, so that the form works with the help files
        // just written. Each holds its own number, which makes a wrong pairing visible in the
        // memo.
        s.form().change_language();
        // Hidden on purpose, so that the check after the loop proves that the clicks brought it
        // back.
        u.Memo1->setVisible(false);
        // Read by the icon's number; entry 0 is a filler. Only the first six are out of step:
        // Image1 shows help 5, Image2 help 1, Image3 help 4, Image4 help 6, Image5 help 2 and
        // Image6 help 3. From 7 on the numbers are the same.
        const int helpOfIcon[24] = {0,  5,  1,  4,  6,  2,  3,  7,  8,  9,  10, 11,
                                    12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23};
        for (int i = 1; i <= 23; ++i) {
            // Icons are found by object name, so renaming an ImageN widget would give a null
            // pointer here.
            auto *icon = s.form().findChild<QWidget *>(QStringLiteral("Image%1").arg(i));
            // Each click turns to the help page, so the icon's own page has to be brought up again
            // every round; an icon on a hidden page is not visible and could not be clicked as a
            // user would.
            for (int page = 0; page < 3; ++page)
                if (u.TabbedNotebook1->widget(page)->isAncestorOf(icon))
                    u.TabbedNotebook1->setCurrentIndex(page);
            QVERIFY(icon->isVisible());
            QTest::mouseClick(icon, Qt::LeftButton);
            QCOMPARE(u.TabbedNotebook1->currentIndex(), 3);
            QCOMPARE(s.memo(), QStringLiteral("help %1\n").arg(helpOfIcon[i]));
        }
        QVERIFY(!u.Memo1->isHidden());
        u.fsdfsdf1->trigger();
        QCOMPARE(s.memo(), QString(s.form().parts().language().faqText(3)).replace("\r\n", "\n"));
        // F2 twice from the visible state: hidden, then shown with the memo.
        s.form().Parameterbuttonsenable1Click();
        // The icons are toggled, not set, so the state before each call counts: they are visible
        // since the first call above, hidden here, and shown once more by the next.
        QVERIFY(u.Image1->isHidden() && u.Image27->isHidden());
        s.form().Parameterbuttonsenable1Click();
        QVERIFY(!u.Image1->isHidden() && !u.Memo1->isHidden());
    }

    void stepButtonWrapsAfter23()
    {
        Started s;
        for (int n = 1; n <= 23; ++n) {
            // Loaded again in each round, because a step to another help text drops the loaded
            // translation. Otherwise the memo would hold a help text while a save still aimed at
            // the translation file.
            s.f.loadTranslation();
            QVERIFY(s.form().parts().language().translationLoaded());
            s.ui().Button4->click();
            QCOMPARE(s.memo(), QString(s.form().parts().language().helpText(n)).replace("\r\n", "\n"));
            QVERIFY(!s.form().parts().language().translationLoaded());
        }
        // The 24th click, after texts 1 to 23 have been shown: it starts over with text 1, and the
        // cursor then stands at 0.
        s.ui().Button4->click();
        QCOMPARE(s.form().parts().language().helpCursor(), 0);
        QCOMPARE(s.memo(), QString(s.form().parts().language().helpText(1)).replace("\r\n", "\n"));
    }

    void editModeAndTranslationRoundTrip()
    {
        Started s;
        FormControls &u = s.ui();
        // One call turns edit mode on and the next turns it off; the two buttons for loading and
        // saving show which state it is in. The hint in the memo is written in the language chosen
        // at that moment.
        s.form().Editmode1Click();
        QVERIFY(!u.Button6->isHidden() && !u.Button7->isHidden());
        QVERIFY(s.memo().startsWith(QStringLiteral("Du kannst hier direkt die die Beschreibungs")));
        s.form().Editmode1Click();
        QVERIFY(u.Button6->isHidden() && u.Button7->isHidden());
        s.choose(0);
        s.form().Editmode1Click();
        QCOMPARE(s.memo(), QStringLiteral("You can edit the language files directly here.\n"));

        // Nothing has been loaded yet, so the save has no file to go to and only says so.
        u.Button7->click();
        QCOMPARE(s.f.texts(), QStringList{"Please load helptopic translation file first"});

        // One file with CR LF and one with LF, to show that the line ends come from the file and
        // not from a fixed rule.
        for (const QByteArray &original : {QByteArray("a\r\nb\r\n"), QByteArray("x\ny\n")}) {
            s.f.put("language/eng/test.txt", original);
            s.f.openFile = s.f.P + "language/eng/test.txt";
            u.Button6->click();
            // The dialog opens in the folder above the languages, so that each of them can be
            // reached from there.
            QCOMPARE(s.f.openDialogDirectory, s.f.P + "language/");
            QCOMPARE(s.form().windowTitle(), s.f.openFile);
            QVERIFY(s.form().parts().language().translationLoaded());
            // Saved twice on purpose: the second save must not put another byte-order mark in
            // front or add a line end.
            u.Button7->click();
            u.Button7->click();
            QCOMPARE(s.f.read("language/eng/test.txt"), "\xEF\xBB\xBF" + original);
        }
        // A malformed sequence shows U+FFFD and is saved as such.
        s.f.put("language/eng/test.txt", "a\xFFz\n");
        // The byte FF can never occur in UTF-8. The memo shows one replacement character for it,
        // and the save writes that character as EF BF BD, so the original byte is not brought
        // back.
        u.Button6->click();
        // The file's final line end is not in the memo, yet it is in the saved bytes below: it is
        // kept apart from the text on show.
        QCOMPARE(s.memo(), QString::fromUtf8("a\uFFFDz"));
        u.Button7->click();
        // The literal is broken in two because a hex escape in C++ takes all the hex digits that
        // follow; "\xBFa" would be read as one number too large for a char.
        QCOMPARE(s.f.read("language/eng/test.txt"), QByteArray("\xEF\xBB\xBF"
                                                               "a\xEF\xBF\xBDz\n"));
        // A page change ends it.
        u.TabbedNotebook1->setCurrentIndex(0);
        // The list is compared whole below, so the earlier message has to go first.
        s.f.messages.clear();
        u.Button7->click();
        QCOMPARE(s.f.texts(), QStringList{"Please load helptopic translation file first"});
        // A file that is not there: the caption names it, nothing else changes.
        s.f.openFile = s.f.P + "language/eng/none.txt";
        s.f.messages.clear();
        // The title is set from the chosen name before the file proves readable, so it names a
        // file that was not loaded. The one message reports the failure, and no translation counts
        // as loaded afterwards.
        u.Button6->click();
        QCOMPARE(s.f.messages.size(), 1);
        QCOMPARE(s.form().windowTitle(), s.f.openFile);
        QVERIFY(!s.form().parts().language().translationLoaded());
        // FAQ texts are still found after the current directory moved into the language folder.
        s.choose(1);
        QVERIFY(!s.form().parts().language().faqText(1).isEmpty());
    }

    // A help file above the limit is refused with a message, never loaded cut: neither it nor
    // the file loaded before can be overwritten by a save afterwards.
    void aHelpFileAboveTheLimitIsRefusedWhole()
    {
        Started s;
        FormControls &u = s.ui();
        s.choose(0);
        s.form().Editmode1Click();
        // A small file is loaded first so that there is an earlier target: the refusal must drop
        // that one too, or the next save would write the memo over it.
        s.f.put("language/eng/small.txt", "small\r\n");
        s.f.openFile = s.f.P + "language/eng/small.txt";
        u.Button6->click();
        QVERIFY(s.form().parts().language().translationLoaded());
        // The line is 39 bytes long and the limit 16777216. After 430185 lines the text is one
        // byte short of it, so one more is added and the file ends up 38 bytes above: just past
        // the limit, not far beyond.
        QByteArray big;
        const QByteArray line = "A help text line that goes on and on.\r\n";
        while (big.size() <= 16 * 1024 * 1024)
            big += line;
        s.f.put("language/eng/big.txt", big);
        s.f.openFile = s.f.P + "language/eng/big.txt";
        s.f.messages.clear();
        u.Button6->click();
        QCOMPARE(s.f.texts(),
                 QStringList{s.f.openFile
                             + " is larger than 16 MiB. It is not loaded, so that saving can never cut it short."});
        QVERIFY(!s.form().parts().language().translationLoaded());
        // A save right after the refusal. Both files are read back to show that neither was
        // written.
        u.Button7->click();
        QCOMPARE(s.f.read("language/eng/big.txt"), big);
        QCOMPARE(s.f.read("language/eng/small.txt"), QByteArray("small\r\n"));
    }

    // Loaded and saved: the file's lines and each line's own end come back, with the
    // byte-order mark in front that every saved translation file starts with.
    void translationFileKeepsItsLinesAndLineEnds_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("edited"); // the memo's text after the user's edit; null: unedited
        QTest::addColumn<QByteArray>("saved");
        const QByteArray bom = "\xEF\xBB\xBF";
        // Rows with a null `edited` save the memo as it was loaded, so the expected bytes are the
        // file's own with the mark in front.
        QTest::newRow("no final line end") << QByteArray("a\nb") << QString() << bom + "a\nb";
        QTest::newRow("empty file") << QByteArray() << QString() << bom;
        QTest::newRow("mixed line ends") << QByteArray("a\r\nb\n") << QString() << bom + "a\r\nb\n";
        QTest::newRow("LF then CR LF, no final") << QByteArray("a\nb\r\nc") << QString() << bom + "a\nb\r\nc";
        QTest::newRow("empty last line") << QByteArray("a\r\n\r\n") << QString() << bom + "a\r\n\r\n";
        QTest::newRow("one line end") << QByteArray("\n") << QString() << bom + "\n";
        // Qt's editors give a no-break space back as a plain space in their plain text. This row
        // shows that an untouched line keeps its bytes C2 A0 all the same. The literals are split
        // so that the "b" is not read as part of the hex escape.
        QTest::newRow("no-break space") << QByteArray("a\xC2\xA0"
                                                      "b\r\n")
                                        << QString()
                                        << bom
                                               + "a\xC2\xA0"
                                                 "b\r\n";
        // The file brings its own mark, and it must come out once, not twice.
        QTest::newRow("mark in the file") << bom + "a\r\n" << QString() << bom + "a\r\n";
        // Lines a and b keep LF and CR LF. Line c had no end and needs one now that d follows: it
        // gets LF, like the first line, and not the CR LF of the line before it. The last line, d,
        // stays without an end, as the file's last line was.
        QTest::newRow("line added at the end") << QByteArray("a\nb\r\nc") << "a\nb\nc\nd" << bom + "a\nb\r\nc\nd";
        QTest::newRow("line changed") << QByteArray("a\r\nb\n") << "a\nB" << bom + "a\r\nB\n";
        // Only line a is left, and it is saved with LF although it had CR LF before: the last line
        // takes the end the file closed with.
        QTest::newRow("lines removed") << QByteArray("a\r\nb\r\nc\n") << "a" << bom + "a\n";
        // An empty file offers no line end to follow, so CR LF is used between the lines, and the
        // last one gets none.
        QTest::newRow("text into an empty file") << QByteArray() << "x\ny" << bom + "x\r\ny";
    }
    void translationFileKeepsItsLinesAndLineEnds()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, edited);
        QFETCH(QByteArray, saved);
        Started s;
        s.f.put("language/eng/test.txt", file);
        s.f.openFile = s.f.P + "language/eng/test.txt";
        s.ui().Button6->click();
        QVERIFY(s.form().parts().language().translationLoaded());
        // Null and empty differ here: a row with an empty but not null string would clear the
        // memo, while null leaves it alone.
        if (!edited.isNull())
            s.ui().Memo1->setPlainText(edited);
        s.ui().Button7->click();
        QCOMPARE(s.f.read("language/eng/test.txt"), saved);
        s.ui().Button7->click(); // and again: nothing grows
        QCOMPARE(s.f.read("language/eng/test.txt"), saved);
        QVERIFY(s.f.messages.isEmpty());
    }

    void customVersionBox()
    {
        Started s;
        s.ui().Mersion1->trigger();
        // The pack's version is read through the program's own reader, so a new version file needs
        // no change here; the program's version is a literal and has to be changed with it.
        QCOMPARE(s.f.texts(),
                 QStringList{QStringLiteral("Program Vers. 1.0.5\r\nLanguage pack  Vers. ")
                             + lang::ReadPackVersion(s.f.form->env().places)
                             + "\r\nIm Verzeichniss language findet ihr die Textdateien zum erklären der Parameter.\r\n"
                               "You will find all help files to edit in the directory language."});
    }

    void shippedPackIsComplete()
    {
        // Reads the files in the source tree, not the copy a fixture works on, so no form is
        // needed.
        const QString root = QStringLiteral(QRD_SOURCE_DIR "/data/language/");
        QStringList files;
        // The list comes to 79 names for each folder: 39 labels, 4 menus, 4 FAQ texts, 23 help
        // texts and the 9 below. With eight folders that makes 632 files.
        for (int n = 1; n <= 39; ++n)
            files << QStringLiteral("label_%1").arg(n);
        for (int n = 1; n <= 4; ++n)
            files << QStringLiteral("menu_%1").arg(n) << QStringLiteral("faq_nr%1").arg(n);
        for (int n = 1; n <= 23; ++n)
            files << QStringLiteral("nr%1").arg(n);
        files << "btn_connect"
              << "btn_disconnect"
              << "btn_flashread"
              << "btn_flashwrite"
              << "btn_read"
              << "btn_write"
              << "tab_1"
              << "tab_2"
              << "tab_3";
        for (const char *folder : Folders) {
            QStringList tabs;
            for (const QString &name : files) {
                QFile in(root + folder + "/" + name + ".txt");
                QVERIFY2(in.open(QIODevice::ReadOnly), qPrintable(in.fileName()));
                const QByteArray bytes = in.readAll();
                QVERIFY2(!bytes.trimmed().isEmpty(), qPrintable(in.fileName()));
                // The shipped files have no byte-order mark, unlike those saved in edit mode.
                QVERIFY2(!bytes.startsWith("\xEF\xBB\xBF"), qPrintable(in.fileName()));
                // Stateless, so that a sequence cut off at the end of the file counts as an error
                // instead of being held back for a next piece of input.
                QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
                // decode() does its work only when the result is turned into a string, so this has
                // to stand before hasError() is asked. A replacement character already in the file
                // is valid UTF-8 and raises no error, hence the separate search for it.
                const QString text = utf8.decode(bytes);
                QVERIFY2(!utf8.hasError() && !text.contains(QChar::ReplacementCharacter), qPrintable(in.fileName()));
                if (name.startsWith("tab_"))
                    tabs << text.trimmed();
            }
            // A set drops equal entries, so a size of 3 means that the three page captions differ.
            // "Help" is ruled out next because the fourth tab always bears it.
            QCOMPARE(QSet<QString>(tabs.begin(), tabs.end()).size(), 3);
            QVERIFY(!tabs.contains("Help", Qt::CaseInsensitive));
        }
        QVERIFY(QFileInfo::exists(root + "vers.txt"));
        QVERIFY(QFileInfo::exists(root + "org_engl/tab_1.txt"));
    }

    // The block a write was not kept in is named as a block, by its quoted caption, in each
    // language's grammar; the line under it names the parameter and both values.
    void verifyMismatchWording_data()
    {
        // A message with a line break is compared whole; one without is only the first line, and
        // the parameter line under it is then not checked.
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("message");
        QTest::newRow("eng")
            << 0
            << "The controller acknowledged the block \"Basic\" but holds values other than those sent:\n"
               "Limited Current(A): sent 19 A, the controller holds 17 A";
        QTest::newRow("ger")
            << 1
            << "Der Controller hat den Block „Basis“ bestätigt, enthält aber andere Werte als die gesendeten:\n"
               "Stromgrenze(A): gesendet 19 A, im Controller 17 A";
        QTest::newRow("esp")
            << 2 << "El controlador ha confirmado el bloque «Básico», pero guarda valores distintos de los enviados:";
        QTest::newRow("french") << 3
                                << "Le contrôleur a confirmé le bloc «\u00a0Base\u00a0», mais il conserve d'autres "
                                   "valeurs que celles envoyées\u00a0:";
        QTest::newRow("italy")
            << 4 << "Il controller ha confermato il blocco «Base», ma contiene valori diversi da quelli inviati:";
        QTest::newRow("portugues")
            << 5 << "O controlador confirmou o bloco «Básico», mas guarda valores diferentes dos enviados:";
        QTest::newRow("swedish") << 6
                                 << "Styrenheten bekräftade blocket ”Bas” men har andra värden än de som skickades:";
        QTest::newRow("tuerkisch")
            << 7 << "Kontrolcü “Temel” bloğunu onayladı, ancak gönderilenlerden farklı değerler içeriyor:";
        // Turkish writes a percentage with the sign first.
        QTest::newRow("tuerkisch, percent")
            << 7
            << "Kontrolcü “Temel” bloğunu onayladı, ancak gönderilenlerden farklı değerler içeriyor:\n"
               "Düzey0 Akım Sınırı(%): gönderilen %20, kontrolcüdeki %10";
    }
    void verifyMismatchWording()
    {
        QFETCH(int, language);
        QFETCH(QString, message);
        Started s;
        s.choose(language);
        // The block both sides start from. The bytes at 1 and 2 are 11 and 0a in hex, so the
        // current limit is 17 A and the first assist level's current 10 %, the values the expected
        // messages name as held.
        QByteArray sent = QByteArray::fromHex("2611"
                                              "0a141e28323c46505a13"
                                              "191e23282d32373c4146"
                                              "3458");
        // Copied before the change below, so the two blocks differ in exactly one byte and just
        // one parameter can be named.
        const QByteArray held = sent;
        // The row's name picks the byte, so a new row gets the percentage case only if its name
        // contains "percent".
        if (QByteArray(QTest::currentDataTag()).contains("percent"))
            sent[2] = 20; // the first assist level's current, held at 10 %
        else
            sent[1] = 19; // the current limit, held at 17 A
        const QString text = s.form().parts().review().mismatchText(0x52, sent, held);
        if (message.contains(QLatin1Char('\n')))
            QCOMPARE(text, message);
        else
            QCOMPARE(text.section(QLatin1Char('\n'), 0, 0), message);
    }

    // Why the line was lost is said in the user's language, in the status bar and the message,
    // and again in the new language after a switch; a reason the program does not know (the
    // system's own words) is shown as it came.
    void lostLineReasonInTheLanguage()
    {
        Started s;                                                                  // German
        emit s.form().session().linkLost(QStringLiteral("read error on the line")); // as the serial line says it
        QCOMPARE(s.form().parts().status().text(),
                 QStringLiteral("Die Verbindung zum Controller ist abgebrochen (Lesefehler). "
                                "Prüfe Kabel und Port."));
        // value(0) gives an empty string when there is no message, so the check then fails instead
        // of reading past the end of the list.
        QVERIFY(s.f.texts().value(0).contains(QStringLiteral("(Lesefehler)")));
        // The status bar must have kept the reason itself and not the finished German sentence, or
        // it could not name it in Turkish now.
        s.choose(7);
        QVERIFY2(s.form().parts().status().text().contains(QStringLiteral("(okuma hatası)")),
                 qPrintable(s.form().parts().status().text()));
        emit s.form().session().linkLost(QStringLiteral("the device went away"));
        QVERIFY(s.form().parts().status().text().contains(QStringLiteral("(aygıt çıkarıldı)")));
        s.choose(0);
        QVERIFY(s.form().parts().status().text().contains(QStringLiteral("(the device went away)")));
    }

    // An entry longer than its list's field ("By Display's Command" in the Pedal Assist and
    // Throttle Handle lists) shows its start, also once the user has left the list.
    void longEntriesShowTheirStart()
    {
        Started s;
        s.ui().TabbedNotebook1->setCurrentIndex(1);
        int lists = 0;
        for (QComboBox *list : s.form().findChildren<QComboBox *>()) {
            // lineEdit() is null for a list that cannot be typed into, and findText() gives -1
            // where the entry is missing; both kinds are passed over.
            QLineEdit *field = list->lineEdit();
            const int entry = list->findText(QStringLiteral("By Display's Command"));
            if (!field || entry < 0)
                continue;
            ++lists;
            list->setCurrentIndex(entry);
            QCOMPARE(field->text(), QStringLiteral("By Display's Command"));
            // Position 0 is what makes the field show the start: a line edit scrolls to keep its
            // cursor in view.
            QVERIFY2(field->cursorPosition() == 0, qPrintable(list->objectName()));
        }
        // Makes sure that the loop really met the lists; without the count it would also pass if
        // the entry had been renamed.
        QCOMPARE(lists, 4);
        QComboBox *list = s.ui().ComboBox7;
        list->setFocus();
        // Moves the cursor to the end as a user would, so that there is something to put back when
        // the focus leaves.
        QTest::keyClick(list->lineEdit(), Qt::Key_End);
        QCOMPARE(list->lineEdit()->cursorPosition(), QStringLiteral("By Display's Command").size());
        s.ui().Edit1->setFocus();
        // Tried for a while, since the cursor may be put back only once the event loop runs.
        QTRY_COMPARE(list->lineEdit()->cursorPosition(), 0);
    }

    // Every text the status bar shows fits beside the page note in the program's font, in every
    // language, with the longest of what fills it: a port, a page, the reason a line was lost.
    void statusTextsFit()
    {
        Started s;
        StatusView &status = s.form().parts().status();
        QStringList tooLong;
        for (int language = 0; language < 8; ++language) {
            s.choose(language);
            // choose() has turned to the help page. The note belongs to a parameter page, so the
            // first one is brought up and the marks are refreshed before anything is measured.
            s.ui().TabbedNotebook1->setCurrentIndex(0);
            s.form().parts().marks().refresh();
            // Before anything is read, the window's own note: the start set's.
            QTRY_COMPARE(status.note(), s.form().uiText("ui_status_startset"));
            tooLong << tooWideStatusTexts(s, QStringLiteral("start set"));
            // After an edit, the note of a page not read yet.
            status.setNote(s.form().uiText("ui_status_notread"));
            tooLong << tooWideStatusTexts(s, QStringLiteral("not read"));
        }
        QVERIFY2(tooLong.isEmpty(), qPrintable(tooLong.join(QLatin1Char('\n'))));
    }

    // A value in a text of our own as the language writes it: Turkish per cent before the
    // number, the controller's steps of 10 ms and 100 mV in milliseconds and volts, with the
    // language's decimal sign.
    void valuesAsTheLanguageWritesThem_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("written");
        QTest::newRow("eng %") << 0 << "%"
                               << "20"
                               << "20 %";
        QTest::newRow("tuerkisch %") << 7 << "%"
                                     << "20"
                                     << "%20";
        // The space here is a no-break space (U+00A0); a plain one would not compare equal.
        QTest::newRow("french %") << 3 << "%"
                                  << "20"
                                  << "20\u00a0%";
        // The unit tells the step: 10 steps of 10 ms are 100 ms. In the same way 11 steps of 100
        // mV are 1.1 V, written "1,1 V" in German.
        QTest::newRow("eng ms") << 0 << "x10ms"
                                << "10"
                                << "100 ms";
        QTest::newRow("ger ms") << 1 << "x10ms"
                                << "3"
                                << "30 ms";
        QTest::newRow("eng V") << 0 << "x100mV"
                               << "11"
                               << "1.1 V";
        QTest::newRow("ger V") << 1 << "x100mV"
                               << "11"
                               << "1,1 V";
        // The decimal stays even when it is zero: 40 steps of 100 mV give "4,0 V", not "4 V".
        QTest::newRow("tuerkisch V") << 7 << "x100mV"
                                     << "40"
                                     << "4,0 V";
        QTest::newRow("eng A, as it was") << 0 << "A"
                                          << "25"
                                          << "25 A";
        // A text that is not a number is shown as it is, with no unit added.
        QTest::newRow("ger, not a number") << 1 << "%"
                                           << "By Display's Command"
                                           << "By Display's Command";
    }
    void valuesAsTheLanguageWritesThem()
    {
        QFETCH(int, language);
        QFETCH(QString, unit);
        QFETCH(QString, value);
        QFETCH(QString, written);
        Started s;
        s.choose(language);
        params::ShownValue v;
        v.text = value;
        v.unit = unit;
        bool number = false;
        // toLongLong() fills `number` before the condition looks at it. For "By Display's Command"
        // it is false and v.number stays unset, which is how the value is told from a numeric one.
        if (const qint64 n = value.toLongLong(&number); number)
            v.number = n;
        QCOMPARE(valuetext::written(v, [&](const char *key) { return s.form().uiText(key); }), written);
    }

    // The start set's note is short; its tooltip tells the whole and names the button that
    // reads by the caption it has in that language.
    void startSetNoteNamesTheButton_data()
    {
        // The quoted button captions in the tips are those of the pack, so a new wording of that
        // caption has to be followed here.
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("tip");
        QTest::newRow("eng") << 0 << "Start values from system.el"
                             << "Not read from the controller yet: these values come from system.el, not from this "
                                "controller. \"Read Flash\" reads the controller's own.";
        QTest::newRow("ger") << 1 << "Startwerte aus system.el"
                             << "Noch nicht vom Controller gelesen: Diese Werte stammen aus system.el, nicht von "
                                "diesem Controller. „Flash auslesen“ liest die Werte dieses Controllers.";
        QTest::newRow("esp") << 2 << "Valores iniciales de system.el"
                             << "Aún no leído del controlador: estos valores vienen de system.el, no de este "
                                "controlador. \"Leer flash\" lee los del controlador.";
        QTest::newRow("french") << 3 << "Valeurs de départ de system.el"
                                << "Pas encore lu dans le contrôleur\u00a0: ces valeurs viennent de system.el, pas de "
                                   "ce contrôleur. «\u00a0Lire flash\u00a0» lit les siennes.";
        QTest::newRow("italy") << 4 << "Valori iniziali da system.el"
                               << "Non ancora letto dal controller: questi valori vengono da system.el, non da questo "
                                  "controller. \"Leggi flash\" legge i suoi.";
        QTest::newRow("portugues") << 5 << "Valores iniciais de system.el"
                                   << "Ainda não lido do controlador: estes valores vêm de system.el, não deste "
                                      "controlador. \"Ler Flash\" lê os valores do controlador.";
        QTest::newRow("swedish") << 6 << "Startvärden från system.el"
                                 << "Ännu inte läst från styrenheten: värdena kommer från system.el, inte från den här "
                                    "styrenheten. \"Läs flash\" läser in styrenhetens egna.";
        QTest::newRow("tuerkisch") << 7 << "system.el başlangıç değerleri"
                                   << "Henüz kontrolcüden okunmadı: bu değerler system.el dosyasından geliyor, bu "
                                      "kontrolcüden değil. \"Flash Oku\" kontrolcünün kendi değerlerini okur.";
    }
    void startSetNoteNamesTheButton()
    {
        QFETCH(int, language);
        QFETCH(QString, note);
        QFETCH(QString, tip);
        Started s;
        s.choose(language);
        s.ui().TabbedNotebook1->setCurrentIndex(0);
        // No controller has been read in this test, so the page still holds the start set and the
        // refresh brings up its note.
        s.form().parts().marks().refresh();
        StatusView &status = s.form().parts().status();
        QTRY_COMPARE(status.note(), note);
        QCOMPARE(status.noteTip(), tip);
    }

    // A text that does not fit (a reason in the system's own words, say) is not cut unseen: it
    // ends in an ellipsis, and the whole text is its tooltip.
    void tooLongStatusTextEndsInAnEllipsis()
    {
        Started s;
        StatusView &status = s.form().parts().status();
        auto *label = s.form().findChild<QLabel *>(QStringLiteral("StatusText"));
        QVERIFY(label);
        // Forty times "word " makes a reason of 199 characters after trimming, too long for the
        // status bar at its size here.
        const QString whole =
            QStringLiteral("The connection to the controller was lost (%1). Check the cable and the port.")
                .arg(QString(40, QLatin1Char('x')).replace(QLatin1Char('x'), QStringLiteral("word ")).trimmed());
        status.show(whole);
        // text() stays the whole sentence; only shownText() is shortened. Keeping them apart lets
        // the tooltip and later code have the full wording.
        QCOMPARE(status.text(), whole);
        QCOMPARE(label->toolTip(), whole);
        QVERIFY2(status.shownText().endsWith(QChar(0x2026)), qPrintable(status.shownText()));
        QVERIFY(status.shownText().startsWith(QStringLiteral("The connection to the controller was lost (word word")));
        QVERIFY(label->fontMetrics().horizontalAdvance(status.shownText()) <= label->contentsRect().width());
        // A short text afterwards shows that the shortening does not stick.
        status.show(QStringLiteral("Not connected"));
        QCOMPARE(status.shownText(), QStringLiteral("Not connected"));
    }

private:
    // The texts that do not fit beside the note on show (`note` names it in the failure).
    static QStringList tooWideStatusTexts(Started &s, const QString &note)
    {
        const auto text = [&](const char *key) { return s.form().uiText(key); };
        QString page;
        for (int i = 0; i < 3; ++i)
            if (s.ui().TabbedNotebook1->tabText(i).size() > page.size())
                page = s.ui().TabbedNotebook1->tabText(i);
        QString reason;
        for (const char *key :
             {"ui_reason_read", "ui_reason_write", "ui_reason_gone", "ui_reason_hungup", "ui_reason_eof"})
            if (text(key).size() > reason.size())
                reason = text(key);
        const QString port = QStringLiteral("/dev/ttyUSB0");
        // Each text is filled as the program would fill it. One left with a bare %1 would be
        // measured too short, so a new status text belongs here with its longest arguments.
        const QStringList shown = {
            text("ui_status_closed"),
            text("ui_status_waiting").arg(port),
            text("ui_status_connected").arg(QStringLiteral("QRDW"), port),
            text("ui_status_reading").arg(page, QStringLiteral("3"), QStringLiteral("3")),
            text("ui_status_writing").arg(page, QStringLiteral("3"), QStringLiteral("3")),
            text("ui_timeout"),
            text("ui_lost").arg(reason),
            text("ui_answer_damaged").arg(page),
            text("ui_identity_again").arg(page),
            text("ui_status_noanswer").arg(port),
            text("ui_doctor_hint"),
            text("ui_verify_mismatch").arg(page),
        };
        auto *label = s.form().findChild<QLabel *>(QStringLiteral("StatusText"));
        // The layout is brought up to date first; the label's width could otherwise still be that
        // of the note shown before.
        s.form().statusBar()->layout()->activate();
        const int room = label ? label->contentsRect().width() : 0;
        // With so little room a list of texts would say less than the cause, so one line about the
        // room is returned. A label that was not found counts as a width of 0 and ends here too,
        // before it is used.
        if (room < 300)
            return {QStringLiteral("the status text has only %1 px beside the %2 note").arg(room).arg(note)};
        const QFontMetrics metrics(label->font());
        QStringList tooLong;
        for (const QString &t : shown) {
            const int width = metrics.horizontalAdvance(t);
            // An empty text has a width of 0 and would fit in any room, so it is reported as well.
            if (t.isEmpty() || width > room)
                tooLong << QStringLiteral("%1 px of %2 beside the %3 note: %4").arg(width).arg(room).arg(note, t);
        }
        return tooLong;
    }
};

// Supplies main() with an application object, which widgets need. The include after it is required
// because the class with Q_OBJECT is declared in this .cpp and not in a header.
QTEST_MAIN(TestLanguage)
#include "test_language.moc"
