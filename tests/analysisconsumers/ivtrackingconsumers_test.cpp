// The I/V graph and voltage tracking analyses on a scripted producer and pass by pass: cursor
// pairs in turn, the mode handed over during a run, the PID output and its log lines.
#include <gtest/gtest.h>

#include <QtGlobal>

#include <atomic>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "consumerrun.h"
#include "messagecatcher.h"
#include "ivgraphconsumer.h"
#include "voltagetrackingconsumer.h"

namespace {

// Frames [from, to) of the run, as a window.
struct Span {
    long from, to;
};

// The point of a window of frames [from, to) of the numbered fixture, voltage channel 0 and
// current channel 0 of one each.
QPointF pointOf(Span s, int mode) {
    const double meanVoltage = 10.0 * (s.from + s.to - 1) / 2.0;
    switch (mode) {
    case IvMaximum:
        return {meanVoltage, 10.0 * (s.to - 1) + 1};
    case IvMinimum:
        return {meanVoltage, 10.0 * s.from + 1};
    default:
        return {meanVoltage, meanVoltage + 1};
    }
}

// A cursor `frames` frames into item `item` of both sweeps.
std::shared_ptr<AnalysisCursor> bothSweeps(int item, int frames) {
    return everySweep(item, frames, FixtureRate, 2);
}
class ScriptedRun : public ::testing::Test {
protected:
    void SetUp() override { run.producer.start(); }
    void TearDown() override { run.producer.onStopProducing(); }

    ScriptedProducer run{4096, 1 << 16};
};

using IvGraphRun = ScriptedRun;

TEST_F(IvGraphRun, PairsAreUsedInTurnWithinItemsAcrossItemsAndSweeps) {
    struct PairCase {
        std::string name;
        ProtocolItems items;
        int sweeps;
        Cursors cursors;
        std::vector<ScriptMessage> script; // without the header of the first tuple
        std::vector<Span> windows;
    };
    const uint16_t id = 21;
    const PairCase cases[] = {
        {"three pairs in one item, two sweeps",
         {step(1)},
         2,
         {bothSweeps(0, 2), bothSweeps(0, 6), bothSweeps(0, 10), bothSweeps(0, 14), bothSweeps(0, 20),
          bothSweeps(0, 25)},
         {framesMessage(0, 12, 2), framesMessage(12, 30, 2), header(id, 0, 0, 1), framesMessage(30, 60, 2)},
         {{2, 6}, {10, 14}, {20, 25}, {32, 36}, {40, 44}, {50, 55}}},
        {"two pairs in the first item, one spanning into the second, one in it",
         {step(1), step(2)},
         1,
         {episodic(0, 2), episodic(0, 6), episodic(0, 8), episodic(1, 3), episodic(1, 5), episodic(1, 9)},
         {framesMessage(0, 10, 2), header(id, 1), framesMessage(10, 20, 2)},
         {{2, 6}, {8, 13}, {15, 19}}},
    };
    uint16_t protocolId = id;
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.name);
        IvGraphConsumer iv(&run.producer, 1, 1);
        iv.onSamplingRateChanged({FixtureRate, dvkCommLib::UnitPfxNone, "Hz"});
        iv.onVoltageRangeChanged({-500.0, 500.0, 0.1, 4, "V"});
        iv.onCurrentRangeChanged({-2000.0, 2000.0, 0.1, 1, "A"});
        iv.onModeChanged(IvMinimum); // no run yet: in force at once
        std::vector<bool> analyzing;
        QObject::connect(&iv, &AnalysisConsumer::analyzing, [&](bool on) { analyzing.push_back(on); });
        std::atomic<int> results{0};
        QObject::connect(&iv, &IvGraphConsumer::result, [&] { results++; });
        CursorProtocol protocol(c.items, c.sweeps, c.cursors, {0, 1, 2, 3, 4, 5});
        std::vector<ScriptMessage> script{header(protocolId)};
        for (ScriptMessage m : c.script) {
            if (m.type == dvkCommLib::MsgDevProtocolHeader) {
                m.protocolId = protocolId;
            }
            script.push_back(m);
        }
        script.push_back(tail(protocolId));
        iv.onProtocolStarted(protocolId, &protocol);
        run.source.push(script);
        ASSERT_TRUE(deliverUntil([&] { return analyzing.size() == 2; }));
        ASSERT_TRUE(deliverUntil([&] { return results == static_cast<int>(c.windows.size()); }));
        const IvGraphConsumer::Result_t r = iv.getResult();
        ASSERT_EQ(r.points.size(), static_cast<int>(c.windows.size()));
        for (size_t k = 0; k < c.windows.size(); k++) {
            EXPECT_EQ(r.points[static_cast<int>(k)], pointOf(c.windows[k], IvMinimum)) << "point " << k;
        }
        EXPECT_EQ(r.voltageUnit, "mV");
        EXPECT_EQ(r.currentUnit, "pA");
        EXPECT_DOUBLE_EQ(r.voltageScale, 1e-3);
        EXPECT_DOUBLE_EQ(r.currentScale, 1e-12);
        protocolId++;
    }
}

