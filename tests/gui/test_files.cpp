// Parameter files, the Save and Load windows and the text export.
#include "core/errors.h"
#include "core/params/parameterset.h"
#include "formfixture.h"
#include "ui_filewindow.h"
#include "window/files/filewindow.h"
#include <QProcess>

namespace {
// Exactly what a save after a fresh start writes: 25 keys in [Basic], 11 in [Pedal Assist] and 6
// in [Throttle Handle], 42 in all. Key order and line ends count, because the first test compares
// the bytes. List settings are stored as the position in their list, not as the text shown.
const QByteArray DefaultFile =
    "[Basic]\r\nLBP=10\r\nLC=10\r\nALC0=10\r\nALC1=10\r\nALC2=10\r\nALC3=10\r\nALC4=10\r\nALC5=10\r\nALC6=10\r\nALC7="
    "10\r\n"
    "ALC8=10\r\nALC9=10\r\nALBP0=10\r\nALBP1=10\r\nALBP2=10\r\nALBP3=10\r\nALBP4=10\r\nALBP5=10\r\nALBP6=10\r\nALBP7="
    "10\r\n"
    "ALBP8=10\r\nALBP9=10\r\nWD=10\r\nSMM=0\r\nSMS=10\r\n"
    "[Pedal Assist]\r\nPT=0\r\nDA=0\r\nSL=0\r\nSSM=0\r\nWM=0\r\nSC=10\r\nSDN=10\r\nTS=10\r\nCD=10\r\nSD=10\r\nKC=10\r\n"
    "[Throttle Handle]\r\nSV=10\r\nEV=10\r\nMODE=0\r\nDA=0\r\nSL=0\r\nSC=10\r\n";

// A started main form with Timer2 stopped, so the timer cannot act while a test is working on the
// fields. Tests that must place files before the start use FormFixture directly instead, because
// this constructor already starts the form.
struct Started {
    Started()
    {
        f.start();
        f.form->Timer2.stop();
    }
    TForm1 &form() { return *f.form; }
    FormControls &ui() { return f.ui(); }
    FormFixture f;
};
} // namespace

// The tests drive the same reading and writing code by two routes: directly through
// parts().files(), where errors arrive as exceptions, and through the windows, where they arrive
// as messages in the fixture. Values are set and checked in the main form's fields, since a save
// collects them from there and a load puts them back.
class TestFiles : public QObject
{
    Q_OBJECT
private slots:
    void saveAfterAFreshStartWritesTheDefaults()
    {
        Started s;
        s.form().parts().files().WriteParameterFile(s.f.P + "new.el");
        QCOMPARE(s.f.read("new.el"), DefaultFile);
        // The "system.el" shipped beside the program is this same set, but for the one default
        // that its own check refuses (Current Decay 10, allowed 1 to 8): it holds the highest
        // allowed, and the whole file passes every check and encodes every block.
        QFile shipped(QStringLiteral(QRD_SOURCE_DIR "/defaults/system.el"));
        QVERIFY(shipped.open(QIODevice::ReadOnly));
        QCOMPARE(shipped.readAll(), QByteArray(DefaultFile).replace("CD=10\r\n", "CD=8\r\n"));
        params::ParameterSet set;
        QVERIFY(set.load(QStringLiteral(QRD_SOURCE_DIR "/defaults/system.el")).complete());
        // nullopt means that no check failed. The three blocks encoded next belong to the three
        // sections of the file.
        QCOMPARE(set.failedCheck(params::flashChecks(), 10), std::nullopt);
        for (std::uint8_t b : {0x52, 0x53, 0x54})
            QVERIFY(set.block(b).ok());
    }

    // An existing file is merged, not replaced. Sections and keys are matched without regard to
    // case, so "lc=99" under "[basic]" becomes "lc=25" and no second LC is added. Missing keys go
    // after the last key of their section and before its blank line; missing sections go to the
    // end of the file.
    void saveKeepsForeignLinesAndFillsGaps()
    {
        Started s;
        s.f.put("bike.el", "; my bike\r\n[Mine]\r\nx=1\r\n[basic]\r\nlc=99\r\n\r\n[Other]\r\ny=2\r\n");
        s.ui().Edit1->setText(QStringLiteral("25"));
        // No selection is saved as -1, which gives the DA=-1 expected below.
        s.ui().ComboBox7->setCurrentIndex(-1);
        s.form().parts().files().WriteParameterFile(s.f.P + "bike.el");
        const QByteArray out = s.f.read("bike.el");
        // The key keeps the file's spelling, and so does its section; added keys are spelt as the program does.
        QVERIFY(out.startsWith("; my bike\r\n[Mine]\r\nx=1\r\n[basic]\r\nlc=25\r\nLBP=10\r\nALC0=10\r\n"));
        QVERIFY(out.contains("SMS=10\r\n\r\n[Other]\r\ny=2\r\n[Pedal Assist]\r\nPT=0\r\nDA=-1\r\n"));
        QVERIFY(out.endsWith("SC=10\r\n"));
    }

