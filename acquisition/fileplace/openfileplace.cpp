#include "openfileplace.h"

#include <QFile>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace OpenFilePlace {

Place_t of(int handle, const QString& path) {
#ifdef Q_OS_UNIX
    struct stat open {};
    if (handle < 0 || ::fstat(handle, &open) != 0) {
        return Unknown;
    }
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

} // namespace OpenFilePlace
