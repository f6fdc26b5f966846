#include "programfiles.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QtGlobal>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "foldermaking.h"

namespace programfiles {

const char NullFile[] = "null";
const char Vhold0File[] = "vhold0";
const char Ihold0File[] = "ihold0";
const char LastFile[] = "last";
const char DefaultFile[] = "default";
const char LastRunFile[] = "last protocol";

QString folder() {
    return QDir::homePath() + QStringLiteral("/Morvane/Protocols/");
}

QString path(const QString& baseName) {
    return folder() + baseName + QStringLiteral(".kryl");
}

QStringList shippedFiles() {
    return {NullFile, Vhold0File, Ihold0File, DefaultFile};
}

namespace {

// Written through a save file, so an interrupted copy never leaves half a protocol file
// that the lists would then take for the user's own.
bool copyResource(const QString& resource, const QString& target) {
    QFile source(resource);
    if (!source.open(QIODevice::ReadOnly)) {
        qCritical("Shipped protocol file %s is missing from the program", qPrintable(resource));
        return false;
    }
    const QByteArray bytes = source.readAll();
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        // The folder's own box says why (a read-only folder, a full disk); the lists then read
        // the program's own copy.
        qWarning("Could not write the protocol file %s: %s", qPrintable(target), qPrintable(file.errorString()));
        return false;
    }
    return true;
}

} // namespace

QStringList installShippedFiles() {
    QStringList written;
    if (FolderMaking::makePath(folder()) != 0) {
        // Said in the box of prepareFolder().
        qWarning("Could not create the protocols folder %s", qPrintable(folder()));
        return written;
    }
    for (const QString& name : shippedFiles()) {
        const QString target = path(name);
        if (QFileInfo::exists(target)) {
            continue;
        }
        if (copyResource(QStringLiteral(":/protocols/") + name + QStringLiteral(".kryl"), target)) {
            written << name;
        }
    }
    return written;
}

namespace {

bool usable = true;
bool writable = true;

QString systemText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Why files cannot be read there, empty when they can; `made` when it was made now.
QString unreadableReason(bool* made) {
    QByteArray path = QFile::encodeName(folder());
    path.chop(1);
    // Something else of the folder's name is told by the check below.
    if (const int error = FolderMaking::makePath(folder(), made); error != 0 && error != EEXIST) {
        return systemText(error);
    }
    // With the trailing "/": a plain file answers "Not a directory", a loop of links its own.
    struct stat info {};
    if (::stat(QFile::encodeName(folder()).constData(), &info) != 0 || ::access(path.constData(), R_OK | X_OK) != 0) {
        return systemText(errno);
    }
    return {};
}

// Why files cannot be written into a folder that can be read, empty when they can.
QString unwritableReason() {
    QByteArray path = QFile::encodeName(folder());
    path.chop(1);
    if (::access(path.constData(), W_OK) != 0) {
        return systemText(errno);
    }
    struct statvfs disk {};
    if (::statvfs(path.constData(), &disk) == 0 && (::geteuid() == 0 ? disk.f_bfree : disk.f_bavail) == 0) {
        return systemText(ENOSPC);
    }
    return {};
}

// A removal met by a write and not yet made good by a file written there, and whether the
// program made the folder again (rather than someone putting it back).
int removals = 0;
bool removalOpen = false;
bool removalMade = false;

void openRemoval() {
    removalOpen = true;
    removalMade = false;
    ++removals;
}

} // namespace

bool remakeRemovedFolder(QString& reason) {
    struct stat info {};
    if (::stat(QFile::encodeName(folder()).constData(), &info) == 0) {
        return false;
    }
    if (!removalOpen) {
        openRemoval();
    }
    bool made = false;
    reason = unreadableReason(&made);
    removalMade = removalMade || made;
    if (reason.isEmpty()) {
        reason = unwritableReason();
    }
    if (!reason.isEmpty()) {
        qWarning("The protocols folder %s was removed and cannot be made again: %s", qPrintable(folder()),
                 qPrintable(reason));
    }
    return true;
}

int timesFolderRemoved() {
    return removals;
}

void noteRemoval() {
    openRemoval();
    removalMade = true;
}

bool returnToSay() {
    const bool say = removalOpen && removalMade;
    removalOpen = false;
    removalMade = false;
    return say;
}

