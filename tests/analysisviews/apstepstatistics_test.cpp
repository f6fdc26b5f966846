/*
 * Checks apStepStatistics, which turns one step's trace, with its peak and trough indices, into
 * per-AP slopes and durations, peak-to-peak intervals, their means, and point lists for drawing.
 * Expected values come from triangular spikes whose rise and fall rates are known exactly, and
 * from short hand-written 1 ms traces that put a level just out of reach or leave a scan without a
 * rise. Together the tests fix the rules for levels not crossed, for steps with one or no AP, and
 * for indices outside the trace.
 */
#include "apstepstatistics.h"

#include "apfixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The tolerance scales with the expected value, so an expected 0 demands an exact 0.
void expectRelative(double actual, double expected) {
    EXPECT_NEAR(actual, expected, std::abs(expected) * 1e-12) << "expected " << expected;
}

TEST(ApStepStatistics, TriangularSpikesGiveRatesDurationsAndIntervals) {
    struct Case {
        const char* name;
        double activation;
        double from, to, p1, p2;
        SpikeTrain train;
    };
    // A second shape with another sample step, a 125 mV amplitude and four unequal holds. Its
    // periods differ, so the mean of the frequencies differs from one over the mean period.
    SpikeTrain wide;
    wide.dt = 2e-5;
    wide.peak = 45.0;
    wide.trough = -80.0;
    wide.rise = 25;
    wide.fall = 125;
    wide.holds = {12, 300, 11, 40};
    const Case cases[] = {
        {"default fractions", -50.0, 0.1, 0.9, 0.3, 0.7, SpikeTrain()},
        {"other fractions", -60.0, 0.25, 0.75, 0.1, 0.95, wide},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ApStatisticsResult_t r = c.train.result();
        const ApStepStatistics s = apStepStatistics(r, c.activation, c.from, c.to, c.p1, c.p2);
        const int n = c.train.holds.size();
        ASSERT_EQ(s.slopes.size(), n);
        ASSERT_EQ(s.maxSlopes.size(), n);
        ASSERT_EQ(s.firstApds.size(), n);
        ASSERT_EQ(s.secondApds.size(), n);
        // n APs give n - 1 intervals.
        ASSERT_EQ(s.periods.size(), n - 1);
        ASSERT_EQ(s.frequencies.size(), n - 1);
        const double amplitude = c.train.peak - c.train.trough;
        for (int k = 0; k < n; ++k) {
            expectRelative(s.slopes[k], c.train.riseRate());
            expectRelative(s.maxSlopes[k], c.train.riseRate());
            // A straight fall covers fraction p of the amplitude in p x amplitude / fallRate
            // seconds. For the default train, 0.3 x 100 mV at 25000 mV/s gives 1.2 ms.
            expectRelative(s.firstApds[k], c.p1 * amplitude / c.train.fallRate());
            expectRelative(s.secondApds[k], c.p2 * amplitude / c.train.fallRate());
        }
        double periodSum = 0.0;
        double frequencySum = 0.0;
        for (int k = 0; k < n - 1; ++k) {
            const double period = r.peaks[k + 1].x() - r.peaks[k].x();
            expectRelative(s.periods[k], period);
            expectRelative(s.frequencies[k], 1.0 / period);
            periodSum += period;
            frequencySum += 1.0 / period;
        }
        // Means are plain averages of the per-interval values, so the mean frequency averages
        // 1/period rather than inverting the mean period.
        expectRelative(s.meanPeriod, periodSum / (n - 1));
        expectRelative(s.meanFrequency, frequencySum / (n - 1));
        expectRelative(s.meanSlope, c.train.riseRate());
        expectRelative(s.meanMaxSlope, c.train.riseRate());
        expectRelative(s.meanFirstApd, c.p1 * amplitude / c.train.fallRate());
        expectRelative(s.meanSecondApd, c.p2 * amplitude / c.train.fallRate());
    }
}

