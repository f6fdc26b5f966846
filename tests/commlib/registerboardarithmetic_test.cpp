// The register boards' arithmetic (Alder, Birch): codes, value checks and compensable
// maxima as one table per behaviour holding the cases of both boards, then what only
// one board does.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "alderarithmetic.h"
#include "bircharithmetic.h"

using namespace dvkCommLib;
using AV = alder::Values_t;
using BV = birch::Values_t;

namespace {

using Codes = std::vector<uint16_t>;

// Each case names only the fields it changes, as member-pointer/value pairs. The same alias serves
// both boards' Values_t.
template <class Values>
using Fields = std::initializer_list<std::pair<double Values::*, double>>;

// The controls' initial values with `fields` set over them.
AV alderValues(Fields<AV> fields = {}) {
    // Starts from a default-constructed Values_t and sets the three controls that have initial
    // values. The pairs are then applied in order, so a member listed twice keeps its last value.
    AV v;
    v.membrane = 0.1518151815181518;
    v.lag = 0.6;
    v.prediction = 100.0;
    for (const auto& f : fields) {
        v.*f.first = f.second;
    }
    return v;
}

// Only prediction gets an initial value here. Every other Birch field keeps what default
// construction gives it, and the pairs are applied in the same order as for Alder.
BV birchValues(Fields<BV> fields = {}) {
    BV v;
    v.prediction = 100.0;
    for (const auto& f : fields) {
        v.*f.first = f.second;
    }
    return v;
}

// k goes to registerCodes, valuesAccepted and compensableMaxima. K0 is 1000 times K3, so a
// correction that passes on range 0 can be refused on range 3.
constexpr double K0 = 2250.0; // Alder range 0
constexpr double K3 = 2.25;   // Alder range 3
// Every enable flag is on. The first Alder flag is the master: turning it off alone zeroes every
// code in the master-off test.
const alder::Flags_t AlderOn{true, true, true, true};
const birch::Flags_t BirchOn{true, true, true, true, true, true, true, true};

// Copies the board's code array into a vector, so both boards' cases share CodeCase and can be
// bounds-checked before indexing. The defaults give all flags on and range 0.
Codes codes(const AV& v, const alder::Flags_t& f = AlderOn, double k = K0) {
    const alder::Codes_t c = alder::registerCodes(v, f, k);
    return {c.begin(), c.end()};
}

Codes codes(const BV& v, const birch::Flags_t& f = BirchOn) {
    const birch::Codes_t c = birch::registerCodes(v, f);
    return {c.begin(), c.end()};
}

// All Birch flags are on except the one the member pointer names.
birch::Flags_t birchWithout(bool birch::Flags_t::*flag) {
    birch::Flags_t f = BirchOn;
    f.*flag = false;
    return f;
}

// codes holds every register the board computed; reg picks the one checked and code is its
// expected value.
struct CodeCase {
    std::string name;
    Codes codes;
    size_t reg;
    uint16_t code;
};

// Each case computes its full register set when the table is built, so cm30, cmMax, cmRs and cc
// each serve several cases that check different registers. Alder codes rise with the value and
// reach 255 at the top, while Birch codes fall. For example, Birch Cm 30 pF gives 225 in effect
// and 255 with its flag off.
TEST(RegisterBoardArithmetic, RegisterCodes) {
    const AV cm30 = alderValues({{&AV::membrane, 30.0}, {&AV::access, 10.0}});
    const AV cmMax = alderValues({{&AV::membrane, 252.1887376237624}});
    const BV cmRs = birchValues({{&BV::membrane, 30.0}, {&BV::access, 10.0}});
    const BV cc = birchValues({{&BV::bridge, 20.0}, {&BV::ccPipette, 10.0}});
    const std::vector<CodeCase> cases = {
        {"Alder Cp 11.6 pF", codes(alderValues({{&AV::pipette, 11.6}})), 0, 15},
        {"Alder Cm at its maximum", codes(cmMax), 1, 255},
        {"Alder Cm 30 pF, Rs 10 MOhm: time constant", codes(cm30), 2, 23},
        {"Alder Rs 100 MOhm, correction 100 % on range 0",
         codes(alderValues({{&AV::access, 100.0}, {&AV::correction, 100.0}})), 3, 45},
        {"Alder lag 100 us", codes(alderValues({{&AV::lag, 100.0}})), 4, 25},
        {"Alder Cm 30, Rs 10, prediction 80 %", codes(alderValues({{&AV::membrane, 30.0}, {&AV::access, 10.0},
                                                                    {&AV::prediction, 80.0}})),
         5, 61},
        {"Alder membrane flag off", codes(cmMax, {true, true, false, true}), 1, 0},
        {"Alder voltage-clamp master off", codes(alderValues({{&AV::pipette, 11.6}}), {false, true, true, true}), 0,
         0},
        {"Birch Cm 30 pF in effect", codes(birchValues({{&BV::membrane, 30.0}})), 1, 225},
        {"Birch Cm 30 pF, membrane off", codes(birchValues({{&BV::membrane, 30.0}}), birchWithout(&birch::Flags_t::membrane)),
         1, 255},
        {"Birch Cm 30 pF, Rs 10 MOhm: time constant", codes(cmRs), 2, 225},
        {"Birch correction 50 % at Rs 10 MOhm", codes(birchValues({{&BV::access, 10.0}, {&BV::correction, 50.0}})),
         3, 205},
        {"Birch Cm 30, Rs 10, prediction 100 %", codes(cmRs), 4, 205},
        {"Birch bridge 20 MOhm (127.5 rounds up)", codes(cc), 6, 127},
        {"Birch current-clamp pipette 10 pF", codes(cc), 5, 175},
        {"Birch current-clamp master off", codes(cc, birchWithout(&birch::Flags_t::currentOn)), 6, 255},
    };
    // ASSERT_LT stops the test on a short code set instead of reading past the vector.
    for (const CodeCase& c : cases) {
        ASSERT_LT(c.reg, c.codes.size()) << c.name;
        EXPECT_EQ(c.codes[c.reg], c.code) << c.name;
    }
}

struct CheckCase {
    std::string name;
    bool accepted;
    bool expected;
};

// Each range is widened by half a step; the correction product by 0.1 % of its span.
TEST(RegisterBoardArithmetic, ValueChecks) {
    const AV corr = alderValues({{&AV::access, 100.0}, {&AV::correction, 100.0}});
    const BV ccp = birchValues({{&BV::ccPipette, 31.9375}});
    // Cases come in pairs just inside and just outside a limit, such as Cp 11.6 against 11.625 pF
    // or bridge 40.07 against 40.08 MOhm. The two Birch flags gate the voltage-clamp and
    // current-clamp tests, as the Ccc 31.9375 pF pair shows: only those flags change between its
    // two cases.
    const std::vector<CheckCase> cases = {
        {"Alder initial values", alder::valuesAccepted(alderValues(), K0), true},
        {"Alder Cp 11.6 pF", alder::valuesAccepted(alderValues({{&AV::pipette, 11.6}}), K0), true},
        {"Alder Cp 11.625 pF", alder::valuesAccepted(alderValues({{&AV::pipette, 11.625}}), K0), false},
        {"Alder Rs 100, correction 100 % on range 0", alder::valuesAccepted(corr, K0), true},
        {"Alder Rs 100, correction 100 % on range 3", alder::valuesAccepted(corr, K3), false},
        {"Alder lag below its half step", alder::valuesAccepted(alderValues({{&AV::lag, 0.6 - 1.953125}}), K0), false},
        {"Alder Cm below its half step",
         alder::valuesAccepted(alderValues({{&AV::membrane, 0.1518151815181518 - 0.5}}), K0), false},
        {"Birch initial values", birch::valuesAccepted(birchValues(), true, true), true},
        {"Birch corrected 25.34 MOhm",
         birch::valuesAccepted(birchValues({{&BV::access, 50.68}, {&BV::correction, 50.0}}), true, true), false},
        {"Birch corrected 25.3 MOhm",
         birch::valuesAccepted(birchValues({{&BV::access, 50.6}, {&BV::correction, 50.0}}), true, true), true},
        {"Birch Cp 11.6 pF", birch::valuesAccepted(birchValues({{&BV::pipette, 11.6}}), true, false), true},
        {"Birch Cp 11.625 pF", birch::valuesAccepted(birchValues({{&BV::pipette, 11.625}}), true, false), false},
        {"Birch Ccc 31.9375 pF with CC on", birch::valuesAccepted(ccp, false, true), false},
        {"Birch Ccc 31.9375 pF with CC off", birch::valuesAccepted(ccp, true, false), true},
        {"Birch bridge 40.07 MOhm", birch::valuesAccepted(birchValues({{&BV::bridge, 40.07}}), false, true), true},
        {"Birch bridge 40.08 MOhm", birch::valuesAccepted(birchValues({{&BV::bridge, 40.08}}), false, true), false},
    };
    for (const CheckCase& c : cases) {
        EXPECT_EQ(c.accepted, c.expected) << c.name;
    }
}

struct MaximaCase {
    std::string name;
    CompensableMaxima_t maxima;
    CompensableMaxima_t expected;
};

// Both boards get the same Cm 20, Rs 10 and correction 50 %, yet give different maxima, so each
// board keeps its own arithmetic. With no Alder values set, the membrane maximum equals the Cm
// that gives code 255.
TEST(RegisterBoardArithmetic, CompensableMaxima) {
    const AV alderSet = alderValues({{&AV::access, 10.0}, {&AV::membrane, 20.0}, {&AV::correction, 50.0}});
    const BV birchSet = birchValues({{&BV::access, 10.0}, {&BV::membrane, 20.0}, {&BV::correction, 50.0}});
    const std::vector<MaximaCase> cases = {
        {"Alder Cm 20, Rs 10, P 50, Q 100", alder::compensableMaxima(alderSet, K0), {99.669375, 49.8346875, 100.0, 150.0}},
        // Rs 0 and Cm 0 divide by nothing.
        {"Alder all 0", alder::compensableMaxima(AV{}, K0), {252.1887376237624, 100.0, 100.0, 150.0}},
        {"Birch Cm 20, Rs 10, P 50, Q 100", birch::compensableMaxima(birchSet), {153.0, 50.625, 100.0, 150.0}},
        {"Birch initial values", birch::compensableMaxima(birchValues()), {255.0, 100.0, 100.0, 150.0}},
    };
    // EXPECT_DOUBLE_EQ allows a few units in the last place, so maxima reached through division
    // still match the written decimals.
    for (const MaximaCase& c : cases) {
        EXPECT_DOUBLE_EQ(c.maxima.membrane, c.expected.membrane) << c.name;
        EXPECT_DOUBLE_EQ(c.maxima.access, c.expected.access) << c.name;
        EXPECT_DOUBLE_EQ(c.maxima.correction, c.expected.correction) << c.name;
        EXPECT_DOUBLE_EQ(c.maxima.prediction, c.expected.prediction) << c.name;
    }
}

// refused must come out true for each case, which shows the values lie outside the check. expected
// lists only the registers worth checking.
struct SpanCase {
    std::string name;
    bool refused; // by the check that guards the board's sends
    Codes codes;
    std::vector<std::pair<size_t, uint16_t>> expected; // register, code
};

// Birch values stored while their master flag was off pass unchecked.
bool birchRefusedOnlyWhenChecked(const BV& v) {
    return !birch::valuesAccepted(v, true, true) && birch::valuesAccepted(v, false, false);
}

// Values the check refuses still reach the registers (stored before a range change, or
// sent by an enable change that fills without checking): every code stays inside its span.
TEST(RegisterBoardArithmetic, RefusedValuesGiveCodesInsideTheRegisterSpan) {
    const AV corr = alderValues({{&AV::access, 100.0}, {&AV::correction, 100.0}}); // 45467 steps on range 3
    const AV negative = alderValues({{&AV::access, -1.0}, {&AV::correction, 100.0}}); // -455 steps on range 3
    const AV big = alderValues({{&AV::pipette, 50.0}, {&AV::membrane, 400.0}, {&AV::access, 100.0}, {&AV::lag, 2000.0}});
    const BV birchBig = birchValues({{&BV::pipette, 50.0},
                                     {&BV::membrane, 300.0},
                                     {&BV::access, 100.0},
                                     {&BV::correction, 100.0},
                                     {&BV::ccPipette, 40.0}});
    const BV birchNegative = birchValues({{&BV::bridge, -5.0}, {&BV::membrane, -10.0}});
    // Out-of-range values clamp to a register's ends. Alder register 3 spans 0 to 1023, register 0
    // tops out at 15 and the others shown at 255. Birch runs the other way: 0 for values past the
    // top and 255 for negative ones.
    const std::vector<SpanCase> cases = {
        {"Alder correction beyond range 3", !alder::valuesAccepted(corr, K3), codes(corr, AlderOn, K3), {{3, 1023}}},
        {"Alder negative correction on range 3", !alder::valuesAccepted(negative, K3), codes(negative, AlderOn, K3),
         {{3, 0}}},
        // Time constant and prediction product 40000 us.
        {"Alder Cp 50 pF, Cm 400 pF, Rs 100 MOhm, lag 2000 us", !alder::valuesAccepted(big, K0), codes(big),
         {{0, 15}, {1, 255}, {2, 255}, {4, 255}, {5, 255}}},
        // Time constant 30000 us, corrected 100 MOhm, prediction tau 15000 us.
        {"Birch Cp 50 pF, Cm 300 pF, Rs 100 MOhm, P 100 %, Ccc 40 pF", birchRefusedOnlyWhenChecked(birchBig),
         codes(birchBig), {{0, 15}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}},
        {"Birch bridge -5 MOhm, Cm -10 pF", birchRefusedOnlyWhenChecked(birchNegative), codes(birchNegative),
         {{6, 255}, {1, 255}}},
    };
    // refused is checked first, so a case whose values pass the check fails rather than proving
    // nothing.
    for (const SpanCase& c : cases) {
        EXPECT_TRUE(c.refused) << c.name;
        for (const auto& [reg, code] : c.expected) {
            ASSERT_LT(reg, c.codes.size()) << c.name;
            EXPECT_EQ(c.codes[reg], code) << c.name << ", register " << reg;
        }
    }
    // Inside the check, the Alder correction product may still round one code beyond 1023.
    const AV edge = alderValues({{&AV::access, 100.0}, {&AV::correction, 2.2505}}); // 1.0002 K on range 3
    // 2.2505 % of 100 MOhm passes because the correction product may exceed its span by 0.1 %. Its
    // code still clamps to 1023.
    EXPECT_TRUE(alder::valuesAccepted(edge, K3));
    EXPECT_EQ(codes(edge, AlderOn, K3)[3], 1023);
}

// With the master flag off, all six Alder registers are 0 and the switch code is 0, though values
// are set.
TEST(RegisterBoardArithmetic, AlderMasterOffGivesAllZeroCodesAndSwitchCodeZero) {
    const AV v = alderValues({{&AV::pipette, 11.0}, {&AV::membrane, 30.0}, {&AV::access, 10.0}});
    const alder::Flags_t masterOff{false, true, true, true};
    EXPECT_EQ(codes(v, masterOff), (Codes{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(alder::switchCode(masterOff), 0);
    // After initialisation the first fill is sent unless it computes exactly the initial codes.
    EXPECT_NE(alder::registerCodes(v, masterOff, K0), alder::Registers.initialCodes);
}

// With the master on, the second, third and fourth flags give bits 1, 2 and 4. All on gives 7, so
// the master itself adds no bit.
TEST(RegisterBoardArithmetic, AlderSwitchCodeCombinesTheEnableFlags) {
    EXPECT_EQ(alder::switchCode({true, true, false, false}), 1);
    EXPECT_EQ(alder::switchCode({true, false, true, false}), 2);
    EXPECT_EQ(alder::switchCode({true, false, false, true}), 4);
    EXPECT_EQ(alder::switchCode(AlderOn), 7);
}

// Pipette 50 pF fails only when the voltage-clamp tests run. With that group off, register 0 goes
// to 0 and registers 1 to 4 go to 255, the code a Birch membrane takes with its flag off.
TEST(RegisterBoardArithmetic, BirchVoltageClampOffSkipsItsTestsAndSendsOffCodes) {
    const BV v = birchValues({{&BV::pipette, 50.0}});
    EXPECT_TRUE(birch::valuesAccepted(v, false, true));
    EXPECT_FALSE(birch::valuesAccepted(v, true, true));
    const Codes vcOff = codes(v, birchWithout(&birch::Flags_t::voltageOn));
    EXPECT_EQ(Codes(vcOff.begin(), vcOff.begin() + 5), (Codes{0, 255, 255, 255, 255}));

    // All off after initialisation: differs from the recorded initial codes.
    const birch::Codes_t off = birch::registerCodes(birchValues(), birch::Flags_t{});
    // Flags_t{} value-initialises every flag to false, so registers 5 and 6 also read 255.
    EXPECT_EQ(off, (birch::Codes_t{0, 255, 255, 255, 255, 255, 255}));
    EXPECT_NE(off, birch::Registers.initialCodes);
}

} // namespace
