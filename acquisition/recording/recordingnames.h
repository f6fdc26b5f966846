#ifndef RECORDINGNAMES_H
#define RECORDINGNAMES_H

#include <QString>

// The paths the recordings of this run have had. A folder removed and made again is empty,
// and a held recording has no file: what is on disk cannot tell which names are used, so no
// two recordings of a run are told apart by the disk alone. Any thread.
namespace RecordingNames {

// `path` is a recording's now.
void take(const QString& path);
// A file deleted because it got no sample was no recording: its name is free again.
void release(const QString& path);
bool taken(const QString& path);
// The same path, as these names compare them.
bool same(const QString& a, const QString& b);
// Forgets every name: a new run, for tests that each stand for one.
void forgetAll();

} // namespace RecordingNames

#endif
