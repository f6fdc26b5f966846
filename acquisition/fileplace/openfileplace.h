#ifndef OPENFILEPLACE_H
#define OPENFILEPLACE_H

#include <QString>

// Whether a file that is open is still where it was opened. A folder removed around an open
// file leaves the file without any name: what is written to it is lost when it is closed. A
// renamed folder takes the file along, whole.
namespace OpenFilePlace {

enum Place_t {
    AtPath,    // the path leads to the open file
    Elsewhere, // the file still has a name, but not this one (moved or renamed)
    Removed,   // no name leads to the file any more
    Unknown    // the system could not tell
};

// `handle`: the open file's descriptor; `path`: where it was opened. Two system calls.
Place_t of(int handle, const QString& path);
// The path that now leads to the open file `handle`; empty when it has none or the system
// cannot tell.
QString currentPath(int handle);

} // namespace OpenFilePlace

#endif
