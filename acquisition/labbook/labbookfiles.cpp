/*
 * Names the labbook files under the home folder. It finds the newest labbook to continue, and the
 * first free dated name for a new one.
 */
#include "labbookfiles.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace LabbookFiles {

QString folder() {
    return QDir::homePath() + "/Morvane/Labbooks/";
}

QString latest(const QString& folder) {
    const QFileInfoList files =
        QDir(folder).entryInfoList(QStringList{"labbook*.txt"}, QDir::Files, QDir::Unsorted);
    // Starting at the epoch and comparing with >= lets any later file win, and of equal times the
    // one listed later.
    QDateTime newest = QDateTime::fromSecsSinceEpoch(0);
    QString best;
    for (const QFileInfo& file : files) {
        // The filter lets links to devices through; reading one would never end.
        if (file.isFile() && file.lastModified() >= newest) {
            newest = file.lastModified();
            best = QDir(folder).filePath(file.fileName());
        }
    }
    return best;
}

QString datedBase(const QString& folder, const QDate& date) {
    return QDir(folder).filePath("labbook_" + date.toString("yyyy_MM_dd"));
}

QString firstFree(const QString& folder, const QDate& date) {
    const QString base = datedBase(folder, date);
    QString name = base;
    // A name is raised only after it was found taken: with the dated name and "_000" taken, the
    // loop answers "_001".
    for (int n = 0; QFileInfo::exists(name + ".txt"); ++n) {
        name = base + QString::asprintf("_%03d", n);
    }
    return name;
}

} // namespace LabbookFiles