FolderState prepareFolder() {
    // A new connection: a removal met before is told, if at all, by what the lists write now.
    removalOpen = false;
    removalMade = false;
    FolderState state;
    state.unreadable = unreadableReason(&state.made);
    usable = state.unreadable.isEmpty();
    if (usable) {
        state.unwritable = unwritableReason();
    }
    writable = usable && state.unwritable.isEmpty();
    if (!usable) {
        qWarning("The protocols folder %s cannot be used: %s", qPrintable(folder()), qPrintable(state.unreadable));
    } else if (!state.unwritable.isEmpty()) {
        qWarning("The protocols folder %s cannot be written: %s", qPrintable(folder()), qPrintable(state.unwritable));
    }
    return state;
}

bool folderUsable() {
    return usable;
}

QString readingPath(const QString& baseName) {
    // A folder that could not take the shipped files may lack them: the program has its own.
    if (shippedFiles().contains(baseName) && (!usable || (!writable && !QFileInfo::exists(path(baseName))))) {
        return QStringLiteral(":/protocols/") + baseName + QStringLiteral(".kryl");
    }
    return path(baseName);
}

namespace {

struct Stamp {
    bool exists = false;
    qint64 size = 0;
    QDateTime modified;
    QByteArray digest;
};

QHash<QString, Stamp>& stamps() {
    static QHash<QString, Stamp> known;
    return known;
}

QHash<QString, int>& asideCounts() {
    static QHash<QString, int> counts;
    return counts;
}

QByteArray digestOf(const QString& path) {
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file)) {
        return {};
    }
    return hash.result();
}

Stamp stampOf(const QString& path, bool withDigest) {
    const QFileInfo info(path);
    Stamp stamp;
    stamp.exists = info.exists();
    if (stamp.exists) {
        stamp.size = info.size();
        stamp.modified = info.lastModified();
        if (withDigest) {
            stamp.digest = digestOf(path);
        }
    }
    return stamp;
}

const char* reasonWord(AsideReason reason) {
    switch (reason) {
    case Unreadable:
        return "unreadable";
    case Changed:
        return "changed";
    case RepeatedNames:
        return "repeated-names";
    }
    return "aside";
}

// A free name beside the file for its reason and the time: two files set aside within a
// second keep apart.
QString asideTarget(const QString& path, AsideReason reason) {
    const QFileInfo info(path);
    const QString stem = info.dir().filePath(info.completeBaseName() + QLatin1Char('.')
                                             + QString::fromLatin1(reasonWord(reason)) + QLatin1Char('-')
                                             + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss")));
    QString target = stem + QStringLiteral(".kryl");
    for (int n = 2; QFileInfo::exists(target); ++n) {
        target = stem + QLatin1Char('-') + QString::number(n) + QStringLiteral(".kryl");
    }
    return target;
}

} // namespace

void remember(const QString& path) {
    stamps().insert(path, stampOf(path, true));
}

bool changedSinceKnown(const QString& path) {
    // Only a file can be someone's list: anything else in its place is left to the readers.
    if (!QFileInfo(path).isFile()) {
        return false;
    }
    const Stamp now = stampOf(path, false);
    const auto known = stamps().constFind(path);
    if (known == stamps().constEnd() || !known->exists) {
        return true;
    }
    return now.size != known->size || now.modified != known->modified || digestOf(path) != known->digest;
}

int timesSetAside(const QString& path) {
    return asideCounts().value(path, 0);
}

QString setAside(const QString& path, AsideReason reason) {
    const QFileInfo info(path);
    const QString target = asideTarget(path, reason);
    // Only a file is moved: anything else standing in its place stays for the user to see.
    if (!info.isFile() || !QFile::rename(path, target)) {
        // The box of whoever moves it says so.
        qWarning("Protocol file %s (%s) could not be moved aside to %s", qPrintable(path), reasonWord(reason),
                 qPrintable(target));
        return {};
    }
    qWarning("Protocol file %s (%s) moved aside to %s", qPrintable(path), reasonWord(reason), qPrintable(target));
    remember(path);
    asideCounts()[path]++;
    return target;
}

QString copyAside(const QString& path, AsideReason reason) {
    const QString target = asideTarget(path, reason);
    if (!QFile::copy(path, target)) {
        // The file stays as it was: nothing of it is lost.
        qWarning("Protocol file %s (%s) could not be copied to %s", qPrintable(path), reasonWord(reason),
                 qPrintable(target));
        return {};
    }
    qWarning("Protocol file %s (%s) copied to %s", qPrintable(path), reasonWord(reason), qPrintable(target));
    return target;
}

} // namespace programfiles
