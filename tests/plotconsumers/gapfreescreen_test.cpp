// The gap-free screen and its trigger on synthetic traces of one voltage and one current
// channel: frame k (from 1) holds the trace value and 100 + k.
#include <gtest/gtest.h>

#include <vector>

#include "gapfreescreen.h"
#include "measurement.h"

namespace {

class GapFreeScreenTest : public ::testing::Test {
protected:
    // Draws frames with the given voltage values as one chunk.
    void draw(const std::vector<double>& trace) {
        std::vector<double> chunk;
        for (double v : trace) {
            frameNumber++;
            chunk.push_back(v);
            chunk.push_back(100.0 + frameNumber);
        }
        screen.draw(chunk.data(), static_cast<int>(chunk.size()));
    }
    // Frame numbers shown at positions [from, to).
    std::vector<int> shownFrames(int from, int to) {
        std::vector<int> frames;
        for (int i = from; i < to; i++) {
            frames.push_back(static_cast<int>((*screen.currentBuffers())[0][i] - 100.0));
        }
        return frames;
    }
    static std::vector<double> repeat(double v, int n) { return std::vector<double>(n, v); }
    static std::vector<int> range(int first, int last) {
        std::vector<int> r;
        for (int k = first; k <= last; k++) {
            r.push_back(k);
        }
        return r;
    }

