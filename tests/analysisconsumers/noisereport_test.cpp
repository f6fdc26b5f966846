// Noise report: window moments against numpy, flat windows, and the half-second rule on a
// driven run.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "analysisoracles.h"
#include "drivenanalysis.h"
#include "noisemoments.h"
#include "noisereportconsumer.h"

namespace {

// A window of `frames` frames; channel h has level levels[h] and gaussian noise noises[h].
QVector<double> noisyWindow(int frames, const std::vector<double>& levels, const std::vector<double>& noises,
                            unsigned seed) {
    // Values are interleaved frame by frame, one per channel in the order of `levels`. All
    // channels draw from one generator, so a seed always yields the same window.
    std::mt19937 generator(seed);
    std::normal_distribution<double> gauss;
    QVector<double> w;
    for (int f = 0; f < frames; f++) {
        for (size_t h = 0; h < levels.size(); h++) {
            w.append(levels[h] + noises[h] * gauss(generator));
        }
    }
    return w;
}

// Relative error of a against b. The 1e-300 floor keeps a zero b from dividing by zero.
double relativeError(double a, double b) {
    return std::abs(a - b) / std::max(std::abs(b), 1e-300);
}

TEST(NoiseWindowMoments, EqualNumpyMeanAndStd) {
    struct Case {
        int nV, nI;
        std::vector<double> levels, noises; // range units
    };
    // The second case spreads levels from 1e-6 to 1e3 and noises down to 1e-7 over eight channels.
    // Each channel's moments must still match numpy to 1e-9 relative.
    const std::vector<Case> cases = {
        {1, 1, {-65.0, 12.5}, {0.01, 3.0}}, // -65 mV with 10 uV of noise, pA currents
        {4, 4, {-65.0, 0.3, 1e3, -2e-3, 0.0, -150.0, 7.5, 1e-6}, {0.01, 0.2, 5.0, 1e-4, 1.0, 0.001, 2.0, 1e-7}},
    };
    QJsonArray windows;
    std::vector<NoiseMoments> computed;
    unsigned seed = 1;
    for (const Case& c : cases) {
        // 25000 frames per window, with a different seed per case. Both windows go to the oracle
        // in one request, and the answer array follows case order.
        const QVector<double> w = noisyWindow(25000, c.levels, c.noises, seed++);
        computed.push_back(noiseWindowMoments(w, c.nV, c.nI));
        windows.append(QJsonObject{{"nV", c.nV}, {"nI", c.nI}, {"values", jsonNumbers(w)}});
    }
    QString error;
    const QJsonDocument answer = askOracle({{"kind", "moments"}, {"windows", windows}}, error);
    ASSERT_TRUE(answer.isArray()) << error.toStdString();
    for (size_t k = 0; k < cases.size(); k++) {
        const std::vector<double> means = numbersOf(answer.array().at(static_cast<int>(k)).toObject()["means"]);
        const std::vector<double> stds = numbersOf(answer.array().at(static_cast<int>(k)).toObject()["stds"]);
        const NoiseMoments& m = computed[k];
        const int nV = cases[k].nV;
        ASSERT_EQ(means.size(), static_cast<size_t>(nV + cases[k].nI));
        for (size_t h = 0; h < means.size(); h++) {
            SCOPED_TRACE(testing::Message() << "case " << k << " channel " << h);
            // The oracle lists voltages first, then currents, so oracle channel h maps to voltage
            // h or to current h - nV.
            const bool voltage = static_cast<int>(h) < nV;
            const int at = voltage ? static_cast<int>(h) : static_cast<int>(h) - nV;
            EXPECT_LT(relativeError(voltage ? m.voltageMeans[at] : m.currentMeans[at], means[h]), 1e-9);
            EXPECT_LT(relativeError(voltage ? m.voltageStds[at] : m.currentStds[at], stds[h]), 1e-9);
        }
    }
}

// Equality is exact here: a window of one repeated value must give that very value as its mean and
// exactly 0 as its deviation, for one, two and eight channels of each kind.
TEST(NoiseWindowMoments, FlatWindowsGiveTheirValueAndNoDeviation) {
    for (double level : {0.3, -65.2, 13.2}) {
        for (int channels : {1, 2, 8}) {
            SCOPED_TRACE(testing::Message() << level << " on " << channels << " channels");
            // 25000 frames of 2 * channels values each.
            const QVector<double> w(25000 * 2 * channels, level);
            const NoiseMoments m = noiseWindowMoments(w, channels, channels);
            for (int h = 0; h < channels; h++) {
                EXPECT_EQ(m.voltageMeans[h], level);
                EXPECT_EQ(m.voltageStds[h], 0.0);
                EXPECT_EQ(m.currentMeans[h], level);
                EXPECT_EQ(m.currentStds[h], 0.0);
            }
        }
    }
}

TEST(NoiseWindowMoments, NoWholeFrameGivesNaN) {
    // A single value with one voltage and one current channel is less than a frame. Each channel
    // still gets a mean and a deviation, and they are NaN.
    const NoiseMoments m = noiseWindowMoments(QVector<double>{1.0}, 1, 1);
    ASSERT_EQ(m.voltageMeans.size(), 1);
    EXPECT_TRUE(std::isnan(m.voltageMeans[0]));
    EXPECT_TRUE(std::isnan(m.currentStds[0]));
}

// A noise report on one voltage and one current channel, its results kept.
struct NoiseRun {
    // The second cursor lies 1 << 30 frames in, beyond the item, so each sweep's window ends at
    // the item's end.
    explicit NoiseRun(const DriveSetup& setup) : analysis(1, 1) {
        QObject::connect(&analysis, &NoiseReportConsumer::result,
                         [this](const NoiseReportConsumer::Result_t& r) { results.push_back(r); });
        cursors = beginDriven(analysis, setup, {{0, 0}, {0, 1 << 30}});
    }
    Driven<NoiseReportConsumer> analysis;
    std::vector<std::shared_ptr<AnalysisCursor>> cursors;
    std::vector<NoiseReportConsumer::Result_t> results;
};

// Voltage alternates between v and v + 1 frame by frame, while current stays at i. The half-second
// cases depend only on the number of frames.
std::vector<double> frames(int n, double v, double i) {
    std::vector<double> values;
    for (int f = 0; f < n; f++) {
        values.push_back(v + (f % 2));
        values.push_back(i);
    }
    return values;
}

TEST(NoiseReportRun, HalfASecondOfDataMakesAResult) {
    // Windows are whole sweeps: cursor B lies beyond the item and is reached at its end.
    struct Case {
        double rate;
        std::vector<int> windows; // frames of each sweep's window
        std::vector<size_t> resultsAfter; // results counted after each window
    };
    // Results follow accumulated time, not window count. At 1000 Hz, two 300-frame windows give
    // one result only after 600 frames, and 500 frames alone give one. At 20 kHz, 10000 frames are
    // half a second.
    const std::vector<Case> cases = {
        {1000.0, {300, 300}, {0, 1}},        // two 0.3 s windows: one result over 0.6 s
        {1000.0, {500, 499, 500}, {1, 1, 2}}, // exactly half a second, and a frame fewer
        {20000.0, {10000, 9999}, {1, 1}},
        {1001.0, {501, 500}, {1, 1}},         // qRound(500.5) = 501
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        DriveSetup setup;
        setup.rate = c.rate;
        // One sweep per window, so each feedTuple call is one sweep's window.
        setup.sweeps = static_cast<int>(c.windows.size());
        NoiseRun run(setup);
        for (size_t k = 0; k < c.windows.size(); k++) {
            feedTuple(run.analysis, frames(c.windows[k], -65.0, 10.0), 2);
            EXPECT_EQ(run.results.size(), c.resultsAfter[k]) << "after window " << k;
        }
    }
}

TEST(NoiseReportRun, LongWindowReportsEachFreshStretchBeyondTheEarlyResultFrames) {
    // 70,000 frames at 1 kHz in chunks of 1000: results once the buffer exceeds 32,000 frames
    // (at 33,000 and 66,000), then the rest at the item's end.
    DriveSetup setup;
    NoiseRun run(setup);
    std::vector<double> values;
    for (int f = 0; f < 70000; f++) {
        // Three stretches of different constant voltage. Each result's mean must equal its own
        // stretch's level with zero deviation, so no result may mix in frames of an earlier one.
        values.push_back(f < 33000 ? 1.0 : f < 66000 ? 2.0 : 3.0);
        values.push_back(0.0);
    }
    feedTuple(run.analysis, values, 2, 1000);
    ASSERT_EQ(run.results.size(), 3u);
    for (int k = 0; k < 3; k++) {
        EXPECT_EQ(run.results[static_cast<size_t>(k)].voltageMeans[0].value, k + 1.0);
        EXPECT_EQ(run.results[static_cast<size_t>(k)].voltageStds[0].value, 0.0);
    }
}

TEST(NoiseReportRun, ResultInTheAppliedRangesWithEveryChannel) {
    DriveSetup setup;
    setup.voltageRange = {-1.0, 1.0, 0.001, 5, "V"};
    setup.currentRange = {-20.0, 20.0, 0.001, 2, "A"};
    // Driven takes currents first: three current and two voltage channels. Each frame holds five
    // values, the two voltages first.
    Driven<NoiseReportConsumer> analysis(3, 2);
    std::vector<NoiseReportConsumer::Result_t> results;
    QObject::connect(&analysis, &NoiseReportConsumer::result,
                     [&](const NoiseReportConsumer::Result_t& r) { results.push_back(r); });
    // A 600-frame window, half a second at the default 1000 Hz. The 700 frames arrive in 64-frame
    // chunks, the last one answered with HookProtocolEnded, and exactly one result is expected.
    const auto cursors = beginDriven(analysis, setup, {{0, 0}, {0, 600}});
    std::vector<double> values;
    for (int f = 0; f < 700; f++) {
        for (double x : {0.1, 0.2, 1.0, 2.0, 3.0}) {
            // Each value swings by 0.5 around its level frame by frame, so over an even number of
            // frames the mean is the level and the deviation 0.5.
            values.push_back(x + (f % 2 ? 0.5 : -0.5));
        }
    }
    feedTuple(analysis, values, 5, 64, HookProtocolEnded);
    ASSERT_EQ(results.size(), 1u);
    const NoiseReportConsumer::Result_t& r = results.front();
    ASSERT_EQ(r.voltageMeans.size(), 2);
    ASSERT_EQ(r.currentStds.size(), 3);
    EXPECT_NEAR(r.voltageMeans[1].value, 0.2, 1e-12);
    // Prefix and unit text are those of the applied ranges: prefix 5 and "V" for voltage, prefix 2
    // and "A" for current.
    EXPECT_EQ(r.voltageMeans[1].prefix, 5);
    EXPECT_EQ(r.voltageMeans[1].unit, "V");
    EXPECT_NEAR(r.currentMeans[2].value, 3.0, 1e-12);
    EXPECT_NEAR(r.currentStds[0].value, 0.5, 1e-12);
    EXPECT_EQ(r.currentStds[0].prefix, 2);
    EXPECT_EQ(r.currentStds[0].unit, "A");
}

// Queued connections can carry only types registered with Qt's meta-type system. A nonzero id
// shows that, once an analysis exists, all three result types are known under these names.
TEST(NoiseReportRun, ResultTravelsQueuedUnderItsName) {
    Driven<NoiseReportConsumer> analysis(1, 1);
    EXPECT_NE(QMetaType::type("NoiseReportConsumer::Result_t"), 0);
    EXPECT_NE(QMetaType::type("ResistanceEstimationConsumer::Result_t"), 0);
    EXPECT_NE(QMetaType::type("MembraneTestConsumer::Result_t"), 0);
}

} // namespace
