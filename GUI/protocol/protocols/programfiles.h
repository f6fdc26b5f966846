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

// What the folder is fit for at a connection, each with the system's reason when it is not.
struct FolderState {
    // Why the program's files cannot be read there (not a folder, not made): empty when they can.
    QString unreadable;
    // Why files cannot be written there (read-only, full disk): empty when they can.
    QString unwritable;
    // The folder was missing and was made just now.
    bool made = false;
};

// Makes the folder when it is missing and says what it is fit for. Until the next call, a
// folder that cannot be read makes the lists read the shipped files from the program itself.
FolderState prepareFolder();
// Whether the folder could be read at the last prepareFolder().
bool folderUsable();

// The folder removed while the program runs. Before a file is written there: false when the
// folder is there; otherwise true, the folder is made again with the folders above it, and
// `reason` holds the system's reason when it could not be (empty when it was made).
bool remakeRemovedFolder(QString& reason);
// How many times in this run the folder was found removed: once for each removal, however
// many writes met it before a file was written there again.
int timesFolderRemoved();
// A removal found at a connection, where the folder was made again before any write.
void noteRemoval();
// After a file was written into the folder: true once for each removal the program made good
// by making the folder again; the removal is then over.
bool returnToSay();
// Where a list reads a file of a base name: its path, or the program's own copy of a shipped
// file while the folder cannot be read or lacks it.
QString readingPath(const QString& baseName);

// What the program last read or wrote at a path: before writing a program file, a file that
// is no longer that one came from elsewhere and is moved aside first.
void remember(const QString& path);
// True when a file lies at the path and it is not the one last read or written there (size,
// modification time and digest), or none was known there. Anything but a file answers false.
bool changedSinceKnown(const QString& path);
// How many times a file was moved aside from the path in this run.
int timesSetAside(const QString& path);

// Why a program file is moved or copied aside; the word goes into the new file's name.
enum AsideReason { Unreadable, Changed, RepeatedNames };

// Renames a program file to "<base>.<reason>-<yyyyMMdd-hhmmss>.kryl" in its folder, so that
// nothing written in its place loses it. Answers the new path, or an empty text when the file
// could not be moved; either way the outcome is logged.
QString setAside(const QString& path, AsideReason reason);
// The same, but the file stays in place too.
QString copyAside(const QString& path, AsideReason reason);

} // namespace programfiles

#endif
