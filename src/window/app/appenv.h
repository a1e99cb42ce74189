// What the main window takes from its surroundings. The real program uses forProgram();
// tests hand in their own folder, ports, rights result, clock, dialogs and message boxes.
#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

class QWidget;

enum class MessageKind {
    Plain,       // text and OK
    Information, // the "prompt message" box
    Error,       // the standard error report
};

struct AppEnv {
    QString programDir; // folder of the program, ending with '/'
    std::function<QStringList()> serialPorts;
    std::function<bool()> rightsCheck;
    std::function<QDateTime()> now;
    // Shows a modal message box; returns when the user has confirmed it.
    std::function<void(QWidget *parent, MessageKind kind, const QString &title, const QString &text)> message;
    // The open dialog of "Load transl. file" (empty: cancelled).
    std::function<QString(QWidget *parent, const QString &directory)> openFileName;
    // The save dialog of the text export (empty: cancelled).
    std::function<QString(QWidget *parent)> saveFileName;
    // Hands an address or a folder to the desktop.
    std::function<bool(const QUrl &)> openUrl;
    // Whether the four-second start-up job runs by itself; tests that drive it start Timer2 themselves.
    bool bannerTimerRuns = true;

    // extraPort (from --port) is offered first and selected while it exists.
    static AppEnv forProgram(const QString &programDir, const QString &extraPort = {});
};

// Settings beside the program ("settings.ini"), with built-in defaults.
struct ProgramSettings {
    QString rightsCheckDir;
    QString linkCaption[4];
    QString linkAddress[4];
    QStringList extraPorts; // listed before the system's ports while they exist
    // An answer that has not come after this long ends the transfer (0: wait for ever).
    int answerTimeoutMs = 3000;

    static ProgramSettings load(const QString &programDir);
};

// Whether this process may write the system-wide location: the folder is created when
// missing (open to every user, like the lock folder it lives in) and a file can be
// created in it. It is left in place, empty.
bool systemLocationWritable(const QString &dir);
