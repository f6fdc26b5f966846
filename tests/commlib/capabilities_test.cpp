// Capability queries: base defaults, protocol limits in range prefixes, copies.
#include <gtest/gtest.h>

#include "support/transportdispatcher.h"
#include "support/twochannelmodel.h"

using namespace dvkCommLib;

// A bare TransportDispatcher shows the base defaults: one current and one voltage channel, step
// protocols only, a million protocol items and no output triggers.
TEST(CapabilitiesTest, BaseDefaults) {
    TransportDispatcher d;
    unsigned int nI = 0, nV = 0;
    EXPECT_EQ(d.getChannelsNumber(nI, nV), Success);
    EXPECT_EQ(nI, 1u);
    EXPECT_EQ(nV, 1u);
    // The vector is pre-filled with three entries to show the getter replaces its contents rather
    // than appending to them. The sampling rates below are checked the same way.
    std::vector<RangedMeasurement_t> ranges(3);
    EXPECT_EQ(d.getVCCurrentRanges(ranges), Success);
    EXPECT_TRUE(ranges.empty());
    std::vector<Measurement> rates(2, Measurement{1.0, UnitPfxNone, "Hz"});
    EXPECT_EQ(d.getRealSamplingRates(rates), Success);
    EXPECT_TRUE(rates.empty());
    EXPECT_EQ(d.hasProtocolStep(), Success);
    EXPECT_EQ(d.hasProtocolRamp(), ErrorFeatureNotImplemented);
    EXPECT_EQ(d.hasProtocolSin(), ErrorFeatureNotImplemented);
    EXPECT_EQ(d.hasVoltageHoldTuner(), ErrorFeatureNotImplemented);
    EXPECT_EQ(d.hasSlaveModality(), ErrorFeatureNotImplemented);
    unsigned int value = 0;
    EXPECT_EQ(d.getMaxProtocolItems(value), Success);
    EXPECT_EQ(value, 1000000u);
    EXPECT_EQ(d.getOutputTriggersNum(value), Success);
    EXPECT_EQ(value, 0u);

    RangedMeasurement_t time;
    EXPECT_EQ(d.getTimeProtocolRange(time), Success);
    EXPECT_DOUBLE_EQ(time.min, 0.001);
    EXPECT_DOUBLE_EQ(time.max, 172800.0);
    EXPECT_DOUBLE_EQ(time.step, 0.0001);
    EXPECT_EQ(time.unit, "s");
    RangedMeasurement_t freq;
    EXPECT_EQ(d.getFrequencyProtocolRange(freq), Success);
    EXPECT_DOUBLE_EQ(freq.min, 0.1);
    EXPECT_DOUBLE_EQ(freq.max, 20000.0);
    EXPECT_EQ(freq.unit, "Hz");

    // A non-default input shows that the base getter overwrites prefix and unit, leaving
    // UnitPfxNone and an empty unit.
    RangedMeasurement_t inForce{1.0, 2.0, 3.0, 2, "X"};
    EXPECT_EQ(d.getCCCurrentRange(inForce), Success);
    EXPECT_EQ(inForce.prefix, UnitPfxNone);
    EXPECT_EQ(inForce.unit, "");

    CompensationControl_t control;
    control.name = "kept";
    // An unsupported control leaves the caller's structure untouched, as the kept name shows.
    EXPECT_EQ(d.getLiquidJunctionControl(control), ErrorFeatureNotImplemented);
    EXPECT_EQ(control.name, "kept");
}

