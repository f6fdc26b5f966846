/*
 * Tests measurement formatting and unit-prefix conversion. Prefix indices run from 0 ("f") through
 * 5 (no prefix, printed as a space) to 10 ("P"), each step a factor of 1000, as 0.5 at prefix 5
 * becomes 500 at prefix 4. formatValue cuts decimals to a character budget without rounding and
 * never shortens the integer part. formatNiceMeasurement picks the prefix on a copy. convertValue,
 * prefixFactor and getNoPrefixValue limit how far apart two prefixes can be to the ends of the
 * table.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "commlibtypes.h"
#include "measurement.h"

using namespace dvkCommLib;

namespace {

struct ValueCase {
    double value;
    unsigned int chars;
    const char* expected;
};

class FormatValueTest : public ::testing::TestWithParam<ValueCase> {};

// chars is a character budget for decimals only: 0.129 in 4 gives "0.12" (cut, not rounded to
// 0.13), while 123 in 2 stays "123"; −0.0001 keeps its sign as "-0".
TEST_P(FormatValueTest, CutsWithoutRounding) {
    const ValueCase& c = GetParam();
    Measurement m{c.value, UnitPfxNone, "V"};
    EXPECT_EQ(formatValue(m, c.chars), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FormatValueTest,
                         ::testing::Values(ValueCase{0.5, 5, "0.5"}, ValueCase{100.0, 5, "100"},
                                           ValueCase{1234.5678, 5, "1234"}, ValueCase{0.0, 5, "0"},
                                           ValueCase{-0.0001, 5, "-0"}, ValueCase{0.129, 4, "0.12"},
                                           ValueCase{-12.5, 5, "-12.5"}, ValueCase{7.0, 0, "7"},
                                           // The integer part is never cut: the magnitude must survive.
                                           ValueCase{123.0, 2, "123"}, ValueCase{-98765.4, 3, "-98765"},
                                           ValueCase{1e20, 5, "100000000000000000000"}));

TEST(FormatValue, NonFiniteValuesKeepTheirText) {
    Measurement nan{std::numeric_limits<double>::quiet_NaN(), UnitPfxNone, "A"};
    Measurement inf{std::numeric_limits<double>::infinity(), UnitPfxNone, "A"};
    Measurement ninf{-std::numeric_limits<double>::infinity(), UnitPfxNone, "A"};
    EXPECT_NE(formatValue(nan, 5).find("nan"), std::string::npos);
    // The text of a non-finite value is kept even beyond the budget: infinity with 2 characters
    // still gives "inf".
    EXPECT_EQ(formatValue(inf, 2), "inf");
    EXPECT_EQ(formatValue(ninf, 5), "-inf");
}

struct NiceCase {
    double value;
    int prefix;
    const char* unit;
    const char* expected;
};

class FormatNiceTest : public ::testing::TestWithParam<NiceCase> {};

// Worked cases: 1500 at prefix 4 is 1.5 at prefix 5, printed with the space prefix as "1.5  V";
// 5e6 at 9 stops at the top prefix as "5000 PHz"; 0.25 at 0 cannot go lower and stays "0.25 fA";
// zero always moves to no prefix.
TEST_P(FormatNiceTest, WalksThePrefixes) {
    const NiceCase& c = GetParam();
    Measurement m{c.value, c.prefix, c.unit};
    EXPECT_EQ(formatNiceMeasurement(m), c.expected);
    // The measurement's own prefix must be unchanged after formatting.
    EXPECT_EQ(m.prefix, c.prefix) << "works on a copy";
}

INSTANTIATE_TEST_SUITE_P(Cases, FormatNiceTest,
                         ::testing::Values(NiceCase{1500.0, 4, "V", "1.5  V"}, NiceCase{0.0005, 2, "A", "500 fA"},
                                           NiceCase{0.0, 2, "A", "0  A"}, NiceCase{0.0, 9, "A", "0  A"},
                                           NiceCase{5e6, 9, "Hz", "5000 PHz"}, NiceCase{-2500.0, 5, "s", "-2.5 ks"},
                                           NiceCase{0.25, 0, "A", "0.25 fA"}, NiceCase{12.0, 1, "A", "12 pA"}));

TEST(FormatNiceMeasurement, InfinityAndNaN) {
    Measurement inf{std::numeric_limits<double>::infinity(), 2, "A"};
    // Infinity drops to no prefix ("inf  A"), but NaN keeps prefix 2, so its text ends in " nA".
    EXPECT_EQ(formatNiceMeasurement(inf), "inf  A");
    Measurement nan{std::numeric_limits<double>::quiet_NaN(), 2, "A"};
    std::string text = formatNiceMeasurement(nan);
    EXPECT_NE(text.find("nan"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 3), " nA") << "NaN keeps its prefix";
}

TEST(FormatRanged, ShowsTheMaximumOnly) {
    RangedMeasurement_t range;
    range.min = -200.0;
    range.max = 200.0;
    range.step = 0.1;
    range.prefix = 1;
    range.unit = "A";
    // Only the maximum is shown: 200 with prefix 1 gives "200 pA"; formatRangeMax gives the bare
    // number.
    EXPECT_EQ(formatRangedMeasurement(range, 5), "200 pA");
    EXPECT_EQ(formatRangeMax(range, 5), "200");
    EXPECT_EQ(formatMeasurement(Measurement{3.0, 5, "V"}, 4), "3  V");
}

TEST(ConvertValue, UsesTheExactPowerTable) {
    Measurement m{0.5, 5, "V"};
    m.convertValue(4);
    // Exact equality checks that each factor is an exact power of 1000; a round trip back to
    // prefix 5 must give 0.5 exactly.
    EXPECT_EQ(m.value, 500.0);
    EXPECT_EQ(m.prefix, 4);
    m.convertValue(5);
    EXPECT_EQ(m.value, 0.5);

    Measurement same{0.1 + 0.2, 3, "A"};
    double before = same.value;
    same.convertValue(3);
    // Converting to the same prefix must leave the bits untouched, even for the inexact 0.1 + 0.2.
    EXPECT_EQ(std::memcmp(&before, &same.value, sizeof(double)), 0);

    Measurement far{1.0, 10, "A"};
    far.convertValue(0);
    // Prefix 10 to 0 is ten steps of 1000, so 1.0 becomes exactly 1e30.
    EXPECT_EQ(far.value, 1e30);

    RangedMeasurement_t range;
    range.min = -1.0;
    range.max = 2.0;
    range.step = 0.001;
    range.convertValue(4);
    EXPECT_EQ(range.min, -1000.0);
    EXPECT_EQ(range.max, 2000.0);
    // Min, max and step all move with the prefix; the step gets a tolerance, as 0.001 × 1000 need
    // not be exactly 1.
    EXPECT_DOUBLE_EQ(range.step, 1.0);
    EXPECT_EQ(range.prefix, 4);
}

// Prefixes far outside the table: the difference must not overflow, and the factor is the
// table's largest, never an entry read from beyond it.
struct FarPrefixCase {
    int from;
    int to;
    double factor;
};

class FarPrefixTest : public ::testing::TestWithParam<FarPrefixCase> {};

// The factor is 1000 raised to (from − to), with that difference held to ±10 steps: 12 to 1 is 11
// steps and gives 1e30, not 1e33; IntMin to IntMax gives 1e-30 without overflowing the int
// difference.
TEST_P(FarPrefixTest, ClampsToTheTable) {
    const FarPrefixCase c = GetParam();
    EXPECT_DOUBLE_EQ(prefixFactor(c.from, c.to), c.factor);

    Measurement m{2.0, c.from, "V"};
    m.convertValue(c.to);
    EXPECT_DOUBLE_EQ(m.value, 2.0 * c.factor);
    EXPECT_EQ(m.prefix, c.to);

    RangedMeasurement_t range;
    range.min = -2.0;
    range.max = 2.0;
    range.step = 2.0;
    range.prefix = c.from;
    range.convertValue(c.to);
    EXPECT_DOUBLE_EQ(range.min, -2.0 * c.factor);
    EXPECT_DOUBLE_EQ(range.max, 2.0 * c.factor);
    EXPECT_DOUBLE_EQ(range.step, 2.0 * c.factor);
}

constexpr int IntMin = std::numeric_limits<int>::min();
constexpr int IntMax = std::numeric_limits<int>::max();

INSTANTIATE_TEST_SUITE_P(Cases, FarPrefixTest,
                         ::testing::Values(FarPrefixCase{IntMin, UnitPfxNone, 1e-30},
                                           FarPrefixCase{UnitPfxNone, IntMin, 1e30},
                                           FarPrefixCase{IntMax, UnitPfxNone, 1e30},
                                           FarPrefixCase{UnitPfxNone, IntMax, 1e-30},
                                           FarPrefixCase{IntMin, IntMax, 1e-30},
                                           FarPrefixCase{IntMax, IntMin, 1e30},
                                           FarPrefixCase{-1, 10, 1e-30},
                                           FarPrefixCase{12, 1, 1e30}));

TEST(NoPrefixValue, FarPrefixesClampToTheTable) {
    // getNoPrefixValue uses the same limit: 3 at prefix IntMin gives 3e-30, at IntMax 3e30.
    EXPECT_DOUBLE_EQ((Measurement{3.0, IntMin, "A"}.getNoPrefixValue()), 3e-30);
    EXPECT_DOUBLE_EQ((Measurement{3.0, IntMax, "A"}.getNoPrefixValue()), 3e30);
}

TEST(ValueTypes, Defaults) {
    RangedMeasurement_t range;
    // Every default prefix is 5, which means no prefix; an unset device tuple reads 255 for
    // version and subversion and 0 for firmware.
    EXPECT_EQ(range.prefix, 5);
    EXPECT_TRUE(range.unit.empty());

    CompensationControl_t control;
    EXPECT_FALSE(control.implemented);
    EXPECT_EQ(control.min, 0.0);
    EXPECT_EQ(control.max, 1.0);
    EXPECT_EQ(control.maxCompensable, 1.0);
    EXPECT_EQ(control.steps, 2.0);
    EXPECT_EQ(control.step, 1.0);
    EXPECT_EQ(control.decimals, 0);
    EXPECT_EQ(control.value, 0.0);
    EXPECT_EQ(control.prefix, 5);
    EXPECT_TRUE(control.unit.empty());
    EXPECT_TRUE(control.name.empty());

    DeviceTuple_t tuple;
    EXPECT_EQ(tuple.version, 255);
    EXPECT_EQ(tuple.subversion, 255);
    EXPECT_EQ(tuple.fwVersion, 0);

    EXPECT_EQ(unitPrefixes.size(), 11u);
    EXPECT_EQ(unitPrefixes[5], " ");
    EXPECT_EQ(unitPrefixes[0], "f");
    EXPECT_EQ(unitPrefixes[10], "P");
}

} // namespace
