#ifndef LABBOOKTAIL_H
#define LABBOOKTAIL_H

#include <QString>

class QIODevice;

// The end of a labbook, as its dock shows it. A labbook grows until a new one is started, so
// the dock reads only its last lines: opening costs the same whatever the file's size.
namespace LabbookTail {

// At most this many of the last lines, taken from at most this many of the last bytes.
constexpr int ShownLines = 20000;
constexpr qint64 ShownBytes = 2 * 1024 * 1024;

struct Tail {
    QString newestFirst; // the lines shown, newest first, each followed by a line feed
    bool olderNotShown = false;
};

// Reads the last lines of `file` (open for reading, seekable; UTF-8, lines ending in LF or
// CRLF, the last one perhaps without). A line cut by the byte limit is left out whole.
Tail read(QIODevice& file, int maxLines = ShownLines, qint64 maxBytes = ShownBytes);

// The line below the oldest shown one when older lines are not shown.
QString olderNotShownText();

} // namespace LabbookTail

#endif
