#ifndef CURSORCUT_H
#define CURSORCUT_H

#include <cstdint>

#include "protocolwalk.h"

class AnalysisCursor;

// Where the cutting of one chunk stands. Positions and counts are in values (frames times
// channels); a frame position is a value position divided by the channel count. The item
// counts are 64-bit: an item may be longer than an int counts values.
struct ChunkCut {
    int readPosition = 0;  // values of the chunk handled so far
    int chunkLength = 0;   // values in the chunk
    int taken = 0;         // values the last step passed over from the read position
    int channels = 1;      // values per frame
    int64_t unread = 0;    // values of the chunk beyond the read position, as the steps count them
    int64_t consumed = 0;  // values of the current item handled so far by cursor steps
    int64_t framePosition = 0; // frames of the item up to the end of the chunk
    int sampleDelay = 0;   // delay in frames of the cursor last tested

    // A new chunk of `length` values, nothing of it read.
    void startChunk(int length) {
        readPosition = 0;
        chunkLength = length;
        unread = length;
    }
};

// Whether `cursor` lies within the data of the item handled so far, moving the read position
// to it when it does and to the chunk's end when not; the values passed over are those from
// the old read position to the new one. A cursor of another tuple passes the chunk over
// without counting it into the item. A cursor whose frame lies behind the read position
// (the window was restarted after it) counts as reached there, passing nothing.
bool cutToCursor(ChunkCut& cut, const AnalysisCursor& cursor, const WalkPosition& at);

// The item `at` ended: a cursor of its tuple counts as reached at its end (the rest of the
// chunk passed over, the answer true); any other cursor passes the chunk over, answer false.
bool cutToItemEnd(ChunkCut& cut, const AnalysisCursor& cursor, const WalkPosition& at);

#endif