    // An empty field cannot be converted to a number, and that must surface before the target is
    // touched: an existing file keeps its bytes and a new one is never created.
    void failedSaveLeavesTheFileAsItWas()
    {
        Started s;
        s.f.put("bike.el", "[Basic]\r\nLBP=20\r\n");
        s.ui().Edit1->clear();
        QVERIFY_THROWS_EXCEPTION(ConvertError, s.form().parts().files().WriteParameterFile(s.f.P + "bike.el"));
        QCOMPARE(s.f.read("bike.el"), QByteArray("[Basic]\r\nLBP=20\r\n"));
        // Checked before the attempt as well, so the same check afterwards really speaks about
        // this save.
        QVERIFY(!QFileInfo::exists(s.f.P + "fresh.el"));
        QVERIFY_THROWS_EXCEPTION(ConvertError, s.form().parts().files().WriteParameterFile(s.f.P + "fresh.el"));
        QVERIFY(!QFileInfo::exists(s.f.P + "fresh.el"));
    }

    void unwritableTargets()
    {
        Started s;
        s.f.put("locked.el", "[Basic]\r\nLC=1\r\n");
        QFile::setPermissions(s.f.P + "locked.el", QFile::ReadOwner);
        const QString locked = s.f.P + "locked.el";
        try {
            s.form().parts().files().WriteParameterFile(locked);
            // Reached only if the write went through. An account such as root may write despite
            // the read-only mode, and then the test proves nothing and is skipped; on any other
            // account, getting here is a failure.
            if (QFileInfo(locked).isWritable())
                QSKIP("running with rights that ignore file permissions");
            QFAIL("no error");
        } catch (const InOutError &e) {
            QCOMPARE(QString::fromStdString(e.what()),
                     QStringLiteral("In %1 kann nicht geschrieben werden").arg(locked));
        }
        QCOMPARE(s.f.read("locked.el"), QByteArray("[Basic]\r\nLC=1\r\n"));
        // Missing folders are not created on the way; the save fails with the same exception type
        // as for a locked file.
        QVERIFY_THROWS_EXCEPTION(InOutError,
                                 s.form().parts().files().WriteParameterFile(s.f.P + "no/such/folder/x.el"));
    }

    void loadTakesDefaultsForWhatIsMissingOrWrong()
    {
        Started s;
        // ALC0 is absent from the file below, so this 77 must give way to the default 10. A load
        // replaces every field and does not leave old values standing.
        s.ui().Edit2->setText(QStringLiteral("77"));
        // One case per key: "abc" is no number and gives 10; 0x1F and $1F are both hexadecimal for
        // 31; " 7" is read as 7 despite the blank; WD=99 lies past the end of its list and selects
        // nothing. DA and SC occur in two sections with different values, which shows that keys
        // are looked up per section.
        s.f.put("odd.el", "[BASIC]\r\nLC=abc\r\nALC1=0x1F\r\nALC2=$1F\r\nWD=99\r\nSMS= 7\r\nLBP=60\r\n"
                          "[Pedal Assist]\r\nDA=-1\r\nSC=5\r\n[Throttle Handle]\r\nDA=3\r\nSC=6\r\n");
        s.form().parts().files().ReadParameterFile(s.f.P + "odd.el");
        FormControls &u = s.ui();
        QCOMPARE(u.Edit1->text(), QStringLiteral("10"));
        QCOMPARE(u.Edit2->text(), QStringLiteral("10"));
        QCOMPARE(u.Edit3->text(), QStringLiteral("31"));
        QCOMPARE(u.Edit4->text(), QStringLiteral("31"));
        QCOMPARE(u.ComboBox4->currentIndex(), -1);
        QCOMPARE(u.ComboBox4->currentText(), QString());
        QCOMPARE(u.Edit22->text(), QStringLiteral("7"));
        // 60 is accepted as typed text, as this box shows its number directly instead of using it
        // as a list position.
        QCOMPARE(u.ComboBox3->currentText(), QStringLiteral("60"));
        QCOMPARE(u.ComboBox7->currentIndex(), -1);
        QCOMPARE(u.Edit23->text(), QStringLiteral("5"));
        QCOMPARE(u.ComboBox12->currentIndex(), 3);
        QCOMPARE(u.Edit30->text(), QStringLiteral("6"));
    }

