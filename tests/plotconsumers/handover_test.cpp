// What the plot consumers' threads hand over to the GUI thread, and what the GUI thread makes
// of it: the episodic steps and curves, and the gap-free display.
#include <gtest/gtest.h>

#include <array>

#include "curve.h"
#include "episodiccurves.h"
#include "episodichandover.h"
#include "gapfreehandover.h"
#include "screenaxis.h"

namespace {

// One voltage and two current channels: a frame is x, then the voltage, then the currents.
constexpr int Voltages = 1;
constexpr int Currents = 2;

// Stages count frames, each laid out as x and then one value per channel: x is 0.001 * k and
// position i holds level + 10 * i + k, so frame 1 at level 100 is 0.001, 101, 111, 121.
void stageFrames(EpisodicHandover::Batch& batch, int count, double level) {
    for (int k = 0; k < count; k++) {
        double* frame = batch.addFrame(Voltages + Currents);
        frame[0] = 0.001 * k;
        for (int i = 0; i < Voltages + Currents; i++) {
            frame[1 + i] = level + 10.0 * i + k;
        }
    }
}

TEST(EpisodicHandover, ARunStartDropsWhatWasNotTakenAndPointsStayOneStep) {
    EpisodicHandover handover;
    EpisodicHandover::Batch staged;
    EpisodicHandover::Batch taken;
    staged.runStart(2);
    staged.sweepStart(0);
    stageFrames(staged, 3, 0.0);
    // Posting leaves the staged batch empty, ready for the next steps.
    handover.post(staged);
    EXPECT_TRUE(staged.empty());
    // A run start posted before any take drops the earlier run's three frames, so the taken batch
    // opens with the run start of 4.
    staged.runStart(4);
    handover.post(staged);
    // These two frames and the one below are posted separately but arrive as a single Points step
    // of 3.
    stageFrames(staged, 2, 0.0);
    handover.post(staged);
    stageFrames(staged, 1, 0.0);
    handover.post(staged);

    ASSERT_TRUE(handover.take(taken));
    ASSERT_EQ(taken.steps.size(), 2u);
    EXPECT_EQ(taken.steps[0].kind, EpisodicHandover::Step::RunStart);
    EXPECT_EQ(taken.steps[0].value, 4);
    EXPECT_EQ(taken.steps[1].kind, EpisodicHandover::Step::Points);
    EXPECT_EQ(taken.steps[1].value, 3);
    // Three frames, each of x plus three channel values: 12 values.
    EXPECT_EQ(taken.values.size(), 3u * (1 + Voltages + Currents));
    // With nothing posted since, take returns false and leaves the target batch empty.
    EXPECT_FALSE(handover.take(taken));
    EXPECT_TRUE(taken.empty());
}

TEST(EpisodicCurves, MergesLayOutMakeAndFillSweepsAndTellWhatChanged) {
    QVector<Curve*> currents;
    QVector<Curve*> voltages;
    EpisodicCurves curves(currents, voltages, Currents, Voltages);
    EpisodicHandover::Batch batch;

    batch.runStart(2);
    batch.sweepStart(0);
    stageFrames(batch, 3, 100.0);
    EpisodicCurves::Changes changes = curves.merge(batch);
    EXPECT_TRUE(changes.newRun);
    EXPECT_FALSE(changes.finished);
    ASSERT_EQ(changes.sweeps.size(), 1u);
    EXPECT_EQ(changes.sweeps[0].sweep, 0);
    EXPECT_TRUE(changes.sweeps[0].created);
    EXPECT_EQ(changes.sweeps[0].from, 0);
    EXPECT_EQ(changes.sweeps[0].to, 3);
    // A run start of 2 sizes each list to sweeps times channels, sweep by sweep: 4 current and 2
    // voltage slots, and currents[2], sweep 1's first current, stays null until sweep 1 starts.
    ASSERT_EQ(currents.size(), 2 * Currents);
    ASSERT_EQ(voltages.size(), 2 * Voltages);
    EXPECT_EQ(currents[2], nullptr);
    // Frame positions: the voltage first, then the currents.
    EXPECT_EQ(voltages[0]->sample(2), QPointF(0.002, 102.0));
    EXPECT_EQ(currents[1]->sample(1), QPointF(0.001, 121.0));

    batch.clear();
    // Frames staged before any sweep start carry on sweep 0, filling its points 3 to 5.
    stageFrames(batch, 2, 100.0);
    batch.sweepStart(1);
    stageFrames(batch, 1, 200.0);
    batch.runEnd();
    changes = curves.merge(batch);
    EXPECT_FALSE(changes.newRun);
    EXPECT_TRUE(changes.finished);
    ASSERT_EQ(changes.sweeps.size(), 2u);
    EXPECT_FALSE(changes.sweeps[0].created);
    EXPECT_EQ(changes.sweeps[0].from, 3);
    EXPECT_EQ(changes.sweeps[0].to, 5);
    EXPECT_EQ(changes.sweeps[1].sweep, 1);
    EXPECT_TRUE(changes.sweeps[1].created);
    EXPECT_EQ(changes.sweeps[1].to, 1);
    EXPECT_EQ(currents[0]->dataSize(), 5u);
    // currents[3] is sweep 1's second current, at frame position 2: 200 + 10 * 2 + 0 = 220.
    EXPECT_EQ(currents[3]->sample(0).y(), 220.0);

    // A sweep beyond the lists is not made, nor are its points kept.
    batch.clear();
    batch.sweepStart(2);
    stageFrames(batch, 1, 300.0);
    changes = curves.merge(batch);
    EXPECT_TRUE(changes.sweeps.empty());
    EXPECT_EQ(currents.size(), 2 * Currents);

    // A new run's lists hold no curve of the last one.
    batch.runStart(1);
    changes = curves.merge(batch);
    EXPECT_TRUE(changes.newRun);
    // runStart(1) leaves one null slot per channel: Currents current entries and Voltages voltage
    // entries.
    EXPECT_EQ(currents, QVector<Curve*>(Currents, nullptr));
    EXPECT_EQ(voltages, QVector<Curve*>(Voltages, nullptr));
}

TEST(GapFreeHandover, TheDisplayTakesWhatWasPostedAndTheNewestAxis) {
    GapFreeHandover handover(Voltages, Currents);
    // One zeroed buffer of ScreenPoints values per channel; fill sets all of them to one level
    // before each post.
    std::array<std::array<double, ScreenPoints>, Voltages + Currents> screen{};
    const QVector<double*> voltages{screen[0].data()};
    const QVector<double*> currents{screen[1].data(), screen[2].data()};
    const auto fill = [&](double level) {
        for (auto& buffer : screen) {
            buffer.fill(level);
        }
    };
    std::array<double, ScreenPoints> axis{};
    for (int i = 0; i < ScreenPoints; i++) {
        axis[i] = 0.5 * i;
    }

    EXPECT_FALSE(handover.take());
    fill(1.0);
    // Of two axes posted before a take only the later one, of 10 points, is taken; its point 9 is
    // 0.5 * 9 = 4.5.
    handover.postAxis(axis.data(), 100);
    handover.postAxis(axis.data(), 10);
    // Posts positions 2 up to 5: the taken copies hold 1.0 there, while positions 1 and 5, never
    // posted, read 0.
    handover.postFrames(voltages, currents, 2, 5);
    ASSERT_TRUE(handover.take());
    EXPECT_TRUE(handover.tookAxis());
    EXPECT_EQ(handover.points(), 10);
    EXPECT_EQ(handover.timeAxis()[9], 4.5);
    EXPECT_EQ((*handover.currentBuffers())[1][1], 0.0);
    EXPECT_EQ((*handover.currentBuffers())[1][2], 1.0);
    EXPECT_EQ((*handover.voltageBuffers())[0][4], 1.0);
    EXPECT_EQ((*handover.voltageBuffers())[0][5], 0.0);
    // A second take with nothing new posted returns false.
    EXPECT_FALSE(handover.take());

    // Two posts before a take: both arrive.
    fill(2.0);
    // Spans [7, 8) and [0, 1) are taken together as 0 to 8 with no new axis; positions 0 and 7
    // hold 2.0 and position 8 stays 0.
    handover.postFrames(voltages, currents, 7, 8);
    handover.postFrames(voltages, currents, 0, 1);
    ASSERT_TRUE(handover.take());
    EXPECT_FALSE(handover.tookAxis());
    EXPECT_EQ(handover.takenFrom(), 0);
    EXPECT_EQ(handover.takenTo(), 8);
    EXPECT_EQ(handover.points(), 10);
    for (int i : {0, 7}) {
        EXPECT_EQ((*handover.currentBuffers())[0][i], 2.0) << i;
    }
    EXPECT_EQ((*handover.currentBuffers())[0][8], 0.0);
}

} // namespace
