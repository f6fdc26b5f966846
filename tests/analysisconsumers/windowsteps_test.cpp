// The window steps of the I/V graph, voltage tracking, AP threshold and AP statistics analyses
// on hand-made windows: modes and ties, the PID rule, thresholds, peaks and troughs.
#include <gtest/gtest.h>

#include <QVector>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "apstatisticswindow.h"
#include "apthresholdwindow.h"
#include "ivwindow.h"
#include "voltagetrackingpid.h"

namespace {

// These are the start values an empty window is expected to leave for the maximum and the minimum.
constexpr double Max = std::numeric_limits<double>::max();
constexpr double Lowest = std::numeric_limits<double>::lowest();

// A window of `channels` values a frame holding `voltages` at `vOffset` and `currents` at
// `iOffset` (as many frames as voltages); every other value is a decoy.
QVector<double> windowOf(int channels, int vOffset, const std::vector<double>& voltages, int iOffset = -1,
                         const std::vector<double>& currents = {}) {
    // Every slot starts as the decoy 1e6. Frame k's voltage sits at k × channels + vOffset, so
    // windowOf(8, 3, {-10, -20}) writes indices 3 and 11.
    QVector<double> w(static_cast<int>(voltages.size()) * channels, 1e6);
    for (size_t k = 0; k < voltages.size(); k++) {
        w[static_cast<int>(k) * channels + vOffset] = voltages[k];
        if (iOffset >= 0) {
            // at() throws if fewer currents than voltages are given.
            w[static_cast<int>(k) * channels + iOffset] = currents.at(k);
        }
    }
    return w;
}

// x is the mean voltage, -25. Peak means the current farthest from the mean current, and ties go
// to the earlier frame.
TEST(IvWindowPoint, ModesTiesAndChannels) {
    struct Case {
        std::string name;
        int mode;
        std::vector<double> currents;
        double y;
        // -0.0 and 0.0 compare equal, so only the sign bit shows which was picked: {-1, -0.0, 0.0,
        // -3} must give -0.0 under maximum.
        bool negativeZero; // the sign of a zero y tells which of equal values was taken
    };
    const Case cases[] = {
        {"average", IvAverage, {1, 1, 4, -2}, 1.0, false},
        {"maximum", IvMaximum, {1, 1, 4, -2}, 4.0, false},
        {"minimum", IvMinimum, {1, 1, 4, -2}, -2.0, false},
        {"peak: 4 and -2 lie 3 from the mean 1, the first wins", IvPeak, {1, 1, 4, -2}, 4.0, false},
        {"peak: -2 first this time", IvPeak, {1, -2, 4, 1}, -2.0, false},
        {"maximum: the first of equal highs", IvMaximum, {-1, -0.0, 0.0, -3}, 0.0, true},
        {"minimum: the first of equal lows", IvMinimum, {1, 0.0, -0.0, 3}, 0.0, false},
        {"peak of equal values: the first", IvPeak, {-0.0, 0.0, 0.0, 0.0}, 0.0, true},
    };
    // Four voltage and four current channels, the fourth of each.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QVector<double> w = windowOf(8, 3, {-10, -20, -30, -40}, 7, c.currents);
        // Starting at (99, 99) makes a point that was never written visible.
        QPointF p(99, 99);
        ASSERT_TRUE(ivWindowPoint(w, 8, 3, 7, c.mode, p));
        EXPECT_DOUBLE_EQ(p.x(), -25.0);
        EXPECT_DOUBLE_EQ(p.y(), c.y);
        if (c.y == 0.0) {
            EXPECT_EQ(std::signbit(p.y()), c.negativeZero);
        }
    }
}

