// The main window. Its controls are the only store of the parameter set; its member
// functions are defined in the folder of the subsystem they belong to.
#pragma once
#include "window/app/appenv.h"
#include "core/link/session.h"
#include "core/link/trafficlog.h"
#include "core/params/parameterset.h"
#include <QAction>
#include <QMainWindow>
#include <QHash>
#include <QRect>
#include <QElapsedTimer>
#include <QTimer>
#include <array>
#include <memory>

namespace Ui { class TForm1; }
class QComboBox;
class QFont;
class QLabel;
class QLineEdit;
class QProgressBar;
class TrafficWindow;
class ConnectionDoctor;
class CommError;
class QScrollArea;
class QTranslator;
class TForm3;
class TForm4;
class TForm5;
class TForm6;
class PageHistory;
class StatusView;
class PageMarks;
class SessionBackup;
class WriteReview;
class KeyboardReach;
class ParameterSearch;

// Help number shown by the help icon ImageN (N = 1..23).
int helpIconNumber(int image);

// The sans font every window of the program is drawn with, at a size in pixels.
QFont sansFont(int pixelSize);

class TForm1 : public QMainWindow
{
    Q_OBJECT
public:
    explicit TForm1(AppEnv env, QWidget *parent = nullptr);
    ~TForm1() override;

    // Shared main-window state. The link's own state (pending request, link state, the
    // controller's maximum current) is the session's.
    bool TranslationFileLoaded = false;
    std::array<QString, 24> HelpTexts;  // by help number 1..23
    std::array<QString, 5> FaqTexts;    // 1..4
    int HelpCursor = -1;

    QTimer Timer2;
    ControllerSession &session() { return session_; }
    const ControllerSession &session() const { return session_; }
    bool connected() const { return connected_; } // the identity came and the line is open

    // The secondary windows are made when first needed: nothing of them is on screen at start.
    TForm3 *Form3();
    TForm4 *Form4();
    TForm5 *Form5();
    TForm6 *Form6();
    const AppEnv &env() const { return env_; }
    Ui::TForm1 *ui() const { return ui_.get(); }

    // Controls by their names.
    QWidget *control(const QString &name) const;
    QObject *object(const QString &name) const { return byName_.value(name); }
    QLineEdit *edit(const char *name) const;
    QComboBox *combo(const char *name) const;

    // Runs a handler; an error it raises ends it and is shown as the standard error report.
    template <typename Fn> void guarded(Fn &&fn);
    void showMessage(MessageKind kind, const QString &text);
    // Labels grow with their captions: right-aligned ones to the left, others to the right.
    void fitLabels();
    void promptMessage(const QString &text) { showMessage(MessageKind::Information, text); }

    // app
    void FormShow();
    void Timer2Timer();
    void TabbedNotebook1Change();
    void TabbedNotebook1Click();
    void Showscrollbars1Click();
    void Bye1Click();
    void fillPortList();
    void CheckAdminRights();
    bool activatePage(const QString &caption);
    void c1Click();
    void Image27Click();
    void InternetLinkClick(int link); // 1..4
    void OpenWebAddress(const QString &address);

    // link
    void BitBtn1Click();
    void BitBtn11Click();
    void showIdentity(const ControllerIdentity &id);
    void reportAccepted(std::uint8_t block, bool chained);
    void reportLostLink(const QString &reason);
    void CheckConnection1Click(); // Help > "Check connection..."
    ConnectionDoctor *doctor() const { return doctor_.get(); }
    std::optional<QByteArray> pageForSending(std::uint8_t block);

    // params
    void BitBtn5Click(); // Basic read
    void BitBtn4Click(); // Basic write
    void BitBtn6Click(); // Pedal Assist read
    void BitBtn7Click(); // Pedal Assist write
    void BitBtn8Click(); // Throttle Handle read
    void BitBtn9Click(); // Throttle Handle write
    void BitBtn2Click(); // Read Flash
    void BitBtn3Click(); // Write Flash
    params::FieldValue readField(const params::Parameter &p) const;
    void writeField(const params::Parameter &p, const params::FieldValue &v);
    params::EncodedBlock encodePage(std::uint8_t block) const;
    void decodePage(std::uint8_t block, const QByteArray &data);

    // files
    params::ParameterSet pageSet() const; // what the three pages hold
    void showSet(const params::ParameterSet &set);
    void ReadParameterFile(const QString &path);
    void LoadParameterFile(const QString &path);
    void reportFileProblems(const QString &path, const params::LoadReport &report, const params::ParameterSet &set);
    // The given blocks of the set into the pages, as one step that can be undone.
    void takeBlocks(const params::ParameterSet &set, const QList<std::uint8_t> &blocks);
    void WriteParameterFile(const QString &path);
    void LoadClick();
    void Save1Click();
    void speichern1Click();
    void Button5Click();
    void Image24Click();
    void Image25Click();
    void Image26Click();
    void Showscreenshots1Click();

