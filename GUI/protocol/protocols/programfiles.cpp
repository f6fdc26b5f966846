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
        qCritical("Could not write the protocol file %s", qPrintable(target));
        return false;
    }
    return true;
}

} // namespace

QStringList installShippedFiles() {
    QStringList written;
    if (!QDir().mkpath(folder())) {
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

QString folderReason() {
    QByteArray path = QFile::encodeName(folder());
    path.chop(1);
    // Something else of the folder's name is told by the check below.
    if (const int error = FolderMaking::makePath(folder()); error != 0 && error != EEXIST) {
        return QString::fromLocal8Bit(std::strerror(error));
    }
    // With the trailing "/": a plain file answers "Not a directory", a loop of links its own.
    struct stat info {};
    if (::stat(QFile::encodeName(folder()).constData(), &info) != 0 || ::access(path.constData(), W_OK | X_OK) != 0) {
        return QString::fromLocal8Bit(std::strerror(errno));
    }
    return {};
}

// A removal met by a write and not yet made good by a file written there, and whether a box
// said it could not be.
int removals = 0;
bool removalOpen = false;
bool removalSaid = false;

} // namespace

bool remakeRemovedFolder(QString& reason) {
    struct stat info {};
    if (::stat(QFile::encodeName(folder()).constData(), &info) == 0) {
        return false;
    }
    if (!removalOpen) {
        removalOpen = true;
        removalSaid = false;
        ++removals;
    }
    reason = folderReason();
    if (!reason.isEmpty()) {
        qWarning("The protocols folder %s was removed and cannot be made again: %s", qPrintable(folder()),
                 qPrintable(reason));
    }
    return true;
}

int timesFolderRemoved() {
    return removals;
}

bool removalToSay() {
    const bool say = removalOpen && !removalSaid;
    removalSaid = removalSaid || removalOpen;
    return say;
}

bool returnToSay() {
    const bool say = removalOpen;
    removalOpen = false;
    removalSaid = false;
    return say;
}

QString prepareFolder() {
    // A new start: a removal met before is not the lists' to tell.
    removalOpen = false;
    const QString reason = folderReason();
    usable = reason.isEmpty();
    if (!usable) {
        qWarning("The protocols folder %s cannot be used: %s", qPrintable(folder()), qPrintable(reason));
    }
    return reason;
}

bool folderUsable() {
    return usable;
}

QString readingPath(const QString& baseName) {
    if (!usable && shippedFiles().contains(baseName)) {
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
        qCritical("Protocol file %s (%s) could not be moved aside to %s", qPrintable(path), reasonWord(reason),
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
        qCritical("Protocol file %s (%s) could not be copied to %s", qPrintable(path), reasonWord(reason),
                  qPrintable(target));
        return {};
    }
    qWarning("Protocol file %s (%s) copied to %s", qPrintable(path), reasonWord(reason), qPrintable(target));
    return target;
}

} // namespace programfiles
