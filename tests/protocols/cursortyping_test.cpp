// Typing of protocol cursors into analysis cursors and trigger events, over plain values.
#include <QVector>
#include <gtest/gtest.h>

#include <string>

#include "cursortyping.h"

namespace {

// Offsets that tell their occurrence apart: inside the item 2 ms + rep ms + 10 ms per sweep;
// from the protocol start 100 ms per sweep and 10 ms per pass.
CursorValues values(ProtocolType_t type, int repType, int reps, int sweepType = 2, int sweeps = 1) {
    // The fixed indices (item 3, repetition 1, sweep 2) and the 4 ms offset are what the table's
    // numbers are built from. Delays and event times come out in seconds. For example,
    // EpisodicOneAndOne's 0.212 is absoluteOffsetAt(1, 2) = 100·2 + 10·1 + 2 ms.
    CursorValues c;
    c.protocolType = type;
    c.itemIdx = 3;
    c.repetitionType = repType;
    c.repetitionIdx = 1;
    c.repetitionsNum = reps;
    c.sweepType = sweepType;
    c.sweepIdx = 2;
    c.sweepsNum = sweeps;
    c.offset = 4.0;
    c.offsetAt = [](int r, int s) { return 2.0 + r + 10.0 * s; };
    c.absoluteOffsetAt = [](int r, int s) { return 100.0 * s + 10.0 * r + 2.0; };
    return c;
}

// The table shows trigger type 1 giving rising events and type 2 falling ones. The output number
// becomes each event's id.
CursorValues withTrigger(CursorValues c, int type, int output) {
    c.triggerType = type;
    c.triggerId = output;
    return c;
}

// One expected trigger event, in the order typeCursor makes them.
struct Event {
    int id;
    bool rising;
    double time; // s
};

struct TypingCase {
    std::string name;
    CursorValues cursor;
    unsigned int outputs;
    AnalysisCursorType_t variant;
    QVector<double> delays; // s
    QVector<Event> events;  // in the order made
};

class CursorTypingTable : public ::testing::TestWithParam<TypingCase> {};

// Each field of each event must match. No event typed for a single cursor may be the terminator,
// which appears only in typeCursors' list.
TEST_P(CursorTypingTable, VariantDelaysAndEvents) {
    const TypingCase& c = GetParam();
    const TypedCursor typed = typeCursor(c.cursor, c.outputs);
    EXPECT_EQ(typed.variant, c.variant);
    EXPECT_EQ(typed.delays, c.delays);
    ASSERT_EQ(typed.events.size(), c.events.size());
    for (int i = 0; i < c.events.size(); i++) {
        EXPECT_EQ(typed.events[i].id, c.events[i].id) << i;
        EXPECT_EQ(typed.events[i].rising, c.events[i].rising) << i;
        EXPECT_DOUBLE_EQ(typed.events[i].time, c.events[i].time) << i;
        EXPECT_FALSE(typed.events[i].terminator);
    }
}

// Short aliases that keep the table rows brief.
const ProtocolType_t G = ProtocolTypeGapFree;
const ProtocolType_t E = ProtocolTypeEpisodic;

// With 4 outputs, GapFreeAllOfAnInfiniteRun gets four events at 2, 12, 22 and 32 ms, one per
// output. GapFreeOneWithANegativeCount sets no trigger, so it types to InfAllReps with no events.
// NoTriggerStillTyped likewise keeps its variant and delays.
const TypingCase typingCases[] = {
    {"GapFreeOneOfAFiniteRun", withTrigger(values(G, 2, 3), 1, 0), 4, AnalysisCursorGapFree, {0.004},
     {{0, true, 0.012}}},
    {"GapFreeAllRepetitionsOfThreePasses", withTrigger(values(G, 0, 3), 1, 0), 4, AnalysisCursorGapFreeAllReps,
     {0.002, 0.003, 0.004},
     {{0, true, 0.002}, {0, true, 0.012}, {0, true, 0.022}}},
    {"GapFreeLastOfAnInfiniteRun", withTrigger(values(G, 1, 0), 2, 1), 4, AnalysisCursorGapFreeInfReps, {0.004},
     {{1, false, 0.012}}},
    {"GapFreeAllOfAnInfiniteRunOneEventPerOutput", withTrigger(values(G, 0, 0), 1, 2), 4,
     AnalysisCursorGapFreeInfAllReps, {0.004},
     {{2, true, 0.002}, {2, true, 0.012}, {2, true, 0.022}, {2, true, 0.032}}},
    {"GapFreeOneWithANegativeCount", values(G, 2, -1), 4, AnalysisCursorGapFreeInfAllReps, {0.004}, {}},
    {"EpisodicOneAndOne", withTrigger(values(E, 2, 3, 2, 5), 1, 0), 4, AnalysisCursorEpisodic, {0.004},
     {{0, true, 0.212}}},
    {"EpisodicAllRepetitionsOneSweep", withTrigger(values(E, 0, 2, 1, 5), 1, 0), 4, AnalysisCursorEpisodicAllReps,
     {0.004}, {{0, true, 0.202}, {0, true, 0.212}}},
    {"EpisodicOneRepetitionOverFiveSweeps", withTrigger(values(E, 2, 1, 0, 5), 1, 0), 4,
     AnalysisCursorEpisodicAllSweeps, {0.002, 0.012, 0.022, 0.032, 0.042},
     {{0, true, 0.012}, {0, true, 0.112}, {0, true, 0.212}, {0, true, 0.312}, {0, true, 0.412}}},
    {"EpisodicAllAndAll", withTrigger(values(E, 0, 2, 0, 2), 2, 0), 4, AnalysisCursorEpisodicAllRepsAllSweeps,
     {0.002, 0.012},
     {{0, false, 0.002}, {0, false, 0.012}, {0, false, 0.102}, {0, false, 0.112}}},
    {"NoTriggerStillTyped", values(E, 0, 2, 0, 2), 4, AnalysisCursorEpisodicAllRepsAllSweeps, {0.002, 0.012}, {}},
};

// Test names come from each case's name field, so names must be unique and usable as gtest
// identifiers.
INSTANTIATE_TEST_SUITE_P(Typing, CursorTypingTable, ::testing::ValuesIn(typingCases),
                         [](const ::testing::TestParamInfo<TypingCase>& info) { return info.param.name; });

// Even with no cursors, the trigger list holds one entry, the terminator.
TEST(CursorTypingLists, NoCursorsGiveTheTerminatorAlone) {
    const TypedCursorLists lists = typeCursors({}, 4);
    EXPECT_TRUE(lists.analysisCursors.isEmpty());
    ASSERT_EQ(lists.triggerCursors.size(), 1);
    EXPECT_TRUE(lists.triggerCursors[0]->terminator);
}

// late gives events at 2, 12 and 22 ms, early one at 12 ms, and silent none. With the terminator,
// that makes five trigger entries. early's analysis cursor keeps item 5, repetition 1 and the
// sweep index 2 set by values().
TEST(CursorTypingLists, CursorsCarryTheirIndicesAndEventsAreSortedWithEqualTimesKept) {
    CursorValues late = withTrigger(values(G, 0, 3), 1, 0); // 2, 12, 22 ms
    CursorValues early = withTrigger(values(G, 2, 3), 2, 1); // 12 ms
    early.itemIdx = 5;
    early.repetitionIdx = 1;
    CursorValues silent = values(G, 2, 3);
    const TypedCursorLists lists = typeCursors({late, early, silent}, 4);

    ASSERT_EQ(lists.analysisCursors.size(), 3);
    EXPECT_EQ(lists.analysisCursors[0]->type, AnalysisCursorGapFreeAllReps);
    EXPECT_EQ(lists.analysisCursors[0]->getDelays().size(), 3);
    EXPECT_EQ(lists.analysisCursors[1]->type, AnalysisCursorGapFree);
    EXPECT_EQ(lists.analysisCursors[1]->item, 5);
    EXPECT_EQ(lists.analysisCursors[1]->repetition, 1);
    EXPECT_EQ(lists.analysisCursors[1]->sweep, 2);
    // The class follows the type: the copy made for a run answers like the original.
    EXPECT_TRUE(lists.analysisCursors[1]->checkTuple(5, 1, 0));

    ASSERT_EQ(lists.triggerCursors.size(), 5);
    // Only the four events are checked for order; the terminator at index 4 is checked separately.
    for (int i = 1; i < 4; i++) {
        EXPECT_LE(lists.triggerCursors[i - 1]->time, lists.triggerCursors[i]->time);
    }
    // Two events at 12 ms both stand before the terminator.
    EXPECT_DOUBLE_EQ(lists.triggerCursors[1]->time, 0.012);
    EXPECT_DOUBLE_EQ(lists.triggerCursors[2]->time, 0.012);
    EXPECT_NE(lists.triggerCursors[1]->id, lists.triggerCursors[2]->id);
    EXPECT_TRUE(lists.triggerCursors[4]->terminator);
}

// In these cases, cursorsRemoved is true exactly when the map holds a -1. An empty map and a map
// of kept indices both give false.
TEST(CursorRemovalRule, ForwardedOnlyWhenACursorIsGone) {
    const struct {
        QVector<int> map;
        bool removed;
    } cases[] = {
        {{}, false},        {{0, 1, 2}, false}, {{0, -1, 1}, true},
        {{0, 1, -1}, true}, {{-1}, true},       {{-1, 0}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cursorsRemoved(c.map), c.removed) << c.map.size();
    }
}

} // namespace
