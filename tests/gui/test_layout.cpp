// The main window as designed: every control's name, kind, place, caption and tooltip,
// the fixed item lists, the menus and the states before the window is first shown.
#include "formfixture.h"
#include "window/app/auxwindows.h"
#include "window/files/filewindow.h"
#include <QComboBox>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <iterator>
#include <memory>

namespace {

// How a control keeps its designed geometry once the window is built.
enum Fit {
    // Exact rows get no alignment check, even for a label: StaticText1 is a QLabel whose row is
    // Exact, so only its place, size and texts count.
    Exact,      // pictures, fields, buttons, boxes: place and size as designed
    // Place and size are compared as strictly as for Exact. The difference is that the control
    // must also be a right-aligned QLabel. Label35 and Label36 use it.
    FixedRight, // right-aligned label of fixed size
    // Label12 is designed at x 115 with width 134, so its right edge is 249. A font that needs 150
    // pixels must move it to x 99; a label that stays at 115 and spreads to the right fails.
    GrowLeft,   // right-aligned label: right edge, top and height kept, may be wider
    // Label1 is designed at x 6 with width 67. It may become 80 wide, but x must stay 6.
    GrowRight,  // left-aligned label: left edge, top and height kept, may be wider
};

struct Control {
    // Serves both as the key for findChild() and as the name of the test row, so it must be
    // unique: a second control of the same name would not be reached reliably.
    const char *name;
    // Checked with inherits(), so a subclass passes too. The "QWidget" of the panels therefore
    // accepts any widget class.
    const char *kind;   // class the control inherits
    // This must be the direct parent, not just some ancestor. It also sets the origin for x and y.
    const char *parent; // object name of the parent; "#n": page n of the notebook; "": not checked
    // Relative to the parent's top left corner, as geometry() reports it for a child widget.
    // Negative values are allowed: Image26 starts at x -1.
    int x, y, w, h;
    Fit fit;
    // A nullptr skips the comparison, while "" would demand an empty caption. For a combo box this
    // is the text it currently shows, such as "Deutsch" in cl_box.
    const char *caption; // nullptr: no designed caption
    // Compared for every row, so "" is a demand that the control has no tooltip, not a way to skip
    // the check.
    const char *tip;     // "" where none
};

// Class names as strings, because inherits() takes them that way. If a class is renamed, the rows
// that use it fail at run time; the compiler does not notice.
constexpr const char *Lbl = "QLabel";
constexpr const char *Img = "ClickableImage";
constexpr const char *Edt = "QLineEdit";
constexpr const char *Cmb = "QComboBox";
constexpr const char *Btn = "QPushButton";
constexpr const char *Grp = "QGroupBox";

// Each row becomes a test of its own and finds its control and parent by itself, so the order of
// rows is free. A new row is picked up without any other change, unless the control is hidden by
// design: then its name must also go into HiddenByDesign.
constexpr Control Controls[] = {
    // Panels
    {"Panel1", "QWidget", "", 0, 0, 505, 503, Exact, nullptr, ""},
    {"Panel2", "QWidget", "", 505, 0, 310, 503, Exact, nullptr, ""},
    {"Panel3", "QWidget", "#0", 0, 0, 483, 456, Exact, nullptr, ""},
    {"Panel4", "QWidget", "#1", 0, 0, 483, 456, Exact, nullptr, ""},
    {"Panel5", "QWidget", "#2", 0, 0, 483, 456, Exact, nullptr, ""},

    // Page "Basic"
    {"Label12", Lbl, "Panel3", 115, 12, 134, 16, GrowLeft, "Low Battery Protect(V):", "Label 1"},
    {"ComboBox3", Cmb, "Panel3", 124, 31, 100, 21, Exact, nullptr, ""},
    {"Image2", Img, "Panel3", 230, 31, 26, 26, Exact, nullptr, "Nr.1 Low Battery"},
    {"Label13", Lbl, "Panel3", 327, 7, 108, 16, GrowLeft, "Limited Current(A):", "Label 2"},
    {"Edit1", Edt, "Panel3", 322, 28, 97, 21, Exact, nullptr, ""},
    {"Image5", Img, "Panel3", 435, 28, 30, 31, Exact, nullptr, "Nr.2 Limited Current"},
    {"Label14", Lbl, "Panel3", 124, 51, 92, 16, GrowLeft, "Limit Current(%)", "Label 3"},
    {"Label15", Lbl, "Panel3", 354, 52, 75, 16, GrowLeft, "Limit Spd(%)", "Label 4"},
    {"Image6", Img, "Panel3", 435, 72, 34, 30, Exact, nullptr, "Nr3. Assit0-9"},
    {"Label16", Lbl, "Panel3", 79, 75, 39, 16, GrowLeft, "Assit0:", "Label 5"},
    {"Edit2", Edt, "Panel3", 124, 74, 100, 21, Exact, nullptr, ""},
    {"Edit12", Edt, "Panel3", 324, 74, 100, 21, Exact, nullptr, ""},
    {"Label17", Lbl, "Panel3", 79, 97, 39, 16, GrowLeft, "Assit1:", "Label 6"},
    {"Edit3", Edt, "Panel3", 124, 92, 100, 21, Exact, nullptr, ""},
    {"Edit13", Edt, "Panel3", 324, 96, 100, 21, Exact, nullptr, ""},
    {"Label18", Lbl, "Panel3", 79, 118, 39, 16, GrowLeft, "Assit2:", "Label 7"},
    {"Edit4", Edt, "Panel3", 124, 115, 100, 21, Exact, nullptr, ""},
    {"Edit14", Edt, "Panel3", 324, 115, 100, 21, Exact, nullptr, ""},
    {"Label19", Lbl, "Panel3", 79, 141, 39, 16, GrowLeft, "Assit3:", "Label 8"},
    {"Edit5", Edt, "Panel3", 124, 140, 100, 21, Exact, nullptr, ""},
    {"Edit15", Edt, "Panel3", 324, 140, 100, 21, Exact, nullptr, ""},
    {"Label20", Lbl, "Panel3", 79, 164, 39, 16, GrowLeft, "Assit4:", "Label 9"},
    {"Edit6", Edt, "Panel3", 124, 163, 100, 21, Exact, nullptr, ""},
    {"Edit16", Edt, "Panel3", 324, 163, 100, 21, Exact, nullptr, ""},
    {"Label21", Lbl, "Panel3", 79, 188, 39, 16, GrowLeft, "Assit5:", "Label 10"},
    {"Edit7", Edt, "Panel3", 124, 187, 100, 21, Exact, nullptr, ""},
    {"Edit17", Edt, "Panel3", 324, 187, 100, 21, Exact, nullptr, ""},
    {"Label22", Lbl, "Panel3", 79, 211, 39, 16, GrowLeft, "Assit6:", "Label 11"},
    {"Edit8", Edt, "Panel3", 124, 211, 100, 21, Exact, nullptr, ""},
    {"Edit18", Edt, "Panel3", 324, 211, 100, 21, Exact, nullptr, ""},
    {"Label23", Lbl, "Panel3", 79, 235, 39, 16, GrowLeft, "Assit7:", "Lbel 12"},
    {"Edit9", Edt, "Panel3", 124, 234, 100, 21, Exact, nullptr, ""},
    {"Edit19", Edt, "Panel3", 324, 234, 100, 21, Exact, nullptr, ""},
    {"Label24", Lbl, "Panel3", 79, 258, 39, 16, GrowLeft, "Assit8:", "Label 13"},
    {"Edit10", Edt, "Panel3", 124, 257, 100, 21, Exact, nullptr, ""},
    {"Edit20", Edt, "Panel3", 324, 257, 100, 21, Exact, nullptr, ""},
    {"Label25", Lbl, "Panel3", 79, 279, 39, 16, GrowLeft, "Assit9:", "Label 14"},
    {"Edit11", Edt, "Panel3", 124, 278, 100, 21, Exact, nullptr, ""},
    {"Edit21", Edt, "Panel3", 324, 280, 100, 21, Exact, nullptr, ""},
    {"Label26", Lbl, "Panel3", 121, 316, 135, 16, GrowLeft, "Wheel Diameler(Inch): ", "Label 15"},
    {"ComboBox4", Cmb, "Panel3", 268, 312, 158, 21, Exact, nullptr, ""},
    {"Image3", Img, "Panel3", 435, 306, 33, 30, Exact, nullptr, "Nr.4 Wheel Diameter"},
    {"Label27", Lbl, "Panel3", 131, 348, 125, 16, GrowLeft, "Speed Meter Model: ", "Label 16"},
    {"ComboBox5", Cmb, "Panel3", 268, 345, 158, 21, Exact, nullptr, ""},
    {"Image1", Img, "Panel3", 435, 342, 26, 26, Exact, nullptr, "Nr.5 Speedmeter"},
    {"Label28", Lbl, "Panel3", 153, 372, 103, 16, GrowLeft, "SpdMeter Signal:", "Label 17"},
    {"Edit22", Edt, "Panel3", 268, 372, 158, 21, Exact, nullptr, ""},
    {"Image4", Img, "Panel3", 435, 374, 25, 30, Exact, nullptr, "Nr.6 SpdMeter Signal"},
    {"Image24", Img, "Panel3", 2, 370, 65, 64, Exact, nullptr, "Screenshot"},
    {"BitBtn5", Btn, "Panel3", 88, 411, 180, 25, Exact, "Read", ""},
    {"BitBtn4", Btn, "Panel3", 274, 411, 184, 25, Exact, "Write", ""},

    // Page "Pedal Assist"
    {"Label29", Lbl, "Panel4", 183, 10, 86, 20, GrowLeft, "Pedal Type: ", "Label 18"},
    {"ComboBox6", Cmb, "Panel4", 275, 12, 131, 21, Exact, nullptr, ""},
    {"Image7", Img, "Panel4", 420, 8, 34, 29, Exact, nullptr, "Nr7. Pedal Type"},
    {"Label30", Lbl, "Panel4", 138, 45, 131, 20, GrowLeft, "Disignated Assist: ", "Label 19"},
    {"ComboBox7", Cmb, "Panel4", 275, 44, 131, 21, Exact, nullptr, ""},
    {"Image8", Img, "Panel4", 420, 43, 34, 28, Exact, nullptr, "Nr.8 Disignated Assist"},
    {"Label31", Lbl, "Panel4", 159, 78, 110, 20, GrowLeft, "Speed Limited: ", "Label 20"},
    {"ComboBox8", Cmb, "Panel4", 275, 77, 129, 21, Exact, nullptr, ""},
    {"Image9", Img, "Panel4", 420, 78, 31, 30, Exact, nullptr, "Nr.9 Speed Limited"},
    {"Label32", Lbl, "Panel4", 144, 108, 124, 20, GrowLeft, "Start Current(%): ", "Label 21"},
    {"Edit23", Edt, "Panel4", 274, 109, 130, 21, Exact, nullptr, ""},
    {"Image10", Img, "Panel4", 420, 114, 34, 36, Exact, nullptr, "Nr.10 Start Current"},
    {"Label33", Lbl, "Panel4", 109, 149, 159, 20, GrowLeft, "Slow-Start Mode(1-8): ", "Label 22"},
    {"ComboBox9", Cmb, "Panel4", 274, 143, 130, 21, Exact, nullptr, ""},
    {"Image11", Img, "Panel4", 420, 151, 34, 33, Exact, nullptr, "Nr.11 Slow Start Model"},
    {"Label34", Lbl, "Panel4", 77, 175, 191, 20, GrowLeft, "Startup Dgree(Signal No.): ", "Label 23"},
    {"Edit24", Edt, "Panel4", 274, 176, 131, 21, Exact, nullptr, ""},
    {"Image12", Img, "Panel4", 420, 182, 31, 31, Exact, nullptr, "Nr.12 Startup Dgree"},
    {"Label35", Lbl, "Panel4", 4, 216, 252, 40, FixedRight, "Work Mode(Angular Speed of pedal/wheel*10): ", "Label 24"},
    {"ComboBox10", Cmb, "Panel4", 274, 230, 130, 21, Exact, nullptr, ""},
    {"Image13", Img, "Panel4", 420, 223, 31, 31, Exact, nullptr, "Nr.13 Work Model"},
    {"Label36", Lbl, "Panel4", 4, 257, 242, 21, FixedRight, "Time of stop(x10ms): ", "Label 25"},
    {"Edit25", Edt, "Panel4", 275, 261, 129, 21, Exact, nullptr, ""},
    {"Image14", Img, "Panel4", 420, 258, 31, 32, Exact, nullptr, "Nr.14 Time Stop"},
    {"Label37", Lbl, "Panel4", 88, 284, 117, 16, GrowLeft, "Current Decay(1-8): ", "Label 26"},
    {"Edit26", Edt, "Panel4", 275, 293, 129, 21, Exact, nullptr, ""},
    {"Image15", Img, "Panel4", 420, 294, 31, 34, Exact, nullptr, "Nr.15 Curemnt Decay"},
    {"Label38", Lbl, "Panel4", 82, 324, 123, 16, GrowLeft, "Stop Decay(x10ms): ", "Label 27"},
    {"Edit27", Edt, "Panel4", 275, 329, 129, 21, Exact, nullptr, ""},
    {"Image16", Img, "Panel4", 420, 335, 38, 38, Exact, nullptr, "Nr.16 Stop Decay"},
    {"Label45", Lbl, "Panel4", 172, 361, 97, 16, GrowLeft, "Keep Current(%)", "Label 28"},
    {"Edit31", Edt, "Panel4", 275, 360, 129, 21, Exact, nullptr, ""},
    {"Image17", Img, "Panel4", 420, 370, 34, 34, Exact, nullptr, "Nr.17 Keep Current"},
    {"StaticText1", Lbl, "Panel4", 238, 257, 36, 111, Exact, "{", ""},
    {"Image27", Img, "Panel4", 211, 305, 35, 37, Exact, nullptr, "Help picture"},
    {"Image25", Img, "Panel4", 4, 373, 63, 69, Exact, nullptr, "Screenshot"},
    {"BitBtn6", Btn, "Panel4", 86, 418, 180, 25, Exact, "Read", ""},
    {"BitBtn7", Btn, "Panel4", 282, 419, 182, 24, Exact, "Write", ""},

    // Page "Throttle Handle"
    {"Label39", Lbl, "Panel5", 98, 67, 166, 20, GrowLeft, "Start Voltage(x100mv): ", "Label 29"},
    {"Edit28", Edt, "Panel5", 280, 66, 153, 21, Exact, nullptr, ""},
    {"Image18", Img, "Panel5", 440, 66, 48, 35, Exact, nullptr, "Nr.18 Start Voltage"},
    {"Label40", Lbl, "Panel5", 98, 117, 164, 20, GrowLeft, "End Voltage(x100mV): ", "Label 30"},
    {"Edit29", Edt, "Panel5", 280, 116, 153, 21, Exact, nullptr, ""},
    {"Image19", Img, "Panel5", 440, 107, 29, 39, Exact, nullptr, "Nr.19 End Voltage"},
    {"Label41", Lbl, "Panel5", 220, 167, 48, 20, GrowLeft, "Mode: ", "Label 31"},
    {"ComboBox11", Cmb, "Panel5", 280, 166, 153, 21, Exact, nullptr, ""},
    {"Image20", Img, "Panel5", 440, 166, 41, 39, Exact, nullptr, "Nr.20 Mode"},
    {"Label42", Lbl, "Panel5", 131, 217, 137, 20, GrowLeft, "Designated Assist: ", "Label 32"},
    {"ComboBox12", Cmb, "Panel5", 280, 216, 153, 21, Exact, nullptr, ""},
    {"Image21", Img, "Panel5", 440, 211, 33, 39, Exact, nullptr, "Nr.21 Designated Assist"},
    {"Label43", Lbl, "Panel5", 159, 267, 110, 20, GrowLeft, "Speed Limited: ", "Label 33"},
    {"ComboBox13", Cmb, "Panel5", 280, 266, 153, 21, Exact, nullptr, ""},
    {"Image22", Img, "Panel5", 440, 265, 42, 26, Exact, nullptr, "Nr.22 Speed Limited"},
    {"Label44", Lbl, "Panel5", 145, 317, 124, 20, GrowLeft, "Start Current(%): ", "Label 34"},
    {"Edit30", Edt, "Panel5", 280, 316, 153, 21, Exact, nullptr, ""},
    {"Image23", Img, "Panel5", 440, 316, 50, 33, Exact, nullptr, "Nr.23 Start current"},
    {"Image26", Img, "Panel5", -1, 373, 68, 63, Exact, nullptr, "Screenshot"},
    {"BitBtn8", Btn, "Panel5", 78, 403, 180, 26, Exact, "Read", ""},
    {"BitBtn9", Btn, "Panel5", 266, 403, 180, 26, Exact, "Write", ""},

    // Page "Help"
    {"Memo1", "QPlainTextEdit", "#3", 0, 0, 483, 397, Exact, "Memo1", ""},
    {"Button4", Btn, "#3", 4, 403, 75, 25, Exact, "==>", ""},
    {"Button5", Btn, "#3", 385, 403, 75, 25, Exact, "Save", ""},
    {"Button6", Btn, "#3", 115, 403, 123, 25, Exact, "Load transl. file", ""},
    {"Button7", Btn, "#3", 244, 403, 109, 25, Exact, "Save transl. file", ""},

    // Right-hand panel: no tooltips anywhere
    {"Label1", Lbl, "Panel2", 6, 7, 67, 13, GrowRight, "Ostrel Motor", ""},
    {"Label2", Lbl, "Panel2", 79, 7, 113, 13, GrowRight, "Controller Debug V1.6.1", ""},
    {"Label46", Lbl, "Panel2", 121, 35, 57, 20, GrowLeft, "Label46", ""},
    {"cl_box", Cmb, "Panel2", 184, 34, 97, 21, Exact, "Deutsch", ""},
    {"screenimage", Img, "Panel2", 231, 152, 49, 39, Exact, nullptr, ""},
    {"GroupBox1", Grp, "Panel2", 6, 61, 283, 123, Exact, "Network", ""},
    {"Label4", Lbl, "GroupBox1", 153, 17, 33, 20, GrowLeft, "Port:", ""},
    {"ComboBox1", Cmb, "GroupBox1", 192, 17, 81, 21, Exact, nullptr, ""},
    {"Label5", Lbl, "GroupBox1", 116, 54, 70, 20, GrowLeft, "Bandrate:", ""},
    {"ComboBox2", Cmb, "GroupBox1", 192, 54, 81, 21, Exact, "1200", ""},
    {"BitBtn1", Btn, "GroupBox1", 24, 82, 113, 26, Exact, "Connect", ""},
    {"BitBtn11", Btn, "GroupBox1", 160, 82, 114, 26, Exact, "Close", ""},
    {"GroupBox2", Grp, "Panel2", 6, 197, 283, 246, Exact, "Controller Info", ""},
    {"Label6", Lbl, "GroupBox2", 5, 39, 99, 20, GrowRight, "Manufacturer:", ""},
    {"Label7", Lbl, "GroupBox2", 5, 80, 47, 20, GrowRight, "Model:", ""},
    {"Label8", Lbl, "GroupBox2", 5, 112, 93, 20, GrowRight, "Harware Ver:", ""},
    {"Label9", Lbl, "GroupBox2", 5, 144, 98, 20, GrowRight, "Firmware Ver:", ""},
    {"Label10", Lbl, "GroupBox2", 5, 176, 120, 20, GrowRight, "Nominal Voltage:", ""},
    {"Label11", Lbl, "GroupBox2", 5, 208, 90, 20, GrowRight, "Max.Current:", ""},
    {"BitBtn2", Btn, "Panel2", 5, 459, 141, 26, Exact, "Read Flash", ""},
    {"BitBtn3", Btn, "Panel2", 152, 460, 137, 26, Exact, "Write Flash", ""},
};

// Hidden in the design; everything else is visible and enabled.
const QStringList HiddenByDesign = {"Button5", "Button6", "Button7", "screenimage"};

// Fills in the pattern once for each number, with both ends included: numbers(15, 17, "%1Km/H")
// gives "15Km/H", "16Km/H", "17Km/H". If from is greater than to, the list is empty. The pattern
// must contain %1 and is read as Latin-1.
QStringList numbers(int from, int to, const char *pattern = "%1")
{
    QStringList out;
    for (int v = from; v <= to; ++v)
        out << QString::fromLatin1(pattern).arg(v);
    return out;
}

// Tries one widget class after another, since Qt has no common caption property; a qobject_cast
// that does not match gives nullptr and falls through to the next. The text comes back raw, so an
// "&" that marks a mnemonic would count as part of the caption.
QString captionOf(QWidget *w)
{
    if (auto *label = qobject_cast<QLabel *>(w))
        return label->text();
    if (auto *button = qobject_cast<QPushButton *>(w))
        return button->text();
    if (auto *box = qobject_cast<QGroupBox *>(w))
        return box->title();
    // For an editable combo box this is the text in its edit field, which need not be one of the
    // list entries.
    if (auto *combo = qobject_cast<QComboBox *>(w))
        return combo->currentText();
    // The table expects the memo to hold just the text "Memo1", so the check works only as long as
    // nothing has been loaded into it.
    if (auto *memo = qobject_cast<QPlainTextEdit *>(w))
        return memo->toPlainText();
    // Other kinds, such as line edits and images, have no caption here. A row that gives one of
    // them a caption text fails, because the empty string does not match it.
    return QString();
}

} // namespace

