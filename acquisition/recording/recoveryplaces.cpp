#include "recoveryplaces.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

#include "recordsettings.h"

namespace RecoveryPlaces {

QStringList folders(const QString& lostFolder) {
    const QString lost = QDir::cleanPath(QDir(lostFolder).absolutePath());
    QStringList places{lost};
    const QString home = QDir::cleanPath(recordsettings::defaultRecordPath());
    if (home != lost) {
        places << home;
    }
    const QFileInfo info(lost);
    if (!info.fileName().isEmpty()) {
        places << info.dir().filePath(info.fileName() + QStringLiteral("_recovered"));
    }
    return places;
}

QString make(const QString& folder, bool& made) {
    made = false;
#ifdef Q_OS_UNIX
    // Level by level, so the reason is the system's for the level that failed (QDir keeps none).
    const QString path = QDir::cleanPath(QDir(folder).absolutePath());
    for (int from = 1;;) {
        const int slash = path.indexOf(QLatin1Char('/'), from);
        const QString level = slash < 0 ? path : path.left(slash);
        if (::mkdir(QFile::encodeName(level).constData(), 0777) == 0) {
            made = slash < 0;
        } else {
            const int error = errno;
            if (error != EEXIST || !QFileInfo(level).isDir()) {
                return QString::fromLocal8Bit(std::strerror(error));
            }
        }
        if (slash < 0) {
            return QString();
        }
        from = slash + 1;
    }
#else
    made = !QDir(folder).exists();
    return QDir().mkpath(folder) ? QString() : QStringLiteral("the folder could not be made");
#endif
}

} // namespace RecoveryPlaces