// A consumer deleted as soon as its run is over, its memory written over at once: whatever
// its thread did on the way out is ordered before (the thread checker build reports it
// otherwise).
TEST_F(IvGraphRun, DeletedAsSoonAsItsRunEnds) {
    alignas(IvGraphConsumer) unsigned char storage[sizeof(IvGraphConsumer)];
    for (uint16_t protocolId = 40; protocolId < 44; protocolId++) {
        auto* iv = new (storage) IvGraphConsumer(&run.producer, 1, 1);
        iv->onSamplingRateChanged({FixtureRate, dvkCommLib::UnitPfxNone, "Hz"});
        std::vector<bool> analyzing;
        QObject::connect(iv, &AnalysisConsumer::analyzing, [&](bool on) { analyzing.push_back(on); });
        CursorProtocol protocol({step(0, 0)}, 1, {everyPass(0), everyPass(4)});
        iv->onProtocolStarted(protocolId, &protocol);
        run.source.push({header(protocolId, 0, 0, 0), framesMessage(0, 10, 2), tail(protocolId)});
        const bool ended = deliverUntil([&] { return analyzing.size() == 2; });
        const int points = iv->getResult().points.size();
        iv->~IvGraphConsumer();
        std::memset(storage, 0, sizeof storage);
        ASSERT_TRUE(ended);
        EXPECT_EQ(points, 1);
    }
}

TEST_F(IvGraphRun, AModeChangeDuringARunEmptiesThePointsAndTheNextIsTheNewModes) {
    IvGraphConsumer iv(&run.producer, 1, 1);
    iv.onSamplingRateChanged({FixtureRate, dvkCommLib::UnitPfxNone, "Hz"});
    CursorProtocol protocol({step(0, 0)}, 1, {everyPass(0), everyPass(4)});
    iv.onProtocolStarted(30, &protocol);
    run.source.push({header(30, 0, 0, 0), framesMessage(0, 10, 2)});
    ASSERT_TRUE(deliverUntil([&] { return iv.getResult().points.size() == 1; }));
    EXPECT_EQ(iv.getResult().points[0], pointOf({0, 4}, IvAverage));
    iv.onModeChanged(IvMaximum);
    run.producer.wakeReaders(); // the run takes it over at its next round
    ASSERT_TRUE(deliverUntil([&] { return iv.getResult().points.isEmpty(); }));
    run.source.push({header(30, 0, 1, 0), framesMessage(10, 20, 2), header(30, 0, 2, 0), framesMessage(20, 30, 2)});
    ASSERT_TRUE(deliverUntil([&] { return iv.getResult().points.size() == 2; }));
    EXPECT_EQ(iv.getResult().points, (QVector<QPointF>{pointOf({10, 14}, IvMaximum), pointOf({20, 24}, IvMaximum)}));
    iv.onStopConsuming();
}

