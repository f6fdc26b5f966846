// The Alder board's register codes, value check, compensable maxima and switch code.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "alderarithmetic.h"

using namespace dvkCommLib;
using alder::Codes_t;
using alder::Flags_t;
using alder::Values_t;

namespace {

// The controls' initial values.
Values_t initial() {
    // Pipette, access and correction keep Values_t's defaults, and each case sets the ones it
    // needs.
    Values_t v;
    v.membrane = 0.1518151815181518;
    v.lag = 0.6;
    v.prediction = 100.0;
    return v;
}

// From the cases below, the first flag is the voltage-clamp master and the third is the membrane
// flag.
const Flags_t AllOn{true, true, true, true};
// K3 is 1000 times smaller than K0, so the same correction is 1000 times more steps on range 3.
constexpr double K0 = 2250.0; // range 0
constexpr double K3 = 2.25;   // range 3

struct CodeCase {
    std::string name;
    Values_t values;
    Flags_t flags;
    double divisor;
    // This indexes the six codes that registerCodes returns.
    uint16_t reg;
    uint16_t code;
};

TEST(AlderArithmetic, RegisterCodes) {
    Values_t cp116 = initial();
    cp116.pipette = 11.6;
    Values_t cmMax = initial();
    cmMax.membrane = 252.1887376237624;
    Values_t cm30 = initial();
    cm30.membrane = 30.0;
    cm30.access = 10.0;
    Values_t corr = initial();
    corr.access = 100.0;
    corr.correction = 100.0;
    Values_t lag = initial();
    lag.lag = 100.0;
    Values_t pred = cm30;
    pred.prediction = 80.0;
    // Codes 15 and 255 are the tops of registers 0 and 1, which Cp 50 and Cm 400 also reach below;
    // the membrane maximum here is the same value compensableMaxima gives for zero inputs.
    const std::vector<CodeCase> cases = {
        {"Cp 11.6 pF", cp116, AllOn, K0, 0, 15},
        {"Cm at its maximum", cmMax, AllOn, K0, 1, 255},
        {"Cm 30 pF, Rs 10 MOhm: time constant", cm30, AllOn, K0, 2, 23},
        {"Rs 100 MOhm, correction 100 % on range 0", corr, AllOn, K0, 3, 45},
        {"lag 100 us", lag, AllOn, K0, 4, 25},
        {"Cm 30, Rs 10, prediction 80 %", pred, AllOn, K0, 5, 61},
        {"membrane flag off", cmMax, {true, true, false, true}, K0, 1, 0},
        {"voltage-clamp master off", cp116, {false, true, true, true}, K0, 0, 0},
    };
    for (const CodeCase& c : cases) {
        // Only the register named by each case is compared.
        EXPECT_EQ(alder::registerCodes(c.values, c.flags, c.divisor)[c.reg], c.code) << c.name;
    }
}

TEST(AlderArithmetic, MasterOffGivesAllZeroCodesAndSwitchCodeZero) {
    Values_t v = initial();
    v.pipette = 11.0;
    v.membrane = 30.0;
    v.access = 10.0;
    const Flags_t masterOff{false, true, true, true};
    // With the master off, every register is zero, including those whose own flags are on.
    EXPECT_EQ(alder::registerCodes(v, masterOff, K0), (Codes_t{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(alder::switchCode(masterOff), 0);
    // After initialisation the first fill is sent unless it computes exactly the initial codes.
    EXPECT_NE(alder::registerCodes(v, masterOff, K0), alder::InitialCodes);
}

TEST(AlderArithmetic, SwitchCodeCombinesTheEnableFlags) {
    // With the master on, each of the three other flags adds one bit (1, 2 or 4), so all on gives
    // 7.
    EXPECT_EQ(alder::switchCode({true, true, false, false}), 1);
    EXPECT_EQ(alder::switchCode({true, false, true, false}), 2);
    EXPECT_EQ(alder::switchCode({true, false, false, true}), 4);
    EXPECT_EQ(alder::switchCode(AllOn), 7);
}

struct CheckCase {
    std::string name;
    Values_t values;
    double divisor;
    bool accepted;
};

TEST(AlderArithmetic, CheckWidensEachRangeByHalfAStep) {
    // Copies the initial values with one field, reached through a member pointer, replaced.
    auto with = [](double Values_t::*field, double x) {
        Values_t v = initial();
        v.*field = x;
        return v;
    };
    Values_t corr = initial();
    corr.access = 100.0;
    corr.correction = 100.0;
    // Cp 11.6 is accepted and 11.625 refused, so the edge lies between them; the same Rs and
    // correction pass on range 0 but fail on range 3.
    const std::vector<CheckCase> cases = {
        {"initial values", initial(), K0, true},
        {"Cp 11.6 pF", with(&Values_t::pipette, 11.6), K0, true},
        {"Cp 11.625 pF", with(&Values_t::pipette, 11.625), K0, false},
        {"Rs 100, correction 100 % on range 0", corr, K0, true},
        {"Rs 100, correction 100 % on range 3", corr, K3, false},
        {"lag below its half step", with(&Values_t::lag, 0.6 - 1.953125), K0, false},
        {"Cm below its half step", with(&Values_t::membrane, 0.1518151815181518 - 0.5), K0, false},
    };
    for (const CheckCase& c : cases) {
        EXPECT_EQ(alder::valuesAccepted(c.values, c.divisor), c.accepted) << c.name;
    }
}

TEST(AlderArithmetic, CompensableMaxima) {
    Values_t v = initial();
    v.access = 10.0;
    v.prediction = 100.0;
    v.membrane = 20.0;
    v.correction = 50.0;
    const CompensableMaxima_t m = alder::compensableMaxima(v, K0);
    // Access is exactly half of membrane here: 99.669375 / 2 = 49.8346875.
    EXPECT_DOUBLE_EQ(m.membrane, 99.669375);
    EXPECT_DOUBLE_EQ(m.access, 49.8346875);
    EXPECT_DOUBLE_EQ(m.correction, 100.0);
    EXPECT_DOUBLE_EQ(m.prediction, 150.0);

    // Rs 0 and Cm 0 divide by nothing.
    const CompensableMaxima_t zero = alder::compensableMaxima(Values_t{}, K0);
    // With every value zero, the maxima fall back to the register tops: the membrane value that
    // codes as 255, and access 100.
    EXPECT_DOUBLE_EQ(zero.membrane, 252.1887376237624);
    EXPECT_DOUBLE_EQ(zero.access, 100.0);
    EXPECT_DOUBLE_EQ(zero.prediction, 150.0);
}

// Values the check refuses (stored before a range change, or sent by an enable
// change that fills without checking) still give codes inside each register.
TEST(AlderArithmetic, RefusedValuesGiveCodesInsideTheRegisterSpan) {
    Values_t corr = initial();
    corr.access = 100.0;
    // Register 3 runs from 0 to 1023, so 45467 steps clamp to 1023 and -455 clamp to 0.
    corr.correction = 100.0; // 45467 steps on range 3
    Values_t negative = initial();
    negative.access = -1.0;
    negative.correction = 100.0; // -455 steps on range 3
    Values_t big = initial();
    // Cm 400 times Rs 100 gives the 40000 us time constant and prediction product, both clamped to
    // 255.
    big.pipette = 50.0;
    big.membrane = 400.0;
    big.access = 100.0;
    big.lag = 2000.0;
    const std::vector<CodeCase> cases = {
        {"correction beyond range 3", corr, AllOn, K3, 3, 1023},
        {"negative correction on range 3", negative, AllOn, K3, 3, 0},
        {"Cp 50 pF", big, AllOn, K0, 0, 15},
        {"Cm 400 pF", big, AllOn, K0, 1, 255},
        {"time constant 40000 us", big, AllOn, K0, 2, 255},
        {"lag 2000 us", big, AllOn, K0, 4, 255},
        {"prediction product 40000 us", big, AllOn, K0, 5, 255},
    };
    for (const CodeCase& c : cases) {
        EXPECT_FALSE(alder::valuesAccepted(c.values, c.divisor)) << c.name;
        EXPECT_EQ(alder::registerCodes(c.values, c.flags, c.divisor)[c.reg], c.code) << c.name;
    }
    // Inside the check, the correction product may still round one code beyond 1023.
    Values_t edge = initial();
    edge.access = 100.0;
    edge.correction = 2.2505; // 1.0002 K on range 3
    EXPECT_TRUE(alder::valuesAccepted(edge, K3));
    // The one-code overshoot is still held at 1023.
    EXPECT_EQ(alder::registerCodes(edge, AllOn, K3)[3], 1023);
}

} // namespace
