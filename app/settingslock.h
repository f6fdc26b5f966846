#ifndef SETTINGSLOCK_H
#define SETTINGSLOCK_H

#include <QLockFile>
#include <QString>

// One running program per user's settings: a lock file beside the settings file, held for the
// whole run. Two programs on one settings store would each write their own protocol lists and
// settings over the other's. A lock left by a program that no longer runs (a crash, a kill) is
// taken over.
class SettingsLock {
public:
    // Takes the lock beside `settingsFile`, making its folder when missing.
    explicit SettingsLock(const QString& settingsFile);

    SettingsLock(const SettingsLock&) = delete;
    SettingsLock& operator=(const SettingsLock&) = delete;

    // Another running program holds the lock: this one must end without touching a file.
    bool heldElsewhere() const;
    // The holder's process id, and its host when that is not this one; valid when heldElsewhere().
    qint64 holderPid() const;
    QString holderHost() const;
    QString lockPath() const;

    // "Morvane is already running" with the holder, as error and advice of a box.
    QString refusalError() const;
    QString refusalAdvice() const;

private:
    QLockFile lock;
    QString path;
    bool elsewhere = false;
    qint64 pid = 0;
    QString host;
};

// The lock file of a settings file: its name with ".lock" in place of the extension. Not the
// settings store's own "<file>.lock", which it takes for each write.
QString settingsLockPath(const QString& settingsFile);

#endif
