// The I/V graph, voltage tracking and AP analyses of a four-channel device read the selected
// voltage and current channels, and stay sound while the GUI thread changes their mode,
// thresholds and tracked voltage during a run.
#include <gtest/gtest.h>

#include <QtGlobal>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "apstatisticsconsumer.h"
#include "apthresholdconsumer.h"
#include "consumerrun.h"
#include "ivgraphconsumer.h"
#include "voltagetrackingconsumer.h"

namespace {

constexpr int Channels = 8; // four voltage, then four current channels

// Four analyses on one producer, with a count of their results: the I/V graph by an atomic
// counter, the others by storing each result, so later checks can read the values.
struct Analyses {
    explicit Analyses(DeviceDataProducer* producer)
        : iv(producer, 4, 4), tracking(producer, 4, 4), threshold(producer, 4, 4), statistics(producer, 4, 4) {
        for (AnalysisConsumer* a : all()) {
            a->onSamplingRateChanged({FixtureRate, dvkCommLib::UnitPfxNone, "Hz"});
        }
        // The I/V result is only counted; its points are read through getResult.
        QObject::connect(&iv, &IvGraphConsumer::result, [this] { ivResults++; });
        QObject::connect(&tracking, &VoltageTrackingConsumer::result,
                         [this](VoltageTrackingConsumer::Result_t c) { changes.add(c); });
        QObject::connect(&threshold, &ApThresholdConsumer::result,
                         [this](const ApThresholdConsumer::Result_t& r) { thresholds.add(r); });
        QObject::connect(&statistics, &ApStatisticsConsumer::result,
                         [this](const ApStatisticsConsumer::Result_t& r) { statisticsResults.add(r); });
    }
    // The destructor body runs before any member is destroyed, so every run is stopped before the
    // collections and counters its connections write to are gone.
    ~Analyses() {
        for (AnalysisConsumer* a : all()) {
            a->onStopConsuming();
        }
    }
    std::vector<AnalysisConsumer*> all() { return {&iv, &tracking, &threshold, &statistics}; }
    // True once each of the four analyses has given at least n results, delivering queued signals
    // while it waits.
    bool resultsReach(size_t n) {
        return deliverUntil([&] {
            return ivResults >= static_cast<int>(n) && changes.size() >= n && thresholds.size() >= n &&
                   statisticsResults.size() >= n;
        });
    }

    IvGraphConsumer iv;
    VoltageTrackingConsumer tracking;
    ApThresholdConsumer threshold;
    ApStatisticsConsumer statistics;
    std::atomic<int> ivResults{0};
    Collected<double> changes;
    Collected<ApThresholdConsumer::Result_t> thresholds;
    Collected<ApStatisticsConsumer::Result_t> statisticsResults;
};

class FourChannelRun : public ::testing::Test {
protected:
    void SetUp() override { run.producer.start(); }
    void TearDown() override { run.producer.onStopProducing(); }

