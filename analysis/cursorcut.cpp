#include "cursorcut.h"

#include "analysiscursor.h"

namespace {

// The rest of the chunk passed over.
void passRest(ChunkCut& cut) {
    cut.taken = cut.chunkLength - cut.readPosition;
    cut.readPosition = cut.chunkLength;
}

} // namespace

bool cutToCursor(ChunkCut& cut, const AnalysisCursor& cursor, const WalkPosition& at) {
    if (!cursor.checkTuple(at.item, at.repetition, at.sweep)) {
        passRest(cut);
        return false;
    }
    cut.framePosition = (cut.unread + cut.consumed) / cut.channels;
    cut.sampleDelay = cursor.getSampleDelay(at.repetition, at.sweep);
    if (cut.framePosition < cut.sampleDelay) {
        passRest(cut);
        cut.consumed += cut.taken;
        return false;
    }
    const int64_t unreadAfter = (cut.framePosition - cut.sampleDelay) * cut.channels;
    const int64_t taken = cut.chunkLength - unreadAfter - cut.readPosition;
    if (taken < 0) {
        // Behind the read position: only a reset after the cursor, inside its item, gets
        // here; the window starts where the data resume.
        cut.unread = cut.chunkLength - cut.readPosition;
        cut.taken = 0;
        return true;
    }
    cut.unread = unreadAfter;
    cut.taken = static_cast<int>(taken);
    cut.readPosition += cut.taken;
    cut.consumed += cut.taken;
    return true;
}

bool cutToItemEnd(ChunkCut& cut, const AnalysisCursor& cursor, const WalkPosition& at) {
    if (!cursor.checkTuple(at.item, at.repetition, at.sweep)) {
        passRest(cut);
        return false;
    }
    cut.unread = 0;
    passRest(cut);
    cut.consumed += cut.taken;
    return true;
}