TEST(ApStepStatistics, DrawingsFollowTheSpikes) {
    const SpikeTrain train;
    const ApStatisticsResult_t r = train.result();
    const double activation = -50.0;
    const ApStepStatistics s = apStepStatistics(r, activation, 0.1, 0.9, 0.3, 0.7);
    // One APD drawing per AP. Slope drawings alternate triangle then tangent, two per AP, and the
    // frequency staircase has two points per interval.
    ASSERT_EQ(s.apdDrawings.size(), 3);
    ASSERT_EQ(s.slopeDrawings.size(), 6);
    ASSERT_EQ(s.frequencyPoints.size(), 4);
    // Staircase from peak to peak: full height, then 0.9 of the second interval's first peak.
    EXPECT_EQ(s.frequencyPoints[0], QPointF(r.peaks[0].x(), 30.0));
    EXPECT_EQ(s.frequencyPoints[1], QPointF(r.peaks[1].x(), 30.0));
    EXPECT_EQ(s.frequencyPoints[2], QPointF(r.peaks[1].x(), 27.0));
    EXPECT_EQ(s.frequencyPoints[3], QPointF(r.peaks[2].x(), 27.0));
    for (int k = 0; k < 3; ++k) {
        const QVector<QPointF>& apd = s.apdDrawings[k];
        ASSERT_EQ(apd.size(), 9);
        EXPECT_EQ(apd[0], r.peaks[k]);
        // The horizontal segment from apd[1] to apd[2] is exactly as long as the first duration.
        EXPECT_DOUBLE_EQ(apd[2].x() - apd[1].x(), s.firstApds[k]);
        EXPECT_DOUBLE_EQ(apd[1].y(), 0.0);    // 30 - 0.3 x 100
        EXPECT_DOUBLE_EQ(apd[5].y(), -40.0);  // 30 - 0.7 x 100
        EXPECT_EQ(apd[8], r.troughs[k]);
        const QVector<QPointF>& triangle = s.slopeDrawings[2 * k];
        ASSERT_EQ(triangle.size(), 4);
        EXPECT_DOUBLE_EQ(triangle[0].y(), -42.0);  // -50 + 0.1 x 80
        EXPECT_DOUBLE_EQ(triangle[1].y(), 22.0);   // -50 + 0.9 x 80
        EXPECT_EQ(triangle[3], triangle[0]);
        // On a straight rise the tangent runs along it, from the activation level to the peak.
        const QVector<QPointF>& tangent = s.slopeDrawings[2 * k + 1];
        ASSERT_EQ(tangent.size(), 2);
        EXPECT_NEAR(tangent[1].x(), r.peaks[k].x(), 1e-12);
        EXPECT_DOUBLE_EQ(tangent[1].y(), 30.0);
        // The tangent starts 80 mV below the peak, running from -50 to 30 mV at the rise rate.
        EXPECT_NEAR(tangent[0].x(), r.peaks[k].x() - 80.0 / train.riseRate(), 1e-12);
        EXPECT_DOUBLE_EQ(tangent[0].y(), activation);
    }
}

TEST(ApStepStatistics, LevelsNotCrossedCountZero) {
    // Peak 30 at frame 4, trough -70 at frame 6. The rise reaches 0 before the peak, below the
    // upper slope level 22; the fall passes 20 (APD10) but not -40 (APD70) before the trough.
    const ApStatisticsResult_t r = handResult({-70, -60, -30, 0, 30, 10, -70, -70}, {4}, {6});
    const ApStepStatistics s = apStepStatistics(r, -50.0, 0.1, 0.9, 0.1, 0.7);
    EXPECT_EQ(s.slopes, QVector<double>{0.0});
    EXPECT_TRUE(s.slopeDrawings[0].isEmpty());
    // Steepest pair: frames 1 and 3 (60 mV over 2 ms), the earlier of two equal rises.
    EXPECT_DOUBLE_EQ(s.maxSlopes[0], 60.0 / 0.002);
    ASSERT_EQ(s.slopeDrawings[1].size(), 2);
    // The tangent goes through frame 3, the sample after the steepest.
    EXPECT_DOUBLE_EQ(s.slopeDrawings[1][1].x(), 0.003 + 30.0 / 30000.0);
    // The APD10 level is 30 - 0.1 x 100 = 20 mV. The fall from 30 to 10 mV between frames 4 and 5
    // reaches it halfway, 0.5 ms after the peak.
    EXPECT_DOUBLE_EQ(s.firstApds[0], 0.0005);
    EXPECT_EQ(s.secondApds[0], 0.0);
    // Means include zero entries; with one AP each mean equals that AP's value.
    EXPECT_DOUBLE_EQ(s.meanSecondApd, 0.0);
    EXPECT_DOUBLE_EQ(s.meanFirstApd, 0.0005);
}

