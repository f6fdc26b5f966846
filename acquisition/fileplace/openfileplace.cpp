/*
 * Compares the file behind an open descriptor (fstat) with what a path now names (stat), by device
 * and inode. currentPath asks the system for the descriptor's path, through the /proc link on
 * Linux or F_GETPATH on macOS, and keeps it only when of() confirms it leads back to the same
 * file.
 */
#include "openfileplace.h"

#include <QFile>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#endif

namespace OpenFilePlace {

Place_t of(int handle, const QString& path) {
#ifdef Q_OS_UNIX
    struct stat open {};
    if (handle < 0 || ::fstat(handle, &open) != 0) {
        return Unknown;
    }
    // A link count of zero means no name reaches the file, whatever `path` says.
    if (open.st_nlink == 0) {
        return Removed;
    }
    struct stat named {};
    if (::stat(QFile::encodeName(path).constData(), &named) != 0 || named.st_dev != open.st_dev
        || named.st_ino != open.st_ino) {
        return Elsewhere;
    }
    return AtPath;
#else
    Q_UNUSED(handle);
    Q_UNUSED(path);
    return Unknown;
#endif
}

QString currentPath(int handle) {
    if (handle < 0) {
        return QString();
    }
#if defined(Q_OS_LINUX)
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(handle);
    char target[PATH_MAX];
    const ssize_t length = ::readlink(link.constData(), target, sizeof target);
    // A result that fills the whole buffer may be cut short, and one not starting with '/' is no
    // file path.
    if (length <= 0 || length == ssize_t(sizeof target) || target[0] != '/') {
        return QString();
    }
    const QString path = QFile::decodeName(QByteArray(target, int(length)));
    // A removed file reads as its old path with " (deleted)": only a path leading to it counts.
    return of(handle, path) == AtPath ? path : QString();
#elif defined(Q_OS_MACOS)
    char target[PATH_MAX];
    if (::fcntl(handle, F_GETPATH, target) != 0) {
        return QString();
    }
    const QString path = QFile::decodeName(target);
    return of(handle, path) == AtPath ? path : QString();
#else
    return QString();
#endif
}

} // namespace OpenFilePlace
