// Help > "Save support bundle..." against the virtual controller: the dialog starts with a
// name of the date, the bundle holds the pages as they are (an edit not written) beside the
// controller's values, the traffic and the check, and the message names the file or the failure.
#include "connected.h"
#include "core/files/history.h"
#include <QProcess>
#include <QRegularExpression>

namespace {
QStringList entries(const QString &zip)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), zip});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QByteArray entry(const QString &zip, const QString &name)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, name});
    p.waitForFinished();
    return p.readAllStandardOutput();
}
} // namespace

class TestBundleSaver : public QObject
{
    Q_OBJECT
private slots:
    void savesWhatTheWindowHas()
    {
        Connected c({}, [](FormFixture &f) { f.put("language.txt", "0\r\n"); });
        QVERIFY(c.connect());
        c.ui().BitBtn2->click();
        QVERIFY(QTest::qWaitFor([&] { return c.f.texts().contains("Read Flash successfully."); }, 8000));
        QVERIFY(c.waitIdle());
        c.ui().Edit1->setText("12"); // Limited Current, not written: the controller holds 17
        c.f.messages.clear();

        QCOMPARE(shownCaption(c.ui().SaveBundle1->text()), QStringLiteral("Save support bundle..."));
        c.f.saveFile = c.f.P + "bundle.zip";
        c.ui().SaveBundle1->trigger();
        QVERIFY2(c.f.suggestedBundle.endsWith("/qrdcontroller-bundle-20150305-1407.zip"),
                 qPrintable(c.f.suggestedBundle));
        QCOMPARE(c.f.messages.size(), 1);
        QCOMPARE(c.f.messages[0].kind, MessageKind::Information);
        QVERIFY2(c.f.messages[0].text.startsWith("The support bundle is saved in "
                                                 + QDir::toNativeSeparators(c.f.saveFile) + "."),
                 qPrintable(c.f.messages[0].text));
        const QStringList listed = entries(c.f.saveFile);
        QCOMPARE(listed.mid(0, 5),
                 (QStringList{"README.txt", "version.txt", "controller.txt", "pages.el", "controller.el"}));
        QVERIFY(listed.contains("traffic.txt") && listed.contains("check.txt") && listed.contains("settings.ini"));
        QVERIFY(entry(c.f.saveFile, "version.txt").startsWith("Program: qrdcontroller "));
        QVERIFY(entry(c.f.saveFile, "controller.txt").contains("Model: QR01\n"));
        QVERIFY(entry(c.f.saveFile, "pages.el").contains("LC=12"));
        QVERIFY(entry(c.f.saveFile, "controller.el").contains("LC=17"));
        QVERIFY(entry(c.f.saveFile, "traffic.txt").contains("received"));
        // The message names exactly what the bundle holds.
        QCOMPARE(c.f.messages[0].text, "The support bundle is saved in " + QDir::toNativeSeparators(c.f.saveFile)
                                           + ". Look inside before you send it: it holds " + listed.join(", ")
                                           + " and nothing else.");

        // A note of the session's backup stays out unless Help > "Include all notes in the
        // bundle" is ticked.
        const QStringList backups = listed.filter(QRegularExpression("^backups/QR01_.*\\.el$"));
        QCOMPARE(backups.size(), 1);
        history::setNote(c.f.P + backups[0], QStringLiteral("customer 2, blue frame"));
        c.f.messages.clear();
        c.ui().SaveBundle1->trigger();
        QVERIFY(!entry(c.f.saveFile, backups[0]).contains("customer 2"));
        QCOMPARE(shownCaption(c.form().findChild<QAction *>("BundleAllNotes1")->text()),
                 QStringLiteral("Include all notes in the bundle"));
        c.form().findChild<QAction *>("BundleAllNotes1")->trigger();
        c.ui().SaveBundle1->trigger();
        QVERIFY(entry(c.f.saveFile, backups[0]).contains("Note=customer 2, blue frame"));

        // A folder that is not there: the message says so, and there is no file.
        c.f.messages.clear();
        c.f.saveFile = c.f.P + "no-folder/bundle.zip";
        c.ui().SaveBundle1->trigger();
        QCOMPARE(c.f.messages.size(), 1);
        QCOMPARE(c.f.messages[0].kind, MessageKind::Error);
        QVERIFY2(c.f.messages[0].text.startsWith("The support bundle could not be saved as "
                                                 + QDir::toNativeSeparators(c.f.saveFile) + ": "),
                 qPrintable(c.f.messages[0].text));
        QVERIFY(!QFileInfo::exists(c.f.saveFile));

        // Cancelled: nothing at all.
        c.f.messages.clear();
        c.f.saveFile.clear();
        c.ui().SaveBundle1->trigger();
        QVERIFY(c.f.messages.isEmpty());
    }

    void theMenuEntryInEveryLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("caption");
        // The pack's folders by index, and "org. English" with the built-in text.
        QTest::newRow("English") << 0 << "Save support bundle...";
        QTest::newRow("German") << 1 << "Support-Paket speichern...";
        QTest::newRow("Turkish") << 7 << "Destek paketini kaydet...";
        QTest::newRow("org. English") << 8 << "Save support bundle...";
    }
    void theMenuEntryInEveryLanguage()
    {
        QFETCH(int, language);
        QFETCH(QString, caption);
        FormFixture f;
        f.put("language.txt", QByteArray::number(language) + "\r\n");
        f.start();
        QCOMPARE(shownCaption(f.ui().SaveBundle1->text()), caption);
        // An underlined letter of its own, as every entry of the menu has.
        QVERIFY(f.ui().SaveBundle1->text().contains(QLatin1Char('&')));
    }
};

QTEST_MAIN(TestBundleSaver)
#include "test_bundlesaver.moc"