TEST(IvWindowPoint, UnknownModesMakeNoPointAndEmptyWindowsTheStartValues) {
    const QVector<double> w = windowOf(2, 0, {1, 2}, 1, {3, 4});
    // Modes outside 0 to 3 must return false and leave p as it was.
    for (int mode : {-1, 4, 100}) {
        QPointF p(5, 6);
        EXPECT_FALSE(ivWindowPoint(w, 2, 0, 1, mode, p)) << mode;
        EXPECT_EQ(p, QPointF(5, 6));
    }
    const QVector<double> empty;
    // starts[mode] is the y an empty window is expected to give for modes 0 to 3. x is NaN in
    // every mode.
    const double starts[] = {std::nan(""), Lowest, Max, 0.0};
    for (int mode = 0; mode < 4; mode++) {
        SCOPED_TRACE(mode);
        QPointF p;
        ASSERT_TRUE(ivWindowPoint(empty, 2, 0, 1, mode, p));
        EXPECT_TRUE(std::isnan(p.x()));
        if (std::isnan(starts[mode])) {
            EXPECT_TRUE(std::isnan(p.y()));
        } else {
            EXPECT_EQ(p.y(), starts[mode]);
        }
    }
}

// u = kd * d + ki * integral + kp * e with the gains 1.0, 0.2 and 0.05.
double firstWindowControl(double error, int frames, double rate) {
    // Only error, frames and rate appear here, because on the first window the previous error and
    // integral are zero. For error −10, 10 frames at 1000 Hz: −10 + 0.2 × (−0.1) + 0.05 × (−1000)
    // = −60.02.
    return error + 0.2 * (error * frames / rate) + 0.05 * (error * rate / frames);
}

void expectRelative(double actual, double expected) {
    // The tolerance is relative, so an expected value of zero would require an exact match.
    EXPECT_NEAR(actual, expected, 1e-12 * std::fabs(expected)) << actual << " against " << expected;
}

TEST(VoltageTrackingPid, FirstWindowFollowsThePidRuleOnTheLastFourFifths) {
    struct Case {
        int channels, offset, frames;
        double rate;
    };
    for (const Case c : {Case{2, 0, 10, 1000.0}, Case{3, 1, 25, 20000.0}, Case{16, 5, 1000, 50000.0}}) {
        SCOPED_TRACE(testing::Message() << c.channels << " channels, " << c.frames << " frames");
        // The first fifth far off, the rest averaging -60.
        std::vector<double> v;
        // The multiplication before the integer divisions gives 10 × 2 / 5 / 2 = 2, 25 × 3 / 5 / 3
        // = 5 and 1000 × 16 / 5 / 16 = 200 skipped frames.
        const int skipped = c.frames * c.channels / 5 / c.channels;
        for (int k = 0; k < c.frames; k++) {
            v.push_back(k < skipped ? 500.0 : (k % 2 == 0 ? -55.0 : -65.0));
        }
        // An odd count of alternating −55/−65 frames would not average exactly −60, so the last
        // frame is set to −60.
        if ((c.frames - skipped) % 2 == 1) {
            v.back() = -60.0;
        }
        VoltageTrackingPid pid;
        // The setpoint is −70, so a mean of −60 gives an error of −70 − (−60) = −10.
        const VoltageTrackingStep_t s = pid.step(windowOf(c.channels, c.offset, v), c.channels, c.offset, -70.0, c.rate);
        expectRelative(s.meanVoltage, -60.0);
        expectRelative(s.error, -10.0);
        const double u = firstWindowControl(-10.0, c.frames, c.rate);
        expectRelative(s.controlCurrent, u);
        // With no earlier output, the change equals the whole output.
        expectRelative(s.controlCurrentChange, u);
        expectRelative(s.errorIntegral, -10.0 * c.frames / c.rate);
        expectRelative(s.derivative, -10.0 * c.rate / c.frames);

        // The second window carries the integral, the previous error and the last output.
        const VoltageTrackingStep_t t =
            pid.step(windowOf(c.channels, c.offset, std::vector<double>(c.frames, -66.0)), c.channels, c.offset, -70.0,
                     c.rate);
        // Error -4, after -10.
        const double integral = -10.0 * c.frames / c.rate - 4.0 * c.frames / c.rate;
        // The mean −66 gives error −4. The derivative term uses (−4 − (−10)) × rate / frames, and
        // the integral adds −4 × frames / rate to the first window's.
        const double u2 = -4.0 + 0.2 * integral + 0.05 * (6.0 * c.rate / c.frames);
        expectRelative(t.controlCurrent, u2);
        expectRelative(t.controlCurrentChange, u2 - u);
    }
}

