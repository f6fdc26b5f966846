// Histogram: bins and spread against numpy, range edges, far-off values, and counts kept over
// a run until a reset.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "analysisoracles.h"
#include "drivenanalysis.h"
#include "histogrambins.h"
#include "histogramconsumer.h"

namespace {

TEST(HistogramBin, EdgesAndFarOffValues) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double x;
        int bin;
    } cases[] = {
        {-200.0, 0},  {-200.0001, 0}, {-1e300, 0}, {-inf, 0},  {std::nan(""), 0}, {-196.0, 1},
        {199.99, 99}, {200.0, 99},    {1e300, 99}, {inf, 99},  {0.0, 50},         {-0.0001, 49},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(histogramBin(c.x, -200.0, 4.0, 100), c.bin) << c.x;
    }
}

// Histograms of one voltage and one current channel, with the result signals counted.
struct HistogramRun {
    // Both cursors sit in item 0 of every sweep. The second is 1 << 30 frames in, beyond any item
    // fed here, so each sweep's window reaches to the item's end. The tests expect one result per
    // tuple.
    explicit HistogramRun(const DriveSetup& setup) : analysis(1, 1) {
        QObject::connect(&analysis, &HistogramConsumer::result, [this] { results++; });
        QObject::connect(&analysis, &HistogramConsumer::currentRangeEstimated,
                         [this](int, double lo, double hi) { currentSpread = {lo, hi}; });
        QObject::connect(&analysis, &HistogramConsumer::voltageRangeEstimated,
                         [this](int, double lo, double hi) { voltageSpread = {lo, hi}; });
        cursors = beginDriven(analysis, setup, {{0, 0}, {0, 1 << 30}});
    }
    // Filled by the connected lambdas: the number of result signals and the last spreads emitted,
    // in base units.
    Driven<HistogramConsumer> analysis;
    std::vector<std::shared_ptr<AnalysisCursor>> cursors;
    int results = 0;
    std::pair<double, double> currentSpread, voltageSpread;
};

// Frames for one voltage and one current channel, the voltage value first in each frame.
std::vector<double> interleave(const std::vector<double>& v, const std::vector<double>& i) {
    std::vector<double> values;
    for (size_t f = 0; f < v.size(); f++) {
        values.push_back(v[f]);
        values.push_back(i[f]);
    }
    return values;
}

TEST(HistogramRun, CountsAndSpreadEqualNumpyOverTheRun) {
    DriveSetup setup;
    setup.sweeps = 3;
    std::mt19937 generator(7);
    std::normal_distribution<double> voltage(-40.0, 120.0); // mV, range +-500, tails beyond it
    std::student_t_distribution<double> current(1.5);       // pA, range +-200, heavy tails
    HistogramRun run(setup);
    std::vector<double> allV, allI;
    for (int sweep = 0; sweep < 3; sweep++) {
        std::vector<double> v, i;
        for (int f = 0; f < 700; f++) {
            v.push_back(voltage(generator));
            i.push_back(current(generator) * 40.0);
        }
        v[0] = 500.0; // the maximum counts in the last bin
        // A current far below the range must still be counted, in bin 0, like every other value of
        // the run.
        i[1] = -1e300;
        allV.insert(allV.end(), v.begin(), v.end());
        allI.insert(allI.end(), i.begin(), i.end());
        // Each call feeds one sweep's tuple in the default 97-frame chunks.
        feedTuple(run.analysis, interleave(v, i), 2);
        EXPECT_EQ(run.results, sweep + 1);
    }
    // Counts accumulate over all three sweeps, so they are compared with the values of the whole
    // run. A current range of -200 to 200 over 100 bins gives minimum -200 and width 4.
    const HistogramConsumer::Result_t r = run.analysis.getResult();
    ASSERT_EQ(r.bins, 100);
    EXPECT_EQ(r.currentUnitText, "pA");
    EXPECT_EQ(r.voltageUnitText, "mV");
    EXPECT_EQ(r.voltagePrefix, 4);
    EXPECT_EQ(r.currentMinimum, -200.0);
    EXPECT_EQ(r.currentBinWidth, 4.0);

    struct Kind {
        const std::vector<double>& values;
        const std::vector<int>& counts;
        double min, max, scale;
        std::pair<double, double> spread;
    };
    // Each kind pairs the run's values with their counts, the range edges and the scale from range
    // units to base units. Voltage bins are 10 wide and current bins 4.
    for (const Kind& kind : {Kind{allV, r.voltageCounts, -500.0, 500.0, 1e-3, run.voltageSpread},
                             Kind{allI, r.currentCounts, -200.0, 200.0, 1e-12, run.currentSpread}}) {
        QString error;
        QJsonObject request{{"kind", "histogram"}, {"min", kind.min}, {"max", kind.max},
                            {"values", jsonNumbers(kind.values)}};
        const QJsonDocument counts = askOracle(request, error);
        ASSERT_TRUE(counts.isObject()) << error.toStdString();
        const std::vector<double> expected = numbersOf(counts.object()["counts"]);
        ASSERT_EQ(expected.size(), 100u);
        for (int b = 0; b < 100; b++) {
            EXPECT_EQ(kind.counts[static_cast<size_t>(b)], expected[static_cast<size_t>(b)]) << "bin " << b;
        }
        QJsonArray countArray;
        for (int c : kind.counts) {
            countArray.append(c);
        }
        // The oracle picks a lower and an upper bin from the counts and their total. The emitted
        // spread must be those bins' centres, min + (bin + 0.5) * width, times the scale.
        const QJsonDocument bins =
            askOracle({{"kind", "spread"}, {"counts", countArray}, {"total", static_cast<int>(kind.values.size())}}, error);
        ASSERT_TRUE(bins.isObject()) << error.toStdString();
        const double width = (kind.max - kind.min) / 100;
        EXPECT_DOUBLE_EQ(kind.spread.first, (kind.min + (bins.object()["lower"].toInt() + 0.5) * width) * kind.scale);
        EXPECT_DOUBLE_EQ(kind.spread.second, (kind.min + (bins.object()["upper"].toInt() + 0.5) * width) * kind.scale);
    }

    // A live change resets the counts.
    run.analysis.onChannelSelected(0);
    // The empty caught-up pass gives the run a round after the change before the counts are read.
    // All 100 voltage bins must then be zero.
    run.analysis.pass(HookCaughtUp, {});
    const HistogramConsumer::Result_t cleared = run.analysis.getResult();
    EXPECT_EQ(std::count(cleared.voltageCounts.begin(), cleared.voltageCounts.end(), 0), 100);
}

