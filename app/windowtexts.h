#ifndef WINDOWTEXTS_H
#define WINDOWTEXTS_H

#include <QString>

// The fixed texts of the main window's notices and help dialogs.
namespace WindowTexts {

QString windowTitle();
QString releaseNotesKey();
QString releaseNotesText();
QString releaseNotesDetails();
// The notice key of a device model's upgrade, by its versioned model name.
QString upgradeNoticeKey(const QString& versionedModelName);
QString upgradeNoticeText();
QString fwResetHelpText();
QString hwResetHelpText();
// The Connection dock's item for a bridge this user may not open, named by its place.
QString inaccessibleBridgeItem(const QString& place);

} // namespace WindowTexts

#endif
