/*
 * Lists the recovery folders for a lost folder and makes one on demand, giving back the system's
 * error text.
 */
#include "recoveryplaces.h"

#include <QDir>
#include <QFileInfo>

#include <cstring>

#include "foldermaking.h"
#include "recordsettings.h"

namespace RecoveryPlaces {

QStringList folders(const QString& lostFolder) {
    const QString lost = QDir::cleanPath(QDir(lostFolder).absolutePath());
    QStringList places{lost};
    const QString home = QDir::cleanPath(recordsettings::defaultRecordPath());
    // The default folder is listed once when it is the lost one.
    if (home != lost) {
        places << home;
    }
    const QFileInfo info(lost);
    // A root folder has no file name, so it gets no sibling; "/data/run" adds
    // "/data/run_recovered".
    if (!info.fileName().isEmpty()) {
        places << info.dir().filePath(info.fileName() + QStringLiteral("_recovered"));
    }
    return places;
}

QString make(const QString& folder, bool& made) {
    const int error = FolderMaking::makePath(folder, &made);
    return error == 0 ? QString() : QString::fromLocal8Bit(std::strerror(error));
}

} // namespace RecoveryPlaces