TEST(HistogramRun, OneBinDataGiveThatCentreTwice) {
    DriveSetup setup;
    HistogramRun run(setup);
    feedTuple(run.analysis, interleave(std::vector<double>(600, 13.2), std::vector<double>(600, -7.0)), 2);
    ASSERT_EQ(run.results, 1);
    // 13.2 mV falls in bin floor(513.2 / 10) = 51, centred at 15 mV. -7 pA falls in bin floor(193
    // / 4) = 48, centred at -6 pA. With all counts in one bin, the lower and upper edges coincide.
    EXPECT_DOUBLE_EQ(run.voltageSpread.first, (-500.0 + 51.5 * 10.0) * 1e-3);
    EXPECT_DOUBLE_EQ(run.voltageSpread.second, run.voltageSpread.first);
    EXPECT_DOUBLE_EQ(run.currentSpread.first, (-200.0 + 48.5 * 4.0) * 1e-12);
    EXPECT_DOUBLE_EQ(run.currentSpread.second, run.currentSpread.first);
}

// Two sweeps. The 499 frames of the first give no result, and after one more frame the result
// counts all 500 voltage values. Value 1.0 falls in bin floor(501 / 10) = 50.
TEST(HistogramRun, ShortWindowJoinsTheNext) {
    DriveSetup setup;
    setup.sweeps = 2;
    HistogramRun run(setup);
    feedTuple(run.analysis, interleave(std::vector<double>(499, 1.0), std::vector<double>(499, 1.0)), 2);
    EXPECT_EQ(run.results, 0);
    feedTuple(run.analysis, interleave(std::vector<double>(1, 1.0), std::vector<double>(1, 1.0)), 2);
    EXPECT_EQ(run.results, 1);
    const HistogramConsumer::Result_t r = run.analysis.getResult();
    EXPECT_EQ(r.voltageCounts[50], 500);
}

TEST(HistogramSpread, CumulativeRule) {
    // 20 counted values: lo = 1, hi = 19.
    std::vector<int> counts(100, 0);
    // Bin 3 is the first whose running count, 1, reaches lo, so it is the lower bin. The 18 values
    // in bin 10 lie between the two edges.
    counts[3] = 1;
    counts[10] = 18;
    counts[90] = 1;
    const HistogramSpread s = histogramSpread(counts, 20);
    EXPECT_EQ(s.lowerBin, 3);
    EXPECT_EQ(s.upperBin, 90); // 19 counted before bin 90, at most hi
}

} // namespace
