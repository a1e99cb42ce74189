// Screenshots taken from a real screen (runs under Xvfb).
#include "formfixture.h"
#include "fulldisk.h"
#include "installedprefix.h"
#include <QImageReader>

namespace {
// The markers of a JPEG file, in order, up to the start of the picture data.
QList<int> markers(const QByteArray &jpeg)
{
    QList<int> out;
    int i = 0;
    while (i + 3 < jpeg.size() && quint8(jpeg[i]) == 0xFF) {
        const int m = quint8(jpeg[i + 1]);
        out << m;
        if (m == 0xD8) {
            i += 2;
            continue;
        }
        if (m == 0xDA)
            break;
        i += 2 + ((quint8(jpeg[i + 2]) << 8) | quint8(jpeg[i + 3]));
    }
    return out;
}

// How often a widget has been painted.
class PaintCount : public QObject
{
public:
    explicit PaintCount(QWidget *widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == QEvent::Paint;
        return false;
    }
    int count = 0;
};
} // namespace

class TestScreenshot : public QObject
{
    Q_OBJECT
private slots:
    // A full disk leaves no partial picture behind and says what failed.
    void aFullDiskLeavesNoPicture()
    {
        FormFixture f;
        TForm1 &form = f.start();
        form.Timer2.stop();
        FullDisk disk(f.P + "screenshots");
        REQUIRE_MOUNTED(disk);
        disk.fill();
        f.ui().Image25->clicked();
        QCOMPARE(f.messages.size(), 1);
        QCOMPARE(f.messages[0].kind, MessageKind::Error);
        QVERIFY2(f.messages[0].text.startsWith(QStringLiteral("Datei \"%1screenshots/QRD01_2__").arg(f.P)),
                 qPrintable(f.messages[0].text));
        QVERIFY(f.messages[0].text.contains(QStringLiteral("kann nicht erstellt werden.")));
        QCOMPARE(QDir(f.P + "screenshots").entryList(QDir::Files | QDir::Hidden), QStringList({".filler"}));
    }

    // Installed, pictures go to the user's pictures folder, made on first use.
    void installedScreenshotGoesToThePicturesFolder()
    {
        InstalledPrefix i;
        FormFixture f;
        i.start(f);
        f.ui().Image25->clicked();
        const QString path = i.H + "Pictures/qrdcontroller/QRD01_2__05_03_2015_14_07_09.jpg";
        QVERIFY2(f.messages.isEmpty(), qPrintable(f.texts().join('\n')));
        QCOMPARE(f.ui().Memo1->toPlainText(), QStringLiteral("Klick:       ") + path);
        QVERIFY(FormFixture::readFile(path).startsWith("\xFF\xD8"));
        QVERIFY(i.untouched());
    }

    void pedalPageScreenshotIsABaselineJfifOfQuality70()
    {
        FormFixture f;
        TForm1 &form = f.start();
        form.Timer2.stop();
        form.activateWindow();
        PaintCount painted(f.ui().TabbedNotebook1->widget(1));
        f.ui().TabbedNotebook1->setCurrentIndex(1);
        QTRY_VERIFY(painted.count > 0); // the Pedal Assist page is on the screen
        f.ui().Image25->clicked();
        const QString name = QStringLiteral("screenshots/QRD01_2__05_03_2015_14_07_09.jpg");
        QCOMPARE(f.ui().Memo1->toPlainText(), QStringLiteral("Klick:       ") + name);
        QCOMPARE(f.ui().TabbedNotebook1->currentIndex(), 3);
        const QByteArray jpeg = f.read(name);
        QVERIFY(jpeg.startsWith("\xFF\xD8\xFF\xE0"));
        QCOMPARE(jpeg.mid(6, 5), QByteArray("JFIF\0", 5));
        const QList<int> m = markers(jpeg);
        QVERIFY(m.contains(0xC0));  // baseline
        QVERIFY(!m.contains(0xC2)); // not progressive
        // The first luminance quantiser of quality 70 is 16 * 60 / 100, rounded: 10.
        const int dqt = int(jpeg.indexOf("\xFF\xDB"));
        QVERIFY(dqt > 0);
        QCOMPARE(quint8(jpeg[dqt + 5]), quint8(10));
        QImageReader reader(f.P + name);
        const QImage image = reader.read();
        QCOMPARE(image.size(), form.frameGeometry().size());
        QVERIFY(!f.ui().screenimage->pixmap().isNull());
        QVERIFY(f.ui().screenimage->isHidden());
    }

    void basicPageHidesTheIconsFirst()
    {
        FormFixture f;
        TForm1 &form = f.start();
        form.Timer2.stop();
        form.Parameterbuttonsenable1Click(); // icons shown
        QDir(f.P + "screenshots").removeRecursively();
        f.ui().Image26->clicked();
        QCOMPARE(f.ui().Memo1->toPlainText(), QStringLiteral("Error no screenshots directory found"));
        QVERIFY(!f.ui().Image1->isHidden()); // other pages only report
        f.ui().Image24->clicked();
        QVERIFY(f.ui().Image1->isHidden());
        QCOMPARE(f.ui().Memo1->toPlainText(), QStringLiteral("Error no screenshots directory found"));

        QDir(f.P).mkdir("screenshots");
        // The folder beside the program counts, wherever the working directory went.
        QDir::setCurrent(QDir::tempPath());
        f.now = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5));
        f.ui().Image24->clicked();
        QCOMPARE(f.ui().Memo1->toPlainText(),
                 QStringLiteral("Klick save:       screenshots/QRD01_1__02_01_2026_03_04_05.jpg"));
        QVERIFY(QFileInfo::exists(f.P + "screenshots/QRD01_1__02_01_2026_03_04_05.jpg"));
        // The same second again keeps the first picture and numbers the next ones.
        const QByteArray first = f.read("screenshots/QRD01_1__02_01_2026_03_04_05.jpg");
        f.ui().Image24->clicked();
        QCOMPARE(f.ui().Memo1->toPlainText(),
                 QStringLiteral("Klick save:       screenshots/QRD01_1__02_01_2026_03_04_05_2.jpg"));
        f.ui().Image24->clicked();
        QCOMPARE(QDir(f.P + "screenshots").entryList(QDir::Files),
                 QStringList({"QRD01_1__02_01_2026_03_04_05.jpg", "QRD01_1__02_01_2026_03_04_05_2.jpg",
                              "QRD01_1__02_01_2026_03_04_05_3.jpg"}));
        QCOMPARE(f.read("screenshots/QRD01_1__02_01_2026_03_04_05.jpg"), first);

        form.Showscreenshots1Click();
        QCOMPARE(f.opened.value(0), QUrl::fromLocalFile(f.P + "screenshots"));
    }
};

QTEST_MAIN(TestScreenshot)
#include "test_screenshot.moc"
