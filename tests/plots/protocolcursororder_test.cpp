// Offsets and ordering of protocol cursors on hand-built time lines, without the dialog.
#include "protocolcursortestsupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using PC = ProtocolCursor;

// Builds an unbound cursor, binds it with offset 0 to the instance (item, repetition, sweep,
// counted from 0), then applies the choices. If no such instance exists, a failure is recorded and
// the cursor comes back unbound so the remaining checks still run.
std::unique_ptr<ProtocolCursor> boundCursor(ProtocolSections& line, int item, int rep, int sweep, ProtocolType_t type,
                                            int location, double delay, int repetitionType, int sweepType) {
    auto cursor = std::make_unique<ProtocolCursor>(nullptr, nullptr, 0.0, 1);
    ProtocolSection* section = line.getSectionByItem(item, rep, sweep);
    EXPECT_NE(section, nullptr) << "no instance " << item << "/" << rep << "/" << sweep;
    if (section != nullptr) {
        cursor->setSection(section, 0.0, type);
        choose(*cursor, location, delay, repetitionType, sweepType);
    }
    return cursor;
}

// Infinite loop of items 1 and 2 after item 0; its first two passes start at 100 and 150 ms.
std::unique_ptr<ProtocolSections> infiniteLoop() {
    // Count 0 marks the loop of items 1 and 2 as endless. One pass is 40 + 10 = 50 ms, so pass r
    // starts at 100 + 50r.
    return timeLine(1, {{0, 0, 1, 0, 100}, {1, 0, 0, 0, 40}, {2, 0, 0, 0, 10}, {1, 1, 0, 0, 40}, {2, 1, 0, 0, 10}});
}

// Three sweeps ending at 1000, 1200 and 1400 ms; item 1 runs from 200 to 300 ms in each.
std::unique_ptr<ProtocolSections> growingSweeps() {
    auto line = std::make_unique<ProtocolSections>();
    for (int sweep = 0; sweep < 3; ++sweep) {
        // Sweep lengths are 200 + 100 + (700 + 200 x sweep), giving 1000, 1200 and 1400 ms, so the
        // sweeps start at 0, 1000 and 2200.
        appendSweep(*line, sweep, 3, {{0, 0, 1, 0, 200}, {1, 0, 1, 0, 100}, {2, 0, 1, 0, 700.0 + 200 * sweep}});
    }
    return line;
}

TEST(ProtocolCursorOffsets, AbsoluteTimesFromTheProtocolStart) {
    const auto infinite = infiniteLoop();
    const auto sweeps = growingSweeps();
    struct Case {
        const char* name;
        ProtocolSections* line;
        int item, sweepOfSection;
        int location;
        double delay;
        int rep, sweep;
        double expected;
    };
    const Case cases[] = {
        // 3 passes of 50 ms after the first pass's start (100) or end (140).
        {"infinite loop from item start", infinite.get(), 1, 0, PC::LocationFromStart, 10, 3, 0, 260},
        {"infinite loop to item end", infinite.get(), 1, 0, PC::LocationToEnd, 10, 3, 0, 280},
        {"infinite loop ignores the sweep", infinite.get(), 1, 0, PC::LocationFromStart, 10, 3, 5, 260},
        // Sweep 2 starts at 2 x 1000 + 1 x 200 ms.
        {"third sweep from item start", sweeps.get(), 1, 2, PC::LocationFromStart, 50, 0, 2, 2450},
        {"third sweep to item end", sweeps.get(), 1, 2, PC::LocationToEnd, 30, 0, 2, 2470},
        {"second sweep", sweeps.get(), 1, 2, PC::LocationFromStart, 50, 0, 1, 1250},
        {"first sweep", sweeps.get(), 1, 2, PC::LocationFromStart, 50, 0, 0, 250},
    };
    // Worked: infinite loop, repetition 3, from start is 100 + 150 + 10 = 260; to end, the first
    // pass ends at 140, so 140 + 150 - 10 = 280. Third sweep: 2200 + 200 + 50 = 2450, or 2200 +
    // 300 - 30 = 2470.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the infinite loop is treated as gap-free; the growing sweeps are episodic.
        const ProtocolType_t type = c.line == infinite.get() ? ProtocolTypeGapFree : ProtocolTypeEpisodic;
        auto cursor = boundCursor(*c.line, c.item, 0, c.sweepOfSection, type, c.location, c.delay, PC::ChoiceOne,
                                  PC::ChoiceOne);
        // The repetition and sweep passed here override the bound ones. A cursor bound in sweep 2
        // but asked for sweep 0 gives 250: item 1's start at 200 plus 50.
        EXPECT_DOUBLE_EQ(cursor->getAbsoluteOffset(c.rep, c.sweep), c.expected);
    }
}

