// The cursor cycle on scripted chunks, without a thread: windows frame for frame across
// chunk borders, items, repetitions and sweeps, the ends of a run, the early result, four
// cursors, cursor pairs, live changes and the window cap.
#include <gtest/gtest.h>

#include <QtGlobal>

#include <functional>
#include <string>
#include <vector>

#include "../acquisition/fakeprotocol.h"
#include "messagecatcher.h"
#include "passfeeder.h"

namespace {

using Windows = std::vector<std::vector<double>>;

TEST(AnalysisCycleTest, GapFreeWindowIsCutFrameForFrameWhereverTheChunkBordersFall) {
    // One item of 100 frames, A at frame 20, B at frame 70. Chunks of 10 start on both cursor
    // frames, 7 and 19 put borders just before or after them, 100 is the whole item.
    struct Layout {
        int currents, voltages;
    };
    for (const Layout layout : {Layout{1, 1}, Layout{2, 1}, Layout{4, 4}}) {
        const int channels = layout.currents + layout.voltages;
        for (long chunkFrames : {1L, 7L, 10L, 19L, 20L, 21L, 50L, 69L, 70L, 71L, 100L}) {
            for (bool emptyEnd : {false, true}) {
                SCOPED_TRACE(testing::Message() << channels << " channels, chunks of " << chunkFrames
                                                << (emptyEnd ? ", empty closing chunk" : ""));
                ProbeAnalysis probe(nullptr, layout.currents, layout.voltages);
                beginRun(probe, {step(1)}, 1, {gapFree(0, 20), gapFree(0, 70)});
                PassFeeder feed(probe, channels);
                EXPECT_FALSE(feed.tuple(100, chunkFrames, HookProtocolEnded, emptyEnd));
                EXPECT_EQ(probe.firstWindows(), Windows{framesOf(20, 70, channels)});
            }
        }
    }
}

TEST(AnalysisCycleTest, EpisodicWindowOfTheSecondSweepOnly) {
    // Two items of 40 frames, two sweeps; both cursors in item 1 of sweep 1.
    for (long chunkFrames : {4L, 5L, 6L, 30L, 40L}) {
        SCOPED_TRACE(chunkFrames);
        ProbeAnalysis probe(nullptr);
        beginRun(probe, {step(1), step(2)}, 2, {episodic(1, 5, 0, 1), episodic(1, 30, 0, 1)});
        PassFeeder feed(probe, 2);
        for (int k = 0; k < 3; k++) {
            ASSERT_TRUE(feed.tuple(40, chunkFrames));
        }
        // The last tuple of the last sweep: the walk is done at its end.
        EXPECT_FALSE(feed.tuple(40, chunkFrames));
        EXPECT_EQ(probe.firstWindows(), Windows{framesOf(120 + 5, 120 + 30, 2)});
    }
}

TEST(AnalysisCycleTest, WindowSpansThreeItemsWithARepetitionAndASweepChange) {
    // Items 0, 1 (a loop of two passes over itself) and 2; two sweeps; tuples of 20 frames.
    // Walk: (0,0,0) (1,0,0) (1,1,0) (2,0,0) (0,0,1) (1,0,1) (1,1,1) (2,0,1).
    // A at frame 10 of item 2 in sweep 0, B at frame 5 of item 1's second pass in sweep 1.
    ProbeAnalysis probe(nullptr);
    beginRun(probe, {step(1), step(1, 2), step(3)}, 2, {episodic(2, 10, 0, 0), episodic(1, 5, 1, 1)});
    PassFeeder feed(probe, 2);
    for (int k = 0; k < 7; k++) {
        ASSERT_TRUE(feed.tuple(20, 6));
    }
    EXPECT_FALSE(feed.tuple(20, 6));
    // From frame 10 of the fourth tuple to frame 5 of the seventh.
    EXPECT_EQ(probe.firstWindows(), Windows{framesOf(3 * 20 + 10, 6 * 20 + 5, 2)});
}

TEST(AnalysisCycleTest, CursorsBeyondTheirItemsEndAreReachedThere) {
    struct EndCase {
        std::string name;
        Cursors cursors;
        Windows windows; // items of 20 frames: item 0 is frames 0-19, item 1 frames 20-39
    };
    const EndCase cases[] = {
        {"A beyond its item: the window starts with the next item", {gapFree(0, 50), gapFree(1, 5)},
         {framesOf(20, 25, 2)}},
        {"B beyond its item: the window ends with it", {gapFree(0, 5), gapFree(0, 50)}, {framesOf(5, 20, 2)}},
        {"both beyond the item: an empty window at its end", {gapFree(0, 30), gapFree(0, 40)}, {{}}},
        {"A on the item's last frame", {gapFree(0, 19), gapFree(1, 1)}, {framesOf(19, 21, 2)}},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeAnalysis probe(nullptr);
        beginRun(probe, {step(1), step(2)}, 1, c.cursors);
        PassFeeder feed(probe, 2);
        ASSERT_TRUE(feed.tuple(20, 8));
        EXPECT_FALSE(feed.tuple(20, 8));
        EXPECT_EQ(probe.firstWindows(), c.windows);
    }
}

TEST(AnalysisCycleTest, AnOpenWindowGivesNoResultWhenTheRunEnds) {
    {
        SCOPED_TRACE("B beyond the last frame of the protocol's last item");
        ProbeAnalysis probe(nullptr);
        beginRun(probe, {step(1)}, 1, {gapFree(0, 5), gapFree(0, 500)});
        PassFeeder feed(probe, 2);
        EXPECT_FALSE(feed.tuple(100, 30, HookProtocolEnded));
        EXPECT_TRUE(probe.takeWindows().empty());
    }
    {
        SCOPED_TRACE("a newer protocol in the middle of the window");
        ProbeAnalysis probe(nullptr);
        beginRun(probe, {step(1)}, 1, {gapFree(0, 5), gapFree(0, 80)});
        PassFeeder feed(probe, 2);
        ASSERT_TRUE(feed.chunk(40, HookCaughtUp));
        EXPECT_FALSE(feed.chunk(60, HookNewerProtocol));
        EXPECT_TRUE(probe.takeWindows().empty());
    }
}

TEST(AnalysisCycleTest, EarlyResultHandsOverLongWindowsAndCollectionGoesOn) {
    // Early result above 30 frames; chunks of 8 frames from A at 0 to B at 100.
    ProbeAnalysis probe(nullptr);
    probe.setEarlyResult(30);
    beginRun(probe, {step(1)}, 1, {gapFree(0, 0), gapFree(0, 100)});
    PassFeeder feed(probe, 2);
    EXPECT_FALSE(feed.tuple(150, 8, HookProtocolEnded));
    EXPECT_EQ(probe.firstWindows(),
              (Windows{framesOf(0, 32, 2), framesOf(32, 64, 2), framesOf(64, 96, 2), framesOf(96, 100, 2)}));
    EXPECT_EQ(probe.currentState(), 0);
}

TEST(AnalysisCycleTest, FourCursorsGiveTwoWindowsPerItemPass) {
    // A loop of three passes over one item of 100 frames; every pass holds A 10, B 20, C 40
    // and D 60, or D beyond the item's end in the last case.
    struct FourCase {
        std::string name;
        int d;
        long secondEnd;
    };
    for (const FourCase& c : {FourCase{"D inside the item", 60, 60}, FourCase{"D beyond the item", 150, 100}}) {
        SCOPED_TRACE(c.name);
        auto every = [](int frames) {
            return cursorAt<AnalysisGapFreeAllRepsCursor>(AnalysisCursorGapFreeAllReps, 0, 0, 0,
                                                          {frames, frames, frames});
        };
        ProbeAnalysis probe(nullptr);
        probe.setCursorsPerCycle(4);
        beginRun(probe, {step(0, 3)}, 1, {every(10), every(20), every(40), every(c.d)}, {0, 1, 2, 3});
        PassFeeder feed(probe, 2);
        ASSERT_TRUE(feed.tuple(100, 7));
        ASSERT_TRUE(feed.tuple(100, 7));
        EXPECT_FALSE(feed.tuple(100, 7));
        const auto windows = probe.takeWindows();
        ASSERT_EQ(windows.size(), 6u);
        for (long pass = 0; pass < 3; pass++) {
            SCOPED_TRACE(pass);
            EXPECT_EQ(windows[2 * pass].kind, ProbeAnalysis::First);
            EXPECT_EQ(windows[2 * pass].values, framesOf(pass * 100 + 10, pass * 100 + 20, 2));
            EXPECT_EQ(windows[2 * pass + 1].kind, ProbeAnalysis::Second);
            EXPECT_EQ(windows[2 * pass + 1].values, framesOf(pass * 100 + 40, pass * 100 + c.secondEnd, 2));
        }
    }
}

TEST(AnalysisCycleTest, CursorPairsFollowOneAnotherInsideOneItem) {
    // Two pairs in one item, in both sweeps: (10, 20) then (30, 50).
    auto everySweep = [](int frames) {
        return cursorAt<AnalysisEpisodicAllSweepsCursor>(AnalysisCursorEpisodicAllSweeps, 0, 0, 0, {frames, frames});
    };
    ProbeAnalysis probe(nullptr);
    probe.usePairs(true);
    beginRun(probe, {step(1)}, 2, {everySweep(10), everySweep(20), everySweep(30), everySweep(50)}, {0, 1, 2, 3});
    PassFeeder feed(probe, 2);
    ASSERT_TRUE(feed.tuple(60, 25));
    EXPECT_FALSE(feed.tuple(60, 25));
    const auto windows = probe.takeWindows();
    ASSERT_EQ(windows.size(), 4u);
    const long starts[] = {10, 30, 70, 90};
    const long ends[] = {20, 50, 80, 110};
    for (size_t k = 0; k < 4; k++) {
        SCOPED_TRACE(k);
        EXPECT_EQ(windows[k].pair, int(k % 2));
        EXPECT_EQ(windows[k].values, framesOf(starts[k], ends[k], 2));
    }
}

TEST(AnalysisCycleTest, ResetCountAfterAResetInsideAnItem) {
    struct ResetCase {
        int reached, perCycle, after;
    };
    for (const ResetCase& c : {ResetCase{0, 2, 0}, ResetCase{1, 2, 0}, ResetCase{2, 2, 2}, ResetCase{1, 4, 0},
                               ResetCase{2, 4, 4}, ResetCase{3, 4, 4}, ResetCase{4, 4, 4}}) {
        EXPECT_EQ(reachedAfterReset(c.reached, c.perCycle), c.after) << c.reached << " of " << c.perCycle;
    }
}

TEST(AnalysisCycleTest, LiveChangeInsideAWindowRestartsItAtOnce) {
    // A at 10, B at 60 in an item of 100 frames, chunks of 10; two sweeps.
    struct ChangeCase {
        std::string name;
        long changeAt; // frame of sweep 0 before which the change arrives
        Windows sweep0;
    };
    const ChangeCase cases[] = {
        {"before A", 0, {framesOf(10, 60, 2)}},
        {"inside the window", 30, {framesOf(30, 60, 2)}},
        {"on B's frame", 60, {framesOf(10, 60, 2)}},
        {"after the window", 80, {framesOf(10, 60, 2)}},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto everySweep = [](int frames) {
            return cursorAt<AnalysisEpisodicAllSweepsCursor>(AnalysisCursorEpisodicAllSweeps, 0, 0, 0,
                                                             {frames, frames});
        };
        ProbeAnalysis probe(nullptr);
        beginRun(probe, {step(1)}, 2, {everySweep(10), everySweep(60)});
        PassFeeder feed(probe, 2);
        ASSERT_TRUE(feed.chunk(c.changeAt, HookCaughtUp));
        const int resets = probe.resets();
        probe.onCurrentRangeChanged({-200.0, 200.0, 0.1, 1, "A"});
        ASSERT_TRUE(feed.tuple(100 - c.changeAt, 10));
        EXPECT_EQ(probe.resets(), resets + 1);
        EXPECT_FALSE(feed.tuple(100, 10));
        Windows expected = c.sweep0;
        expected.push_back(framesOf(110, 160, 2));
        EXPECT_EQ(probe.firstWindows(), expected);
    }
}

TEST(AnalysisCycleTest, EachLiveChangeResetsOnceAndTakesItsValueOver) {
    ProbeAnalysis probe(nullptr, 2, 1);
    beginRun(probe, {step(0, 0)}, 1, {gapFree(0, 5), gapFree(0, 8)});
    PassFeeder feed(probe, 3);
    ASSERT_TRUE(feed.tuple(0, 1, HookCaughtUp));
    // The first round applies the selection, the rate and both ranges in force.
    EXPECT_EQ(probe.inits(), 1);
    EXPECT_EQ(probe.resets(), 4);

    struct Change {
        std::string name;
        std::function<void()> make;
        int resets;
    };
    const Change changes[] = {
        {"nothing", [] {}, 0},
        {"channel", [&] { probe.onChannelSelected(1); }, 1},
        {"sampling rate", [&] { probe.onSamplingRateChanged({2.0, 6, "Hz"}); }, 1},
        {"current range", [&] { probe.onCurrentRangeChanged({-20.0, 20.0, 0.01, 1, "A"}); }, 1},
        {"voltage range", [&] { probe.onVoltageRangeChanged({-500.0, 500.0, 0.1, 4, "V"}); }, 1},
        {"both ranges", [&] {
             probe.onCurrentRangeChanged({-200.0, 200.0, 0.1, 3, "A"});
             probe.onVoltageRangeChanged({-1.0, 1.0, 0.001, 5, "V"});
         },
         2},
        {"a range twice before the round", [&] {
             probe.onCurrentRangeChanged({-2.0, 2.0, 0.001, 2, "A"});
             probe.onCurrentRangeChanged({-20.0, 20.0, 0.01, 1, "A"});
         },
         1},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        const int before = probe.resets();
        c.make();
        ASSERT_TRUE(feed.tuple(0, 1, HookCaughtUp));
        EXPECT_EQ(probe.resets() - before, c.resets);
    }
    EXPECT_EQ(probe.currentChannelSelected(), 1);
    EXPECT_DOUBLE_EQ(probe.takenRate(), 2000.0);
    EXPECT_DOUBLE_EQ(probe.scaleOfCurrents(), 1e-12);
    EXPECT_DOUBLE_EQ(probe.scaleOfVoltages(), 1.0);
    // The cursors were converted at the new rate before the rate's reset saw them.
    EXPECT_EQ(probe.cursorSampleDelays(), (std::vector<int>{10, 16}));
}

TEST(AnalysisCycleTest, WindowOutgrowingTheCapIsDroppedWithOneWarning) {
    // A in item 0, B in item 2, two sweeps: item 1 is too long in sweep 0, short in sweep 1.
    auto everySweep = [](int item, int frames) {
        return cursorAt<AnalysisEpisodicAllRepsAllSweepsCursor>(AnalysisCursorEpisodicAllRepsAllSweeps, item, 0, 0,
                                                                {frames, frames});
    };
    WarningCatcher warnings;
    ProbeAnalysis probe(nullptr);
    probe.setWindowCap(100); // 50 frames of two channels
    beginRun(probe, {step(1), step(2), step(3)}, 2, {everySweep(0, 10), everySweep(2, 5)});
    PassFeeder feed(probe, 2);
    ASSERT_TRUE(feed.tuple(20, 10));
    ASSERT_TRUE(feed.tuple(200, 10));
    EXPECT_LE(probe.windowValues(), 100);
    ASSERT_TRUE(feed.tuple(20, 10));
    EXPECT_EQ(warnings.take().size(), 1u);
    const long sweep1 = feed.frame;
    ASSERT_TRUE(feed.tuple(20, 10));
    ASSERT_TRUE(feed.tuple(20, 10));
    EXPECT_FALSE(feed.tuple(20, 10));
    EXPECT_EQ(probe.firstWindows(), Windows{framesOf(sweep1 + 10, sweep1 + 20 + 20 + 5, 2)});
    EXPECT_TRUE(warnings.take().empty());
}

TEST(AnalysisCycleTest, AfterADropInItsOwnItemTheWindowOpensAtTheFirstCursorsNextPass) {
    // An endless loop over item 0 with A at frame 10 of every pass; B never comes.
    WarningCatcher warnings;
    ProbeAnalysis probe(nullptr);
    probe.setWindowCap(100);
    auto everyPass = [](int item, int frames) {
        return cursorAt<AnalysisGapFreeInfAllRepsCursor>(AnalysisCursorGapFreeInfAllReps, item, 0, 0, {frames});
    };
    beginRun(probe, {step(0, 0), step(2)}, 1, {everyPass(0, 10), everyPass(1, 5)});
    PassFeeder feed(probe, 2);
    ASSERT_TRUE(feed.tuple(40, 10)); // 30 frames collected
    ASSERT_TRUE(feed.chunk(feed.frame + 30, HookCaughtUp));
    EXPECT_EQ(warnings.take().size(), 1u); // 60 frames: dropped
    EXPECT_EQ(probe.windowValues(), 0);
    ASSERT_TRUE(feed.chunk(feed.frame + 10, HookNextTuple)); // the rest of the pass is passed over
    EXPECT_EQ(probe.windowValues(), 0);
    ASSERT_TRUE(feed.chunk(feed.frame + 10, HookCaughtUp));
    EXPECT_EQ(probe.windowValues(), 0);
    ASSERT_TRUE(feed.chunk(feed.frame + 10, HookCaughtUp));
    EXPECT_EQ(probe.windowValues(), 20);
    EXPECT_TRUE(probe.takeWindows().empty());
}

} // namespace
