// The main window: the designed controls and the specified handlers. Each handler forwards to
// the object that owns its concern; the window keeps no transfer, file or language state.
#pragma once
#include "core/link/session.h"
#include "window/app/appearance.h" // sansFont, for the windows the view makes
#include "window/app/appenv.h"
#include "window/app/errortext.h"
#include "window/app/parts.h"
#include <QAction>
#include <QMainWindow>
#include <QTimer>
#include <functional>
#include <memory>

namespace Ui {
class TForm1;
}
class QComboBox;
class QLineEdit;
struct ProgramSettings;

class TForm1 : public QMainWindow
{
    Q_OBJECT
public:
    explicit TForm1(AppEnv env, QWidget *parent = nullptr);
    ~TForm1() override;

    QTimer Timer2;
    ControllerSession &session() { return session_; }
    const ControllerSession &session() const { return session_; }
    const AppEnv &env() const { return env_; }
    Ui::TForm1 *ui() const { return ui_.get(); }
    // The objects the handlers forward to, one per concern.
    const WindowParts &parts() const { return parts_; }

    // Runs a handler; an error it raises ends it and is shown as the standard error report.
    template <typename Fn> void guarded(Fn &&fn) { messages_.guarded(std::forward<Fn>(fn)); }
    void showMessage(MessageKind kind, const QString &text) { messages_.show(kind, text); }
    void promptMessage(const QString &text) { messages_.prompt(text); }
    // The message boxes, for the parts that tell the user something.
    Messages &messages() { return messages_; }
    bool activatePage(const QString &caption);
    // A text of the window's additions in the current language.
    QString uiText(const char *key) const;

    // app
    void FormShow();
    void Timer2Timer();
    void TabbedNotebook1Change();
    void TabbedNotebook1Click();
    void Showscrollbars1Click();
    void Bye1Click();
    void c1Click();
    void Image27Click();
    void InternetLinkClick(int link); // 1..4
    void OpenWebAddress(const QString &address);

    // link
    void BitBtn1Click();  // Connect
    void BitBtn11Click(); // Close
    void BitBtn5Click();  // Basic read
    void BitBtn4Click();  // Basic write
    void BitBtn6Click();  // Pedal Assist read
    void BitBtn7Click();  // Pedal Assist write
    void BitBtn8Click();  // Throttle Handle read
    void BitBtn9Click();  // Throttle Handle write
    void BitBtn2Click();  // Read Flash
    void BitBtn3Click();  // Write Flash

    // files
    void LoadClick();
    void Save1Click();
    void speichern1Click();
    void Button5Click();
    void Image24Click();
    void Image25Click();
    void Image26Click();
    void Showscreenshots1Click();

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

protected:
    void showEvent(QShowEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    template <typename Signal, typename Sender, typename Fn> void bind(Sender *sender, Signal signal, Fn fn);
    void wireHandlers();
    void makeParts(const ProgramSettings &settings);
    void wireParts();
    void wireMenus(const ProgramSettings &settings);
    void wireButtons();
    void wireFields();
    void retranslateEntries();

    // In the order they depend on each other: the parts are handed the session, the controls
    // and the message boxes, and go before them.
    AppEnv env_;
    ControllerSession session_;
    std::unique_ptr<Ui::TForm1> ui_;
    Messages messages_;
    WindowParts parts_;
    bool shown_ = false;
};

template <typename Signal, typename Sender, typename Fn> void TForm1::bind(Sender *sender, Signal signal, Fn fn)
{
    constexpr bool byUser = std::is_base_of_v<QWidget, Sender> || std::is_base_of_v<QAction, Sender>;
    connect(sender, signal, this, [this, fn] {
        if constexpr (byUser)
            noteActionOrigin(parts_);
        guarded(fn);
    });
}

// The main window's pages kept when a signal ends the program (window/files/recovery.h).
namespace recovery {
QString filePath(const TForm1 &form);
bool pagesKept(TForm1 &form);
void endOnSignals(TForm1 &form, std::function<void(int status)> end);
} // namespace recovery
