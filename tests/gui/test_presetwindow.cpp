// File > "Apply preset..." and the guards in the window's reviews, against the virtual
// controller: the review with a check box per value, the one undo step, the warnings.
#include "connected.h"
#include "pdftext.h"
#include "window/params/history.h"
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {
// English, with the region and the review before writing as given.
void prepare(FormFixture &f, const QByteArray &region)
{
    f.put("language.txt", "0\r\n");
    f.put("settings.ini",
          "[Safety]\r\nConfirmUnreadWrite=0\r\nReviewBeforeWrite=1\r\nVerifyAfterWrite=0\r\nRegion=" + region + "\r\n");
    f.put("presets/walk.qrdpreset",
          "[Preset]\nTitle=Walk\nAuthor=Shop\n[Preset Throttle Handle]\nMODE=1\nSL=1\nSC=20\n");
}

} // namespace

class TestPresetWindow : public QObject
{
    Q_OBJECT
private slots:
    void onlyTheTickedValuesChangeInOneStep()
    {
        Connected c({}, [](FormFixture &f) { prepare(f, "eu"); });
        QVERIFY(readAll(c));
        auto &u = c.ui();
        c.f.chooseIndex = 0;
        // The user unticks the speed limit.
        c.f.answerChanges = [](const ChangesRequest &r) {
            return ChangesAnswer{0, {}, QList<bool>{true, false, true}.mid(0, r.rows.size())};
        };
        u.ApplyPreset1->trigger();
        QCOMPARE(c.f.choices.size(), 1);
        QCOMPARE(c.f.choices[0], QStringLiteral("Walk (by Shop)"));
        QCOMPARE(c.f.changes.size(), 1);
        const ChangesRequest &review = c.f.changes[0];
        QVERIFY(review.rowChoices);
        QCOMPARE(review.columns, QStringList({"Parameter", "Page", "In the pages", "In the preset"}));
        QCOMPARE(review.rows, (QList<QStringList>{{"Mode", "Throttle Handle", "Speed", "Current"},
                                                  {"Speed Limited", "Throttle Handle", "19Km/H", "15Km/H"},
                                                  {"Start Current(%)", "Throttle Handle", "17 %", "20 %"}}));
        // The legal warning of the region, on the preset's values.
        QVERIFY2(
            review.warnings.join('\n').contains(
                "Speed Limited (Throttle Handle) is 15 km/h: the EU pedelec rule allows a throttle only up to 6 km/h."),
            qPrintable(review.warnings.join('\n')));
        QCOMPARE(u.ComboBox11->currentText(), QStringLiteral("Current"));
        QCOMPARE(u.ComboBox13->currentText(), QStringLiteral("19Km/H"));
        QCOMPARE(u.Edit30->text(), QStringLiteral("20"));
        QVERIFY(c.f.texts().join('\n').contains("2 values of the preset \"Walk\" are in the pages"));
        QCOMPARE(writeFrames(c), 0);
        // One step takes the whole preset back, and brings it again.
        c.form().parts().history().undo();
        QCOMPARE(u.ComboBox11->currentText(), QStringLiteral("Speed"));
        QCOMPARE(u.Edit30->text(), QStringLiteral("17"));
        c.form().parts().history().redo();
        QCOMPARE(u.ComboBox11->currentText(), QStringLiteral("Current"));
        QCOMPARE(u.Edit30->text(), QStringLiteral("20"));
    }

    // A file of the user's that is no usable preset is named in the list's window with the
    // reason, beside the presets that are offered.
    void aBrokenPresetIsNamedWithItsReason()
    {
        FormFixture f;
        prepare(f, "eu");
        f.put("presets/broken.qrdpreset", "[Preset]\nTitle=Broken\n[Preset Basic]\nLC=many\n");
        f.start();
        f.form->Timer2.stop();
        f.chooseIndex = -1;
        f.ui().ApplyPreset1->trigger();
        QCOMPARE(f.choices, QStringList{"Walk (by Shop)"});
        QCOMPARE(f.choiceTitle,
                 "Apply preset\n\nThese files are no usable presets and are not offered:\n" + f.P
                     + "presets/broken.qrdpreset: line 4: Basic/LC: \"many\" is no number; it sets no value");
    }

