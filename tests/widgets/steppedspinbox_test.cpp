// The stepped spin box: grid arithmetic and how the box takes ranges, prefixes and copies.
#include <QLocale>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

#include "steppedspinbox.h"
#include "steppedspinboxgrid.h"

namespace {

// Fills a measurement field by field. In these tests prefix 4 shows as "m", 3 as "u", and 5 adds
// only a space before the unit.
dvkCommLib::RangedMeasurement_t measurement(double min, double max, double step, int prefix, std::string unit) {
    dvkCommLib::RangedMeasurement_t m;
    m.min = min;
    m.max = max;
    m.step = step;
    m.prefix = prefix;
    m.unit = unit;
    return m;
}

// The fixture only pins the C locale, so texts like "1.5" use a dot whatever the machine's locale
// is.
class SteppedSpinBoxTest : public ::testing::Test {
protected:
    // The box copies the default locale when built: pin it before any box exists.
    void SetUp() override { QLocale::setDefault(QLocale::c()); }
};

} // namespace

TEST(SteppedSpinBoxGrid, DecimalsFollowTheStep) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double step;
        int decimals;
    } cases[] = {{1, 0},     {2, 0},     {1.04, 0},   {0.5, 1},  {0.1, 1},  {2.5, 1},  {0.25, 2},
                 {0.01, 2},  {0.95, 2},  {0.125, 3},  {0.001, 3}, {0.0001, 3}, {0, 3},  {nan, 3}, {-1, 3}};
    for (const auto& c : cases) {
        EXPECT_EQ(SteppedSpinBoxGrid::decimalsForStep(c.step), c.decimals) << "step " << c.step;
    }
}

TEST(SteppedSpinBoxGrid, StepsStartFromTheNearestGridPointAndStayInRange) {
    const struct {
        double value;
        int steps;
        double min, max;
        double expected;
    } cases[] = {
        {1.2, 1, 0, 10, 1.5},  {1.2, -1, 0, 10, 0.5}, {9.8, 1, 0, 9.9, 9.9}, {1.2, 0, 0, 10, 1.0},
        {1.25, 0, 0, 10, 1.5}, // 2.5 grid units round away from zero
        {-1.25, 0, -10, 10, -1.5}, {0.2, -3, -1.2, 10, -1.2},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(SteppedSpinBoxGrid::stepFrom(c.value, c.steps, 0.5, c.min, c.max), c.expected)
            << c.value << " by " << c.steps;
    }
}

