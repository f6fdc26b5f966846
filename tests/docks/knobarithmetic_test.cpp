// The arithmetic and texts behind the knobs and read-outs, without widgets.
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

#include "holdingrange.h"
#include "knobsteps.h"
#include "readouttexts.h"

namespace {

// Quiet NaN, used below for an unusable step, an off reading and an unknown value.
const double NaN = std::numeric_limits<double>::quiet_NaN();

// One case: value is snapped onto the grid that starts at min with spacing step, within min..max.
struct AlignCase {
    double value, min, max, step, expected;
};

// Trace for the grid case: 1.3 lies 1.2 above 0.1, which is 2.4 steps; that rounds to 2 steps,
// giving 1.1. For the clamped case, 9.9/2 is 4.95, which rounds to 5 steps, i.e. 10, clamped to
// 9.5. Infinity clamps to the maximum.
TEST(KnobArithmetic, AlignmentSnapsHalvesUpAndClampsToTheEnds) {
    const AlignCase cases[] = {
        {2.5, 0.0, 10.0, 1.0, 3.0},     // half-way takes the upper position
        {2.49, 0.0, 10.0, 1.0, 2.0},    // below half-way the lower one
        {-2.5, -10.0, 10.0, 1.0, -2.0}, // halves go up for negatives too
        {-2.51, -10.0, 10.0, 1.0, -3.0},
        {0.3, 0.0, 1.0, 0.25, 0.25},
        {0.375, 0.0, 1.0, 0.25, 0.5},
        {1.3, 0.1, 2.1, 0.5, 1.1},      // the grid starts at the minimum
        {11.0, 0.0, 10.0, 1.0, 10.0},   // past the maximum: the maximum
        {-3.0, 0.0, 10.0, 1.0, 0.0},    // past the minimum: the minimum
        {9.9, 0.0, 9.5, 2.0, 9.5},      // a grid point past the end is clamped
        {std::numeric_limits<double>::infinity(), -1.0, 1.0, 0.5, 1.0},
        {3.3, 0.0, 10.0, 0.0, 3.3},     // no usable step: no snapping
    };
    for (const AlignCase& c : cases) {
        EXPECT_DOUBLE_EQ(alignedKnobValue(c.value, c.min, c.max, c.step), c.expected)
            << c.value << " on " << c.min << ".." << c.max << " step " << c.step;
    }
}

// The span divided by the step, rounded: 99.90234375/0.09765625 is exactly 1023, and 1/0.3 gives
// 3. A zero, negative or NaN step, or ends given in reverse, give 0.
TEST(KnobArithmetic, TotalStepsRoundAndRefuseUnusableSteps) {
    EXPECT_EQ(knobTotalSteps(-200.0, 200.0, 1.0), 400u);
    EXPECT_EQ(knobTotalSteps(-50.0, 49.90234375, 0.09765625), 1023u);
    EXPECT_EQ(knobTotalSteps(0.0, 1.0, 0.3), 3u);
    EXPECT_EQ(knobTotalSteps(0.0, 1.0, 0.0), 0u);
    EXPECT_EQ(knobTotalSteps(0.0, 1.0, -1.0), 0u);
    EXPECT_EQ(knobTotalSteps(0.0, 1.0, NaN), 0u);
    EXPECT_EQ(knobTotalSteps(1.0, 0.0, 0.5), 0u);
}

// Decimals stop at three: 0.0625 and 0.0001 both give 3, while 0.98 gives 2 and 1.5 gives 1.
TEST(KnobArithmetic, DecimalDigitsOfAStep) {
    const std::pair<double, int> cases[] = {{1.0, 0},  {5.0, 0},     {0.5, 1},      {0.25, 2},     {0.125, 3},
                                            {0.1, 1},  {0.01, 2},    {0.001, 3},    {0.0625, 3},   {1.5, 1},
                                            {0.98, 2}, {0.0001, 3}};
    for (const auto& c : cases) {
        EXPECT_EQ(stepDecimalDigits(c.first), c.second) << c.first;
    }
}

// The settable range is the selected range moved inward by the protocol levels: -200 - (-100) =
// -100 and 200 - 50 = 150. Step and prefix come from the selected range, and the unit is left
// empty.
TEST(HoldingRange, ProtocolLevelsNarrowTheSettableRange) {
    const dvkCommLib::RangedMeasurement_t selected{-200.0, 200.0, 1.0, 4, "V"};
    const auto settable = settableHoldingRange(selected, {-100.0, 50.0, 1.0, 4, "V"});
    EXPECT_DOUBLE_EQ(settable.min, -100.0);
    EXPECT_DOUBLE_EQ(settable.max, 150.0);
    EXPECT_DOUBLE_EQ(settable.step, 1.0);
    EXPECT_EQ(settable.prefix, 4);
    EXPECT_TRUE(settable.unit.empty());

    // Levels all on one side leave the other end as the range gives it.
    const auto positive = settableHoldingRange(selected, {20.0, 80.0, 1.0, 4, "V"});
    // With levels 20..80 the minimum stays at -200 instead of becoming -220, and the maximum is
    // 200 - 80 = 120.
    EXPECT_DOUBLE_EQ(positive.min, -200.0);
    EXPECT_DOUBLE_EQ(positive.max, 120.0);

    EXPECT_TRUE(insideRange(-100.0, settable));
    EXPECT_TRUE(insideRange(150.0, settable));
    EXPECT_FALSE(insideRange(150.5, settable));
    EXPECT_FALSE(insideRange(-101.0, settable));
    EXPECT_FALSE(insideRange(NaN, settable));
    // The product lands just above 150 yet counts as inside, and the read-out shows it as
    // "0150.0", not Err.
    EXPECT_TRUE(insideRange(1500 * 0.1, settable)); // 150.00000000000003
    EXPECT_EQ(holdingReadoutText(1500 * 0.1, 0.0, -100.0, 150.0, 1), "0150.0");
}

TEST(HoldingRange, RangeMovesToAnotherPrefix) {
    // The expected values put a factor of 1000 between prefix 5 and prefix 4, applied to min, max
    // and step alike.
    const auto moved = rangeInPrefix({-0.1, 0.05, 0.001, 5, "V"}, 4);
    EXPECT_DOUBLE_EQ(moved.min, -100.0);
    EXPECT_DOUBLE_EQ(moved.max, 50.0);
    EXPECT_DOUBLE_EQ(moved.step, 1.0);
    EXPECT_EQ(moved.prefix, 4);
}

// A read-out case: the value, the number of decimals, and the text expected.
struct TextCase {
    double value;
    int decimals;
    const char* expected;
};

// Off value 0 and limits -100..150. NaN or the off value itself reads OFF, anything past a limit
// reads Err, and digits are zero-padded with any minus sign in front.
TEST(ReadoutTexts, HoldingFieldsOfFiveSixAndSeven) {
    const TextCase cases[] = {
        {65.0, 0, "00065"},   {-65.0, 0, "-00065"}, {65.2, 1, "0065.2"},  {-65.2, 1, "-0065.2"},
        {150.0, 0, "00150"},  {-0.5, 2, "-000.50"}, {1.125, 3, "01.125"}, {NaN, 1, "OFF"},
        {0.0, 2, "OFF"},      {150.5, 1, "Err"},    {-100.5, 1, "Err"},   {-100.0, 1, "-0100.0"},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(holdingReadoutText(c.value, 0.0, -100.0, 150.0, c.decimals), c.expected) << c.value;
    }
}

// With only a maximum of 20, 20.1 reads Err while negatives still show as numbers. 12.346 at two
// decimals rounds to "12.35".
TEST(ReadoutTexts, CompensationOffErrAndZeroPadding) {
    const double offValue = 0.0;
    const double compensableMax = 20.0;
    const TextCase cases[] = {
        {NaN, 1, "OFF"},       {0.0, 1, "OFF"},       {20.0, 1, "020.0"}, {20.1, 1, "Err"},
        {13.2, 1, "013.2"},    {-65.2, 1, "-065.2"},  {5.0, 0, "00005"},  {-5.0, 0, "-00005"},
        {12.346, 2, "12.35"},  {-0.01, 2, "-00.01"},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(compensationReadoutText(c.value, offValue, compensableMax, c.decimals), c.expected) << c.value;
    }
    // Step-grid noise on the maximum is not past it: 132 steps of 0.1 are 13.200000000000001.
    EXPECT_EQ(compensationReadoutText(132 * 0.1, offValue, 13.2, 1), "013.2");
    EXPECT_EQ(compensationReadoutText(13.21, offValue, 13.2, 2), "Err");
    // Zero is a number when the off value is elsewhere.
    EXPECT_EQ(compensationReadoutText(0.0, -50.0, 49.9, 2), "00.00");
}

// A value at or past the maximum reads MAX, at or past the minimum MIN; NaN and values inside give
// an empty text. 499*0.1 lands just above 49.9, so it counts as MAX.
TEST(ReadoutTexts, SaturationFlagsTheLimits) {
    EXPECT_EQ(checkSaturation(NaN, -50.0, 49.9), "");
    EXPECT_EQ(checkSaturation(49.9, -50.0, 49.9), "MAX");
    EXPECT_EQ(checkSaturation(60.0, -50.0, 49.9), "MAX");
    EXPECT_EQ(checkSaturation(-50.0, -50.0, 49.9), "MIN");
    EXPECT_EQ(checkSaturation(-70.0, -50.0, 49.9), "MIN");
    EXPECT_EQ(checkSaturation(13.2, -50.0, 49.9), "");
    EXPECT_EQ(checkSaturation(499 * 0.1, -50.0, 49.9), "MAX"); // 49.900000000000006
}

} // namespace
