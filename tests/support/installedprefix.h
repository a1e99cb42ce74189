// An installed program for tests: a prefix with bin/ and share/qrdcontroller/ (the language
// pack, pictures, settings and the default system.el, as the install rules lay them out), and
// an empty home whose XDG folders the program's user files go to.
#pragma once
#include "formfixture.h"
#include <QCryptographicHash>
#include <QDateTime>
#include <QMap>

class InstalledPrefix
{
public:
    InstalledPrefix()
    {
        data = prefix.path() + QStringLiteral("/share/qrdcontroller/");
        QDir().mkpath(prefix.path() + QStringLiteral("/bin"));
        FormFixture::copyTree(QStringLiteral(QRD_SOURCE_DIR "/data"), data);
        QFile::copy(QStringLiteral(QRD_SOURCE_DIR "/defaults/system.el"), data + QStringLiteral("system.el"));
        H = home.path() + QLatin1Char('/');
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (H + QStringLiteral(".config")).toUtf8());
        qputenv("XDG_DATA_HOME", (H + QStringLiteral(".local/share")).toUtf8());
        before = contents();
    }

    places::Places places() const { return places::Places::installed(prefix.path() + QStringLiteral("/bin"), data); }

    // The window started from this install, its four-second banner stopped.
    TForm1 &start(FormFixture &f) const
    {
        f.installed = places();
        TForm1 &form = f.start();
        form.Timer2.stop();
        return form;
    }

    // Every file under the prefix with a digest of its bytes: what "nothing written" compares.
    QMap<QString, QByteArray> contents() const
    {
        QMap<QString, QByteArray> out;
        QDirIterator it(prefix.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            out[path] =
                f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1) : "dir";
        }
        return out;
    }
    bool untouched() const { return contents() == before; }

    QTemporaryDir prefix;
    QTemporaryDir home;
    QString data;
    QString H;
    QMap<QString, QByteArray> before;
};
