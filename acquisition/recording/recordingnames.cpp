/*
 * Keeps a mutex-guarded, process-wide set of recording paths, each normalised first, so one path
 * compares equal however it was written.
 */
#include "recordingnames.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QSet>

namespace {

QMutex mutex;
QSet<QString>& names() {
    static QSet<QString> set;
    return set;
}

QString key(const QString& path) {
    // cleanPath turns "a/./b/../c" into "a/c"; symbolic links stay unresolved.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

namespace RecordingNames {

void take(const QString& path) {
    const QMutexLocker lock(&mutex);
    names().insert(key(path));
}

void release(const QString& path) {
    const QMutexLocker lock(&mutex);
    names().remove(key(path));
}

bool taken(const QString& path) {
    const QMutexLocker lock(&mutex);
    return names().contains(key(path));
}

bool same(const QString& a, const QString& b) {
    return key(a) == key(b);
}

void forgetAll() {
    const QMutexLocker lock(&mutex);
    names().clear();
}

} // namespace RecordingNames