    // The program's presets speak the chosen language in the list and the review.
    void theShippedPresetsSpeakTheChosenLanguage()
    {
        Connected c({}, [](FormFixture &f) {
            prepare(f, "");
            f.put("language.txt", "1\r\n");
            QFile::remove(f.P + "presets/walk.qrdpreset");
            f.put("presets/gentle-start.qrdpreset",
                  FormFixture::readFile(QStringLiteral(QRD_SOURCE_DIR "/data/presets/gentle-start.qrdpreset")));
        });
        QVERIFY(readAll(c));
        c.f.chooseIndex = 0;
        c.f.answerChanges = [](const ChangesRequest &) { return ChangesAnswer{1, {}}; };
        c.ui().ApplyPreset1->trigger();
        QCOMPARE(c.f.choices.value(0), QStringLiteral("Sanfter Start (von Ostrel QRDxx)"));
        QCOMPARE(c.f.changes.size(), 1);
        QCOMPARE(c.f.changes[0].counts,
                 QStringLiteral(
                     "Ein weicher Start für Einsteiger und losen Untergrund: Tretunterstützung und Gasgriff starten "
                     "mit 20 % Strom, die Unterstützung baut sich langsam auf (Sanftanlauf-Modus 6)."));
        QVERIFY2(c.f.changes[0].heading.contains(QStringLiteral("„Sanfter Start“")),
                 qPrintable(c.f.changes[0].heading));
    }

    void aPresetForAnotherControllerIsNotOffered()
    {
        Connected c({}, [](FormFixture &f) {
            prepare(f, "");
            f.put("presets/walk.qrdpreset", "[Preset]\nTitle=Walk\nModels=QR07\n[Preset Throttle Handle]\nSL=1\n");
        });
        QVERIFY(c.connect());
        c.f.chooseIndex = 0;
        c.ui().ApplyPreset1->trigger();
        QVERIFY(c.f.changes.isEmpty());
        QVERIFY2(c.f.texts().join('\n').contains("The preset \"Walk\" does not fit the connected controller:\nit is "
                                                 "made for the models QR07, the controller is a QR01"),
                 qPrintable(c.f.texts().join('\n')));
        QCOMPARE(c.ui().ComboBox13->currentText(), QStringLiteral("By Display's Command"));
    }

    // The review before a write warns of implausible values and of the region's limits, and
    // the write goes when the user says so.
    void theWriteReviewWarns()
    {
        Connected c({}, [](FormFixture &f) { prepare(f, "eu"); });
        QVERIFY(readAll(c));
        auto &u = c.ui();
        u.Edit28->setText("40"); // start voltage 4.0 V over an end voltage of 1.9 V
        c.f.answerChanges = [](const ChangesRequest &) { return ChangesAnswer{1, {}}; };
        u.BitBtn3->click();
        QCOMPARE(c.f.changes.size(), 1);
        const QString warnings = c.f.changes[0].warnings.join('\n');
        QVERIFY2(warnings.startsWith("Please check (these do not stop the write):"), qPrintable(warnings));
        QVERIFY(warnings.contains("Start Voltage(x100mV) (Throttle Handle) is 4.0 V, at or above End Voltage(x100mV) "
                                  "(Throttle Handle) (1.9 V): it is expected below it."));
        QVERIFY(warnings.contains("Speed Limited (Pedal Assist) is 17 km/h") == false);
        QVERIFY(warnings.contains(
            "Speed Limited (Throttle Handle) is 19 km/h: the EU pedelec rule allows a throttle only up to 6 km/h."));
        QVERIFY2(warnings.contains("Assist9 Limit Current(%) (Basic) is 19 %, below the level under it (90 %): it is "
                                   "expected from 90 to 100 %."),
                 qPrintable(warnings));
        QCOMPARE(writeFrames(c), 0);
    }

