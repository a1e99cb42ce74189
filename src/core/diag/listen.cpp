#include "core/diag/listen.h"
#include "core/link/comm.h"
#include "core/link/session.h"
#include <QEventLoop>
#include <QTimer>

namespace diag {

Listening listen(const QString &port, int ms)
{
    Listening heard;
    ControllerSession session;
    QEventLoop loop;
    QTimer end;
    end.setSingleShot(true);
    QObject::connect(&end, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&session, &ControllerSession::traffic, &loop, [&heard](bool sent, const QByteArray &bytes) {
        if (sent)
            ++heard.requests;
        else
            heard.bytesHeard += int(bytes.size());
    });
    QObject::connect(&session, &ControllerSession::identityReceived, &loop, [&] {
        heard.answered = true;
        loop.quit();
    });
    QObject::connect(&session, &ControllerSession::linkLost, &loop, [&](const QString &why) {
        heard.lost = why;
        loop.quit();
    });
    session.connectTo(port);
    end.start(ms);
    loop.exec();
    session.close();
    return heard;
}

void addListening(Report &report, const Listening &heard, const QString &listened)
{
    if (heard.answered)
        return;
    const QString port = listened.isEmpty() ? report.port : listened;
    Finding f;
    f.blocking = true;
    if (!heard.lost.isEmpty()) {
        f.code = QStringLiteral("line-lost");
        f.args = QStringList{port, heard.lost};
    } else if (heard.bytesHeard == 0) {
        f.code = QStringLiteral("no-answer");
        f.args = QStringList{port, QString::number(heard.requests)};
        f.fixArgs = QStringList{port};
    } else {
        f.code = QStringLiteral("no-identity");
        f.args = QStringList{port, QString::number(heard.bytesHeard), QString::number(heard.requests)};
        f.fixArgs = QStringList{port};
    }
    // The port opened: the conclusion that it can be used gives way to what was heard.
    QList<Finding> rest;
    for (const Finding &other : std::as_const(report.findings))
        if (other.code != QLatin1String("ok"))
            rest << other;
    report.findings = QList<Finding>{f} + rest;
    report.usable = false;
}

Report diagnoseListening(const QString &port, const Roots &roots, int ms)
{
    Report report = diagnose(port, roots);
    if (ms <= 0 || !report.usable)
        return report;
    // The port the check found usable, as its conclusion names it: the one asked for, as a
    // path, or without one, the first adapter that opens.
    const QString target = report.conclusion().args.value(0);
    if (target.isEmpty())
        return report;
    try {
        addListening(report, listen(target, ms), target);
    } catch (const CommError &e) {
        // It was free a moment ago; whatever took it says so now.
        report.findings.prepend(Finding{QStringLiteral("line-lost"), true, {target, describeOpenFailure(e)}, {}});
        report.usable = false;
    }
    return report;
}

} // namespace diag