    GapFreeScreen screen{1, 1};
    int frameNumber = 0;
};

TEST_F(GapFreeScreenTest, FreeRunWrapsAndATriggerSetMeanwhileFreezesTheNextScreen) {
    screen.setScreen(10, 1);
    draw(repeat(0.0, 12));
    EXPECT_EQ(screen.displayPosition(), 2);
    EXPECT_EQ(shownFrames(0, 10), (std::vector<int>{11, 12, 3, 4, 5, 6, 7, 8, 9, 10}));
    screen.setTrigger(GapFreeScreen::RisingEdge, 0.5, 0.0, 0, true);
    EXPECT_EQ(screen.state(), GapFreeScreen::FreeRun); // the running screen goes on to its wrap
    draw(repeat(-1.0, 10));
    // Frames 13 to 20 complete the screen; 21 and 22 go to the ring of the frozen screen.
    EXPECT_EQ(screen.state(), GapFreeScreen::Seeking);
    EXPECT_EQ(screen.displayPosition(), 0);
    EXPECT_EQ(shownFrames(0, 10), range(11, 20));
    draw(repeat(-1.0, 10));
    EXPECT_EQ(shownFrames(0, 10), range(11, 20));
}

TEST_F(GapFreeScreenTest, RisingAndFallingEdgesFireOnlyOnAPrimedRingAndReplayThePreTriggerFrames) {
    struct Case {
        const char* name;
        int edge;
        double sign;
    };
    for (const Case& c : {Case{"rising", GapFreeScreen::RisingEdge, 1.0}, Case{"falling", GapFreeScreen::FallingEdge, -1.0}}) {
        SCOPED_TRACE(c.name);
        screen.clearTrigger();
        screen.setScreen(10, 1);
        screen.restartAtLeftEdge();
        frameNumber = 0;
        // Half a screen before the crossing: 5 frames of 2 values.
        screen.setTrigger(c.edge, 0.5, 0.0, 0, false);
        EXPECT_EQ(screen.state(), GapFreeScreen::Seeking);
        EXPECT_EQ(screen.preTriggerSamples(), 10);
        // A crossing at frames 1-2 comes before the ring is primed (frame 6) and is ignored.
        std::vector<double> trace{-1, 1, -1, -1, -1, -1, -0.4, -0.3, -0.2, -0.1, 0.0, 0.1, 0.2};
        for (double& v : trace) {
            v *= c.sign;
        }
        draw({trace.begin(), trace.begin() + 6});
        EXPECT_TRUE(screen.primed());
        EXPECT_EQ(screen.state(), GapFreeScreen::Seeking);
        draw({trace.begin() + 6, trace.end()});
        // Fired at frame 11 (the first value at or past the level): frames 7 to 11 replayed,
        // the triggering one at position 4, then the frames after it drawn freely.
        EXPECT_EQ(screen.state(), GapFreeScreen::FreeRun);
        EXPECT_EQ(shownFrames(0, 7), range(7, 13));
        EXPECT_EQ((*screen.voltageBuffers())[0][4], 0.0);
        EXPECT_EQ(screen.displayPosition(), 7);
        EXPECT_EQ(screen.ringIndex(), 0);
        EXPECT_FALSE(screen.primed());
    }
}

TEST_F(GapFreeScreenTest, TriggerAtTheLeftEdgeReplaysNothing) {
    screen.setScreen(10, 1);
    screen.setTrigger(GapFreeScreen::RisingEdge, 0.0, 0.5, 0, false);
    EXPECT_EQ(screen.preTriggerSamples(), 0);
    draw({0.0, 0.0, 1.0, 2.0, 3.0});
    // Frame 1 primes, 2 arms, 3 fires; frames 4 and 5 are drawn from the display position on.
    EXPECT_EQ(screen.state(), GapFreeScreen::FreeRun);
    EXPECT_EQ(shownFrames(0, 2), (std::vector<int>{4, 5}));
    EXPECT_EQ(screen.displayPosition(), 2);
}

TEST_F(GapFreeScreenTest, TriggerAtTheRightEdgeReplaysAWholeScreenAndDrawsTheRestFromTheLeft) {
    screen.setScreen(10, 1);
    screen.setTrigger(GapFreeScreen::RisingEdge, 1.0, 0.0, 0, false);
    EXPECT_EQ(screen.preTriggerSamples(), 20);
    std::vector<double> trace = repeat(-1.0, 12);
    trace.push_back(1.0); // frame 13 fires
    trace.push_back(2.0);
    trace.push_back(3.0);
    draw(trace);
    EXPECT_EQ(screen.state(), GapFreeScreen::Seeking);
    EXPECT_EQ(shownFrames(0, 10), (std::vector<int>{14, 15, 6, 7, 8, 9, 10, 11, 12, 13}));
    EXPECT_EQ(screen.displayPosition(), 2);
    // The next chunk waits for the next trigger.
    draw(repeat(-1.0, 3));
    EXPECT_EQ(screen.displayPosition(), 2);
}

TEST_F(GapFreeScreenTest, ReplayReadsFromRingSlotZeroWhenTheIndexEqualsThePreTriggerSamples) {
    screen.setScreen(10, 1);
    screen.setTrigger(GapFreeScreen::RisingEdge, 0.5, 0.0, 0, false);
    draw(repeat(-1.0, 7)); // primed at frame 6, armed at frame 7: ring index 14
    ASSERT_EQ(screen.state(), GapFreeScreen::Armed);
    screen.setScreen(16, 1); // a wider screen: 8 frames before the crossing
    EXPECT_EQ(screen.preTriggerSamples(), 16);
    draw({1.0}); // frame 8 fires with the ring index at 16
    EXPECT_EQ(shownFrames(0, 8), range(1, 8));
    EXPECT_EQ(screen.displayPosition(), 8);
}

TEST_F(GapFreeScreenTest, ShortenedScreenWrapsAfterTheNextFrameAtThePosition) {
    screen.setScreen(6666, 1);
    draw(repeat(0.0, 5000));
    screen.setScreen(4096, 1);
    draw({0.0});
    EXPECT_EQ(shownFrames(5000, 5001), (std::vector<int>{5001}));
    EXPECT_EQ(screen.displayPosition(), 0);
    draw({0.0});
    EXPECT_EQ(shownFrames(0, 1), (std::vector<int>{5002}));
}

TEST_F(GapFreeScreenTest, RangeChangeRescalesTheHistoryAndACurrentTriggerLevel) {
    screen.setScreen(10, 1);
    std::vector<double> chunk;
    for (int k = 0; k < 10; k++) {
        chunk.push_back(5.0);  // mV
        chunk.push_back(10.0); // pA
    }
    screen.draw(chunk.data(), static_cast<int>(chunk.size()));
    screen.setTrigger(GapFreeScreen::RisingEdge, 0.5, 10.0, 1, true);
    const double pAToNA = dvkCommLib::prefixFactor(1, 2);
    screen.rescaleCurrents(pAToNA);
    EXPECT_DOUBLE_EQ((*screen.currentBuffers())[0][9], 0.01);
    EXPECT_DOUBLE_EQ(screen.triggerLevel(), 0.01);
    // A voltage change leaves a current channel's level alone.
    screen.rescaleVoltages(1000.0);
    EXPECT_DOUBLE_EQ((*screen.voltageBuffers())[0][0], 5000.0);
    EXPECT_DOUBLE_EQ(screen.triggerLevel(), 0.01);
}

TEST_F(GapFreeScreenTest, DisabledTriggerDrawsFreelyInAnyState) {
    screen.setScreen(10, 1);
    screen.setTrigger(GapFreeScreen::RisingEdge, 0.5, 0.0, 0, false);
    draw(repeat(-1.0, 3));
    EXPECT_EQ(screen.displayPosition(), 0);
    screen.clearTrigger();
    draw(repeat(-1.0, 3));
    EXPECT_EQ(screen.displayPosition(), 3);
    EXPECT_EQ(shownFrames(0, 3), range(4, 6));
}

} // namespace
