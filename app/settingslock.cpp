#include "settingslock.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "appversion.h"

namespace {

// A lock file whose holder cannot be read (cut short by a power loss) is taken over once it is
// older than this; a younger one may be a start under way that has not written its id yet.
constexpr qint64 UnreadableLockAgeMs = 10000;

QString systemText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// QLockFile keeps its file locked (flock and fcntl) while its program runs; the system drops
// those locks when the program ends, however it ends. The id written in the file proves
// nothing once that process is gone.
bool lockedByAProcess(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    const bool locked = ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    ::close(fd);
    return locked;
}

enum class Removal { Removed, Held, Failed };

// Removes a lock file that no program holds, as QLockFile does: locked first, so that a start
// that has just made a new one keeps it. `why` is the system's reason of a failure.
Removal removeUnheldLock(const QString& path, QString& why) {
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        why = systemText(errno);
        return Removal::Failed;
    }
    struct flock hold {};
    hold.l_type = F_WRLCK;
    hold.l_whence = SEEK_SET;
    Removal result = Removal::Removed;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fcntl(fd, F_SETLK, &hold) != 0) {
        result = Removal::Held;
    } else if (::unlink(name.constData()) != 0) {
        why = systemText(errno);
        result = Removal::Failed;
    }
    ::close(fd);
    return result;
}

} // namespace

QString settingsLockPath(const QString& settingsFile) {
    const QFileInfo info(settingsFile);
    return info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".lock");
}

SettingsLock::SettingsLock(const QString& settingsFile)
    : lock(settingsLockPath(settingsFile)), path(settingsLockPath(settingsFile)) {
    // Only a dead holder makes a lock stale, never its age: a program may run for weeks.
    lock.setStaleLockTime(0);
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A lock already there is judged here first: QLockFile would try its own take-over, which
    // makes and removes a file beside it even where it then fails.
    if (QFileInfo::exists(path)) {
        takeOverOrGiveUp();
        return;
    }
    if (lock.tryLock(0)) {
        return;
    }
    if (lock.error() != QLockFile::LockFailedError) {
        // No lock can be made here (a read-only folder): the program runs unguarded, and the
        // settings store reports what it cannot write.
        qWarning("The lock file %s could not be made: a second Morvane would not be stopped", qPrintable(path));
        return;
    }
    takeOverOrGiveUp();
}

bool SettingsLock::readHolder() {
    pid = 0;
    host.clear();
    QString application;
    const bool named = lock.getLockInfo(&pid, &host, &application);
    if (host == QSysInfo::machineHostName()) {
        host.clear();
    }
    return named;
}

void SettingsLock::takeOverOrGiveUp() {
    if (heldByARunningProgram(readHolder())) {
        elsewhere = true;
        return;
    }
    QString why;
    switch (removeUnheldLock(path, why)) {
    case Removal::Removed:
        if (lock.tryLock(0)) {
            qInfo("Took over the lock file %s, which no running program held", qPrintable(path));
            pid = 0;
            host.clear();
            return;
        }
        // Another start made it in between: that one runs.
        readHolder();
        elsewhere = true;
        return;
    case Removal::Held:
        elsewhere = true;
        return;
    case Removal::Failed:
        break;
    }
    pid = 0;
    host.clear();
    notRemoved = QStringLiteral("its lock file %1, which no running Morvane holds, cannot be removed: %2")
                     .arg(QDir::toNativeSeparators(path), why);
    qWarning("The lock file %s cannot be removed (%s): this run keeps no settings", qPrintable(path), qPrintable(why));
}

bool SettingsLock::heldByARunningProgram(bool named) const {
    const QFileInfo info(path);
    if (!info.isFile()) {
        // A folder or anything else of that name is no program's lock.
        return false;
    }
    if (lockedByAProcess(path)) {
        return true;
    }
    // A program on another computer may not lock the file where this one sees it.
    if (!host.isEmpty()) {
        return true;
    }
    const qint64 age = info.lastModified().msecsTo(QDateTime::currentDateTimeUtc());
    return !named && qAbs(age) <= UnreadableLockAgeMs;
}

bool SettingsLock::heldElsewhere() const {
    return elsewhere;
}

qint64 SettingsLock::holderPid() const {
    return pid;
}

QString SettingsLock::holderHost() const {
    return host;
}

QString SettingsLock::lockPath() const {
    return path;
}

QString SettingsLock::notRemovedReason() const {
    return notRemoved;
}

QString SettingsLock::refusalError() const {
    QString text = AppVersion::productName() + QStringLiteral(" is already running");
    if (pid > 0) {
        text += QStringLiteral(" (process id %1").arg(pid);
        text += host.isEmpty() ? QStringLiteral(")") : QStringLiteral(" on ") + host + QStringLiteral(")");
    }
    return text;
}

QString SettingsLock::refusalAdvice() const {
    return QStringLiteral("Only one Morvane at a time can use your settings and protocols. Use the window that is "
                          "open, or close it and start Morvane again.\nIf no Morvane runs, remove the file ") +
           QDir::toNativeSeparators(path) + QLatin1Char('.');
}
