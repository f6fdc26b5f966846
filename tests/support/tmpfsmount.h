#ifndef TESTS_TMPFSMOUNT_H
#define TESTS_TMPFSMOUNT_H

// A small tmpfs over a folder, for a full or read-only disk in a test. Mounting needs root;
// a test that cannot mount skips with the reason.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

class TmpfsMount {
public:
    TmpfsMount() = default;
    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;
    ~TmpfsMount() {
        if (!path.isEmpty()) {
            EXPECT_EQ(::umount2(QFile::encodeName(path).constData(), MNT_DETACH), 0) << std::strerror(errno);
        }
    }

    // Mounts a tmpfs of the `options` ("size=2m") over `folder`, made first if need be. Empty
    // when it is mounted, else why not.
    QString mount(const QString& folder, const char* options, unsigned long flags = 0) {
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

    // The mounted tmpfs becomes read-only, keeping what it holds. Empty when done, else why not.
    QString makeReadOnly() {
        if (::mount("tmpfs", QFile::encodeName(path).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
            return QStringLiteral("remounting read-only failed: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        }
        return QString();
    }

    // Fills the disk with the file `name` until at most `room` bytes are left.
    void fill(qint64 room = 0, const QString& name = QStringLiteral("filler")) const {
        struct statvfs disk {};
        ASSERT_EQ(statvfs(QFile::encodeName(path).constData(), &disk), 0);
        QFile filler(path + QLatin1Char('/') + name);
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray page(4096, 'x');
        for (qint64 left = qint64(disk.f_bavail) * qint64(disk.f_bsize) - room; left > 0; left -= page.size()) {
            if (filler.write(page) != page.size() || !filler.flush()) {
                break;
            }
        }
    }

    // A recording's folder taken away with no room left for it anywhere on the disk: the disk is
    // filled first but for a little room, so that the open recording's next writes still go in
    // while no copy of it fits, then the folder goes and the disk is filled up. Removed on an
    // empty disk, the recorder could make the folder again in between and carry on.
    void takeAwayWithNoRoom(const QString& folder) const {
        ASSERT_NO_FATAL_FAILURE(fill(SlackForOpenWrites));
        ASSERT_TRUE(QDir(folder).removeRecursively()) << folder.toStdString();
        ASSERT_NO_FATAL_FAILURE(fill(0, QStringLiteral("filler_rest")));
    }
    static constexpr qint64 SlackForOpenWrites = 8192;

private:
    QString path;
};

#endif
