#ifndef FOLDERMAKING_H
#define FOLDERMAKING_H

#include <QString>

namespace FolderMaking {

// Makes `folder` and the folders above it, one level at a time, so that a failure carries the
// system's error number of the level that failed (QDir keeps none). 0 when it is a folder now;
// EEXIST when something other than a folder stands at a level. `made`: the folder itself was
// made just now.
int makePath(const QString& folder, bool* made = nullptr);

} // namespace FolderMaking

#endif
