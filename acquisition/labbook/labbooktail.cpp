/*
 * Reads a labbook's tail. It seeks to maxBytes + 1 bytes from the end, drops the partial first
 * line, and walks the lines backwards into one buffer, newest first, stopping after maxLines. The
 * buffer is decoded once as UTF-8.
 */
#include "labbooktail.h"

#include <QByteArray>
#include <QIODevice>

namespace LabbookTail {

Tail read(QIODevice& file, int maxLines, qint64 maxBytes) {
    Tail tail;
    const qint64 size = file.size();
    // One byte more than the limit, to see whether the first line in reach begins there.
    const qint64 start = size > maxBytes ? size - maxBytes - 1 : 0;
    if (!file.seek(start)) {
        return tail;
    }
    QByteArray bytes = file.read(size - start);
    int from = 0;
    if (start > 0) {
        // Everything through the first line feed is dropped; the extra byte shows whether a line
        // begins exactly at the limit, and with no line feed nothing is shown.
        const int firstBreak = bytes.indexOf('\n');
        from = firstBreak < 0 ? bytes.size() : firstBreak + 1;
        tail.olderNotShown = true;
    }

    QByteArray reversed;
    reversed.reserve(bytes.size() - from + 1);
    if (from < bytes.size()) {
        // A final line feed ends the last line instead of starting an empty one.
        int lineEnd = bytes.endsWith('\n') ? bytes.size() - 1 : bytes.size();
        for (int lines = 0;; ++lines) {
            if (lines == maxLines) {
                tail.olderNotShown = true;
                break;
            }
            // The break found before lineEnd starts this line; none, or one before `from`, gives
            // `from`, which ends the walk.
            const int lineStart = lineEnd > from ? qMax(from, bytes.lastIndexOf('\n', lineEnd - 1) + 1) : from;
            const int contentEnd = lineEnd > lineStart && bytes.at(lineEnd - 1) == '\r' ? lineEnd - 1 : lineEnd;
            reversed.append(bytes.constData() + lineStart, contentEnd - lineStart);
            reversed.append('\n');
            if (lineStart == from) {
                break;
            }
            lineEnd = lineStart - 1;
        }
    }
    bytes = QByteArray(); // held no longer than needed: the text doubles in size when decoded
    tail.newestFirst = QString::fromUtf8(reversed);
    return tail;
}

QString olderNotShownText() {
    return QStringLiteral("Older notes are not shown here; the labbook file keeps them all.");
}

} // namespace LabbookTail
