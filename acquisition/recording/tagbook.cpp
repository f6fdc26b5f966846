/*
 * Keeps a file's one pending mark and its time. The mark becomes a tag when its text arrives, or a
 * numbered empty tag when a new mark or the file's end closes it first.
 */
#include "tagbook.h"

const QString TagBook::InvalidTag = QStringLiteral("__INVALIDTAG__");

void TagBook::startFile() {
    pending = false;
    pendingTime = 0;
    emptyTagNumber = 1;
}

bool TagBook::mark(qint64 time, RecordingTag_t& closed) {
    const bool hadPending = close(closed);
    pending = true;
    pendingTime = time;
    return hadPending;
}

bool TagBook::save(const QString& text, qint64 now, RecordingTag_t& tag) {
    if (text == InvalidTag) {
        return false;
    }
    tag = RecordingTag_t{pending ? pendingTime : now, text};
    pending = false;
    return true;
}

bool TagBook::close(RecordingTag_t& closed) {
    if (!pending) {
        return false;
    }
    closed = emptyTag();
    pending = false;
    return true;
}

RecordingTag_t TagBook::emptyTag() {
    // The number rises across the whole file and goes back to 1 only in startFile().
    return RecordingTag_t{pendingTime, QStringLiteral("Empty tag %1").arg(emptyTagNumber++)};
}
