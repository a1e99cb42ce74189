// A PDF the program printed, read back as text by poppler's pdftotext: "-layout" keeps the
// columns in place, "-bbox" gives each word with its box. Nothing when pdftotext failed.
#pragma once
#include <QProcess>
#include <QString>
#include <optional>

inline std::optional<QString> pdfText(const QString &pdf, const QString &mode = QStringLiteral("-layout"))
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {mode, pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(p.readAllStandardOutput());
}