    // A smaller wheel or more sensor signals make every speed limit ride faster: the write's
    // review and the preset's say how fast on the bike as it was (26", 24 signals).
    void reviewsSayWhatTheSpeedLimitsThenMean()
    {
        Connected c({}, [](FormFixture &f) {
            prepare(f, "eu");
            f.put("presets/signals.qrdpreset", "[Preset]\nTitle=Signals\n[Preset Basic]\nSMS=36\n");
        });
        QVERIFY(readAll(c));
        auto &u = c.ui();
        u.ComboBox4->setCurrentIndex(0); // 16"
        c.f.answerChanges = [](const ChangesRequest &) { return ChangesAnswer{1, {}}; };
        u.BitBtn4->click();
        QCOMPARE(c.f.changes.size(), 1);
        QString warnings = c.f.changes[0].warnings.join('\n');
        QVERIFY2(
            warnings.contains("The speed sensing changes (Wheel Diameter(Inch) (Basic) from 26\" to 16\"): on the "
                              "wheel and speed sensor of the "
                              "previous setting, Speed Limited (Pedal Assist) at 17 km/h then rides at about 28 km/h."),
            qPrintable(warnings));
        QVERIFY(warnings.contains("Speed Limited (Throttle Handle) at 19 km/h then rides at about 31 km/h."));
        QCOMPARE(writeFrames(c), 0);
        // A page's write that cannot change the wheel says nothing of it.
        u.BitBtn7->click();
        QVERIFY(!c.f.changes.last().warnings.join('\n').contains("speed sensing"));

        u.ComboBox4->setCurrentIndex(10); // 26" again
        c.f.chooseIndex = -1;             // the list first, then "Signals" from it
        u.ApplyPreset1->trigger();
        c.f.chooseIndex = int(c.f.choices.indexOf("Signals"));
        QVERIFY(c.f.chooseIndex >= 0);
        u.ApplyPreset1->trigger();
        warnings = c.f.changes.last().warnings.join('\n');
        QVERIFY2(warnings.contains("The speed sensing changes (SpdMeter Signal (Basic) from 24 to 36): on the wheel "
                                   "and speed sensor of the previous "
                                   "setting, Speed Limited (Pedal Assist) at 17 km/h then rides at about 26 km/h."),
                 qPrintable(warnings));
    }

