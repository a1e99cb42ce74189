/*
 * Collects what a support bundle holds from the session, the pages, the traffic log and the last
 * check, asks for a file name and has the core write the bundle. save() drives it: a name first,
 * then sources() once, then the write and a message. No gathered data is kept between calls, so a
 * second bundle reads the state afresh.
 */
#include "window/files/bundlesaver.h"
#include "core/link/frames.h"
#include "core/link/session.h"
#include "core/link/trafficlog.h"
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QWidget>

#ifndef QRD_VERSION
#define QRD_VERSION "unknown"
#endif

// The window owns this object through QObject. The environment, session and traffic log are held
// by reference, so they must outlive it.
BundleSaver::BundleSaver(QWidget &window, Inputs inputs) : QObject(&window), window_(window), in_(std::move(inputs)) {}

supportbundle::Sources BundleSaver::sources() const
{
    supportbundle::Sources s;
    s.program = QStringLiteral("qrdcontroller");
    s.version = QStringLiteral(QRD_VERSION);
    s.time = in_.env.now();
    s.places = in_.env.places;
    s.home = QDir::homePath();
    supportbundle::fillUserAndMachine(s);
    // An unset callback counts as unticked; calling an empty std::function would throw.
    s.allNotes = in_.allNotes && in_.allNotes();
    s.identity = in_.session.identity();
    if (s.identity)
        s.port = in_.port();
    s.pages = in_.pages();
    // Blocks the session has a snapshot of are copied and listed. With none, the controller's set
    // stays unset, so an untouched set is not passed off as read from the controller.
    params::ParameterSet held;
    for (std::uint8_t b : frames::Blocks)
        if (const std::optional<QByteArray> data = in_.session.snapshot(b)) {
            held.setBlock(b, *data);
            s.controllerBlocks << b;
        }
    if (!s.controllerBlocks.isEmpty())
        s.controller = held;
    s.traffic = in_.traffic.lines();
    s.check = in_.lastCheck();
    // No check on show: one now, as Help > "Check connection..." would run it (it only reads).
    if (!s.check)
        s.check = diag::diagnose(in_.port(), in_.env.machine);
    return s;
}

QString BundleSaver::suggestedPath() const
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The system may name a documents folder that does not exist.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = in_.env.places.homeDir.isEmpty() ? QDir::homePath() : in_.env.places.homeDir;
    return QDir(folder).filePath(supportbundle::suggestedName(in_.env.now()));
}

void BundleSaver::save()
{
    const QString path = in_.env.saveBundleName(&window_, suggestedPath());
    if (path.isEmpty())
        return;
    // Gathered once, so the names listed below come from the same data as the file written.
    const supportbundle::Sources s = sources();
    const QString failure = supportbundle::save(path, s);
    // The message names every file the bundle holds, as its README lists them.
    QStringList held;
    for (const ziparchive::Entry &e : supportbundle::entries(s))
        held << e.name;
    if (failure.isEmpty())
        in_.message(MessageKind::Information,
                    in_.text("ui_bundle_saved").arg(QDir::toNativeSeparators(path), held.join(QStringLiteral(", "))));
    else
        in_.message(MessageKind::Error, in_.text("ui_bundle_failed").arg(QDir::toNativeSeparators(path), failure));
}
