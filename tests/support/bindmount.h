#ifndef TESTS_BINDMOUNT_H
#define TESTS_BINDMOUNT_H

// A file or folder mounted over itself: it cannot be removed, and made read-only it refuses
// every new write, also while a program holds files in it open for writing (a remount of its
// disk would fail then). Mounting needs root; a test that cannot mount skips with the reason.
#include <gtest/gtest.h>

#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <unistd.h>

class BindMount {
public:
    BindMount() = default;
    BindMount(const BindMount&) = delete;
    BindMount& operator=(const BindMount&) = delete;
    ~BindMount() {
        if (!path.isEmpty()) {
            EXPECT_EQ(::umount2(QFile::encodeName(path).constData(), MNT_DETACH), 0) << std::strerror(errno);
        }
    }

    // Mounts `target` over itself, read-only when `readOnly`. Empty when done, else why not.
    QString mount(const QString& target, bool readOnly) {
        if (geteuid() != 0) {
            return QStringLiteral("a bind mount needs root");
        }
        const QByteArray name = QFile::encodeName(target);
        if (::mount(name.constData(), name.constData(), nullptr, MS_BIND, nullptr) != 0) {
            return QStringLiteral("bind mount failed: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        }
        path = target;
        if (readOnly && ::mount(nullptr, name.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
            return QStringLiteral("read-only remount failed: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        }
        return QString();
    }

private:
    QString path;
};

#endif
