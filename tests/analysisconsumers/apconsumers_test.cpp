// The AP threshold and AP statistics analyses on a scripted producer: pass indices over a run
// and after a reset, thresholds read at the next window, traces in seconds and range units.
#include <gtest/gtest.h>

#include <vector>

#include "apstatisticsconsumer.h"
#include "apthresholdconsumer.h"
#include "voltagetrackingconsumer.h"
#include "consumerrun.h"

namespace {

// Both AP analyses on one endless protocol whose every pass gives a window of its first four
// frames.
class ApRun : public ::testing::Test {
protected:
    ApRun() {
        for (AnalysisConsumer* a : std::vector<AnalysisConsumer*>{&threshold, &statistics}) {
            a->onSamplingRateChanged({FixtureRate, dvkCommLib::UnitPfxNone, "Hz"}); // frames 1 ms apart
            a->onVoltageRangeChanged({-500.0, 500.0, 0.1, 4, "V"});
            a->onCurrentRangeChanged({-2.0, 2.0, 0.1, 2, "A"});
        }
        QObject::connect(&threshold, &ApThresholdConsumer::result,
                         [this](const ApThresholdConsumer::Result_t& r) { thresholds.add(r); });
        QObject::connect(&statistics, &ApStatisticsConsumer::result,
                         [this](const ApStatisticsConsumer::Result_t& r) { statisticsResults.add(r); });
    }
    void SetUp() override { run.producer.start(); }
    void TearDown() override {
        threshold.onStopConsuming();
        statistics.onStopConsuming();
        run.producer.onStopProducing();
    }
    void start(uint16_t id, int windowFrames) {
        protocol.reset(new CursorProtocol({step(0, 0)}, 1, {everyPass(0), everyPass(windowFrames)}));
        threshold.onProtocolStarted(id, protocol.get());
        statistics.onProtocolStarted(id, protocol.get());
    }
    bool resultsReach(size_t n) {
        return deliverUntil([&] { return thresholds.size() >= n && statisticsResults.size() >= n; });
    }

    ScriptedProducer run{4096, 1 << 16};
    ApThresholdConsumer threshold{&run.producer, 1, 1};
    ApStatisticsConsumer statistics{&run.producer, 1, 1};
    VoltageTrackingConsumer tracking{&run.producer, 1, 1};
    std::unique_ptr<CursorProtocol> protocol;
    Collected<ApThresholdConsumer::Result_t> thresholds;
    Collected<ApStatisticsConsumer::Result_t> statisticsResults;
};

TEST_F(ApRun, ResultsAreRegisteredUnderTheNamesOfTheirSignals) {
    for (const char* name : {"ApThresholdConsumer::Result_t", "ApStatisticsConsumer::Result_t",
                             "VoltageTrackingConsumer::Result_t"}) {
        EXPECT_NE(QMetaType::type(name), QMetaType::UnknownType) << name;
    }
}

TEST_F(ApRun, PassIndicesCountFromZeroAndAgainAfterAReset) {
    start(50, 4);
    for (uint16_t rep = 0; rep < 3; rep++) {
        run.source.push({header(50, 0, rep, 0), framesMessage(10 * rep, 10 * rep + 10, 2)});
    }
    ASSERT_TRUE(resultsReach(3));
    threshold.onVoltageRangeChanged({-5.0, 5.0, 0.1, 5, "V"});
    statistics.onVoltageRangeChanged({-5.0, 5.0, 0.1, 5, "V"});
    run.source.push({header(50, 0, 3, 0), framesMessage(30, 40, 2), header(50, 0, 4, 0), framesMessage(40, 50, 2)});
    ASSERT_TRUE(resultsReach(5));
    std::vector<int> thresholdPasses;
    std::vector<int> statisticsPasses;
    for (size_t k = 0; k < 5; k++) {
        thresholdPasses.push_back(thresholds.at(k).passIndex);
        statisticsPasses.push_back(statisticsResults.at(k).passIndex);
    }
    EXPECT_EQ(thresholdPasses, (std::vector<int>{0, 1, 2, 0, 1}));
    EXPECT_EQ(statisticsPasses, (std::vector<int>{0, 1, 2, 0, 1}));

    const ApThresholdConsumer::Result_t first = thresholds.at(1);
    EXPECT_EQ(first.trace, (QVector<QPointF>{{0.0, 100.0}, {0.001, 110.0}, {0.002, 120.0}, {0.003, 130.0}}));
    EXPECT_EQ(first.maximum, QPointF(0.003, 130.0));
    EXPECT_EQ(first.currentAtMaximum, 131.0);
    EXPECT_EQ(first.voltageUnit, "mV");
    EXPECT_EQ(first.currentUnit, "nA");
    EXPECT_EQ(statisticsResults.at(1).trace, first.trace);
    EXPECT_EQ(statisticsResults.at(1).voltageUnit, "mV");
    EXPECT_EQ(thresholds.at(3).voltageUnit, " V");
    EXPECT_EQ(statisticsResults.at(3).voltageUnit, " V");
}

TEST_F(ApRun, ThresholdsAreReadAtTheNextWindowWithoutAReset) {
    // Voltages of the AP statistics fixture: an action potential peaking at 30 (frame 2) with
    // its trough at -65 (frame 5), held by eleven samples of -64.
    std::vector<double> voltages{-70, 10, 30, 20, -60, -65};
    voltages.insert(voltages.end(), 11, -64.0);
    std::vector<double> frames;
    for (double v : voltages) {
        frames.push_back(v);
        frames.push_back(0.0);
    }
    // Falling only below -62, the action potential's lowest point is the first -64, held by
    // ten samples only: no complete action potential in the first window.
    statistics.onActivationThChanged(-62.0);
    start(51, static_cast<int>(voltages.size()));
    run.source.push({header(51, 0, 0, 0), data(frames)});
    ASSERT_TRUE(resultsReach(1));
    threshold.onApDetectionThChanged(30.0);
    statistics.onActivationThChanged(-50.0);
    run.source.push({header(51, 0, 1, 0), data(frames)});
    ASSERT_TRUE(resultsReach(2));
    EXPECT_TRUE(thresholds.at(0).detected);
    EXPECT_TRUE(statisticsResults.at(0).peaks.isEmpty());
    EXPECT_FALSE(thresholds.at(1).detected) << "30 lies at the threshold, not above it";
    EXPECT_EQ(thresholds.at(1).passIndex, 1);
    EXPECT_EQ(statisticsResults.at(1).peakIndices, QVector<int>{2});
    EXPECT_EQ(statisticsResults.at(1).troughIndices, QVector<int>{5});
    EXPECT_EQ(statisticsResults.at(1).peaks, QVector<QPointF>{QPointF(0.002, 30.0)});
    EXPECT_EQ(statisticsResults.at(1).troughs, QVector<QPointF>{QPointF(0.005, -65.0)});
    EXPECT_EQ(statisticsResults.at(1).passIndex, 1);
}

} // namespace
