/*
 * Tests DigitalFilter, which filters each row through a cascade of two biquad sections whose
 * histories share a three-slot ring index. Rows are sized and the sampling rate set by
 * initializeFilterVariables, then setDigitalFilter validates the cutoff and computes both
 * coefficient sets. For each frame, apply the filter to every row, read getFilteredValue, then
 * call moveRingIndexBack once. The feed helper keeps that order for row 0.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "digitalfilter.h"

using namespace dvkCommLib;

namespace {

// Tolerance for the eight-digit reference coefficients.
constexpr double Tol = 1e-8;

// One voltage row and one current row at 20 kHz, both kinds filtered.
DigitalFilter makeFilter(double cutoffKHz, bool lowPass) {
    DigitalFilter f;
    f.initializeFilterVariables(1, 1, 20.0);
    f.setVoltageFiltered(true);
    f.setCurrentFiltered(true);
    EXPECT_EQ(f.setDigitalFilter(cutoffKHz, lowPass, true), Success);
    return f;
}

// Both kinds have b2 = b0 and b1 = ±2·b0: a plus sign for low-pass, a minus for high-pass. b1's
// tolerance is doubled because it is twice b0.
void expectSection(const DigitalFilter::Section& s, double b0, double b1Sign, double a1, double a2) {
    EXPECT_NEAR(s.b0, b0, Tol);
    EXPECT_NEAR(s.b1, b1Sign * 2.0 * b0, 2 * Tol);
    EXPECT_NEAR(s.b2, b0, Tol);
    EXPECT_NEAR(s.a1, a1, Tol);
    EXPECT_NEAR(s.a2, a2, Tol);
}

// Feeds `x` to row 0 as one frame and returns the filtered value.
double feed(DigitalFilter& f, double x) {
    f.applyVoltageFilter(0, x);
    double y = f.getFilteredValue(0);
    f.moveRingIndexBack();
    return y;
}

bool sameSection(const DigitalFilter::Section& a, const DigitalFilter::Section& b) {
    return a.b0 == b.b0 && a.b1 == b.b1 && a.b2 == b.b2 && a.a1 == b.a1 && a.a2 == b.a2;
}

// A default-constructed Section is the unit section, so a set equal to it in both sections passes
// samples through.
bool isPassThrough(const DigitalFilter::CoefficientSet& c) {
    const DigitalFilter::Section unit;
    return sameSection(c.first, unit) && sameSection(c.second, unit);
}

// Low-pass and high-pass share the same poles, and only the numerators differ. Each section has
// unity gain at its pass end. For example, 4 × 0.01903683 = 1 − 1.47967422 + 0.55582154 =
// 0.07614732 at DC, and 4 × 0.75887394 = 1 + 1.47967422 + 0.55582154 = 3.03549576 at half the
// rate.
TEST(DigitalFilter, CoefficientsAtTwentyKilohertzAndOneKilohertzCutoff) {
    const double a1First = -1.47967422, a2First = 0.55582154;
    const double a1Second = -1.70096433, a2Second = 0.78849974;

    DigitalFilter low = makeFilter(1.0, true);
    for (const auto* set : {&low.getVoltageCoefficients(), &low.getCurrentCoefficients()}) {
        expectSection(set->first, 0.01903683, 1.0, a1First, a2First);
        expectSection(set->second, 0.02188385, 1.0, a1Second, a2Second);
    }

    DigitalFilter high = makeFilter(1.0, false);
    for (const auto* set : {&high.getVoltageCoefficients(), &high.getCurrentCoefficients()}) {
        expectSection(set->first, 0.75887394, -1.0, a1First, a2First);
        expectSection(set->second, 0.87236602, -1.0, a1Second, a2Second);
    }
}

TEST(DigitalFilter, SamplingRateComesFromInitialisation) {
    DigitalFilter uninitialised;
    // With no rate known, every cutoff counts as out of range.
    EXPECT_EQ(uninitialised.setDigitalFilter(1.0, true, true), ErrorValueOutOfRange)
        << "no rate known yet: no cutoff can be valid";

    DigitalFilter f;
    f.initializeFilterVariables(2, 3, 20.0);
    EXPECT_EQ(f.getSamplingRate(), 20.0);
    // Rows are the voltage rows plus the current rows: 2 + 3 = 5.
    EXPECT_EQ(f.getRowsNumber(), 5);
    f.setCurrentFiltered(true);
    ASSERT_EQ(f.setDigitalFilter(1.0, true, true), Success);
    EXPECT_NEAR(f.getCurrentCoefficients().first.b0, 0.01903683, Tol);
}

TEST(DigitalFilter, StepInputSettles) {
    for (bool lowPass : {true, false}) {
        DigitalFilter f = makeFilter(1.0, lowPass);
        double y = 0.0;
        // 400 samples are enough for both sections to settle. Unity DC gain gives 1 for low-pass
        // and 0 for high-pass.
        for (int n = 0; n < 400; n++) {
            y = feed(f, 1.0);
        }
        EXPECT_NEAR(y, lowPass ? 1.0 : 0.0, 1e-9) << (lowPass ? "low-pass" : "high-pass");
    }
}

// The shared ring must behave exactly like a cascade of two direct-form biquads
// with shifted histories, operation for operation.
TEST(DigitalFilter, RingStepMatchesShiftedCascade) {
    DigitalFilter f = makeFilter(2.5, true);
    const DigitalFilter::CoefficientSet c = f.getVoltageCoefficients();
    double x1 = 0, x2 = 0, u1 = 0, u2 = 0, y1 = 0, y2 = 0;
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> dist(-1.0, 1.0);
    for (int n = 0; n < 50; n++) {
        const double x = dist(gen);
        // The updates mirror the filter's order of additions exactly, because ASSERT_EQ compares
        // doubles bit for bit.
        double u = c.first.b0 * x;
        u = u + (c.first.b1 * x1 - c.first.a1 * u1);
        u = u + (c.first.b2 * x2 - c.first.a2 * u2);
        double y = c.second.b0 * u;
        y = y + (c.second.b1 * u1 - c.second.a1 * y1);
        y = y + (c.second.b2 * u2 - c.second.a2 * y2);
        x2 = x1, x1 = x, u2 = u1, u1 = u, y2 = y1, y1 = y;
        ASSERT_EQ(feed(f, x), y) << "sample " << n;
    }
}

TEST(DigitalFilter, InvalidCutoffKeepsSettings) {
    DigitalFilter f = makeFilter(2.0, false);
    const DigitalFilter::CoefficientSet before = f.getVoltageCoefficients();
    feed(f, 1.0);
    // A cutoff must be positive and strictly below half the rate: 10.0 is exactly half of 20.0 and
    // is refused, like 12.0 and NaN.
    const double rejected[] = {0.0, -1.0, 10.0, 12.0, std::numeric_limits<double>::quiet_NaN()};
    for (double cutoff : rejected) {
        EXPECT_EQ(f.setDigitalFilter(cutoff, true, false), ErrorValueOutOfRange) << cutoff;
        EXPECT_EQ(f.getCutoff(), 2.0);
        EXPECT_FALSE(f.isLowPass());
        EXPECT_TRUE(f.isEnabled());
        EXPECT_TRUE(sameSection(f.getVoltageCoefficients().first, before.first));
    }
    // Histories were not cleared either: the next sample continues the old run.
    DigitalFilter reference = makeFilter(2.0, false);
    feed(reference, 1.0);
    // The reference had the same single sample fed, so equal outputs show that f's histories were
    // kept.
    EXPECT_EQ(feed(f, 1.0), feed(reference, 1.0));
}

TEST(DigitalFilter, RecomputeClearsHistoriesButKeepsRingIndex) {
    DigitalFilter f = makeFilter(1.0, true);
    for (int n = 0; n < 10; n++) {
        feed(f, 1.0);
    }
    const uint8_t ring = f.getRingIndex();
    f.computeFilterCoefficients();
    EXPECT_EQ(f.getRingIndex(), ring);
    const DigitalFilter::CoefficientSet& c = f.getVoltageCoefficients();
    // With cleared histories, only the two b0 terms act on the first sample.
    EXPECT_EQ(feed(f, 1.0), c.second.b0 * (c.first.b0 * 1.0)) << "a fresh start sees only the new sample";
}

TEST(DigitalFilter, RowsAreIndependent) {
    DigitalFilter f;
    f.initializeFilterVariables(2, 1, 20.0);
    f.setVoltageFiltered(true);
    ASSERT_EQ(f.setDigitalFilter(1.0, true, true), Success);
    DigitalFilter single = makeFilter(1.0, true);
    for (int n = 0; n < 20; n++) {
        f.applyVoltageFilter(0, 1.0);
        f.applyVoltageFilter(1, 0.0);
        // Row 2 is the only current row, and current filtering was never switched on here.
        f.applyCurrentFilter(2, -3.0);
        single.applyVoltageFilter(0, 1.0);
        EXPECT_EQ(f.getFilteredValue(0), single.getFilteredValue(0));
        EXPECT_EQ(f.getFilteredValue(1), 0.0);
        EXPECT_EQ(f.getFilteredValue(2), -3.0) << "current rows pass through unless current filtered";
        f.moveRingIndexBack();
        single.moveRingIndexBack();
    }
}

TEST(DigitalFilter, PassThroughWhenDisabledOrCutoffAboveNewHalfRate) {
    DigitalFilter f = makeFilter(4.0, true);
    EXPECT_FALSE(isPassThrough(f.getVoltageCoefficients()));
    // At a rate of 5 the cutoff of 4 is above half the rate. Recomputing gives pass-through
    // coefficients instead of an error.
    f.setSamplingRate(5.0);
    f.computeFilterCoefficients();
    EXPECT_TRUE(isPassThrough(f.getVoltageCoefficients()));
    EXPECT_TRUE(isPassThrough(f.getCurrentCoefficients()));
    EXPECT_EQ(feed(f, 0.25), 0.25);
    EXPECT_EQ(feed(f, -7.5), -7.5);

    f.setSamplingRate(20.0);
    // The third argument false disables the filter, and a disabled filter also uses pass-through
    // coefficients.
    ASSERT_EQ(f.setDigitalFilter(4.0, true, false), Success);
    EXPECT_TRUE(isPassThrough(f.getVoltageCoefficients()));
    EXPECT_EQ(feed(f, 3.0), 3.0);
}

TEST(DigitalFilter, RingIndexMovesBackThroughAllSlots) {
    DigitalFilter f;
    // The ring index starts at 0 and counts down, wrapping from 0 to 2, so three moves bring it
    // back.
    EXPECT_EQ(f.getRingIndex(), 0);
    f.moveRingIndexBack();
    EXPECT_EQ(f.getRingIndex(), 2);
    f.moveRingIndexBack();
    EXPECT_EQ(f.getRingIndex(), 1);
    f.moveRingIndexBack();
    EXPECT_EQ(f.getRingIndex(), 0);
}

} // namespace
