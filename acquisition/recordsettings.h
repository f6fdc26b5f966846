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
extern const char AbfExtension[];
// What a new file's name adds to the record name: the date when asked for, then the counter.
extern const char DateSuffixFormat[];
extern const char FirstCounter[];
// The longest file name the usual file systems take, in bytes.
constexpr int FileNameBytes = 255;

// The home folder's "Morvane/Recordings/".
QString defaultRecordPath();
bool isValidRecordName(const QString& name);
// The most UTF-8 bytes a record name may take so that its file name, with the date when
// `addDate`, the counter and the extension, fits in FileNameBytes.
int longestRecordName(bool addDate);

} // namespace recordsettings

// The settings as the recorder reads them each time it takes a protocol or names a file: a
// value, so the recorder needs nothing of the dialog that edits them.
struct RecordingSettings {
    QString folder;
    QString name;
    bool addDate = false;
    int format = -1; // none chosen: nothing is recorded
};

#endif
