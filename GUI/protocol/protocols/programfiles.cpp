#include "programfiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtGlobal>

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
        qCritical("Could not create the protocols folder %s", qPrintable(folder()));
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

QString setAsideUnreadable(const QString& path) {
    const QFileInfo info(path);
    const QString stem = info.dir().filePath(info.completeBaseName() + QStringLiteral(".unreadable-")
                                             + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss")));
    // Two files set aside within a second keep apart.
    QString target = stem + QStringLiteral(".kryl");
    for (int n = 2; QFileInfo::exists(target); ++n) {
        target = stem + QLatin1Char('-') + QString::number(n) + QStringLiteral(".kryl");
    }
    // Only a file is moved: anything else standing in its place stays for the user to see.
    if (!info.isFile() || !QFile::rename(path, target)) {
        qCritical("Unreadable protocol file %s could not be moved aside to %s", qPrintable(path), qPrintable(target));
        return {};
    }
    qWarning("Unreadable protocol file %s moved aside to %s", qPrintable(path), qPrintable(target));
    return target;
}

} // namespace programfiles