TEST(IvGraphPasses, AModeChangeBetweenTwoPairsOfAnItemPassesOverTheRestOfIt) {
    // Pairs at [2, 6) and [10, 14) of each sweep; the mode changes after the first pair of
    // sweep 0. The first pair's cursors lie behind: no window may be cut from them again.
    Driven<IvGraphConsumer> iv(1, 1);
    beginPasses(iv, {step(1)}, 2, {bothSweeps(0, 2), bothSweeps(0, 6), bothSweeps(0, 10), bothSweeps(0, 14)},
                {0, 1, 2, 3});
    ASSERT_TRUE(iv.pass(HookCaughtUp, chunkOf(0, 8, 2)));
    ASSERT_EQ(iv.getResult().points, QVector<QPointF>{pointOf({2, 6}, IvAverage)});
    iv.onModeChanged(IvMaximum);
    EXPECT_TRUE(iv.getResult().points.isEmpty());
    ASSERT_TRUE(iv.pass(HookNextTuple, chunkOf(8, 30, 2)));
    EXPECT_TRUE(iv.getResult().points.isEmpty());
    EXPECT_FALSE(iv.pass(HookProtocolEnded, chunkOf(30, 60, 2)));
    EXPECT_EQ(iv.getResult().points, (QVector<QPointF>{pointOf({32, 36}, IvMaximum), pointOf({40, 44}, IvMaximum)}));
}

TEST(IvGraphPasses, AnUnknownModeMakesNoPointsUntilAKnownOne) {
    Driven<IvGraphConsumer> iv(1, 1);
    beginPasses(iv, {step(0, 0)}, 1, {everyPass(0), everyPass(4)}, {0, 1});
    iv.onModeChanged(7);
    ASSERT_TRUE(iv.pass(HookNextTuple, chunkOf(0, 10, 2)));
    EXPECT_TRUE(iv.getResult().points.isEmpty());
    iv.onModeChanged(IvPeak);
    ASSERT_TRUE(iv.pass(HookNextTuple, chunkOf(10, 20, 2)));
    // 101 and 131 lie equally far from the mean 116: the first.
    EXPECT_EQ(iv.getResult().points, QVector<QPointF>{pointOf({10, 14}, IvMinimum)});
}

using VoltageTrackingRun = ScriptedRun;

TEST_F(VoltageTrackingRun, EachWindowSendsThePidChangeAndLogsSixLinesAndAnEmptyOne) {
    DebugCatcher log;
    VoltageTrackingConsumer tracking(&run.producer, 1, 1);
    tracking.onSamplingRateChanged({FixtureRate, dvkCommLib::UnitPfxNone, "Hz"});
    tracking.onTrackedVoltageChanged(60.0);
    Collected<double> changes;
    QObject::connect(&tracking, &VoltageTrackingConsumer::result,
                     [&](VoltageTrackingConsumer::Result_t change) { changes.add(change); });
    // Windows of 10 frames: the last eight average 10 * (g0 + 5.5).
    CursorProtocol protocol({step(0, 0)}, 1, {everyPass(0), everyPass(10)});
    tracking.onProtocolStarted(40, &protocol);
    run.source.push({header(40, 0, 0, 0), framesMessage(0, 10, 2)});
    ASSERT_TRUE(deliverUntil([&] { return changes.size() == 1; }));
    // Error 60 - 55 = 5 in the first window.
    const double u1 = 5.0 + 0.2 * (5.0 * 10 / FixtureRate) + 0.05 * (5.0 * FixtureRate / 10);
    EXPECT_NEAR(changes.at(0), u1, 1e-12 * std::fabs(u1));
    tracking.onTrackedVoltageChanged(155.0); // read at the next window: error 0 there
    run.source.push({header(40, 0, 1, 0), framesMessage(10, 20, 2)});
    ASSERT_TRUE(deliverUntil([&] { return changes.size() == 2; }));
    const double u2 = 0.2 * (5.0 * 10 / FixtureRate) + 0.05 * (-5.0 * FixtureRate / 10);
    EXPECT_NEAR(changes.at(1), u2 - u1, 1e-12 * std::fabs(u2 - u1));
    tracking.onStopConsuming();

    std::vector<std::string> lines = log.take();
    ASSERT_EQ(lines.size(), 14u);
    const std::vector<std::string> first(lines.begin(), lines.begin() + 7);
    EXPECT_EQ(first, (std::vector<std::string>{"newVoltageMv 55", "newErrorMv 5", "errorIntegralMvs 0.05",
                                               "errorDerivativeMvPers 500", "controlCurrentPa 30.01",
                                               "controlCurrentDifferencePa 30.01", ""}));
    EXPECT_EQ(lines[7], "newVoltageMv 155");
    EXPECT_EQ(lines[13], "");
}

} // namespace