    // The safety net: what a transfer does, what will change, backups, the traffic log.
    void updateTransferControls();
    QString portFailureText(const CommError &e) const;
    void refreshPortList();
    PageMarks &marks() { return *marks_; }
    void RestoreBackupClick();
    void ShowTrafficClick();
    QString backupFile() const;
    TrafficWindow *trafficWindow() const { return trafficWindow_.get(); }
    const TrafficLog &traffic() const { return traffic_; }
    PageHistory &history() { return *history_; }
    WriteReview &review() { return *review_; }
    KeyboardReach &keyboard() { return *keyboard_; }
    ParameterSearch *search() const { return search_; } // made at the first search
    void Search1Click();
    QString statusText() const;
    QString statusNote() const;
    int progressValue() const;

    // lang
    void change_language();
    void Parameterbuttonsenable1Click();
    void HelpIconClick(int helpNumber);
    void FaqClick(int k);
    void Button4Click();
    void Editmode1Click();
    void Button6Click();
    void Button7Click();
    void Mersion1Click();
    int languageIndex() const;
    // A text of the window's additions in the current language.
    QString uiText(const char *key) const;
    // A page's caption in the current language.
    QString pageCaption(std::uint8_t block) const;
    QString openDialogFileName; // the file "Save transl. file" writes (OpenDialog1's file name)
    QList<QByteArray> translationLineEnds; // of the loaded file's lines, kept when it is saved

protected:
    void showEvent(QShowEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    template <typename Signal, typename Sender, typename Fn> void bind(Sender *sender, Signal signal, Fn fn);
    void wireHandlers();
    static void prepareFonts();
    void applyAppearance();
    void followClientHeight();
    int statusBarHeight() const;
    void recordLabelGeometry();
    void loadPictures();
    void loadWindowIcon();
    bool runChecks(std::span<const params::RangeCheck> checks);
    static std::span<const params::RangeCheck> checksFor(std::uint8_t block);
    void startBlockRead(std::uint8_t block);
    void startBlockWrite(std::span<const params::RangeCheck> checks, std::uint8_t block);
    bool validatePage(std::uint8_t block);
    void reportRefusedByte(std::uint8_t block, int status);
    void reportUnfinished(const QString &text, std::uint8_t block, const char *failedKey = "ui_chain_unknown");
    void noteTraffic(const QString &note);
    void takeScreenshot(int page, bool hideIconsFirst, const QString &statusPrefix);
    QString screenText(const QString &name) const;

    void wireSession();
    void wireSafetyNet();
    void wireDoctor();
    void clearControllerInfo();
    // Whether a write of the block (0: Write Flash) may go now; asks first when the
    // controller's values were never read, and may read them before writing.
    bool readBeforeUnreadWrite(std::uint8_t block);
    void transferStateChanged(bool busy);
    void stepStarted(std::uint8_t block);
    void showStatus(const QString &text);

    AppEnv env_;
    ControllerSession session_;
    std::unique_ptr<Ui::TForm1> ui_;
    QScrollArea *scrollBox_ = nullptr;
    std::unique_ptr<TForm3> form3_;
    std::unique_ptr<TForm4> form4_;
    std::unique_ptr<TForm5> form5_;
    std::unique_ptr<TForm6> form6_;
    QString startDirectory_; // where the Save and Load windows start, as at program start
    bool shown_ = false;
    bool iconLoaded_ = false; // set after the first frame
    QHash<QLabel *, QRect> labelGeometry_;
    QHash<QString, QObject *> byName_; // every named control, menu and menu entry

    // The safety net's state.
    bool confirmUnreadWrite_ = true;
    bool confirmDiscard_ = true;
    bool connected_ = false;     // the identity came and the line is open
    StatusView *status_ = nullptr; // a child of the status bar
    PageMarks *marks_ = nullptr;
    SessionBackup *backup_ = nullptr;
    // A write that waits for the read the user asked for first (0: none; 1: Write Flash).
    int writeAfterRead_ = 0;
    TrafficLog traffic_;
    std::unique_ptr<TrafficWindow> trafficWindow_;
    std::unique_ptr<ConnectionDoctor> doctor_; // the connection check and the wait for an answer
    QTimer portRefresh_;
    QString statusPort_;
    PageHistory *history_ = nullptr; // children of the window
    WriteReview *review_ = nullptr;
    KeyboardReach *keyboard_ = nullptr;
    ParameterSearch *search_ = nullptr;
    QTranslator *qtTranslation_ = nullptr; // Qt's own texts in the language; a child of the window
};

template <typename Fn> void TForm1::guarded(Fn &&fn)
{
    try {
        fn();
    } catch (const std::exception &e) {
        showMessage(MessageKind::Error, QString::fromStdString(e.what()));
    }
}

// What the user starts from a control or a menu notes where the focus was, for its return
// after a message box.
void noteActionOrigin(KeyboardReach *keyboard);

template <typename Signal, typename Sender, typename Fn> void TForm1::bind(Sender *sender, Signal signal, Fn fn)
{
    constexpr bool byUser = std::is_base_of_v<QWidget, Sender> || std::is_base_of_v<QAction, Sender>;
    connect(sender, signal, this, [this, fn] {
        if constexpr (byUser)
            noteActionOrigin(keyboard_);
        guarded(fn);
    });
}