// The model gives protocol limits in the prefix of its ranges. Voltage is in prefix 4, from -500
// to 500 in 0.1 steps, and current is in prefix 1 with a 0.2 step.
TEST(CapabilitiesTest, ProtocolLimitsInTheRangePrefix) {
    TwoChannelModel m;
    RangedMeasurement_t v;
    ASSERT_EQ(m.getVoltageProtocolRange(0, v), Success);
    EXPECT_DOUBLE_EQ(v.min, -500.0);
    EXPECT_DOUBLE_EQ(v.max, 500.0);
    EXPECT_DOUBLE_EQ(v.step, 0.1);
    EXPECT_EQ(v.prefix, 4);
    EXPECT_EQ(v.unit, "V");

    RangedMeasurement_t i;
    ASSERT_EQ(m.getCurrentProtocolRange(0, i), Success);
    EXPECT_DOUBLE_EQ(i.min, -2500.0);
    EXPECT_DOUBLE_EQ(i.step, 0.2);
    EXPECT_EQ(i.prefix, 1);
    EXPECT_EQ(i.unit, "A");
}

// An index beyond the tables is refused before any table is read, and the answer is untouched.
TEST(CapabilitiesTest, ProtocolRangeBeyondTheTablesIsRefused) {
    TwoChannelModel m;
    RangedMeasurement_t untouched{7.0, 8.0, 9.0, 3, "Z"};
    // Index 0 succeeds above, so index 1 lies beyond the voltage protocol table. Index 2 lies
    // beyond the current one, and neither call writes to untouched.
    EXPECT_EQ(m.getVoltageProtocolRange(1, untouched), ErrorValueOutOfRange);
    EXPECT_EQ(m.getCurrentProtocolRange(2, untouched), ErrorValueOutOfRange);
    EXPECT_DOUBLE_EQ(untouched.min, 7.0);
    EXPECT_EQ(untouched.unit, "Z");

    TransportDispatcher bare; // one protocol entry, but no voltage range to take a prefix from
    // Index 0 is inside the protocol table here, so the refusal comes from the empty voltage-range
    // table the prefix would be read from.
    EXPECT_EQ(bare.getVoltageProtocolRange(0, untouched), ErrorValueOutOfRange);
}

TEST(CapabilitiesTest, ModelTablesAndRangesInForce) {
    TwoChannelModel m;
    std::vector<RangedMeasurement_t> ranges;
    ASSERT_EQ(m.getVCCurrentRanges(ranges), Success);
    ASSERT_EQ(ranges.size(), 3u);
    RangedMeasurement_t r;
    // At construction the range in force is entry 0 of the table.
    ASSERT_EQ(m.getVCCurrentRange(r), Success);
    EXPECT_DOUBLE_EQ(r.max, ranges[0].max);
    EXPECT_EQ(r.prefix, ranges[0].prefix);

    // Both vectors are pre-filled with other contents to show that the getters replace them.
    std::vector<unsigned int> colors{1, 2, 3, 4};
    ASSERT_EQ(m.getLedsColors(colors), Success);
    EXPECT_EQ(colors, (std::vector<unsigned int>{0x00FF00, 0xFF0000}));
    std::vector<uint16_t> modes{9};
    ASSERT_EQ(m.getClampingModalities(modes), Success);
    EXPECT_EQ(modes, (std::vector<uint16_t>{0, 1, 2}));
    CompensationControl_t control;
    ASSERT_EQ(m.getLiquidJunctionControl(control), Success);
    EXPECT_EQ(control.name, "Offset");
}

// The filter works at the selected real rate from the start: before any setSamplingRate a
// cutoff is checked against that rate, and a filter enabled then filters at it.
TEST(CapabilitiesTest, FilterStartsAtTheSelectedRealRate) {
    // The initial real rate is 1.220703125 kHz, so the cutoff limit is half of it, 0.6103515625
    // kHz. Then 0.5 passes and 0.7 fails without any setSamplingRate call.
    TwoChannelModel m;
    EXPECT_DOUBLE_EQ(m.stored().filterRateKHz, 1.220703125);
    EXPECT_EQ(m.setDigitalFilter(0.5, true, true), Success);
    EXPECT_EQ(m.setDigitalFilter(0.7, true, true), ErrorValueOutOfRange); // above half the rate
}