TEST(VoltageTrackingPid, AWindowWithoutFramesKeepsNanInTheIntegralUntilAReset) {
    VoltageTrackingPid pid;
    const QVector<double> good = windowOf(2, 0, std::vector<double>(10, -60.0));
    pid.step(good, 2, 0, -70.0, 1000.0);
    // A window without frames yields NaN for the mean, the error and the integral.
    const VoltageTrackingStep_t empty = pid.step(QVector<double>(), 2, 0, -70.0, 1000.0);
    EXPECT_TRUE(std::isnan(empty.meanVoltage));
    EXPECT_TRUE(std::isnan(empty.error));
    EXPECT_TRUE(std::isnan(empty.errorIntegral));
    const VoltageTrackingStep_t after = pid.step(good, 2, 0, -70.0, 1000.0);
    EXPECT_DOUBLE_EQ(after.meanVoltage, -60.0);
    // The integral keeps the NaN, since NaN plus anything is NaN, and so the output stays NaN even
    // though the mean is valid again.
    EXPECT_TRUE(std::isnan(after.errorIntegral));
    EXPECT_TRUE(std::isnan(after.controlCurrent));
    pid.reset();
    const VoltageTrackingStep_t fresh = pid.step(good, 2, 0, -70.0, 1000.0);
    // After reset the first-window rule applies again, e.g. −60.02 here.
    expectRelative(fresh.controlCurrent, firstWindowControl(-10.0, 10, 1000.0));
}

