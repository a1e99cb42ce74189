// The support bundle: one zip archive a user sends to whoever helps them from afar. It holds
// the program's version and platform, the connected controller's identity, the pages' and
// the controller's values, that controller's newest backups, the traffic log, the connection
// check, the settings and a README.txt that says what is in it and what is not. Every path of
// the user's home becomes "~", the login name "<user>", the machine's name "<machine>"; the
// user's groups, the names and PIDs of programs holding a port and the backups' notes (other
// customers' bikes) stay out unless asked for. Nothing else of the machine goes in.
#pragma once
#include "core/diag/doctor.h"
#include "core/files/ziparchive.h"
#include "core/link/session.h"
#include "core/params/parameterset.h"
#include "core/paths/places.h"
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace supportbundle {

// How many of the controller's newest backups go in.
constexpr int BackupsKept = 5;

struct Sources {
    QString program;       // "qrdcontroller", "qrdctl"
    QString version;       // the program's version
    QDateTime time;        // when the bundle is made
    places::Places places; // settings and backups
    QString home;          // the home folder every path of which becomes "~" (QDir::homePath())
    std::optional<ControllerIdentity> identity;
    QString port; // the port connected, when one is
    std::optional<params::ParameterSet> pages;
    // The controller's values as last read, with the blocks that were read.
    std::optional<params::ParameterSet> controller;
    QList<std::uint8_t> controllerBlocks;
    std::optional<QStringList> traffic; // the traffic log's lines; none: no log in this run
    std::optional<diag::Report> check;  // the connection check; none: not run
    QString user;                       // the login name, written as "<user>" (diag::userName())
    QString machine;                    // the machine's name, written as "<machine>" (QSysInfo::machineHostName())
    bool allNotes = false;              // the backups keep their notes; otherwise every note is left out
};

// The sources' user and machine as the system names them.
void fillUserAndMachine(Sources &sources);

// The kernel's version without its build: "6.1.0" of "6.1.0-13-amd64".
QString kernelVersion(const QString &release);

// Each path of home in the text as "~": "/home/ann/x" as "~/x", "/home/ann" alone as "~";
// "/home/anna" is another home and stays. On Windows with either slash, in any case.
QString shortenHome(const QString &text, const QString &home);

// What goes into the archive, in its order, home paths already shortened.
QList<ziparchive::Entry> entries(const Sources &sources);

// Writes the archive to path through the one safe writer: the whole archive or, on any
// failure, the file as it was (none when there was none). Empty on success, else the reason.
QString save(const QString &path, const Sources &sources);

// "qrdcontroller-bundle-20270102-1504.zip"
QString suggestedName(const QDateTime &time);

} // namespace supportbundle
