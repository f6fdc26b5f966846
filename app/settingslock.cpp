#include "settingslock.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSysInfo>

#include "appversion.h"

namespace {

// A lock file whose holder cannot be read (cut short by a power loss) is taken over once it is
// older than this; a younger one may be a start under way that has not written its id yet.
constexpr qint64 UnreadableLockAgeMs = 10000;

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
    if (lock.tryLock(0)) {
        return;
    }
    if (lock.error() != QLockFile::LockFailedError) {
        // No lock can be made here (a read-only folder): the program runs unguarded, and the
        // settings store reports what it cannot write.
        qWarning("The lock file %s could not be made: a second Morvane would not be stopped", qPrintable(path));
        return;
    }
    QString application;
    if (!lock.getLockInfo(&pid, &host, &application)) {
        const qint64 age = QFileInfo(path).lastModified().msecsTo(QDateTime::currentDateTimeUtc());
        if (qAbs(age) > UnreadableLockAgeMs && lock.removeStaleLockFile() && lock.tryLock(0)) {
            qInfo("Took over the lock file %s, which named no program", qPrintable(path));
            return;
        }
        pid = 0;
        host.clear();
    }
    if (host == QSysInfo::machineHostName()) {
        host.clear();
    }
    elsewhere = true;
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
