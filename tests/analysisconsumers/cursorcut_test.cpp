// The two cursor steps on hand-made positions: two channels, chunks of 10 frames (20 values).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cursorcut.h"
#include "cursorfixtures.h"

namespace {

// State before a step, counted in values of the two-channel chunk: the read position inside it,
// the values still unread, and the values already counted into the cursor's item.
struct Before {
    int readPosition;
    int64_t unread;
    int64_t consumed;
};
// Expected outcome of a step: whether it reached its target, then the state after it. `taken` is
// how far the read position moved, so it is 0 when the cursor lies behind it.
struct After {
    bool reached;
    int readPosition;
    int taken;
    int64_t unread;
    int64_t consumed;
};
struct CutCase {
    std::string name;
    std::shared_ptr<AnalysisCursor> cursor;
    WalkPosition at;
    Before before;
    After after;
};

// Builds a cut over one 20-value chunk of two channels. The case's position and counts are set
// after startChunk(20).
ChunkCut cutOf(const Before& b) {
    ChunkCut cut;
    cut.channels = 2;
    cut.startChunk(20);
    cut.readPosition = b.readPosition;
    cut.unread = b.unread;
    cut.consumed = b.consumed;
    return cut;
}

void expectAfter(const ChunkCut& cut, bool reached, const After& a) {
    EXPECT_EQ(reached, a.reached);
    EXPECT_EQ(cut.readPosition, a.readPosition);
    EXPECT_EQ(cut.taken, a.taken);
    EXPECT_EQ(cut.unread, a.unread);
    EXPECT_EQ(cut.consumed, a.consumed);
}

TEST(CursorCutTest, CursorStepOnHandMadePositions) {
    const WalkPosition item0{0, 0, 0};
    // Cursor frames become values by doubling. From a fresh chunk, gapFree(0, 4) is reached at
    // value 8, taking 8 and leaving 12. With 20 already consumed, frame 15 is value 30, 10 into
    // this chunk. For another item or repetition the step reads to the chunk's end and leaves
    // `consumed` unchanged.
    const CutCase cases[] = {
        {"inside the first chunk", gapFree(0, 4), item0, {0, 20, 0}, {true, 8, 8, 12, 8}},
        {"on the chunk's last frame", gapFree(0, 9), item0, {0, 20, 0}, {true, 18, 18, 2, 18}},
        {"on the frame after the chunk", gapFree(0, 10), item0, {0, 20, 0}, {true, 20, 20, 0, 20}},
        {"at the item's first frame", gapFree(0, 0), item0, {0, 20, 0}, {true, 0, 0, 20, 0}},
        {"not yet: the whole chunk counts into the item", gapFree(0, 15), item0, {0, 20, 0}, {false, 20, 20, 20, 20}},
        {"in the next chunk", gapFree(0, 15), item0, {0, 20, 20}, {true, 10, 10, 10, 30}},
        {"a second cursor after a first in the chunk", gapFree(0, 7), item0, {8, 12, 8}, {true, 14, 6, 6, 14}},
        {"not yet, from mid-chunk", gapFree(0, 12), item0, {8, 12, 8}, {false, 20, 12, 12, 20}},
        {"another item: passed over, not counted", gapFree(1, 4), item0, {8, 12, 8}, {false, 20, 12, 12, 8}},
        {"another repetition", gapFree(0, 4, 1), item0, {0, 20, 0}, {false, 20, 20, 20, 0}},
        {"another sweep", episodic(0, 4, 0, 1), item0, {0, 20, 0}, {false, 20, 20, 20, 0}},
        {"the delay of the repetition walked",
         cursorAt<AnalysisGapFreeAllRepsCursor>(AnalysisCursorGapFreeAllReps, 0, 0, 0, {2, 6}),
         WalkPosition{0, 1, 0},
         {0, 20, 0},
         {true, 12, 12, 8, 12}},
        {"behind the read position: reached there, nothing taken", gapFree(0, 4), item0, {14, 6, 14},
         {true, 14, 0, 6, 14}},
        {"behind the chunk's start after a reset", gapFree(0, 4), item0, {0, 20, 40}, {true, 0, 0, 20, 40}},
    };
    // Each case gets its own fresh cut, so no state carries from one case to the next.
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.name);
        ChunkCut cut = cutOf(c.before);
        const bool reached = cutToCursor(cut, *c.cursor, c.at);
        expectAfter(cut, reached, c.after);
    }
}

// For a cursor of the current item, even one 400 frames in, the step is expected to read the chunk
// to its end and report the item's end reached. A chunk of another item is passed over without
// being counted.
TEST(CursorCutTest, ItemEndStepOnHandMadePositions) {
    const WalkPosition item0{0, 0, 0};
    const CutCase cases[] = {
        {"a cursor of the item: reached at its end", gapFree(0, 400), item0, {8, 12, 8}, {true, 20, 12, 0, 20}},
        {"a cursor of the item, chunk already read", gapFree(0, 400), item0, {20, 0, 20}, {true, 20, 0, 0, 20}},
        {"a cursor of another item", gapFree(2, 4), item0, {8, 12, 8}, {false, 20, 12, 12, 8}},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.name);
        ChunkCut cut = cutOf(c.before);
        const bool reached = cutToItemEnd(cut, *c.cursor, c.at);
        expectAfter(cut, reached, c.after);
    }
}

} // namespace