    // The job sheet's value columns stand at the same place in every page's table, connected
    // (with the controller's column) and with the pages only.
    void theSheetsValueColumnsLineUp_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::newRow("connected") << true;
        QTest::newRow("pages only") << false;
    }
    void theSheetsValueColumnsLineUp()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        QFETCH(bool, connected);
        Connected c(unpaced(), [](FormFixture &f) { prepare(f, ""); });
        if (connected)
            QVERIFY(readAll(c));
        c.f.saveFile = c.f.P + "sheet.pdf";
        c.ui().ExportPdf1->trigger();
        // Every word with its place on the page.
        const std::optional<QString> read = pdfText(c.f.P + "sheet.pdf", QStringLiteral("-bbox"));
        QVERIFY(read);
        const QString boxes = *read;
        static const QRegularExpression Word(
            QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
        QMap<QString, QList<double>> leftOf; // a word's left edges, per line ("page:y")
        QMap<QString, QStringList> wordsOf;  // a line's words
        int page = 0;
        for (const QString &line : boxes.split(QLatin1Char('\n'))) {
            if (line.contains(QLatin1String("<page ")))
                ++page;
            const QRegularExpressionMatch m = Word.match(line);
            if (!m.hasMatch())
                continue;
            const QString at = QStringLiteral("%1:%2").arg(page).arg(m.captured(2));
            wordsOf[at] << m.captured(3);
            leftOf[at + QLatin1Char('/') + m.captured(3)] << m.captured(1).toDouble();
        }
        // Each table's header line: where its value column (and the controller's) begins.
        QList<double> value, controller;
        for (auto line = wordsOf.cbegin(); line != wordsOf.cend(); ++line) {
            if (line.value().value(0) != QLatin1String("Parameter") || line.value().value(1) != QLatin1String("Value"))
                continue;
            value << leftOf.value(line.key() + QStringLiteral("/Value")).value(0);
            if (connected)
                controller << leftOf.value(line.key() + QStringLiteral("/Controller")).value(0);
        }
        QVERIFY2(value.size() >= 3, qPrintable(boxes.left(3000)));
        for (double at : value)
            QVERIFY2(qAbs(at - value.first()) < 0.5,
                     qPrintable(QStringLiteral("Value at %1 and at %2").arg(value.first()).arg(at)));
        for (double at : controller)
            QVERIFY2(qAbs(at - controller.first()) < 0.5,
                     qPrintable(QStringLiteral("Controller at %1 and at %2").arg(controller.first()).arg(at)));
    }

    // The job sheet: each page's parameters in the page's order under a header repeated on every
    // printed page, what was written since Connect, and room for the shop's notes.
    void theJobSheet()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        Connected c({}, [](FormFixture &f) {
            prepare(f, "");
            f.put("settings.ini", "[Safety]\r\nConfirmUnreadWrite=0\r\nReviewBeforeWrite=0\r\nVerifyAfterWrite=1\r\n");
        });
        QVERIFY(readAll(c));
        c.ui().Edit30->setText("20"); // the throttle's start current, 17 % before
        c.ui().BitBtn3->click();
        QVERIFY(QTest::qWaitFor(
            [&] {
                const auto held = c.form().session().snapshot(0x54);
                return held && quint8(held->at(5)) == 20;
            },
            10000));
        QVERIFY(c.waitIdle());
        c.f.saveFile = c.f.P + "sheet.pdf";
        c.ui().ExportPdf1->trigger();
        const std::optional<QString> read = pdfText(c.f.P + "sheet.pdf");
        QVERIFY(read);
        const QString raw = *read;
        const QString text = raw.simplified();
        QVERIFY2(text.contains(
                     "Written since Connect Parameter Page Before After Start Current(%) Throttle Handle 17 % 20 %"),
                 qPrintable(text));
        QVERIFY(text.contains("Notes of the shop:"));
        // Pedal Assist as its page shows it: Start Current after Speed Limited, before Slow-Start Mode.
        const qsizetype pedal = text.indexOf("Pedal Assist Parameter");
        QVERIFY(pedal > 0);
        const qsizetype speed = text.indexOf("Speed Limited", pedal), start = text.indexOf("Start Current(%)", pedal),
                        slow = text.indexOf("Slow-Start Mode", pedal), work = text.indexOf("Work Mode", pedal),
                        stop = text.indexOf("Time of Stop", pedal);
        QVERIFY2(speed < start && start < slow && slow < work && work < stop, qPrintable(text.mid(pedal, 600)));
        // Basic: each level's current, then its speed.
        QVERIFY2(text.contains("Assist3 Limit Current(%) 40 % Assist3 Limit Spd(%) 40 %"), qPrintable(text.left(1500)));
        // Every page after the first starts with a table's header.
        const QStringList pages = raw.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        QVERIFY(pages.size() >= 2);
        for (int i = 1; i < pages.size(); ++i) {
            if (pages[i].trimmed().isEmpty())
                continue;
            const QString first = pages[i].trimmed().section(QLatin1Char('\n'), 0, 0).simplified();
            QVERIFY2(first.startsWith("Parameter") || first.startsWith("Written since Connect")
                         || first.startsWith("Notes"),
                     qPrintable(QString("page %1 begins: %2").arg(i + 1).arg(first)));
        }
    }
};

QTEST_MAIN(TestPresetWindow)
#include "test_presetwindow.moc"
