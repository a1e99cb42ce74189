// The line as the window sees it: the port list that follows the adapters, the rights test,
// Connect and Close, the controller's identity in the right-hand panel, a lost line, and the
// connection check with its watch for a controller that never answers. It says what changed
// by its signals; the transfers, the backup and the marks follow them.
#pragma once
#include "window/app/messages.h"
#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <memory>
#include <optional>

namespace Ui {
class TForm1;
}
class CommError;
class ConnectionDoctor;
class ControllerSession;
class HelpArea;
class StatusView;
struct AppEnv;
struct ProgramSettings;
struct ControllerIdentity;

class Connection : public QObject
{
    Q_OBJECT
public:
    // ui: the port list, the speed box, Connect, Close, the identity's labels, the low-voltage
    // list and Help > "Check connection...".
    Connection(ControllerSession &session, Ui::TForm1 &ui, const AppEnv &env, Messages &messages, UiText text,
               StatusView &status, HelpArea &help, const ProgramSettings &settings, QObject *parent = nullptr);
    ~Connection() override;

    void fillPortList();    // at start: the system's ports
    void refreshPortList(); // an adapter came or went: the list follows, the choice stays
    void checkRights();     // at start: without the rights, no port and no Connect
    void open();            // Connect
    void close();           // Close
    void check();           // Help > "Check connection..."
    // Why a key's button cannot act now, for the status bar (key: "F5"); forController: the
    // key reads or writes the controller.
    QString refusal(const QString &key, bool forController) const;
    void retranslate(); // its menu entry and the check's window in the language now

    // The identity came and the line is open.
    bool connected() const { return connected_; }
    const QString &port() const { return port_; }
    // What the user can do about a port that would not open, in the current language.
    QString failureText(const CommError &e) const;
    ConnectionDoctor *doctor() const { return doctor_.get(); }

signals:
    // The controller answered (true), or the line was closed or lost (false).
    void connectedChanged(bool connected);
    // Connect opened a port: a new session, with nothing of the last one waiting.
    void sessionStarted();
    // The line went away; during: the block of the transfer it broke (0: none).
    void lineLost(const QString &text, std::uint8_t during);
    // The right-hand panel's texts changed (the identity came or went).
    void panelChanged();

private:
    void openPort(const QString &port);
    void showIdentity(const ControllerIdentity &id);
    void setWaiting(bool waiting); // the busy pointer while Connect waits for the identity
    void clearControllerInfo();
    void reportLost(const QString &reason);

    ControllerSession &session_;
    Ui::TForm1 &ui_;
    const AppEnv &env_;
    Messages &messages_;
    UiText text_;
    StatusView &status_;
    HelpArea &help_;
    bool connected_ = false;
    QString port_; // the port Connect opened, as the status bar names it
    // The check closed the line Connect was waiting on, to listen on it: the port to give back.
    std::optional<QString> handBack_;
    QTimer portRefresh_;
    std::unique_ptr<ConnectionDoctor> doctor_; // the connection check and the wait for an answer
};