// Builds the main window once and lets the tests compare it with the design. They set nothing on
// the shared form, so they do not depend on each other's order. Only the scroll bar test needs a
// different start, and it makes a fixture for itself. Qt Test calls each "_data" slot first and
// then the slot of the same name once for each row.
class TestLayout : public QObject
{
    Q_OBJECT
    std::unique_ptr<FormFixture> f;
    // Address of the form that create() returns by reference. This class does not delete it, and
    // it must not be used once cleanupTestCase() has reset f.
    TForm1 *form = nullptr;

    // Searches the whole tree below the form at each call and gives nullptr if the notebook is
    // absent. Tests may use the result unchecked because initTestCase() has verified it.
    QTabWidget *notebook() const { return form->findChild<QTabWidget *>(QStringLiteral("TabbedNotebook1")); }

private slots:
    // Runs once before the other tests. If a check fails here, Qt Test runs none of them, so they
    // can rely on form and notebook().
    void initTestCase()
    {
        f = std::make_unique<FormFixture>(false);
        form = &f->create();
        QVERIFY(notebook());
    }

    // Destroys the fixture while the application object made by QTEST_MAIN still exists; widgets
    // must not outlive it.
    void cleanupTestCase() { f.reset(); }

    void controls_data()
    {
        // Only the index travels through the test data. A plain int needs no meta-type
        // registration, which the Control struct might.
        QTest::addColumn<int>("row");
        for (int i = 0; i < int(std::size(Controls)); ++i)
            QTest::newRow(Controls[i].name) << i;
    }
    // A failed check returns from the function at once, so a row reports only its first deviation;
    // the remaining rows still run. That is why the checks go from the basic ones, existence and
    // class, to the details.
    void controls()
    {
        QFETCH(int, row);
        const Control &c = Controls[row];
        const QString name = QString::fromLatin1(c.name);
        // The search is recursive, so controls nested in panels and group boxes are found from the
        // form as well. The direct parent is checked separately below.
        QWidget *w = form->findChild<QWidget *>(name);
        QVERIFY2(w, "control missing");
        // On failure the message names the class the control really has.
        QVERIFY2(w->inherits(c.kind), w->metaObject()->className());

        const QString parent = QString::fromLatin1(c.parent);
        // "#2" becomes page index 2, the page "Throttle Handle". The page is compared by pointer,
        // so it needs no object name; other parents are compared by name.
        if (parent.startsWith(QLatin1Char('#')))
            QCOMPARE(w->parentWidget(), notebook()->widget(parent.mid(1).toInt()));
        else if (!parent.isEmpty())
            QCOMPARE(w->parentWidget() ? w->parentWidget()->objectName() : QString(), parent);

        // Top and height are fixed for every Fit, so they are compared before the switch; only x
        // and width depend on the case.
        const QRect g = w->geometry();
        QCOMPARE(g.y(), c.y);
        QCOMPARE(g.height(), c.h);
        switch (c.fit) {
        case Exact:
        case FixedRight:
            QCOMPARE(g.x(), c.x);
            QCOMPARE(g.width(), c.w);
            break;
        case GrowLeft:
            // The edge is computed as x plus width on both sides, because QRect::right() is one
            // less than that for historical reasons. For Label12 the sum must be 249.
            QCOMPARE(g.x() + g.width(), c.x + c.w);
            // Growing is allowed, shrinking is not: a label narrower than designed fails even if
            // its right edge is in place.
            QVERIFY2(g.width() >= c.w, qPrintable(QStringLiteral("width %1").arg(g.width())));
            break;
        case GrowRight:
            QCOMPARE(g.x(), c.x);
            QVERIFY2(g.width() >= c.w, qPrintable(QStringLiteral("width %1").arg(g.width())));
            break;
        }
        // The three other fits describe labels only, so a row that gives one of them to another
        // kind of control fails here.
        if (c.fit != Exact) {
            auto *label = qobject_cast<QLabel *>(w);
            QVERIFY(label);
            // GrowLeft and FixedRight must have the AlignRight flag and GrowRight must not.
            // Otherwise a label that grew wider would keep its edge while its text moved away from
            // it.
            QCOMPARE(label->alignment().testFlag(Qt::AlignRight), c.fit != GrowRight);
        }

        if (c.caption)
            QCOMPARE(captionOf(w), QString::fromLatin1(c.caption));
        QCOMPARE(w->toolTip(), QString::fromLatin1(c.tip));

        // isHidden() is used because the window has not been shown: isVisible() would be false for
        // every control, while isHidden() is true only for those hidden themselves. The comparison
        // works both ways, so a control missing from the list must not be hidden.
        QCOMPARE(w->isHidden(), HiddenByDesign.contains(name));
        // A child of a disabled widget counts as disabled too, so this also fails if the
        // surrounding panel, group box or page is disabled.
        QVERIFY(w->isEnabled());
    }

