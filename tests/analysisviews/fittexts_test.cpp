/*
 * Pins the text formatting and small calculations used by the fitting views. It covers choosing an
 * SI prefix for a scale, rescaling a measurement into one to a thousand, composing the histogram,
 * linear and Boltzmann fit notes, and planning how an I/V run opens its series. It also covers
 * when currents are rescaled and how a tracked holding value is computed. Prefix indices step by
 * one per factor of 1000, with 1 printing as "p", 4 as "m" and 5 as no prefix.
 */
#include "boltzmannsigmoidfitmodel.h"
#include "fittexts.h"
#include "fitvaluetext.h"
#include "ivseries.h"
#include "linearfitmodel.h"
#include "qstringprinter.h"
#include "trackedholding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Index 5 is scale 1 and each factor of 1000 moves one step, clamped at 0 below and at 10 above.
TEST(FitValueText, PrefixOfAScaleIsTheNearestPowerOf1000) {
    const struct {
        double scale;
        int prefix;
    } cases[] = {
        {1.0, 5},     {1e-12, 1}, {1e-3, 4},  {1e-9, 2},    {1e3, 6},       {1e-15, 0}, {1e-18, 0},
        {1e33, 10},   {400.0, 5}, {600.0, 6}, {0.0025, 5},  {0.0015, 4},    {2e-4, 4},  {1e-6 / 1e-3, 4},
        {1e-12 / 1e-3, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(prefixOfScale(c.scale), c.prefix) << c.scale;
    }
}

TEST(FitValueText, ValuesMoveIntoOneToAThousandAndTakeEightCharacters) {
    const struct {
        dvkCommLib::Measurement m;
        const char* text;
    } cases[] = {
        {{12.5, 1, "A"}, "12.5 pA"},     {{1500.0, 1, "A"}, "1.5 nA"},       {{0.25, 4, "V"}, "250 uV"},
        {{-0.002, 2, "S"}, "-2 pS"},     {{0.0, 1, "A"}, "0  A"},             {{123456.0, 1, "A"}, "123.456 nA"},
        {{1.0 / 3.0, 4, "V"}, "333.3333 uV"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fitValueText(c.m), c.text) << c.m.value;
    }
    const dvkCommLib::Measurement infinite{std::numeric_limits<double>::infinity(), 2, "V"};
    // An infinite value cannot be brought into range, so it keeps prefix 5, the unit scale; that
    // is why "-inf  V" appears below.
    EXPECT_EQ(niceMeasurement(infinite).prefix, 5);
    // Table numbers are not rescaled: 1500 stays 1500, and values are cut to six significant
    // digits, so 1.23456789 gives 1.23457.
    EXPECT_EQ(fitTableNumber(1500.0), "1500");
    EXPECT_EQ(fitTableNumber(1.23456789), "1.23457");
}

TEST(FitTexts, HistogramNoteInTheHistogramsPrefix) {
    EXPECT_EQ(histogramFitText("current", 12.5, 3.0, 1, "A"),
              "histogram gaussian fit, mean current: 12.5 pA, current std: 3 pA");
    // A 1500 mV mean reads 1.5 V, with an empty prefix, while the 0.5 mV standard deviation is
    // rescaled on its own to 500 uV.
    EXPECT_EQ(histogramFitText("voltage", 1500.0, 0.5, 4, "V"),
              "histogram gaussian fit, mean voltage: 1.5  V, voltage std: 500 uV");
}

TEST(FitTexts, ReversalIsMinusOffsetOverSlopeAndZeroForZeroOffset) {
    // The reversal is -offset / slope: -20 / 2 = -10 and 6 / 3 = 2.
    EXPECT_DOUBLE_EQ(reversalVoltage(20.0, 2.0), -10.0);
    EXPECT_DOUBLE_EQ(reversalVoltage(-6.0, 3.0), 2.0);
    EXPECT_FALSE(std::signbit(reversalVoltage(0.0, 2.0)));
    // Plain division would give -0.0 here (0.0 / -2.0), so a zero offset has to yield a positive
    // zero to print as "0".
    EXPECT_FALSE(std::signbit(reversalVoltage(-0.0, -2.0)));
    // 0 / 0 gives 0 here rather than NaN, while a non-zero offset over a zero slope goes to
    // infinity.
    EXPECT_EQ(reversalVoltage(0.0, 0.0), 0.0);
    EXPECT_TRUE(std::isinf(reversalVoltage(5.0, 0.0)));
}

TEST(FitTexts, LinearFitInPicoamperesAndMillivolts) {
    // I = 2 nS * (V + 10 mV), plotted in pA against mV: I = 2 V + 20.
    LinearFitModel model;
    model.slope = 2.0;
    model.offset = 20.0;
    const IvScales scales{1e-3, 1e-12};
    // A slope of 2 pA/mV at a scale ratio of 1e-9 is 2 nS. The reversal is -20 / 2 = -10 mV.
    EXPECT_EQ(linearFitText("Series 1", model, scales),
              "Series 1, linear fit, conductance: 2 nS, current offset: 20 pA, voltage reversal: -10 mV");
    model.offset = 0.0;
    EXPECT_EQ(linearFitText("Series 1", model, scales),
              "Series 1, linear fit, conductance: 2 nS, current offset: 0  A, voltage reversal: 0  V");
    model.offset = 20.0;
    model.slope = 0.0;
    // A zero slope makes the reversal -20 / 0 = -inf, which keeps the unit prefix and prints as
    // "-inf  V".
    EXPECT_EQ(linearFitText("S", model, scales),
              "S, linear fit, conductance: 0  S, current offset: 20 pA, voltage reversal: -inf  V");
}

TEST(FitTexts, BoltzmannFitNamesItsFourValues) {
    BoltzmannSigmoidFitModel model;
    model.minActivation = -5.0;
    model.maxActivation = 1500.0;
    model.halfActivationVoltage = -30.0;
    model.inverseSlope = 6.0;
    // The max activation of 1500 pA is rescaled to 1.5 nA, while the voltage values are already in
    // range in mV.
    EXPECT_EQ(boltzmannFitText("rec_001", model, {1e-3, 1e-12}),
              "rec_001, boltzmann sigmoid fit, min activation: -5 pA, max activation: 1.5 nA, "
              "half activation voltage: -30 mV, inverse slope: 6 mV");
}

TEST(IvSeries, ReplaceAndAppendOpenTheRunsSeries) {
    const struct {
        const char* name;
        int newData;
        int curves;
        bool recording;
        bool keep;
        bool clear;
        bool reference;
        bool table;
        const char* title;
        const char* color;
    } cases[] = {
        {"replace on an empty plot", IvReplace, 0, false, false, true, true, true, "Series 1", ""},
        {"replace keeps a lone curve", IvReplace, 1, false, true, false, true, true, "Series 1", ""},
        {"replace with fits present", IvReplace, 2, false, false, true, true, true, "Series 1", ""},
        {"replace while recording", IvReplace, 3, true, false, true, true, true, "rec_004", ""},
        {"first appended on an empty plot", IvAppend, 0, false, false, false, true, false, "Series 1", "SteelBlue"},
        {"after a series and its linear fit", IvAppend, 2, false, false, false, false, false, "Series 3", "Fuchsia"},
        {"the tenth curve", IvAppend, 9, false, false, false, false, false, "Series 10", "LightSalmon"},
        {"the eleventh curve", IvAppend, 10, false, false, false, false, false, "Series 11", "SteelBlue"},
        {"appended while recording", IvAppend, 1, true, false, false, false, false, "rec_004", "Yellow"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const IvSeriesOpening plan = planSeriesOpening(c.newData, c.curves, c.recording, "rec_004");
        EXPECT_EQ(plan.keepLoneCurve, c.keep);
        EXPECT_EQ(plan.clearCurves, c.clear);
        EXPECT_EQ(plan.takeReference, c.reference);
        EXPECT_EQ(plan.clearTable, c.table);
        // When the lone curve is kept, its existing title stays, so the planned title is not
        // checked.
        if (!c.keep) {
            EXPECT_EQ(plan.title, c.title);
        }
        EXPECT_EQ(plan.colorName, c.color);
    }
}

TEST(IvSeries, CurrentsRescaleOnlyForAnotherUnit) {
    const struct {
        double result;
        double reference;
        double factor;
    } cases[] = {
        {1e-9, 1e-12, 1000.0}, {1e-12, 1e-9, 0.001}, {1e-12, 1e-12, 1.0},
        {0.8, 1.0, 1.0},       {1.5, 1.0, 1.0},      {0.7, 1.0, 0.7},     {1.6, 1.0, 1.6},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(currentRescaleFactor(c.result, c.reference), c.factor) << c.result << " / " << c.reference;
    }
}

TEST(TrackedHolding, ControlValueInPicoamperesPlusTheChange) {
    const struct {
        dvkCommLib::Measurement control;
        double change;
        double picoamperes;
    } cases[] = {
        {{2.0, 2, "A"}, 150.0, 2150.0},
        {{-35.0, 1, "A"}, -5.0, -40.0},
        {{0.5, 4, "A"}, 0.0, 5e8},
        {{3000.0, 0, "A"}, 1.0, 4.0},
    };
    for (const auto& c : cases) {
        const dvkCommLib::Measurement next = trackedHoldingValue(c.control, c.change);
        EXPECT_DOUBLE_EQ(next.value, c.picoamperes);
        EXPECT_EQ(next.prefix, 1);
        EXPECT_EQ(next.unit, "A");
    }
}

} // namespace
