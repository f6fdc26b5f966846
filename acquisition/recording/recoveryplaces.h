#ifndef RECOVERYPLACES_H
#define RECOVERYPLACES_H

#include <QString>
#include <QStringList>

// Where a recording whose folder was removed can be written again, in order: the folder made
// again, the default recordings folder in the home folder, a folder beside the lost one named
// after it.
namespace RecoveryPlaces {

QStringList folders(const QString& lostFolder);

// Makes `folder` and the folders above it. Empty when it is there, else the system's reason;
// `made` tells whether the folder itself was made just now.
QString make(const QString& folder, bool& made);

} // namespace RecoveryPlaces

#endif
