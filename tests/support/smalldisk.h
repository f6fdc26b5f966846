#ifndef TESTS_SUPPORT_SMALLDISK_H
#define TESTS_SUPPORT_SMALLDISK_H

// A small tmpfs over a folder, for tests of full and read-only disks (root only), and a
// filler that leaves it a given room.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace smalldisk {

// A tmpfs over a folder of its own, gone again with this object.
class Tmpfs {
public:
    Tmpfs() = default;
    Tmpfs(const Tmpfs&) = delete;
    Tmpfs& operator=(const Tmpfs&) = delete;

    // Empty when it is mounted, else why not.
    QString mount(const QString& folder, unsigned long flags, const char* options) {
        if (geteuid() != 0) {
            return QStringLiteral("a small tmpfs needs root");
        }
        QDir().mkpath(folder);
        if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", flags, options) != 0) {
            return QStringLiteral("mounting a tmpfs failed: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        }
        path = folder;
        return QString();
    }
    ~Tmpfs() {
        if (!path.isEmpty()) {
            EXPECT_EQ(::umount2(QFile::encodeName(path).constData(), MNT_DETACH), 0) << std::strerror(errno);
        }
    }

private:
    QString path;
};

// Fills the disk of `folder` until `room` bytes are left (or none), with the file `filler`.
inline void fill(const QString& folder, qint64 room, const QString& filler = QStringLiteral("filler")) {
    struct statvfs disk {};
    ASSERT_EQ(statvfs(QFile::encodeName(folder).constData(), &disk), 0);
    QFile file(QDir(folder).filePath(filler));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QByteArray page(4096, 'x');
    for (qint64 left = qint64(disk.f_bavail) * qint64(disk.f_bsize) - room; left > 0; left -= page.size()) {
        if (file.write(page) != page.size() || !file.flush()) {
            break;
        }
    }
}

} // namespace smalldisk

#endif
