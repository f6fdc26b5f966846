// The Rowan chip arithmetic on the Rowan board's own constants: limits by range,
// register codes, the limits each value leaves the others, last-written codes.
#include <gtest/gtest.h>

#include <vector>

#include "messagedispatcher_dravikrowan.h"
#include "rowanarithmetic.h"

using namespace dvkCommLib;
using namespace dvkCommLib::rowan;

namespace {

// Builds a dispatcher only to read the arithmetic constants it supplies, so the tests use the
// board's own numbers.
struct RowanConstants : MessageDispatcher_DravikRowan {
    RowanConstants() : MessageDispatcher_DravikRowan("ARITH1") {}
    Constants_t get() const { return arithmeticConstants(); }
};

// Built once on first use and shared by every test.
const Constants_t& constants() {
    static const Constants_t c = RowanConstants().get();
    return c;
}

// Voltage-clamp group on, every value at the bottom of its control.
ChannelState_t vcChannel() {
    // Only voltageClampOn and membrane differ from a default ChannelState_t.
    ChannelState_t ch;
    ch.voltageClampOn = true;
    ch.membrane = 5.0;
    return ch;
}

// Turns on both groups and every per-value enable, leaving the values as given.
ChannelState_t allOn(ChannelState_t ch) {
    ch.voltageClampOn = ch.currentClampOn = true;
    ch.pipetteOn = ch.membraneOn = ch.correctionOn = ch.predictionOn = ch.leakOn = ch.ccPipetteOn = ch.bridgeOn =
        true;
    return ch;
}

struct LimitCase {
    const char* what;
    ChannelState_t channel;
    bool encodable;
};

// Sets one value and also the voltage-clamp current range, 0 when none is given, so every case
// built here has a known range.
ChannelState_t with(ChannelState_t ch, double ChannelState_t::*value, double v, uint16_t range = 0) {
    ch.*value = v;
    ch.vcCurrentRangeIdx = range;
    return ch;
}

// cc turns on only the current-clamp group. vcOff holds voltage-clamp values far out of range with
// that group off, and passes because only enabled groups are tested.
TEST(RowanArithmetic, LimitsByRange) {
    ChannelState_t cc;
    cc.currentClampOn = true;
    ChannelState_t vcOff = with(ChannelState_t(), &ChannelState_t::pipette, 500.0);
    vcOff.membrane = 0.0;
    vcOff.leak = 1000.0;
    // Pipette steps are 0.125 pF, since 10 pF is 80 steps, so 255 steps end at 31.875 and values
    // pass up to, but not including, half a step beyond. Leak steps are 0.078125 nS in range 0, so
    // its limit is 19.921875 plus half a step, 19.9609375. Range 1 shares that limit, while ranges
    // 2 and 3 have a larger one that 150 nS fits.
    const std::vector<LimitCase> cases = {
        {"defaults", vcChannel(), true},
        {"pipette at the maximum", with(vcChannel(), &ChannelState_t::pipette, 31.875), true},
        {"pipette under half a step beyond", with(vcChannel(), &ChannelState_t::pipette, 31.9), true},
        {"pipette half a step beyond", with(vcChannel(), &ChannelState_t::pipette, 31.9375), false},
        {"pipette below the minimum", with(vcChannel(), &ChannelState_t::pipette, -0.0625), false},
        {"membrane below the minimum", with(vcChannel(), &ChannelState_t::membrane, 4.921875), false},
        {"membrane at the maximum", with(vcChannel(), &ChannelState_t::membrane, 358.75), true},
        {"leak A limit in range 0", with(vcChannel(), &ChannelState_t::leak, 19.96, 0), true},
        {"leak beyond A in range 1", with(vcChannel(), &ChannelState_t::leak, 19.9609375, 1), false},
        {"150 nS in range 2", with(vcChannel(), &ChannelState_t::leak, 150.0, 2), true},
        {"150 nS in range 3", with(vcChannel(), &ChannelState_t::leak, 150.0, 3), true},
        {"150 nS back in range 0", with(vcChannel(), &ChannelState_t::leak, 150.0, 0), false},
        {"leak beyond B in range 3", with(vcChannel(), &ChannelState_t::leak, 199.609375, 3), false},
        {"current-clamp pipette half a step beyond", with(cc, &ChannelState_t::ccPipette, 31.9375), false},
        {"bridge at the maximum", with(cc, &ChannelState_t::bridge, 40.0), true},
        {"bridge beyond", with(cc, &ChannelState_t::bridge, 40.08), false},
        {"voltage-clamp values while that group is off", vcOff, true},
        {"current-clamp values while that group is off", with(vcChannel(), &ChannelState_t::bridge, 99.0), true},
    };
    for (const LimitCase& c : cases) {
        EXPECT_EQ(valuesEncodable(constants(), c.channel), c.encodable) << c.what;
    }
}

// The time constant is Rs times Cm. 15.9375 MOhm by 100 pF gives 1593.75 us, the top of its range,
// and 16 MOhm goes past it.
TEST(RowanArithmetic, CombinedLimits) {
    ChannelState_t ch = vcChannel();
    ch.membrane = 100.0;
    ch.accessResistance = 15.9375; // tau 1593.75 us, the top of its range
    EXPECT_TRUE(valuesEncodable(constants(), ch));
    ch.accessResistance = 16.0;
    EXPECT_FALSE(valuesEncodable(constants(), ch)) << "tau beyond its range";

    ch.membrane = 5.0;
    ch.accessResistance = 25.5;
    ch.correction = 100.0; // 25.5 MOhm corrected, the top
    EXPECT_TRUE(valuesEncodable(constants(), ch));
    // 25.6 MOhm at 100 % exceeds 25.5 by more than 0.1 %, whose limit is 25.5255, so it is
    // refused.
    ch.accessResistance = 25.6;
    EXPECT_FALSE(valuesEncodable(constants(), ch)) << "corrected resistance beyond 1.001 x 25.5";

    ch = vcChannel();
    ch.membrane = 100.0;
    ch.accessResistance = 10.0;
    ch.prediction = 102.0; // 1000 us x 102 % / 2 = 510 us
    EXPECT_TRUE(valuesEncodable(constants(), ch));
    // 358.75 pF by 4.4 MOhm gives 1578.5 us, inside the time-constant top, and prediction 150 %
    // still passes.
    ch.membrane = 358.75;
    ch.accessResistance = 4.4;
    ch.prediction = 150.0; // 1578.5 us x 150 % / 2 = 1183.875 us
    EXPECT_TRUE(valuesEncodable(constants(), ch));
}

struct RowanCodeCase {
    const char* what;
    ChannelState_t channel;
    Register_t reg;
    uint16_t code;
};

// The trailing comments give the steps of a full-on channel. The time constant, at 6.25 us a step,
// tops out at 255 steps, which is 1593.75 us.
TEST(RowanArithmetic, RegisterCodes) {
    ChannelState_t full = allOn(ChannelState_t());
    full.pipette = 10.0;         // 80 steps
    full.membrane = 40.0;        // fine range: 224 steps
    full.accessResistance = 10.0; // tau 400 us: 64 steps
    full.correction = 50.0;      // 5 MOhm: 50 steps
    full.prediction = 100.0;     // 400 us / 2: 20 steps
    full.leak = 10.0;            // range 0: 128 steps
    full.ccPipette = 5.0;        // 40 steps
    full.bridge = 10.0;          // 63.75 steps

    // off keeps the values but turns both groups off. rangeB moves to current range 2, where 10 nS
    // rounds to 13 leak steps.
    ChannelState_t off = full;
    off.voltageClampOn = off.currentClampOn = false;
    ChannelState_t rangeB = full;
    rangeB.vcCurrentRangeIdx = 2;

    // A register reads 0xFF minus its steps, so 0 marks its top; bridge 63.75 steps rounds to 64.
    // The membrane has a fine range of 0.15625 pF steps from 5 pF up to 44.84375 pF. Above that a
    // coarse range is flagged by 0x100, and that flag stays when the groups are off, giving 0x1FF
    // at 100 pF.
    const std::vector<RowanCodeCase> cases = {
        {"pipette", full, RegPipette, 175},
        {"membrane 40 pF, fine range", full, RegMembrane, 0xFF - 224},
        {"membrane 44.84375 pF, top of the fine range", with(full, &ChannelState_t::membrane, 44.84375), RegMembrane,
         0},
        {"membrane 44.9 pF, coarse range", with(full, &ChannelState_t::membrane, 44.9), RegMembrane, 0x100 + 0xFF - 4},
        {"membrane 358.75 pF, top of the coarse range", with(full, &ChannelState_t::membrane, 358.75), RegMembrane,
         0x100},
        {"membrane 5 pF", with(full, &ChannelState_t::membrane, 5.0), RegMembrane, 0xFF},
        {"time constant", full, RegTimeConstant, 0xFF - 64},
        {"correction", full, RegCorrection, 0xFF - 50},
        {"prediction", full, RegPrediction, 0xFF - 20},
        {"leak, range 0", full, RegLeak, 0xFF - 128},
        {"leak, range 2", rangeB, RegLeak, 0xFF - 13},
        {"current-clamp pipette", full, RegCCPipette, 0xFF - 40},
        {"bridge", full, RegBridge, 0xFF - 64},
        {"bridge at the maximum", with(full, &ChannelState_t::bridge, 40.0), RegBridge, 0},
        {"groups off: pipette", off, RegPipette, 0xFF},
        {"groups off: membrane in the fine range", off, RegMembrane, 0xFF},
        {"groups off: membrane 100 pF keeps the coarse flag", with(off, &ChannelState_t::membrane, 100.0), RegMembrane,
         0x1FF},
        {"groups off: bridge", off, RegBridge, 0xFF},
    };
    // registerCodes returns the whole code array, which the case's register indexes.
    for (const RowanCodeCase& c : cases) {
        EXPECT_EQ(registerCodes(constants(), c.channel)[c.reg], c.code) << c.what;
    }
}

// Turning the current-clamp group off puts both its registers at OffCode, while the pipette keeps
// its code. Turning only the membrane off also sets the time constant to OffCode, but leaves
// correction alone.
TEST(RowanArithmetic, EachCodeFollowsItsGroupAndItsEnable) {
    ChannelState_t ch = allOn(ChannelState_t());
    ch.pipette = ch.ccPipette = 10.0;
    ch.membrane = 40.0;
    ch.accessResistance = 10.0;
    ch.correction = ch.prediction = 50.0;
    ch.leak = ch.bridge = 10.0;
    ChannelState_t noCc = ch;
    noCc.currentClampOn = false;
    Codes_t codes = registerCodes(constants(), noCc);
    EXPECT_EQ(codes[RegCCPipette], OffCode);
    EXPECT_EQ(codes[RegBridge], OffCode);
    EXPECT_NE(codes[RegPipette], OffCode);

    ChannelState_t noMembrane = ch;
    noMembrane.membraneOn = false;
    codes = registerCodes(constants(), noMembrane);
    EXPECT_EQ(codes[RegMembrane], OffCode);
    EXPECT_EQ(codes[RegTimeConstant], OffCode) << "the time constant goes with the membrane";
    EXPECT_NE(codes[RegCorrection], OffCode);
}

// A stored value that fails the test after a range change (a leak value set in another range)
// is written by an enable change without the test: its code must stay in the register.
TEST(RowanArithmetic, CodesStayWithinTheirRegisters) {
    ChannelState_t ch = allOn(ChannelState_t());
    ch.leak = 150.0; // set in range 2, now in range 0: 1920 steps
    ch.membrane = 358.75;
    ch.accessResistance = 100.0; // tau far beyond its range
    ch.correction = 100.0;
    ch.prediction = 150.0;
    ch.pipette = ch.ccPipette = -5.0;
    ch.bridge = 1e300;
    // Values past a top clamp to 0 and values below a minimum to 0xFF. Thus 1920 leak steps in
    // range 0 and a bridge of 1e300 both give 0, and membrane 1000 pF clamps to the coarse top,
    // 0x100.
    const Codes_t codes = registerCodes(constants(), ch);
    EXPECT_EQ(codes[RegLeak], 0);
    EXPECT_EQ(codes[RegTimeConstant], 0);
    EXPECT_EQ(codes[RegCorrection], 0);
    EXPECT_EQ(codes[RegPrediction], 0);
    EXPECT_EQ(codes[RegBridge], 0);
    EXPECT_EQ(codes[RegPipette], 0xFF) << "below the minimum clamps to the off end";
    EXPECT_EQ(codes[RegCCPipette], 0xFF);
    ch.membrane = 1000.0;
    EXPECT_EQ(registerCodes(constants(), ch)[RegMembrane], 0x100);
}

TEST(RowanArithmetic, MaxCompensable) {
    struct Case {
        const char* what;
        double cm, rs, corr, pred;
        MaxCompensable_t max;
    };
    const std::vector<Case> cases = {
        // Rs 0 counts as one step (0.1 MOhm), correction and prediction 0 as 1 %.
        {"access resistance 0", 50.0, 0.0, 0.0, 0.0, {358.75, 31.875, 100.0, 150.0}},
        {"time constant binds", 50.0, 10.0, 0.0, 0.0, {159.375, 31.875, 100.0, 150.0}},
        {"correction binds", 20.0, 50.0, 100.0, 0.0, {31.875, 25.5, 51.0, 150.0}},
        {"prediction binds", 100.0, 50.0, 0.0, 100.0, {31.875, 15.9375, 51.0, 102.0}},
    };
    for (const Case& c : cases) {
        ChannelState_t ch = vcChannel();
        ch.membrane = c.cm;
        ch.accessResistance = c.rs;
        ch.correction = c.corr;
        ch.prediction = c.pred;
        const MaxCompensable_t max = maxCompensable(constants(), ch);
        EXPECT_DOUBLE_EQ(max.membrane, c.max.membrane) << c.what;
        EXPECT_DOUBLE_EQ(max.accessResistance, c.max.accessResistance) << c.what;
        EXPECT_DOUBLE_EQ(max.correctionPercentage, c.max.correctionPercentage) << c.what;
        EXPECT_DOUBLE_EQ(max.predictionPercentage, c.max.predictionPercentage) << c.what;
    }
}

TEST(RowanArithmetic, WrittenCodes) {
    WrittenCodes_t written;
    Codes_t off;
    off.fill(OffCode);
    // differ reports true for a channel never sized. reset(2) then sizes two channels with every
    // code 0.
    EXPECT_TRUE(written.differ(0, off)) << "a channel never sized has nothing written";
    written.reset(2);
    EXPECT_TRUE(written.differ(0, off)) << "codes start at 0";
    Codes_t zero{};
    EXPECT_FALSE(written.differ(1, zero));

    std::vector<uint16_t> payload(16, 0);
    // writeRegisterPairs fills address/code pairs from address 16, so these sixteen words carry
    // addresses 16 to 23. record then stores channel 1's codes from that payload.
    writeRegisterPairs(off, 16, payload);
    EXPECT_EQ(payload[0], 16);
    EXPECT_EQ(payload[14], 23);
    EXPECT_EQ(payload[15], OffCode);
    written.record(1, payload);
    EXPECT_FALSE(written.differ(1, off));
    EXPECT_TRUE(written.differ(0, off)) << "only the recorded channel changed";
    // Changing one code makes the recorded channel differ again, and code() reads back what was
    // recorded.
    off[RegBridge] = 0;
    EXPECT_TRUE(written.differ(1, off));
    EXPECT_EQ(written.code(1, RegLeak), OffCode);
}

} // namespace
