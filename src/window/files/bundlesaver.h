// Help > "Save support bundle...": the user picks where (the documents folder, a name with
// the date), the core gathers the bundle, a message names the file or why it failed. It gets
// what it reads in its constructor, not the window.
#pragma once
#include "core/diag/doctor.h"
#include "core/files/supportbundle.h"
#include "window/app/appenv.h"
#include <QObject>
#include <functional>
#include <optional>

class ControllerSession;
class TrafficLog;
class QWidget;

class BundleSaver : public QObject
{
    Q_OBJECT
public:
    struct Inputs {
        const AppEnv &env;
        const ControllerSession &session;
        const TrafficLog &traffic;
        std::function<params::ParameterSet()> pages;
        std::function<QString()> port;                          // the port connected; empty: none
        std::function<std::optional<diag::Report>()> lastCheck; // the one on show; none: run one
        std::function<QString(const char *key)> text;           // a text in the current language
        std::function<void(MessageKind, const QString &)> message;
        std::function<bool()> allNotes; // Help > "Include all notes in the bundle" is ticked
    };
    BundleSaver(QWidget &window, Inputs inputs);

    // The whole dialogue: choose the file, save, say how it went.
    void save();
    // What the bundle is made of now.
    supportbundle::Sources sources() const;
    // Where the dialog starts: the documents folder, else the home folder.
    QString suggestedPath() const;

private:
    QWidget &window_;
    Inputs in_;
};
