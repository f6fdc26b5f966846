#ifndef SETTINGSLOCK_H
#define SETTINGSLOCK_H

#include <QLockFile>
#include <QString>

// One running program per user's settings: a lock file beside the settings file, held for the
// whole run. Two programs on one settings store would each write their own protocol lists and
// settings over the other's. Only a running program refuses a start: a lock that no program
// holds (a crash, a kill) is taken over, and where it cannot be removed the run goes on without
// writing the settings.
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

    // Why a lock that no running program holds could not be removed, in the words of the box
    // that says the settings will not be kept; empty otherwise. This run must not write the
    // settings: no lock stops a second program.
    QString notRemovedReason() const;

private:
    // The holder the lock file names, if it names one.
    bool readHolder();
    // Whether the lock file, which this program could not make, is a running program's.
    bool heldByARunningProgram(bool named) const;
    void takeOverOrGiveUp();

    QLockFile lock;
    QString path;
    bool elsewhere = false;
    qint64 pid = 0;
    QString host;
    QString notRemoved;
};

// The lock file of a settings file: its name with ".lock" in place of the extension. Not the
// settings store's own "<file>.lock", which it takes for each write.
QString settingsLockPath(const QString& settingsFile);

#endif
