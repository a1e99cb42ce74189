// A small file system of its own, filled to the last byte: what a full disk looks like to
// the program. Needs the right to mount (root, as the tests run in CI); without it the test
// that asks for one is skipped with the reason.
#pragma once
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>

class FullDisk
{
public:
    // Mounts a 256 KiB tmpfs at folder (created when missing).
    explicit FullDisk(const QString &folder) : folder_(folder)
    {
        QDir().mkpath(folder_);
        mounted_ = QProcess::execute(QStringLiteral("mount"),
                                     {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                      QStringLiteral("size=256k"), QStringLiteral("tmpfs"), folder_})
                   == 0;
    }
    ~FullDisk()
    {
        if (mounted_)
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), folder_});
    }
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    bool mounted() const { return mounted_; }

    // Takes every free byte, so that the next write of any size fails.
    void fill()
    {
        QFile filler(folder_ + QStringLiteral("/.filler"));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            return;
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) {
        }
        const QByteArray byte(1, 'x');
        while (filler.write(byte) == 1) {
        }
    }

private:
    QString folder_;
    bool mounted_ = false;
};

#define REQUIRE_MOUNTED(disk)                                                                                          \
    do {                                                                                                               \
        if (!(disk).mounted())                                                                                         \
            QSKIP("mounting a small file system needs root");                                                          \
    } while (0)