TEST(ProtocolCursorOffsets, OffsetsInsideTheItemFollowTheLocation) {
    // Item 1 lasts 10, 20 and 30 ms over its three repetitions, starting at 100, 110, 130 ms.
    const auto line = timeLine(1, {{0, 0, 1, 0, 100}, {1, 0, 3, 0, 10}, {1, 1, 3, 0, 20}, {1, 2, 3, 0, 30}});
    // Both are bound to the third repetition (index 2), 30 ms long from 130 ms, with a delay of 4.
    auto fromStart = boundCursor(*line, 1, 2, 0, ProtocolTypeGapFree, PC::LocationFromStart, 4, PC::ChoiceOne,
                                 PC::ChoiceAll);
    auto toEnd = boundCursor(*line, 1, 2, 0, ProtocolTypeGapFree, PC::LocationToEnd, 4, PC::ChoiceOne, PC::ChoiceAll);

    // getOffset is measured within the item, so from the start it equals the delay in every
    // repetition.
    EXPECT_DOUBLE_EQ(fromStart->getOffset(), 4);
    EXPECT_DOUBLE_EQ(fromStart->getOffset(1, 0), 4);
    // Without arguments the bound repetition is used: 130 + 4 = 134. Repetition 1 starts at 110,
    // giving 114.
    EXPECT_DOUBLE_EQ(fromStart->getAbsoluteOffset(), 134);
    EXPECT_DOUBLE_EQ(fromStart->getAbsoluteOffset(1, 0), 114);

    // Measured to the end, the offset depends on the repetition's length: 30 - 4 = 26, and 20 - 4
    // = 16 for repetition 1.
    EXPECT_DOUBLE_EQ(toEnd->getOffset(), 26);
    EXPECT_DOUBLE_EQ(toEnd->getOffset(1, 0), 16);
    EXPECT_DOUBLE_EQ(toEnd->getAbsoluteOffset(), 156);
    // 130 + 26 = 156. Repetition 0 ends at 110, so it gives 106. getXValue matches the bound
    // position, 156.
    EXPECT_DOUBLE_EQ(toEnd->getAbsoluteOffset(0, 0), 106);
    EXPECT_DOUBLE_EQ(toEnd->getXValue(), 156);
}

// Cursor placements for the ordering table.
struct Placement {
    // The two types are ChoiceAll/ChoiceOne values; the delay counts from the end named by
    // location.
    int item, rep, sweep; // the bound instance, 0-based
    int repetitionType, sweepType;
    int location = PC::LocationFromStart;
    double delay = 0.0;
};

// Skip leaves that relation unchecked for a case.
enum Expect { No = 0, Yes = 1, Skip = 2 };

// Three sweeps of: item 0; a 4-repetition loop of items 1 (50 ms) and 2 (30 ms); item 3 (one
// pass, loop index 1); a 3-repetition loop of item 4 (loop index 1).
std::unique_ptr<ProtocolSections> loops() {
    // One sweep lasts 100 + 4 x (50 + 30) + 100 + 3 x 20 = 580 ms. Items 0, 1 and 2 have loop
    // index 0; items 3 and 4 have loop index 1.
    std::vector<Occurrence> sweep{{0, 0, 1, 0, 100}};
    for (int r = 0; r < 4; ++r) {
        sweep.push_back({1, r, 4, 0, 50});
        sweep.push_back({2, r, 4, 0, 30});
    }
    sweep.push_back({3, 0, 1, 1, 100});
    for (int r = 0; r < 3; ++r) {
        sweep.push_back({4, r, 3, 1, 20});
    }
    return timeLine(3, sweep);
}

