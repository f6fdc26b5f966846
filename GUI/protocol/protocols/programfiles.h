#ifndef PROGRAMFILES_H
#define PROGRAMFILES_H

#include <QString>
#include <QStringList>

// The program's own protocol files in the home folder's "Morvane/Protocols/". The lists read
// "null", "vhold0", "ihold0" and "default" and never write them; the program ships them and
// puts back any that are missing. "last" and "last protocol" are written by the lists.
namespace programfiles {

extern const char NullFile[];
extern const char Vhold0File[];
extern const char Ihold0File[];
extern const char LastFile[];
extern const char DefaultFile[];
extern const char LastRunFile[];

// The home folder's "Morvane/Protocols/", with the trailing "/".
QString folder();
// The file of a base name: folder, base name (which may hold a blank) and ".kryl".
QString path(const QString& baseName);

// The base names shipped with the program, in the program's resources under "/protocols".
QStringList shippedFiles();
// Copies every shipped file that the home folder lacks, creating the folder when needed; a
// file already there, edited or not, is never touched. Answers the base names written; a
// failed copy is logged and leaves the lists to report the missing file.
QStringList installShippedFiles();

// Renames a protocol file that could not be read to "<base>.unreadable-<yyyyMMdd-hhmmss>.kryl"
// in its folder, so that nothing written in its place loses it. Answers the new path, or an
// empty text when the file could not be moved; either way the outcome is logged.
QString setAsideUnreadable(const QString& path);

} // namespace programfiles

#endif