    void loadOfNonsenseNeverBreaks()
    {
        Started s;
        QByteArray junk(3 * 1024 * 1024, '\0');
        // The unsigned product wraps at 32 bits and the shift keeps its top byte, so the bytes
        // look random but are the same in every run, and a failure can be repeated.
        for (int i = 0; i < junk.size(); ++i)
            junk[i] = char((i * 2654435761u) >> 24);
        s.f.put("junk.el", junk);
        s.form().parts().files().ReadParameterFile(s.f.P + "junk.el");
        // A missing file is no error for this method; it gives the defaults, just as the junk
        // does. WD=10 is a list position, and the entry at that position reads 26.
        s.form().parts().files().ReadParameterFile(s.f.P + "missing.el");
        QCOMPARE(s.ui().Edit1->text(), QStringLiteral("10"));
        QCOMPARE(s.ui().ComboBox4->currentText(), QStringLiteral("26"));
    }

    void saveWindowFlow()
    {
        Started s;
        // The save window opens in the process's current directory, so this must come before the
        // window is created.
        QDir::setCurrent(s.f.P);
        FormFixture::copyTree(s.f.P + "language/eng", s.f.P + "sub/eng");
        s.f.put("a.el", "[Basic]\r\nLC=3\r\n");
        s.f.put("b.txt", "[Basic]\r\nLC=4\r\n");
        TForm4 *save = new TForm4(s.form().parts().files(),
                                  s.form().messages()); // starts in the current directory, like the program's
        // Takes ownership at once, because a failing QCOMPARE returns from the test and would
        // otherwise leak the window.
        std::unique_ptr<TForm4> owner(save);
        Ui::FileWindow &w = *save->ui();
        save->show();
        QCOMPARE(w.Edit1->text(), QString()); // nothing selected at first
        // The first filter hides b.txt and the other files in the folder, leaving a.el alone.
        QCOMPARE(w.FileListBox1->count(), 1);
        save->ui()->BitBtn1->click(); // empty name: nothing happens
        QVERIFY(save->isVisible());

        w.FilterComboBox1->setCurrentIndex(1); // "All files (*.*)"
        QVERIFY(w.FileListBox1->findItems("b.txt", Qt::MatchExactly).size() == 1);
        w.FileListBox1->setCurrentRow(0);
        w.FileListBox1->item(0)->setSelected(true);
        QCOMPARE(w.Edit1->text(), QString()); // a single click does not fill the name
        save->FileListBox1DblClick();
        QCOMPARE(w.Edit1->text(), QStringLiteral("a.el"));

        w.Edit1->setText(QStringLiteral("typed"));
        save->setDirectory(s.f.P + "sub");
        QCOMPARE(w.Edit1->text(), QString()); // a new directory empties the name box
        // Changing the folder in the window also moves the current directory of the whole process,
        // not just the list.
        QCOMPARE(QDir::currentPath(), QDir(s.f.P + "sub").absolutePath());
        save->setDirectory(s.f.P);
        w.Edit1->setText(QStringLiteral("noext"));
        // Two different Edit1 fields are in play: w.Edit1 is the name box, while this one is the
        // main form's field that is saved as LC.
        s.ui().Edit1->setText(QStringLiteral("12"));
        w.BitBtn1->click();
        QVERIFY(!save->isVisible());
        // The name is used as typed; no ".el" is added to it.
        QVERIFY(s.f.read("noext").contains("LC=12\r\n"));

        // A failed save shows its message and keeps the window open.
        save->show();
        w.Edit1->setText(QStringLiteral("bad.el"));
        s.ui().Edit1->clear();
        w.BitBtn1->click();
        QVERIFY(save->isVisible());
        // value(0) gives an empty string when there is no message, so the comparison fails cleanly
        // instead of reading past the end.
        QCOMPARE(s.f.texts().value(0), QStringLiteral("'' ist kein gültiger Integerwert"));
        w.BitBtn2->click();
        QVERIFY(!save->isVisible());
    }

