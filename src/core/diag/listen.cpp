#include "core/diag/listen.h"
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

void addListening(Report &report, const Listening &heard)
{
    if (heard.answered)
        return;
    Finding f;
    f.blocking = true;
    if (!heard.lost.isEmpty()) {
        f.code = QStringLiteral("line-lost");
        f.args = QStringList{report.port, heard.lost};
    } else if (heard.bytesHeard == 0) {
        f.code = QStringLiteral("no-answer");
        f.args = QStringList{report.port, QString::number(heard.requests)};
        f.fixArgs = QStringList{report.port};
    } else {
        f.code = QStringLiteral("no-identity");
        f.args = QStringList{report.port, QString::number(heard.bytesHeard), QString::number(heard.requests)};
        f.fixArgs = QStringList{report.port};
    }
    // The port opened: the conclusion that it can be used gives way to what was heard.
    QList<Finding> rest;
    for (const Finding &other : std::as_const(report.findings))
        if (other.code != QLatin1String("ok"))
            rest << other;
    report.findings = QList<Finding>{f} + rest;
    report.usable = false;
}

} // namespace diag