// Fixup takes the nearest grid point and, if it falls outside the range, the grid point nearest
// inside. With step 0.5, 9.8 snaps to 10, which is above 9.9, so it becomes 9.5. 0.3 snaps to 0.5,
// which is below min 1, so it becomes 1.
TEST(SteppedSpinBoxGrid, FixupTakesTheNearestGridPointBackIntoRange) {
    const struct {
        double value, step, min, max;
        int decimals;
        const char* text;
    } cases[] = {
        {1.2, 0.5, 0, 10, 1, "1"},     {1.3, 0.5, 0, 10, 1, "1.5"},   {9.8, 0.5, 0, 9.9, 1, "9.5"},
        {0.3, 0.5, 1, 10, 1, "1"},     {12.24, 1.02, 0, 100, 0, "12"}, {50, 0.5, 0, 10, 1, "49.5"},
        {0.1234, 0.001, 0, 1, 3, "0.123"}, {0.9996, 0.0001, 0, 2, 3, "1.000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SteppedSpinBoxGrid::fixupText(c.value, c.step, c.min, c.max, c.decimals, QLocale::c()), c.text)
            << c.value << " on step " << c.step;
    }
}

// A fresh box holds a 0 to 1 measurement with step 1, prefix 5 and unit " ", which prefix 5 shows
// as two spaces.
TEST_F(SteppedSpinBoxTest, StartsWithTheDefaultMeasurement) {
    SteppedSpinBox box;
    const dvkCommLib::RangedMeasurement_t m = box.getRangedMeasurement();
    EXPECT_EQ(m.min, 0.0);
    EXPECT_EQ(m.max, 1.0);
    EXPECT_EQ(m.step, 1.0);
    EXPECT_EQ(m.prefix, 5);
    EXPECT_EQ(m.unit, " ");
    EXPECT_EQ(box.getUnit(), "  ");
}

// The box range comes from the range type. Symmetric turns -100..100 at prefix 4 into -200..200,
// ZeroMax keeps 0..max, and MinMax keeps min..max. Decimals follow the step, while the stored
// measurement keeps its own range.
TEST_F(SteppedSpinBoxTest, RangeTypesSetTheBoxRange) {
    const struct {
        SteppedSpinBox::RangeType_t type;
        dvkCommLib::RangedMeasurement_t m;
        double min, max;
        int decimals;
        const char* unit;
    } cases[] = {
        {SteppedSpinBox::RangeSymmetric, measurement(-100, 100, 0.5, 4, "V"), -200, 200, 1, "mV"},
        {SteppedSpinBox::RangeZeroMax, measurement(-50, 50, 1, 3, "A"), 0, 50, 0, "uA"},
        {SteppedSpinBox::RangeMinMax, measurement(-50, 50, 0.25, 5, "s"), -50, 50, 2, " s"},
    };
    for (const auto& c : cases) {
        SteppedSpinBox box;
        box.setRangedMeasurement(c.m, c.type);
        EXPECT_EQ(box.minimum(), c.min);
        EXPECT_EQ(box.maximum(), c.max);
        EXPECT_EQ(box.decimals(), c.decimals);
        EXPECT_EQ(box.getUnit(), c.unit);
        EXPECT_EQ(box.getRangedMeasurement().min, c.m.min) << "the stored measurement keeps its own range";
        EXPECT_EQ(box.getPrefix(), c.m.prefix);
    }
}

// Going from prefix 4 to 3 multiplies the shown value by 1000 (20 becomes 20000), and going back
// divides it. On a 300 grid, 1000 snaps to 900, the nearest multiple.
TEST_F(SteppedSpinBoxTest, NewPrefixRescalesTheValue) {
    SteppedSpinBox box;
    box.setRangedMeasurement(measurement(-100, 100, 1, 4, "V"), SteppedSpinBox::RangeMinMax);
    box.setValue(20);
    box.setRangedMeasurement(measurement(-100000, 100000, 1, 3, "V"), SteppedSpinBox::RangeMinMax);
    EXPECT_EQ(box.value(), 20000);
    box.setRangedMeasurement(measurement(-100, 100, 1, 4, "V"), SteppedSpinBox::RangeMinMax);
    EXPECT_EQ(box.value(), 20);
    // Clamped to the new range and snapped onto its grid.
    box.setRangedMeasurement(measurement(-5000, 5000, 300, 3, "V"), SteppedSpinBox::RangeMinMax);
    EXPECT_EQ(box.value(), 5000);
    box.setValue(1000);
    box.setRangedMeasurement(measurement(-5000, 5000, 300, 3, "V"), SteppedSpinBox::RangeMinMax);
    EXPECT_EQ(box.value(), 900);
}

// An off-grid number such as 1.2 is Intermediate, so typing can go on, an on-grid one is
// Acceptable, and text that is not a number is Invalid. Fixup then moves 1.3 to the nearest grid
// point, 1.5.
TEST_F(SteppedSpinBoxTest, TypedTextIsAcceptableOnlyOnTheGrid) {
    SteppedSpinBox box;
    box.setRangedMeasurement(measurement(0, 10, 0.5, 5, "V"), SteppedSpinBox::RangeMinMax);
    const struct {
        const char* text;
        QValidator::State state;
    } cases[] = {{"1.2", QValidator::Intermediate}, {"1.5", QValidator::Acceptable}, {"1", QValidator::Acceptable},
                 {"10", QValidator::Acceptable}, {"abc", QValidator::Invalid}};
    for (const auto& c : cases) {
        QString text = c.text;
        int pos = text.size();
        EXPECT_EQ(box.validate(text, pos), c.state) << c.text;
    }
    QString text = "1.3";
    box.fixup(text);
    EXPECT_EQ(text, "1.5");
}

// Arrows use the same snap-then-step rule as stepFrom. 0.2 snaps to 0, and -1 would give -0.5,
// which is clamped to the minimum 0.
TEST_F(SteppedSpinBoxTest, ArrowsMoveBetweenGridPoints) {
    SteppedSpinBox box;
    box.setRangedMeasurement(measurement(0, 9.9, 0.5, 5, "V"), SteppedSpinBox::RangeMinMax);
    const struct {
        double from;
        int steps;
        double to;
    } cases[] = {{1.2, 1, 1.5}, {1.2, -1, 0.5}, {9.8, 1, 9.9}, {0.2, -1, 0}};
    for (const auto& c : cases) {
        box.setValue(c.from);
        box.stepBy(c.steps);
        EXPECT_DOUBLE_EQ(box.value(), c.to) << c.from << " by " << c.steps;
    }
}

// The copy takes the range, decimals, step, unit and stored measurement, and keeps 1.2 even though
// it is off the 0.5 grid. A null source leaves the copy as it was.
TEST_F(SteppedSpinBoxTest, CopySettingsCopiesTheValueUnsnapped) {
    SteppedSpinBox source;
    source.setRangedMeasurement(measurement(-100, 100, 0.5, 4, "V"), SteppedSpinBox::RangeSymmetric);
    source.setValue(1.2);
    SteppedSpinBox copy;
    copy.copySettings(&source);
    EXPECT_EQ(copy.value(), 1.2);
    EXPECT_EQ(copy.minimum(), -200);
    EXPECT_EQ(copy.maximum(), 200);
    EXPECT_EQ(copy.decimals(), 1);
    EXPECT_EQ(copy.singleStep(), 0.5);
    EXPECT_EQ(copy.getUnit(), "mV");
    EXPECT_EQ(copy.getRangedMeasurement().min, -100);
    copy.copySettings(nullptr);
    EXPECT_EQ(copy.value(), 1.2);
}

// A range whose query failed (nothing connected) has step 0: the box must stay usable.
TEST_F(SteppedSpinBoxTest, StepZeroGivesAPlainBox) {
    // With step 0, -1 or NaN the box keeps 0.7 as set, uses 3 decimals, accepts any number, leaves
    // fixup text unchanged, and never steps into NaN.
    for (double step : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        SteppedSpinBox box;
        box.setValue(0.7);
        box.setRangedMeasurement(measurement(-10, 10, step, 5, "V"), SteppedSpinBox::RangeMinMax);
        EXPECT_FALSE(std::isnan(box.value())) << "step " << step;
        EXPECT_EQ(box.value(), 0.7);
        EXPECT_EQ(box.decimals(), 3);
        QString text = "1.234";
        int pos = text.size();
        EXPECT_EQ(box.validate(text, pos), QValidator::Acceptable);
        box.fixup(text);
        EXPECT_EQ(text, "1.234");
        box.stepBy(1);
        EXPECT_FALSE(std::isnan(box.value()));
    }
}
