#ifndef RECORDSETTINGS_H
#define RECORDSETTINGS_H

#include <QString>

// Where recordings go, as the settings store keeps it; shared by the settings dialog and the
// recorder, which must agree on what a usable file name is.
namespace recordsettings {

extern const char PathKey[];
extern const char NameKey[];
extern const char AddDateKey[];
extern const char FormatKey[];

// Letters, digits, underscore and blank; the empty name passes.
extern const char NamePattern[];
extern const char DefaultName[];
// ABF, the only format.
constexpr int AbfFormat = 0;

// The home folder's "Morvane/Recordings/".
QString defaultRecordPath();
bool isValidRecordName(const QString& name);

} // namespace recordsettings

#endif
