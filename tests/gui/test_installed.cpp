// The window as an installed program: read-only data from the install, the user's files in
// the user's folders, nothing written under the install.
#include "core/params/parameterset.h"
#include "formfixture.h"
#include "installedprefix.h"
#include "window/files/filewindow.h"

class TestInstalled : public QObject
{
    Q_OBJECT
private slots:
    void languageAndSystemSetLiveInTheConfigFolder()
    {
        InstalledPrefix i;
        const QString config = i.H + ".config/qrdcontroller/";
        {
            FormFixture f;
            TForm1 &form = i.start(f);
            // No stored choice: the default language, with its captions from the install.
            QCOMPARE(f.ui().TabbedNotebook1->tabText(0), QStringLiteral("Basis"));
            QVERIFY(f.messages.isEmpty());
            f.ui().cl_box->setCurrentIndex(0);
            QCOMPARE(f.ui().TabbedNotebook1->tabText(0), QStringLiteral("Basic"));
            // The Save window starts in the home folder; "system.el" saved there is the user's.
            QCOMPARE(form.parts().windows().Form4()->directory(), i.H);
            f.ui().Edit1->setText("33");
            form.parts().files().WriteParameterFile(i.H + "system.el");
            QVERIFY(!QFileInfo::exists(i.H + "system.el"));
            QVERIFY(QFileInfo::exists(config + "system.el"));
        }
        QCOMPARE(FormFixture::readFile(config + "language.txt"), QByteArray("0\r\n"));
        {
            FormFixture f;
            i.start(f);
            QCOMPARE(f.ui().TabbedNotebook1->tabText(0), QStringLiteral("Basic"));
            QCOMPARE(f.ui().Edit1->text(), QStringLiteral("33")); // the user's system.el, not the default
        }
        QVERIFY(i.untouched());
    }

    void editedHelpTextIsTheUsersCopy()
    {
        InstalledPrefix i;
        FormFixture f;
        TForm1 &form = i.start(f);
        const QString installed = i.data + "language/ger/nr1.txt";
        f.openFile = installed;
        form.Editmode1Click();
        f.ui().Button6->click();
        QCOMPARE(f.openDialogDirectory, i.data + "language/");
        f.ui().Memo1->setPlainText("Meine Erklärung");
        f.ui().Button7->click();
        QVERIFY2(f.messages.isEmpty(), qPrintable(f.texts().join('\n')));
        const QString user = i.H + ".local/share/qrdcontroller/language/ger/nr1.txt";
        QVERIFY(FormFixture::readFile(user).contains("Meine Erkl\xC3\xA4rung"));
        // Read before the installed one, from the next language switch on.
        f.ui().cl_box->setCurrentIndex(0);
        f.ui().cl_box->setCurrentIndex(1);
        QVERIFY(form.parts().language().helpText(1).startsWith("Meine Erklärung"));
        QVERIFY(i.untouched());
    }
};

QTEST_MAIN(TestInstalled)
#include "test_installed.moc"