    // Here the name box is read-only and is filled from the list alone. Accepting reads the file
    // into the main form, so LC=4 appears in its Edit1.
    void loadWindowFlow()
    {
        Started s;
        QDir::setCurrent(s.f.P);
        s.f.put("b.el", "[Basic]\r\nLC=4\r\n");
        std::unique_ptr<TForm5> load(new TForm5(s.form().parts().files(), s.form().messages()));
        Ui::FileWindow &w = *load->ui();
        QVERIFY(w.Edit1->isReadOnly());
        QCOMPARE(load->windowTitle(), QStringLiteral("Load"));
        load->show();
        w.FileListBox1->setCurrentRow(0);
        w.FileListBox1->item(0)->setSelected(true);
        load->hide();
        load->show(); // left selected: reopening takes its name
        QCOMPARE(w.Edit1->text(), QStringLiteral("b.el"));
        w.BitBtn1->click();
        QVERIFY(!load->isVisible());
        QCOMPARE(s.ui().Edit1->text(), QStringLiteral("4"));
    }

    // File > Load keeps its reading, and names every value the file did not give; what is no
    // parameter file at all changes nothing.
    void loadNamesWhatTheFileDidNotGive()
    {
        FormFixture f;
        // Has to exist before the start, which reads the language from it. Index 0 is English, the
        // language of the messages expected below.
        f.put("language.txt", "0\r\n");
        f.start().Timer2.stop();
        QDir::setCurrent(f.P);
        // "4O" ends in the letter O, not a zero. The cut position is taken from the unedited text,
        // while 999999 makes the edited one four bytes longer, so the file ends at "[Throttle
        // Handl". The whole last section is therefore missing, which gives the six "missing" lines
        // expected below.
        f.put("cut.el", QByteArray(DefaultFile)
                            .replace("KC=10", "KC=4O")
                            .replace("LBP=10", "LBP=999999")
                            .left(DefaultFile.indexOf("SV=")));
        f.put("empty.el", "");
        std::unique_ptr<TForm5> load(new TForm5(f.form->parts().files(), f.form->messages()));
        Ui::FileWindow &w = *load->ui();
        load->show();
        // Neither the default nor a value from a file, so it shows whether a load touched the
        // field: it stays 22 after empty.el and becomes 10 after cut.el.
        f.ui().Edit1->setText(QStringLiteral("22"));
        // Goes the user's way: pick the entry, double-click to take its name, then accept. Showing
        // the window again is needed because a finished load may have closed it.
        const auto loadFile = [&](const QString &name) {
            load->show();
            const QList<QListWidgetItem *> items = w.FileListBox1->findItems(name, Qt::MatchExactly);
            QCOMPARE(items.size(), 1);
            w.FileListBox1->setCurrentItem(items[0]);
            load->FileListBox1DblClick();
            w.BitBtn1->click();
        };
        loadFile(QStringLiteral("empty.el"));
        QCOMPARE(f.texts(),
                 QStringList{"empty.el is not a parameter file: it has none of the sections [Basic], [Pedal Assist], "
                             "[Throttle Handle]. Nothing was loaded."});
        QCOMPARE(f.ui().Edit1->text(), QStringLiteral("22"));

        f.messages.clear();
        loadFile(QStringLiteral("cut.el"));
        QCOMPARE(f.texts().size(), 1);
        const QStringList lines = f.texts()[0].split('\n');
        QCOMPARE(lines.value(0),
                 QStringLiteral("cut.el is not complete. These values were not in the file or could not be read, "
                                "and were set as shown:"));
        // One line per value, in the order of DefaultFile. An unreadable or missing value is
        // replaced and the line says by what; an out-of-range number such as 999999 is only
        // reported and left for the user to correct.
        QCOMPARE(
            lines.mid(1),
            (QStringList{"Basic/LBP: 999999 is outside what the controller takes; correct it before writing",
                         "Pedal Assist/KC: \"4O\" is not a valid value; set to 10 %",
                         "Throttle Handle/SV: missing; set to 10 x100mV",
                         "Throttle Handle/EV: missing; set to 10 x100mV", "Throttle Handle/MODE: missing; set to Speed",
                         "Throttle Handle/DA: missing; set to By Display's Command",
                         "Throttle Handle/SL: missing; set to By Display's Command",
                         "Throttle Handle/SC: missing; set to 10 %"}));
        QCOMPARE(f.ui().Edit1->text(), QStringLiteral("10"));
    }

