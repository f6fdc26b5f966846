/*
 * Makes a folder and any missing parents one level at a time with mkdir on Unix, returning the
 * errno of the first level that fails. Other systems fall back to QDir::mkpath, which gives EACCES
 * for any failure.
 */
#include "foldermaking.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace FolderMaking {

int makePath(const QString& folder, bool* made) {
    if (made != nullptr) {
        *made = false;
    }
#ifdef Q_OS_UNIX
    const QString path = QDir::cleanPath(QDir(folder).absolutePath());
    // Searching from 1 skips the root's slash, so "/a/b" tries "/a", then "/a/b"; a level that
    // already exists as a folder is passed over.
    for (int from = 1;;) {
        const int slash = path.indexOf(QLatin1Char('/'), from);
        const QString level = slash < 0 ? path : path.left(slash);
        if (::mkdir(QFile::encodeName(level).constData(), 0777) == 0) {
            if (made != nullptr) {
                *made = slash < 0;
            }
        } else {
            const int error = errno;
            if (error != EEXIST || !QFileInfo(level).isDir()) {
                return error;
            }
        }
        if (slash < 0) {
            return 0;
        }
        from = slash + 1;
    }
#else
    if (made != nullptr) {
        *made = !QDir(folder).exists();
    }
    return QDir().mkpath(folder) ? 0 : EACCES;
#endif
}

} // namespace FolderMaking