    ScriptedProducer run{4096, 1 << 16, 4, 4};
};

TEST_F(FourChannelRun, EveryAnalysisReadsTheSelectedVoltageAndCurrentChannels) {
    uint16_t id = 60;
    // A fresh set of analyses and a fresh id for each channel, so one round's results never count
    // toward the next.
    for (int selected : {3, 0, 2}) {
        SCOPED_TRACE(testing::Message() << "channel " << selected);
        Analyses a(&run.producer);
        // One window of frames [2, 6): voltages 10 g + selected, currents 10 g + 4 + selected.
        CursorProtocol protocol({step(1)}, 1, {gapFree(0, 2), gapFree(0, 6)});
        for (AnalysisConsumer* c : a.all()) {
            c->onChannelSelected(static_cast<unsigned int>(selected));
            c->onProtocolStarted(id, &protocol);
        }
        run.source.push({header(id), framesMessage(0, 10, Channels), tail(id)});
        ASSERT_TRUE(a.resultsReach(1));
        // Frames 2 to 5 carry voltages 20, 30, 40 and 50 plus the channel, so the I/V point is
        // their mean, 35 + v, against 35 + i for the current.
        const double v = selected;
        const double i = 4 + selected;
        EXPECT_EQ(a.iv.getResult().points, QVector<QPointF>{QPointF(35 + v, 35 + i)});
        // Four frames: the last four fifths start at the first frame.
        const double e = -70.0 - (35 + v);
        const double u = e + 0.2 * (e * 4 / FixtureRate) + 0.05 * (e * FixtureRate / 4);
        EXPECT_NEAR(a.changes.at(0), u, 1e-12 * std::fabs(u));
        // The trace gives each frame of the window its time, 1 ms apart, starting at 0.
        const QVector<QPointF> trace{{0.0, 20 + v}, {0.001, 30 + v}, {0.002, 40 + v}, {0.003, 50 + v}};
        EXPECT_EQ(a.thresholds.at(0).trace, trace);
        // The largest voltage sits in frame 5, whose current is 50 + i.
        EXPECT_EQ(a.thresholds.at(0).currentAtMaximum, 50 + i);
        EXPECT_EQ(a.statisticsResults.at(0).trace, trace);
        id++;
    }
}

TEST_F(FourChannelRun, ModeThresholdAndTrackedVoltageChangesDuringARun) {
    Analyses a(&run.producer);
    // Windows of frames [1, 9) of every pass of an endless loop.
    CursorProtocol protocol({step(0, 0)}, 1, {everyPass(1), everyPass(9)});
    for (AnalysisConsumer* c : a.all()) {
        c->onProtocolStarted(70, &protocol);
    }
    constexpr uint16_t Passes = 500;
    std::atomic<bool> fed{false};
    // Pushes 500 passes and then the end marker from another thread while this thread keeps
    // changing settings.
    std::thread feeder([&] {
        for (uint16_t rep = 0; rep < Passes; rep++) {
            run.source.push({header(70, 0, rep, 0), framesMessage(10L * rep, 10L * rep + 10, Channels)});
        }
        run.source.push({tail(70)});
        fed = true;
    });
    int round = 0;
    int lastPoints = 0;
    // Each round changes the I/V mode, the thresholds, the tracked voltage and the I/V channel,
    // then reads the I/V result; it ends once the feed is done and all four runs have stopped, or
    // after 20 s.
    const bool done = deliverUntil([&] {
        round++;
        a.iv.onModeChanged(round % 4);
        a.tracking.onTrackedVoltageChanged(-70.0 + round % 7);
        a.threshold.onApDetectionThChanged(round % 11);
        a.statistics.onApDetectionThChanged(round % 5);
        a.statistics.onActivationThChanged(-(round % 13));
        a.iv.onChannelSelected(static_cast<unsigned int>(round % 4));
        lastPoints = a.iv.getResult().points.size();
        return fed && !a.iv.isConsuming() && !a.tracking.isConsuming() && !a.threshold.isConsuming() &&
               !a.statistics.isConsuming();
    }, 20000);
    // Joined before asserting, so a failed wait does not leave the feeder thread running.
    feeder.join();
    ASSERT_TRUE(done);
    // Only an upper bound is checked for the I/V points, since the I/V graph takes mode and
    // channel changes during the run.
    EXPECT_LE(lastPoints, Passes);
    // Thresholds and the tracked voltage reset nothing: every pass gives a result.
    EXPECT_EQ(a.thresholds.size(), size_t{Passes});
    EXPECT_EQ(a.statisticsResults.size(), size_t{Passes});
    EXPECT_EQ(a.changes.size(), size_t{Passes});
}

// Results of one window of frames [2, 6) of a device with one voltage and four current
// channels, for the channel selected.
struct OneVoltageChannel {
    // Drives each analysis through one pass over frames [0, 10) of five values each, one voltage
    // then four currents, counting the result signals of all four.
    explicit OneVoltageChannel(unsigned int selected) {
        const Cursors cursors{gapFree(0, 2), gapFree(0, 6)};
        int results = 0;
        // Takes any arguments, so one counter serves the four result types.
        auto count = [&results](auto&&...) { results++; };
        QObject::connect(&iv, &IvGraphConsumer::result, count);
        QObject::connect(&tracking, &VoltageTrackingConsumer::result, count);
        QObject::connect(&threshold, &ApThresholdConsumer::result, count);
        QObject::connect(&statistics, &ApStatisticsConsumer::result, count);
        drive(iv, cursors, selected);
        drive(tracking, cursors, selected);
        drive(threshold, cursors, selected);
        drive(statistics, cursors, selected);
        emitted = results;
    }
    template <class C>
    static void drive(Driven<C>& analysis, const Cursors& cursors, unsigned int selected) {
        // The channel is selected after the run begins and before its only pass, which is also the
        // protocol's end.
        beginPasses(analysis, {step(1)}, 1, cursors, {0, 1});
        analysis.onChannelSelected(selected);
        analysis.pass(HookProtocolEnded, chunkOf(0, 10, 5));
    }

    Driven<IvGraphConsumer> iv{4, 1};
    Driven<VoltageTrackingConsumer> tracking{4, 1};
    Driven<ApThresholdConsumer> threshold{4, 1};
    Driven<ApStatisticsConsumer> statistics{4, 1};
    int emitted = 0;
};

TEST(ChannelSelection, AChannelTheDeviceLacksIsNotReadFromAnotherChannel) {
    const OneVoltageChannel first(0);
    EXPECT_EQ(first.emitted, 4);
    // Channel 0 reads voltage 10 g and current 10 g + 1; frames 2 to 5 average 35 and 36.
    EXPECT_EQ(first.iv.getResult().points, QVector<QPointF>{QPointF(35, 36)});
    // Voltage channel 2 would be the value of current channel 1.
    const OneVoltageChannel beyond(2);
    EXPECT_EQ(beyond.emitted, 1) << "the I/V graph still tells its view, without a point";
    EXPECT_TRUE(beyond.iv.getResult().points.isEmpty());
}

} // namespace
