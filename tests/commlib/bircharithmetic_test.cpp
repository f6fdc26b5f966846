// The Birch board's register codes, value check and compensable maxima.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bircharithmetic.h"

using namespace dvkCommLib;
using birch::Codes_t;
using birch::Flags_t;
using birch::Values_t;

namespace {

// The controls' initial values (prediction 100 %, the others 0).
Values_t initial() {
    Values_t v;
    v.prediction = 100.0;
    return v;
}

// All eight flags are true, so each value passes through to its register code.
const Flags_t AllOn{true, true, true, true, true, true, true, true};

// One expectation: register reg of the codes computed from values and flags must equal code.
struct CodeCase {
    std::string name;
    Values_t values;
    Flags_t flags;
    uint16_t reg;
    uint16_t code;
};

// Register indices follow the case names: 1 membrane, 2 time constant, 3 correction, 4 prediction,
// 5 current-clamp pipette and 6 bridge. The membrane code counts down from 255, so 30 pF expects
// 225 when in effect and the off code 255 with its flag cleared.
TEST(BirchArithmetic, RegisterCodes) {
    Values_t cm30 = initial();
    cm30.membrane = 30.0;
    Values_t cmRs = cm30;
    cmRs.access = 10.0;
    Values_t corr = initial();
    corr.access = 10.0;
    corr.correction = 50.0;
    Values_t cc = initial();
    cc.bridge = 20.0;
    cc.ccPipette = 10.0;
    Flags_t membraneOff = AllOn;
    membraneOff.membrane = false;
    Flags_t currentOff = AllOn;
    currentOff.currentOn = false;
    const std::vector<CodeCase> cases = {
        {"Cm 30 pF in effect", cm30, AllOn, 1, 225},
        {"Cm 30 pF, membrane off", cm30, membraneOff, 1, 255},
        {"Cm 30 pF, Rs 10 MOhm: time constant", cmRs, AllOn, 2, 225},
        {"correction 50 % at Rs 10 MOhm", corr, AllOn, 3, 205},
        {"Cm 30, Rs 10, prediction 100 %", cmRs, AllOn, 4, 205},
        {"bridge 20 MOhm (127.5 rounds up)", cc, AllOn, 6, 127},
        {"current-clamp pipette 10 pF", cc, AllOn, 5, 175},
        {"current-clamp master off", cc, currentOff, 6, 255},
    };
    for (const CodeCase& c : cases) {
        EXPECT_EQ(birch::registerCodes(c.values, c.flags)[c.reg], c.code) << c.name;
    }
}

// valuesAccepted takes the values and then the voltage- and current-clamp master flags. Cp 50 pF
// passes only while the voltage-clamp master is off and its test is skipped.
TEST(BirchArithmetic, VoltageClampOffSkipsItsTestsAndSendsOffCodes) {
    Values_t v = initial();
    v.pipette = 50.0;
    EXPECT_TRUE(birch::valuesAccepted(v, false, true));
    EXPECT_FALSE(birch::valuesAccepted(v, true, true));
    Flags_t vcOff = AllOn;
    vcOff.voltageOn = false;
    const Codes_t codes = birch::registerCodes(v, vcOff);
    // With voltageOn false the first five registers take their off codes whatever the values:
    // register 0 becomes 0 and registers 1 to 4 become 255.
    EXPECT_EQ((std::vector<uint16_t>(codes.begin(), codes.begin() + 5)), (std::vector<uint16_t>{0, 255, 255, 255, 255}));

    // All off after initialisation: differs from the recorded initial codes.
    const Codes_t off = birch::registerCodes(initial(), Flags_t{});
    EXPECT_EQ(off, (Codes_t{0, 255, 255, 255, 255, 255, 255}));
    EXPECT_NE(off, birch::InitialCodes);
}

struct CheckCase {
    std::string name;
    Values_t values;
    bool voltageOn;
    bool currentOn;
    bool accepted;
};

TEST(BirchArithmetic, CheckWidensEachRangeByHalfAStep) {
    // Returns the initial values with one field, chosen by pointer to member, set to x.
    auto with = [](double Values_t::*field, double x) {
        Values_t v = initial();
        v.*field = x;
        return v;
    };
    Values_t corr = initial();
    corr.access = 50.68;
    corr.correction = 50.0; // 25.34 MOhm corrected
    Values_t corrIn = initial();
    corrIn.access = 50.6;
    corrIn.correction = 50.0; // 25.3 MOhm
    // Only the master flag of a control's own clamp decides whether it is checked. Ccc 31.9375 pF
    // is refused with the current clamp on and accepted with it off, whatever the voltage clamp
    // does.
    const std::vector<CheckCase> cases = {
        {"initial values", initial(), true, true, true},
        {"corrected 25.34 MOhm", corr, true, true, false},
        {"corrected 25.3 MOhm", corrIn, true, true, true},
        {"Cp 11.6 pF", with(&Values_t::pipette, 11.6), true, false, true},
        {"Cp 11.625 pF", with(&Values_t::pipette, 11.625), true, false, false},
        {"Ccc 31.9375 pF with CC on", with(&Values_t::ccPipette, 31.9375), false, true, false},
        {"Ccc 31.9375 pF with CC off", with(&Values_t::ccPipette, 31.9375), true, false, true},
        {"bridge 40.07 MOhm", with(&Values_t::bridge, 40.07), false, true, true},
        {"bridge 40.08 MOhm", with(&Values_t::bridge, 40.08), false, true, false},
    };
    for (const CheckCase& c : cases) {
        EXPECT_EQ(birch::valuesAccepted(c.values, c.voltageOn, c.currentOn), c.accepted) << c.name;
    }
}

TEST(BirchArithmetic, CompensableMaxima) {
    Values_t v = initial();
    v.access = 10.0;
    v.prediction = 100.0;
    v.membrane = 20.0;
    v.correction = 50.0;
    const CompensableMaxima_t m = birch::compensableMaxima(v);
    EXPECT_DOUBLE_EQ(m.membrane, 153.0);
    EXPECT_DOUBLE_EQ(m.access, 50.625);
    EXPECT_DOUBLE_EQ(m.correction, 100.0);
    EXPECT_DOUBLE_EQ(m.prediction, 150.0);

    // The initial Cm of 0 pF and Rs of 0 MOhm divide by nothing.
    const CompensableMaxima_t zero = birch::compensableMaxima(initial());
    // With Cm and Rs at 0 the maxima fall back to 255 pF, 100 MOhm, 100 % and 150 %. The case
    // above, with Cm 20 pF and Rs 10 MOhm, instead gives 153 pF and 50.625 MOhm.
    EXPECT_DOUBLE_EQ(zero.membrane, 255.0);
    EXPECT_DOUBLE_EQ(zero.access, 100.0);
    EXPECT_DOUBLE_EQ(zero.correction, 100.0);
    EXPECT_DOUBLE_EQ(zero.prediction, 150.0);
}

// Values stored while their clamp's master flag was off are not checked, and an
// enable change sends them without a check: every code stays inside its register.
TEST(BirchArithmetic, UncheckedValuesGiveCodesInsideTheRegisterSpan) {
    // Values far beyond every range, and negative ones below, still clamp each code to the
    // register span. Too large gives 0 on the count-down registers and 15 on Cp, and negatives
    // give 255.
    Values_t big = initial();
    big.pipette = 50.0;
    big.membrane = 300.0;
    big.access = 100.0;
    big.correction = 100.0;
    big.ccPipette = 40.0;
    Values_t negative = initial();
    negative.bridge = -5.0;
    negative.membrane = -10.0;
    const std::vector<CodeCase> cases = {
        {"Cp 50 pF", big, AllOn, 0, 15},
        {"Cm 300 pF", big, AllOn, 1, 0},
        {"time constant 30000 us", big, AllOn, 2, 0},
        {"corrected 100 MOhm", big, AllOn, 3, 0},
        {"prediction tau 15000 us", big, AllOn, 4, 0},
        {"Ccc 40 pF", big, AllOn, 5, 0},
        {"bridge -5 MOhm", negative, AllOn, 6, 255},
        {"Cm -10 pF", negative, AllOn, 1, 255},
    };
    for (const CodeCase& c : cases) {
        // Each case must be accepted with both masters off and refused with both on, so these
        // values could only reach the registers by the unchecked path.
        EXPECT_TRUE(birch::valuesAccepted(c.values, false, false)) << c.name << ": unchecked with both masters off";
        EXPECT_FALSE(birch::valuesAccepted(c.values, true, true)) << c.name;
        EXPECT_EQ(birch::registerCodes(c.values, c.flags)[c.reg], c.code) << c.name;
    }
}

} // namespace