TEST(ApThresholdWindow, StrictlyAboveTheFirstOfEqualHighsAndEmptyWindows) {
    struct Case {
        std::string name;
        double threshold;
        std::vector<double> voltages;
        bool detected;
        int maximumFrame;
    };
    // A maximum equal to the threshold is not detected; it must be strictly above. Among equal
    // highs, the earlier frame's maximum is kept.
    const Case cases[] = {
        {"a maximum at the threshold is not above it", 10.0, {-5, 10, 3}, false, 1},
        {"just above it", 9.999, {-5, 10, 3}, true, 1},
        {"the earlier of two equal highs", -100.0, {1, 5, 3, 5}, true, 1},
        {"all below", 50.0, {-70, -60, -65}, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> currents;
        for (size_t k = 0; k < c.voltages.size(); k++) {
            // Currents of 100 + k tie currentAtMaximum to the frame number.
            currents.push_back(100.0 + k);
        }
        ApThresholdResult_t r;
        apThresholdWindow(windowOf(8, 3, c.voltages, 7, currents), 8, 3, 7, c.threshold, 0.5, r);
        ASSERT_EQ(r.trace.size(), static_cast<int>(c.voltages.size()));
        for (int k = 0; k < r.trace.size(); k++) {
            // Time is frame × 0.5, the last argument being the time per frame.
            EXPECT_EQ(r.trace[k], QPointF(0.5 * k, c.voltages[static_cast<size_t>(k)]));
        }
        EXPECT_EQ(r.detected, c.detected);
        EXPECT_EQ(r.maximum, QPointF(0.5 * c.maximumFrame, c.voltages[static_cast<size_t>(c.maximumFrame)]));
        EXPECT_EQ(r.currentAtMaximum, 100.0 + c.maximumFrame);
        EXPECT_EQ(r.passIndex, -1) << "the pass index is the caller's";
    }
    // An empty window keeps the time and current of the last maximum.
    ApThresholdResult_t r;
    // The maximum 30 lies at frame 1, which gives time 0.1 and current 8.
    apThresholdWindow(windowOf(2, 0, {0, 30, 1}, 1, {7, 8, 9}), 2, 0, 1, 0.0, 0.1, r);
    apThresholdWindow(QVector<double>(), 2, 0, 1, 0.0, 0.1, r);
    EXPECT_TRUE(r.trace.isEmpty());
    EXPECT_FALSE(r.detected);
    EXPECT_DOUBLE_EQ(r.maximum.x(), 0.1);
    // Only the maximum's y resets to Lowest; its x and the current stay at the last maximum's
    // values.
    EXPECT_EQ(r.maximum.y(), Lowest);
    EXPECT_EQ(r.currentAtMaximum, 8.0);
}

struct ApCase {
    std::string name;
    double detection, activation;
    std::vector<double> voltages;
    // Both vectors hold frame indices into the window.
    std::vector<int> peaks, troughs; // frames
};

// head is taken by value, so the caller's vector is left unchanged.
std::vector<double> joined(std::vector<double> head, int count, double value) {
    head.insert(head.end(), static_cast<size_t>(count), value);
    return head;
}

TEST(ApStatisticsWindow, PeaksAndTroughsOfCompleteActionPotentials) {
    // The rise crosses 0 at frame 1, peaks at 30 in frame 2, and falls below −50 at frame 4 with
    // the trough −65 at frame 5. Eleven trailing frames complete the action potential, while ten
    // are not enough.
    const std::vector<double> fixture{-70, 10, 30, 20, -60, -65};
    const ApCase cases[] = {
        {"one complete action potential", 0, -50, joined(fixture, 11, -64), {2}, {5}},
        {"ten samples after the trough are not enough", 0, -50, joined(fixture, 10, -64), {}, {}},
        {"a start while falling keeps the one before",
         0,
         -50,
         joined({-70, 10, 30, -60, -65, -64, -64, -64, 20, 40, -60, -70}, 11, -69),
         {2, 9},
         {4, 11}},
        {"a start while falling, the second never completes",
         0,
         -50,
         {-70, 10, 30, -60, -65, -64, 20, 40, -60, -70, -69},
         {2},
         {4}},
        {"equal values replace neither peak nor trough",
         0,
         -50,
         joined({-70, 10, 30, 30, -60, -65, -65}, 10, -64),
         {2},
         {5}},
        {"the crossing samples are neither", 0, -50, joined({-70, 50, 40, -80, -70}, 11, -60), {2}, {4}},
        {"an action potential still rising at the end is dropped", 0, -50, {-70, 10, 30}, {}, {}},
        {"thresholds at 0: every rise above 0", 0, 0, joined({-1, 1, 2, -1, -2}, 11, -2), {2}, {4}},
    };
    for (const ApCase& c : cases) {
        SCOPED_TRACE(c.name);
        ApStatisticsResult_t r;
        // Filled by an earlier window: everything but the pass index is replaced.
        r.peaks = {QPointF(1, 1)};
        r.peakIndices = {9};
        r.passIndex = 4;
        // Each frame spans 0.25 time units, matching the trace's x values.
        apStatisticsWindow(windowOf(8, 3, c.voltages), 8, 3, c.detection, c.activation, 0.25, r);
        ASSERT_EQ(r.trace.size(), static_cast<int>(c.voltages.size()));
        for (int k = 0; k < r.trace.size(); k++) {
            ASSERT_EQ(r.trace[k], QPointF(0.25 * k, c.voltages[static_cast<size_t>(k)]));
        }
        EXPECT_EQ(std::vector<int>(r.peakIndices.begin(), r.peakIndices.end()), c.peaks);
        EXPECT_EQ(std::vector<int>(r.troughIndices.begin(), r.troughIndices.end()), c.troughs);
        ASSERT_EQ(r.peaks.size(), r.peakIndices.size());
        ASSERT_EQ(r.troughs.size(), r.troughIndices.size());
        for (int a = 0; a < r.peaks.size(); a++) {
            // Each peak and trough point must be the trace point at its index.
            EXPECT_EQ(r.peaks[a], r.trace[r.peakIndices[a]]);
            EXPECT_EQ(r.troughs[a], r.trace[r.troughIndices[a]]);
        }
        EXPECT_EQ(r.passIndex, 4);
    }
}

} // namespace
