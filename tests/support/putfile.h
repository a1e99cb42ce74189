// Writes a file for a test, making its folders first.
#pragma once
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

inline void put(const QString &path, const QByteArray &bytes = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