    // "Parameter als Text" in English and qrdctl's export of the same set are the same text,
    // line for line: the English pack's captions, lists by their entry, numbers as shown.
    void theWindowsExportIsQrdctls()
    {
        Started s;
        s.ui().cl_box->setCurrentIndex(0); // English
        // The second set holds list positions past the end, a number that is too large and an
        // unreadable one; the third gives a single key. Both programs must therefore agree on bad
        // and missing values too, not just on good ones.
        const QByteArray files[] = {
            "[Basic]\r\nLC=17\r\n",
            "[Basic]\r\nLBP=999999\r\nSMM=7\r\nWD=40\r\n[Pedal Assist]\r\nPT=9\r\nSL=77\r\nKC=4O\r\n[Throttle "
            "Handle]\r\nMODE=5\r\n",
            "[Throttle Handle]\r\nSV=12\r\n",
        };
        for (const QByteArray &file : files) {
            s.f.put("x.el", file);
            s.form().parts().files().ReadParameterFile(s.f.P + "x.el");
            s.form().speichern1Click();
            QProcess qrdctl;
            qrdctl.start(QStringLiteral(QRDCTL_PATH), {QStringLiteral("export"), s.f.P + "x.el"});
            QVERIFY(qrdctl.waitForFinished(30000));
            QCOMPARE(qrdctl.exitCode(), 0);
            // The memo's text has no line break after its last line, while the tool's output ends
            // with one.
            QCOMPARE(QString::fromUtf8(qrdctl.readAllStandardOutput()), s.ui().Memo1->toPlainText() + '\n');
        }
    }

    void exportLinesAndSave()
    {
        Started s;
        s.ui().ComboBox6->setCurrentIndex(-1);
        s.ui().ComboBox6->setEditText(QString());
        // The export copies the field as it stands, so text that is no number is allowed here.
        s.ui().Edit5->setText(QStringLiteral("x1"));
        s.form().speichern1Click();
        s.form().speichern1Click(); // twice gives the lines once
        const QStringList lines = s.ui().Memo1->toPlainText().split('\n');
        // Heading, 15 lines, blank, heading, 11 lines, blank, heading, 6 lines: 37 in all. The ten
        // assist levels share one line per pair of values, so level 3 is at index 3 + 3 = 6 and
        // the blanks are at 16 and 29.
        QCOMPARE(lines.size(), 37);
        QCOMPARE(lines[0], QStringLiteral("Basis"));
        QCOMPARE(lines[6], s.ui().Label19->text() + QStringLiteral(":  x1,10"));
        QCOMPARE(lines[13], s.ui().Label26->text() + QStringLiteral(":  26"));
        QCOMPARE(lines[18], s.ui().Label29->text() + QStringLiteral(":  "));
        QCOMPARE(lines[16], QString());
        QCOMPARE(lines[29], QString());
        QCOMPARE(s.ui().TabbedNotebook1->currentIndex(), 3);
        QVERIFY(!s.ui().Button5->isHidden());

        s.f.saveFile = QString(); // cancelled
        s.f.loadTranslation();
        QVERIFY(s.form().parts().language().translationLoaded());
        s.ui().Button5->click();
        // Even a cancelled dialog drops the loaded translation, while the failed write at the end
        // of this test keeps it. The translation is therefore loaded again before that attempt.
        QVERIFY(!s.form().parts().language().translationLoaded());

        s.f.saveFile = s.f.P + "export.txt";
        // The existing file is far longer than the export and has no line breaks of its own, so
        // the count of 37 comes from the export alone, one for each line including the last.
        s.f.put("export.txt", QByteArray(10000, 'z'));
        s.ui().Button5->click();
        const QByteArray bytes = s.f.read("export.txt");
        QCOMPARE(bytes.count("\r\n"), 37);
        QVERIFY(bytes.startsWith("Basis\r\n"));
        QVERIFY(bytes.contains("\r\n\r\nPedalunterst\xC3\xBCtzung\r\n"));

        s.f.saveFile = s.f.P + "no/such/dir/export.txt";
        s.f.loadTranslation();
        QVERIFY(s.form().parts().language().translationLoaded());
        s.ui().Button5->click();
        QCOMPARE(s.f.messages.size(), 1);
        QVERIFY(s.f.messages[0].text.startsWith(
            QStringLiteral("Datei \"%1\" kann nicht erstellt werden. ").arg(s.f.saveFile)));
        QVERIFY(s.form().parts().language().translationLoaded());

        QTabBar *bar = s.ui().TabbedNotebook1->tabBar();
        // A real click on the tab, so the page change runs through the same signals as for a user;
        // leaving the export page must hide its button again.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
        QVERIFY(s.ui().Button5->isHidden());
    }
};

QTEST_MAIN(TestFiles)
#include "test_files.moc"