TEST(ApStepStatistics, AScanWithoutRiseHasNoMaxSlopeNorTangent) {
    // The first AP's scan is empty; the second's only pair (frames 1 and 3) does not rise.
    const ApStatisticsResult_t r = handResult({-70, 30, -70, 30, -70}, {1, 3}, {2, 4});
    const ApStepStatistics s = apStepStatistics(r, -50.0, 0.1, 0.9, 0.3, 0.7);
    // Neither scan finds a positive rise, so both slope kinds are 0 and all four slope drawings
    // stay empty.
    EXPECT_EQ(s.maxSlopes, (QVector<double>{0.0, 0.0}));
    EXPECT_EQ(s.slopes, (QVector<double>{0.0, 0.0}));
    for (const QVector<QPointF>& drawing : s.slopeDrawings) {
        EXPECT_TRUE(drawing.isEmpty());
    }
    EXPECT_EQ(s.meanMaxSlope, 0.0);
    // Periods still come from the peak times at 1 ms and 3 ms, whatever the slopes found.
    EXPECT_DOUBLE_EQ(s.meanPeriod, 0.002);
}

TEST(ApStepStatistics, StepsWithOneOrNoActionPotential) {
    SpikeTrain one;
    one.holds = {30};
    const ApStepStatistics single = apStepStatistics(one.result(), -50.0, 0.1, 0.9, 0.3, 0.7);
    // A single AP has no interval, so the frequency lists are empty and their means 0, while the
    // per-AP means still carry its values.
    EXPECT_TRUE(single.frequencies.isEmpty());
    EXPECT_TRUE(single.periods.isEmpty());
    EXPECT_TRUE(single.frequencyPoints.isEmpty());
    EXPECT_EQ(single.meanFrequency, 0.0);
    EXPECT_EQ(single.meanPeriod, 0.0);
    expectRelative(single.meanSlope, one.riseRate());
    expectRelative(single.meanFirstApd, 0.3 * 100.0 / one.fallRate());

    SpikeTrain none;
    none.holds = {};
    // An empty holds list gives a flat trace with no peaks.
    const ApStepStatistics empty = apStepStatistics(none.result(), -50.0, 0.1, 0.9, 0.3, 0.7);
    EXPECT_TRUE(empty.slopes.isEmpty());
    EXPECT_TRUE(empty.apdDrawings.isEmpty());
    EXPECT_TRUE(empty.slopeDrawings.isEmpty());
    // Each mean is 0 rather than the result of dividing by zero.
    for (double mean : {empty.meanFrequency, empty.meanPeriod, empty.meanFirstApd, empty.meanSecondApd,
                        empty.meanSlope, empty.meanMaxSlope}) {
        EXPECT_EQ(mean, 0.0);
    }
}

TEST(ApStepStatistics, IndicesOutsideTheTraceAreNotRead) {
    ApStatisticsResult_t r = handResult({-70, -20, 30, -70, -70}, {2}, {3});
    // Puts the peak index past the trace end and the trough index below zero.
    r.peakIndices[0] = 40;
    r.troughIndices[0] = -3;
    const ApStepStatistics s = apStepStatistics(r, -50.0, 0.1, 0.9, 0.3, 0.7);
    // The AP still gets its slope entry.
    EXPECT_EQ(s.slopes.size(), 1);
    ApStatisticsResult_t noTrace = r;
    noTrace.trace.clear();
    // With no trace samples, no per-AP entries are produced at all.
    EXPECT_TRUE(apStepStatistics(noTrace, -50.0, 0.1, 0.9, 0.3, 0.7).slopes.isEmpty());
}

} // namespace