TEST(ProtocolCursorOrdering, SweepLoopAndItemLevels) {
    const auto episodic = loops();
    const auto gapFree = infiniteLoop();
    // A single section whose protocol claims no sweeps.
    const auto noSweeps = std::make_unique<ProtocolSections>();
    // appendSweep is told there are 0 sweeps, although one sweep with index 0 is appended.
    appendSweep(*noSweeps, 0, 0, {{0, 0, 1, 0, 100}});
    const int All = PC::ChoiceAll, One = PC::ChoiceOne;
    struct Case {
        const char* name;
        int line; // 0 the loops, 1 the infinite loop (gap-free), 2 no sweeps
        Placement a, b;
        Expect aPrecedesB, bPrecedesA, sameRepetitions;
    };
    // On the three-sweep line, a single sweep precedes all sweeps only when it is the first, and
    // all sweeps precede a single sweep only when it is the last (index 2). A middle sweep is
    // ordered neither way against all sweeps, and sameRepetitions is false whenever one side is on
    // one sweep and the other on all. Equal positions precede each other both ways, as do the two
    // cursors on the line with no sweeps, whatever their delays.
    const Case cases[] = {
        // Sweep level.
        {"sweep 1 before sweep 2 whatever the items", 0, {3, 0, 0, One, One, 0, 90}, {0, 0, 1, One, One}, Yes, No, No},
        {"equal offsets on one instance", 0, {1, 1, 1, One, One, 0, 20}, {1, 1, 1, One, One, 0, 20}, Yes, Yes, Yes},
        {"one sweep 2 against all sweeps", 0, {0, 0, 1, One, One}, {3, 0, 0, One, All}, No, No, No},
        {"sweep 1 against all sweeps", 0, {0, 0, 0, One, One}, {3, 0, 0, One, All}, Yes, No, No},
        {"all 3 sweeps against sweep 3", 0, {0, 0, 0, One, All}, {3, 0, 2, One, One}, Yes, No, No},
        {"all 3 sweeps against sweep 2", 0, {0, 0, 0, One, All}, {3, 0, 1, One, One}, No, No, No},
        {"both on all sweeps", 0, {0, 0, 0, One, All}, {3, 0, 0, One, All}, Yes, No, Yes},
        {"no sweeps to compare", 2, {0, 0, 0, One, All, 0, 90}, {0, 0, 0, One, All, 0, 10}, Yes, Yes, Yes},
        // Loop level, on sweep 2.
        {"different loop indexes", 0, {1, 3, 1, One, One}, {3, 0, 1, One, One}, Yes, No, Yes},
        {"the repetition before the item", 0, {2, 1, 1, One, One}, {1, 2, 1, One, One}, Yes, No, Yes},
        {"same repetition: the item", 0, {1, 2, 1, One, One}, {2, 2, 1, One, One}, Yes, No, Yes},
        {"repetition 2 against all repetitions", 0, {1, 1, 1, One, One}, {2, 0, 1, All, One}, No, No, No},
        {"repetition 1 against all repetitions", 0, {1, 0, 1, One, One}, {2, 0, 1, All, One}, Yes, No, No},
        {"all repetitions against the last", 0, {1, 0, 1, All, One}, {2, 3, 1, One, One}, Yes, No, No},
        {"all of 1 pass against a later repetition", 0, {3, 0, 1, All, One}, {4, 1, 1, One, One}, Yes, No, Yes},
        {"all passes of an infinite loop against one", 1, {1, 0, 0, All, All}, {1, 0, 0, One, All}, No, Yes, No},
        {"both on all repetitions", 0, {1, 0, 1, All, One}, {2, 0, 1, All, One}, Yes, No, Yes},
        {"both on all repetitions of one item, offsets from both ends", 0,
         {1, 0, 1, All, One, PC::LocationFromStart, 40}, {1, 0, 1, All, One, PC::LocationToEnd, 5}, Yes, No, Yes},
        {"both on all repetitions, counts 1 and 3", 0, {3, 0, 1, All, One}, {4, 0, 1, All, One}, Yes, No, No},
        // Loops of one against loops of four.
        {"all of a 1-repetition loop against one of another loop", 0, {3, 0, 1, All, One}, {1, 2, 1, One, One}, No, Yes,
         Yes},
        {"all of a 4-repetition loop against one of another loop", 0, {1, 0, 1, All, One}, {3, 0, 1, One, One}, Yes, No,
         No},
        {"one sweep against all sweeps of a one-sweep protocol", 1, {0, 0, 0, One, One}, {1, 0, 0, One, All}, Yes, No,
         Yes},
    };
    // Indexed by Case::line.
    ProtocolSections* lines[] = {episodic.get(), gapFree.get(), noSweeps.get()};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProtocolSections& line = *lines[c.line];
        const ProtocolType_t type = c.line == 1 ? ProtocolTypeGapFree : ProtocolTypeEpisodic;
        auto a = boundCursor(line, c.a.item, c.a.rep, c.a.sweep, type, c.a.location, c.a.delay, c.a.repetitionType,
                             c.a.sweepType);
        auto b = boundCursor(line, c.b.item, c.b.rep, c.b.sweep, type, c.b.location, c.b.delay, c.b.repetitionType,
                             c.b.sweepType);
        if (c.aPrecedesB != Skip) {
            EXPECT_EQ(a->precedes(b.get()), c.aPrecedesB == Yes);
        }
        if (c.bPrecedesA != Skip) {
            EXPECT_EQ(b->precedes(a.get()), c.bPrecedesA == Yes);
        }
        if (c.sameRepetitions != Skip) {
            // Checked in both directions, since the table gives one expectation for the pair.
            EXPECT_EQ(a->sameRepetitions(b.get()), c.sameRepetitions == Yes);
            EXPECT_EQ(b->sameRepetitions(a.get()), c.sameRepetitions == Yes);
        }
    }
}

TEST(ProtocolCursorOrdering, LoopLevelAloneIgnoresTheSweeps) {
    const auto line = loops();
    // Different sweeps, same loop pass: only the sweep check tells them apart.
    auto a = boundCursor(*line, 1, 1, 0, ProtocolTypeEpisodic, 0, 0, PC::ChoiceOne, PC::ChoiceOne);
    auto b = boundCursor(*line, 2, 3, 2, ProtocolTypeEpisodic, 0, 0, PC::ChoiceOne, PC::ChoiceOne);
    // The sweeps differ, so the full check fails while the loop-level one, which leaves sweeps
    // out, holds. At item level item 1 comes before item 2 but not the reverse.
    EXPECT_FALSE(a->sameRepetitions(b.get()));
    EXPECT_TRUE(a->sameRepetitionsLoopLevel(b.get()));
    EXPECT_TRUE(a->precedesItemLevel(b.get(), 0, 0));
    EXPECT_FALSE(b->precedesItemLevel(a.get(), 0, 0));
}

} // namespace
