#ifndef TAGBOOK_H
#define TAGBOOK_H

#include <QString>
#include <QtGlobal>

// The tags of one recording file as the user marks and names them: a mark fixes the time, the
// text follows when the tag dialog closes. A mark left without text becomes "Empty tag N" at
// the next mark or at the end of the file. GUI thread only.
struct RecordingTag_t {
    qint64 time = 0;
    QString text;
};

class TagBook {
public:
    // The text the tag dialog sends when it was cancelled.
    static const QString InvalidTag;

    // A new file: no mark pending, the next empty tag is number 1.
    void startFile();
    // A mark at `time`. Answers true and fills `closed` when a pending mark had to be closed
    // first as an empty tag.
    bool mark(qint64 time, RecordingTag_t& closed);
    // The text of the pending mark. Without a pending mark the text is tagged at `now`. The
    // cancelled text keeps the mark pending and answers false.
    bool save(const QString& text, qint64 now, RecordingTag_t& tag);
    // The end of the file: the pending mark as an empty tag, if there is one.
    bool close(RecordingTag_t& closed);

    bool isPending() const { return pending; }

private:
    RecordingTag_t emptyTag();

    bool pending = false;
    qint64 pendingTime = 0;
    int emptyTagNumber = 1;
};

#endif
