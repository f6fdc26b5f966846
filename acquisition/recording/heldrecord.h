#ifndef HELDRECORD_H
#define HELDRECORD_H

#include <QString>

#include <vector>

// The recordings the program holds (HeldRecordings), kept in its settings for as long as it
// holds them: a run that ends without its ending (kill -9, a crash, its display gone) cannot
// say what it lost, and leaves the record for the next start to say it. GUI thread only.
namespace heldrecord {

struct Held_t {
    // Where the recording was written before its folder went.
    QString path;
    // Its bytes the program held.
    qint64 bytes = 0;
};

// The record is now `held`; none when empty. The system's reason when it was not written.
QString write(const std::vector<Held_t>& held);
// What an earlier run left, removed from the record.
std::vector<Held_t> take();
// For the next start: the box's text naming each recording lost, and the labbook's line of one.
QString lostText(const std::vector<Held_t>& lost);
QString lostNote(const Held_t& lost);

} // namespace heldrecord

#endif
