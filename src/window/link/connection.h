// The line as the window sees it: the port list that follows the adapters, the rights test,
// Connect and Close, the controller's identity in the right-hand panel, a lost line, and the
// connection check with its watch for a controller that never answers.
#pragma once
#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>

class TForm1;
class CommError;
class ConnectionDoctor;
struct ProgramSettings;
struct ControllerIdentity;

class Connection : public QObject
{
    Q_OBJECT
public:
    Connection(TForm1 &form, const ProgramSettings &settings);
    ~Connection() override;

    void fillPortList();   // at start: the system's ports
    void refreshPortList(); // an adapter came or went: the list follows, the choice stays
    void checkRights();    // at start: without the rights, no port and no Connect
    void open();           // Connect
    void close();          // Close
    void check();          // Help > "Check connection..."
    void retranslate();

    // The identity came and the line is open.
    bool connected() const { return connected_; }
    const QString &port() const { return port_; }
    // What the user can do about a port that would not open, in the current language.
    QString failureText(const CommError &e) const;
    ConnectionDoctor *doctor() const { return doctor_.get(); }

private:
    void showIdentity(const ControllerIdentity &id);
    void clearControllerInfo();
    void reportLost(const QString &reason);

    TForm1 &form_;
    bool connected_ = false;
    QString port_; // the port Connect opened, as the status bar names it
    QTimer portRefresh_;
    std::unique_ptr<ConnectionDoctor> doctor_; // the connection check and the wait for an answer
};