    // Lists the combo boxes whose entries are fixed. ComboBox1, ComboBox4 and ComboBox5 have no
    // row, so their entries are not compared here.
    void comboItems_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("items");
        const QString byDisplay = QStringLiteral("By Display's Command");
        // The text entry comes first, so the numbers are shifted by one: index 0 is the display's
        // command, index 1 is "0" and index 10 is "9".
        const QStringList assist = QStringList{byDisplay} + numbers(0, 9);
        // Shifted in the same way: index 1 is "15Km/H" and index 26 is "40Km/H", which makes 27
        // entries.
        const QStringList speed = QStringList{byDisplay} + numbers(15, 40, "%1Km/H");
        QTest::newRow("ComboBox3") << "ComboBox3" << numbers(18, 22);
        QTest::newRow("ComboBox6") << "ComboBox6"
                                   << QStringList{"None", "DH-Sensor-12", "BB-Sensor-32", "DoubleSignal-24"};
        QTest::newRow("ComboBox7") << "ComboBox7" << assist;
        QTest::newRow("ComboBox8") << "ComboBox8" << speed;
        QTest::newRow("ComboBox9") << "ComboBox9" << numbers(1, 8);
        // One text entry and the 71 numbers from 10 to 80, so 72 entries, with "10" at index 1.
        QTest::newRow("ComboBox10") << "ComboBox10" << QStringList{"Undeterminated"} + numbers(10, 80);
        QTest::newRow("ComboBox11") << "ComboBox11" << QStringList{"Speed", "Current"};
        QTest::newRow("ComboBox12") << "ComboBox12" << assist;
        QTest::newRow("ComboBox13") << "ComboBox13" << speed;
        QTest::newRow("ComboBox2") << "ComboBox2" << QStringList{"1200"};
        // The names are compared character by character, odd spellings included. Those with
        // letters outside ASCII are decoded explicitly as UTF-8.
        QTest::newRow("cl_box") << "cl_box"
                                << QStringList{
                                       "English",   "Deutsch", QString::fromUtf8("Españoll"), "Francais",    "Italy",
                                       "Portugues", "Swedish", QString::fromUtf8("Türkisch"), "org. English"};
    }
    void comboItems()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, items);
        auto *combo = form->findChild<QComboBox *>(name);
        QVERIFY(combo);
        // The entries are gathered first and compared as one list, so a wrong order, an extra
        // entry or a lacking one fails as well as a wrong text.
        QStringList actual;
        for (int i = 0; i < combo->count(); ++i)
            actual << combo->itemText(i);
        QCOMPARE(actual, items);
    }

    void comboStates()
    {
        // Only the speed meter list refuses typed text.
        const QStringList combos = numbers(1, 13, "ComboBox%1") << QStringLiteral("cl_box");
        // A plain loop instead of data rows, so the first combo box that fails ends the test; the
        // message therefore carries its name.
        for (const QString &name : combos) {
            auto *combo = form->findChild<QComboBox *>(name);
            QVERIFY2(combo, qPrintable(name));
            QVERIFY2(combo->isEditable() == (name != QLatin1String("ComboBox5")), qPrintable(name));
        }
        // The index is checked rather than the text, because an editable combo box can show text
        // while no entry is selected. Index 0 means the first entry, "None" for ComboBox6.
        // ComboBox7 is not in this list, so its start index is left open.
        for (int n : {6, 8, 9, 10, 11, 12, 13}) {
            auto *combo = form->findChild<QComboBox *>(QStringLiteral("ComboBox%1").arg(n));
            QVERIFY(combo);
            QVERIFY2(combo->currentIndex() == 0, qPrintable(combo->objectName()));
        }
    }

    // Checks the menu bar as a whole: order, titles and number of entries. The single entries
    // follow in menuEntries().
    void menus()
    {
        QMenuBar *bar = form->menuBar();
        QVERIFY(bar);
        QCOMPARE(bar->objectName(), QStringLiteral("MainMenu1"));
        const QStringList names = {"File1", "FAQ1", "Help1", "Internethelptopics1"};
        const QStringList titles = {"File", "FAQ", "Help", "Internet help topics"};
        // File: the five designed, a separator, Undo, Redo, Revert, a separator, Print, Export PDF,
        // a separator, Apply preset, Backups;
        // Help: the eight, then Check connection, Save support bundle with its tick for the notes,
        // Search, Keyboard shortcuts.
        const QList<int> sizes = {15, 4, 13, 4};
        const QList<QAction *> top = bar->actions();
        // Must come before the loop, which reads top[0] to top[3] without checking the length.
        QCOMPARE(int(top.size()), 4);
        for (int i = 0; i < 4; ++i) {
            auto *menu = form->findChild<QMenu *>(names[i]);
            QVERIFY2(menu, qPrintable(names[i]));
            // Compares the action itself, so the menu found by name must be the one that sits at
            // this place in the bar.
            QCOMPARE(top[i], menu->menuAction());
            QCOMPARE(shownCaption(menu->title()), titles[i]);
            // Separators are actions too and count: File has 5 + 1 + 3 + 1 + 2 + 1 + 2 = 15, where
            // the first five already include the separator N1.
            QCOMPARE(int(menu->actions().size()), sizes[i]);
        }
    }

    // Each row ties a position in a menu to an object name. An entry inserted in the middle shifts
    // the indexes of all rows after it in that menu, and the size in menus() must change with it.
    void menuEntries_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text"); // "*": any caption, but one
        QTest::addColumn<int>("check");    // 0: not checkable, 1: unchecked, 2: checked
        // The object name is passed as the name of the row, not as a column; menuEntries() reads
        // it back from there. An entry is taken as not checkable unless the row says otherwise.
        auto row = [](const char *menu, int index, const char *name, const char *text, int check = 0) {
            QTest::newRow(name) << QString::fromLatin1(menu) << index << QString::fromLatin1(text) << check;
        };
        row("File1", 0, "Load", "Load");
        row("File1", 1, "Save1", "Save");
        row("File1", 2, "N1", "");
        row("File1", 3, "Bye1", "Bye");
        row("File1", 4, "RestoreBackup1", "Restore backup...");
        // Index 5 is skipped, as are 9 and 12 further down: those are the separators between the
        // groups, which have no row.
        row("File1", 6, "Undo1", "Undo");
        row("File1", 7, "Redo1", "Redo");
        row("File1", 8, "RevertPage1", "Revert page to controller values");
        row("File1", 10, "Print1", "Print...");
        row("File1", 11, "ExportPdf1", "Export PDF...");
        row("File1", 13, "ApplyPreset1", "Apply preset...");
        row("File1", 14, "Backups1", "Backups...");
        row("FAQ1", 0, "Startprogram1", "Start program");
        row("FAQ1", 1, "dfgdfg1", "Verbindung");
        row("FAQ1", 2, "fsdfsdf1", "Read flash");
        row("FAQ1", 3, "Writeflash1", "Write flash");
        row("Help1", 0, "Parameterbuttonsenable1", "Sho parameter help", 2);
        row("Help1", 1, "speichern1", "Parameter als Text");
        row("Help1", 2, "c1", "(c)");
        row("Help1", 3, "Mersion1", "Custom version");
        row("Help1", 4, "Showscreenshots1", "Show screenshots");
        row("Help1", 5, "Showscrollbars1", "Show scrollbars", 1);
        row("Help1", 6, "Editmode1", "Edit mode");
        row("Help1", 7, "ShowTraffic1", "Show traffic");
        row("Help1", 8, "CheckConnection1", "Check connection...");
        row("Help1", 9, "SaveBundle1", "Save support bundle...");
        row("Help1", 10, "BundleAllNotes1", "Include all notes in the bundle", 1);
        row("Help1", 11, "Search1", "Search...");
        row("Help1", 12, "KeyboardShortcuts1", "Keyboard shortcuts");
        row("Internethelptopics1", 0, "InternetLink1", "*");
        row("Internethelptopics1", 1, "InternetLink2", "*");
        row("Internethelptopics1", 2, "InternetLink3", "*");
        row("Internethelptopics1", 3, "InternetLink4", "*");
    }
    void menuEntries()
    {
        QFETCH(QString, menu);
        QFETCH(int, index);
        QFETCH(QString, text);
        QFETCH(int, check);
        // The name of the current row is the object name the action must have.
        const QString name = QString::fromLatin1(QTest::currentDataTag());
        auto *m = form->findChild<QMenu *>(menu);
        QVERIFY(m);
        // Guards the at() below, which must not be given an index beyond the end.
        QVERIFY(index < m->actions().size());
        QAction *a = m->actions().at(index);
        QCOMPARE(a->objectName(), name);
        // Of the rows, only N1 is a separator. Its caption is not compared below.
        QCOMPARE(a->isSeparator(), name == QLatin1String("N1"));
        if (text == QLatin1String("*"))
            QVERIFY(!a->text().isEmpty());
        else if (!a->isSeparator())
            QCOMPARE(shownCaption(a->text()), text);
        // Holds only the entries that have a shortcut. For all others value() returns an empty
        // QKeySequence, so the comparison also proves that they have none. A new shortcut in the
        // menu needs an entry here.
        const QHash<QString, QKeySequence> shortcuts = {
            {"Parameterbuttonsenable1", QKeySequence(Qt::Key_F2)},
            {"Load", QKeySequence(Qt::CTRL | Qt::Key_O)},
            {"Save1", QKeySequence(Qt::CTRL | Qt::Key_S)},
            {"Bye1", QKeySequence(Qt::CTRL | Qt::Key_Q)},
            {"Print1", QKeySequence(Qt::CTRL | Qt::Key_P)},
            {"Search1", QKeySequence(Qt::CTRL | Qt::Key_F)},
            {"Undo1", QKeySequence(Qt::CTRL | Qt::Key_Z)},
            {"Redo1", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
            {"ExportPdf1", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P)},
            {"RestoreBackup1", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O)},
            {"CheckConnection1", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K)}};
        QCOMPARE(a->shortcut(), shortcuts.value(name));
        QCOMPARE(a->isCheckable(), check != 0);
        // An action that is not checkable is never checked, so this holds for 0 and 1 alike, and
        // only 2 expects a tick.
        QCOMPARE(a->isChecked(), check == 2);
    }

    void designStates()
    {
        QCOMPARE(form->windowTitle(), QStringLiteral("Ostrel QRDxx Controller System"));
        QVERIFY(!(form->windowFlags() & Qt::WindowMaximizeButtonHint));

        QTabWidget *tabs = notebook();
        const QStringList captions = {"Basic", "Pedal Assist", "Throttle Handle", "Help"};
        QCOMPARE(tabs->count(), int(captions.size()));
        for (int i = 0; i < tabs->count(); ++i)
            QCOMPARE(tabs->tabText(i), captions[i]);
        // Pages count from 0, so the window starts on "Help", the last one.
        QCOMPARE(tabs->currentIndex(), 3);

        // Label35 is FixedRight at 252 x 40 and cannot grow with its long caption; word wrap lets
        // the text use the full height.
        auto *workMode = form->findChild<QLabel *>(QStringLiteral("Label35"));
        QVERIFY(workMode);
        QVERIFY(workMode->wordWrap());

        // Asks for QLineEdit by type, so a control of the right name but another class fails too.
        // The message is the number of the field.
        for (int i = 1; i <= 31; ++i)
            QVERIFY2(form->findChild<QLineEdit *>(QStringLiteral("Edit%1").arg(i)), qPrintable(QString::number(i)));
    }

    void secondaryWindows_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<QString>("title");
        QTest::newRow("Form3") << 3 << "About";
        QTest::newRow("Form4") << 4 << "Save";
        QTest::newRow("Form5") << 5 << "Load";
        // The space at the end belongs to the title and is compared.
        QTest::newRow("Form6") << 6 << QString::fromUtf8("Özet -Summary - Zusammenfassung - Résumé ");
    }
    void secondaryWindows()
    {
        QFETCH(int, window);
        QFETCH(QString, title);
        // Form3 is at position 0, so the number of the window minus 3 gives its place: 6 leads to
        // windows[3]. Rows may only use 3 to 6, as the index is not checked.
        QWidget *const windows[] = {form->parts().windows().Form3(), form->parts().windows().Form4(),
                                    form->parts().windows().Form5(), form->parts().windows().Form6()};
        QWidget *w = windows[window - 3];
        QVERIFY(w);
        // Each must be a top-level window, and not one embedded in the main form, and must stay
        // hidden until something opens it.
        QVERIFY(w->isWindow());
        QVERIFY(w->isHidden());
        QCOMPARE(w->windowTitle(), title);
    }

    // A designed window larger than the screen (200 % scaling: 1920 x 1080 is 960 x 540, and
    // 1366 x 768 is 683 x 384) shows its scroll bars by itself; one that fits stays as designed.
    void scrollBarsWhenTheScreenIsTooSmall_data()
    {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("1920x1080 at 200 %") << QRect(0, 0, 960, 540) << true;
        QTest::newRow("1366x768 at 200 %") << QRect(0, 0, 683, 384) << true;
        QTest::newRow("1920x1080 at 100 %") << QRect(0, 0, 1920, 1050) << false;
    }
    void scrollBarsWhenTheScreenIsTooSmall()
    {
        QFETCH(QRect, screen);
        QFETCH(bool, scrolls);
        // This local fixture hides the member f. Every row needs a window started on its own
        // screen size, so the shared form cannot serve here.
        FormFixture f;
        // Must be set before start(), so that the window already finds this screen area when it
        // starts.
        f.screenArea = screen;
        TForm1 &window = f.start();
        // Keeps the timer from firing on this window during the checks.
        window.Timer2.stop();
        // The menu tick must agree with the scroll bars. By design it is off, so on a small screen
        // the start has to set it.
        QCOMPARE(f.ui().Showscrollbars1->isChecked(), scrolls);
        auto *box = window.findChild<QScrollArea *>(QStringLiteral("ScrollBox"));
        QVERIFY(box);
        QCOMPARE(box->verticalScrollBarPolicy(), scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        if (scrolls) {
            // The whole window must lie inside the screen, position as well as size. The message
            // shows the size only.
            QVERIFY2(screen.contains(window.geometry()),
                     qPrintable(QStringLiteral("%1x%2").arg(window.width()).arg(window.height())));
            // Every control can still be reached: the client area scrolls.
            QVERIFY(box->verticalScrollBar()->maximum() > 0 && box->horizontalScrollBar()->maximum() > 0);
        } else {
            // On a screen with enough room the window must not be narrowed. Only the width is
            // compared.
            QCOMPARE(window.width(), 814);
        }
    }
};

// Supplies main() with a QApplication, which widgets need, and runs the private slots in the order
// of their declaration. The .moc include below is required because the Q_OBJECT class is defined
// in a .cpp file.
QTEST_MAIN(TestLayout)
#include "test_layout.moc"
