// Family compensation layer on a two-channel model, checked on the wire through
// a scripted amplifier.
#include <gtest/gtest.h>

#include "support/compensationmodel.h"
#include "support/connectedbench.h"

using namespace dvkCommLib;
using Words = std::vector<uint16_t>;
using M = CompensationModel;

namespace {

// Builds a capacitance with prefix 1. In these tests a prefix one higher is a factor of 1000:
// 0.0319 at prefix 2 is stored as 31.9.
Measurement pF(double v) {
    return Measurement{v, 1, "F"};
}

class CompensationsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(bench.connected, Success); }

    // Payloads of every message of `type` the device received since the last forget().
    std::vector<Words> payloads(uint16_t type) const { return bench.payloads(type); }
    // Clears the recorded messages, so later payloads() calls see only what followed.
    void forget() { bench.amp.clearMessages(); }

    ConnectedBench<CompensationModel> bench;
    // Declared after bench, and members are initialised in declaration order, so the reference
    // binds to a model that already exists.
    CompensationModel& m = bench.model;
};

// In these switch images the second word carries channel 0 and the third channel 1, as
// ChannelSelection shows.
TEST_F(CompensationsTest, MasterOffThenOnRestoresExactlyTheEnabledSet) {
    ASSERT_EQ(m.turnVoltageCompensationsOn(true), Success);
    ASSERT_EQ(m.turnCurrentCompensationsOn(true), Success);
    ASSERT_EQ(m.turnPipetteCompensationOn(true), Success);
    ASSERT_EQ(m.turnMembraneCompensationOn(true), Success);
    ASSERT_EQ(m.turnBridgeBalanceCompensationOn(true), Success);
    // Cfast and Cslow on; the bridge in effect clears its inverted switch.
    EXPECT_EQ(m.switches(), (Words{0, 0x0003, 0}));

    // Turning the voltage master off clears the Cfast and Cslow bits but keeps their enabled
    // flags. The bridge belongs to the current-clamp group, so it stays in effect.
    ASSERT_EQ(m.turnVoltageCompensationsOn(false), Success);
    EXPECT_EQ(m.switches(), (Words{0, 0x0000, 0}));
    EXPECT_FALSE(m.inEffect(M::CompPipette, 0));
    EXPECT_FALSE(m.inEffect(M::CompMembrane, 0));
    EXPECT_TRUE(m.enabled(M::CompPipette, 0));
    EXPECT_TRUE(m.enabled(M::CompMembrane, 0));
    EXPECT_TRUE(m.inEffect(M::CompBridgeBalance, 0));
    EXPECT_TRUE(m.master(M::GroupCurrentClamp, 0));

    // Turning the master back on restores exactly the image from before it went off. Compensations
    // that were never enabled stay out of effect.
    ASSERT_EQ(m.turnVoltageCompensationsOn(true), Success);
    EXPECT_EQ(m.switches(), (Words{0, 0x0003, 0}));
    for (M::Compensation_t c : {M::CompPipette, M::CompMembrane, M::CompBridgeBalance}) {
        EXPECT_TRUE(m.inEffect(c, 0)) << c;
    }
    for (M::Compensation_t c : {M::CompResistanceCorrection, M::CompResistancePrediction, M::CompLeakConductance,
                                M::CompCCPipette}) {
        EXPECT_FALSE(m.inEffect(c, 0)) << c;
    }
}

TEST_F(CompensationsTest, EnableFollowsAtOnceWhileItsMasterIsOff) {
    // While the codes are off the value is only stored and nothing is written, which the setter
    // reports as WarningNoValueChanged.
    ASSERT_EQ(m.setPipetteCapacitance(pF(1.0)), WarningNoValueChanged);
    ASSERT_EQ(m.turnPipetteCompensationOn(true), Success);
    EXPECT_TRUE(m.inEffect(M::CompPipette, 0));
    // The switch follows the in-effect flag; the register code stays off with the master.
    EXPECT_EQ(payloads(MsgSwitchCtrl), (std::vector<Words>{{0, 0x0041, 0}}));
    EXPECT_TRUE(payloads(MsgRegistersCtrl).empty());
}

// Both halves wait out the ten unanswered sends of the switch image.
TEST_F(CompensationsTest, FailedSwitchImageRestoresFlagsAndImage) {
    ASSERT_EQ(m.turnVoltageCompensationsOn(true), Success);
    ASSERT_EQ(m.turnPipetteCompensationOn(true), Success);
    const Words image = m.switches();
    // A rule with no answer makes the simulated amplifier ignore every switch message, so each
    // send fails after its retries.
    bench.amp.setRule(MsgSwitchCtrl, ftdisim::HostRule{false, {}});
    forget();

    // A refused enable rolls back both the enabled and the in-effect flags of the membrane.
    EXPECT_EQ(m.turnMembraneCompensationOn(true), ErrorSendMessageFailed);
    EXPECT_FALSE(m.enabled(M::CompMembrane, 0));
    EXPECT_FALSE(m.inEffect(M::CompMembrane, 0));

    // A refused master-off leaves the master on and the pipette still in effect.
    EXPECT_EQ(m.turnVoltageCompensationsOn(false), ErrorSendMessageFailed);
    EXPECT_TRUE(m.master(M::GroupVoltageClamp, 0));
    EXPECT_TRUE(m.inEffect(M::CompPipette, 0));

    // After both failures the switch image is the one saved before them, and no register message
    // was ever sent.
    EXPECT_EQ(m.switches(), image);
    EXPECT_TRUE(payloads(MsgRegistersCtrl).empty());
}

TEST_F(CompensationsTest, OptionEdgeCases) {
    EXPECT_EQ(m.setPipetteCompensationOptions(0), ErrorCommandNotImplemented);
    EXPECT_EQ(m.setPipetteCompensationOptions(1), ErrorValueOutOfRange);
    EXPECT_EQ(m.setResistanceCorrectionOptions(2), ErrorValueOutOfRange);
    // All three refusals happen before anything is sent.
    EXPECT_EQ(bench.amp.messageCount(), 0u);

    ASSERT_EQ(m.setResistanceCorrectionOptions(1), Success);
    EXPECT_EQ(m.option(M::CompResistanceCorrection, 0), 1);
    ASSERT_EQ(m.turnResistancePredictionOn(true), Success); // keeps the option switch
    ASSERT_EQ(m.setResistanceCorrectionOptions(0), Success);
    ASSERT_EQ(m.setCompensationsChannel(1), Success);
    ASSERT_EQ(m.setResistancePredictionOptions(1), Success); // channel 1's block only
    // Each of the four successful calls sends one switch image. Channel 1's options touch only the
    // third word, and channel 0's image is carried along unchanged.
    EXPECT_EQ(payloads(MsgSwitchCtrl),
              (std::vector<Words>{{0, 0x0100, 0}, {0, 0x0148, 0}, {0, 0x0048, 0}, {0, 0x0048, 0x0200}}));
}

// A refused value leaves the stored one in place and does not stop a later set of another value.
TEST_F(CompensationsTest, RefusedValueIsRestoredAndBlocksNothing) {
    ASSERT_EQ(m.setPipetteCapacitance(pF(10.0)), WarningNoValueChanged);
    // Half a step beyond the maximum.
    EXPECT_EQ(m.setPipetteCapacitance(pF(31.9375)), ErrorValueOutOfRange);
    EXPECT_DOUBLE_EQ(m.value(M::ValuePipetteCapacitance, 0), 10.0);
    EXPECT_EQ(m.setMembraneCapacitance(pF(20.0)), WarningNoValueChanged);
    // Converted to the control's prefix before the check.
    EXPECT_EQ(m.setPipetteCapacitance(Measurement{0.0319, 2, "F"}), WarningNoValueChanged);
    // After the conversion 31.9 is inside the range, so it is stored.
    EXPECT_DOUBLE_EQ(m.value(M::ValuePipetteCapacitance, 0), 31.9);
    // All compensations are off throughout, so none of these sets sends anything.
    EXPECT_EQ(bench.amp.messageCount(), 0u);
}

TEST_F(CompensationsTest, ValueOfASwitchedOffCompensationIsSentWhenSwitchedOn) {
    EXPECT_EQ(m.setPipetteCapacitance(pF(2.5)), WarningNoValueChanged);
    EXPECT_DOUBLE_EQ(m.value(M::ValuePipetteCapacitance, 0), 2.5);
    ASSERT_EQ(m.turnVoltageCompensationsOn(true), Success); // pipette still disabled: codes unchanged
    EXPECT_TRUE(payloads(MsgRegistersCtrl).empty());

    ASSERT_EQ(m.turnPipetteCompensationOn(true), Success);
    // The payload is address/code pairs for addresses 2 to 6, and only the pipette's code is
    // non-zero. The codes are eight per unit: 2.5 gives 20 and 3.0 gives 24.
    EXPECT_EQ(payloads(MsgRegistersCtrl), (std::vector<Words>{{2, 20, 3, 0, 4, 0, 5, 0, 6, 0}}));
    EXPECT_EQ(m.written(0), (M::Codes{20, 0, 0, 0, 0}));

    forget();
    // Repeating the stored value is WarningNoValueChanged and sends nothing, so the only payload
    // below comes from 3.0.
    EXPECT_EQ(m.setPipetteCapacitance(pF(2.5)), WarningNoValueChanged);
    EXPECT_EQ(m.setPipetteCapacitance(pF(3.0)), Success);
    EXPECT_EQ(payloads(MsgRegistersCtrl), (std::vector<Words>{{2, 24, 3, 0, 4, 0, 5, 0, 6, 0}}));
}

// Every query of a missing feature must leave its output argument as it was and send nothing.
TEST_F(CompensationsTest, QueriesOfWhatTheModelLacksLeaveTheOutputs) {
    CompensationControl_t control;
    control.name = "kept";
    EXPECT_EQ(m.getAccessResistanceControl(control), ErrorFeatureNotImplemented);
    EXPECT_EQ(m.getResistancePredictionTauControl(control), ErrorFeatureNotImplemented);
    EXPECT_EQ(control.name, "kept");
    EXPECT_FALSE(control.implemented);
    EXPECT_EQ(m.setAccessResistance(Measurement{1.0, 7, "Ohm"}), ErrorFeatureNotImplemented);
    EXPECT_EQ(m.hasResistanceCompensation(), ErrorFeatureNotImplemented);
    std::vector<std::string> options{"kept"};
    EXPECT_EQ(m.getPipetteCompensationOptions(options), ErrorFeatureNotImplemented);
    EXPECT_EQ(options, (std::vector<std::string>{"kept"}));
    EXPECT_EQ(bench.amp.messageCount(), 0u);

    EXPECT_EQ(m.hasBridgeBalanceCompensation(), Success);
    ASSERT_EQ(m.getResistancePredictionOptions(options), Success);
    EXPECT_EQ(options, (std::vector<std::string>{"BW gain x2", "BW gain x3"}));
    // The bridge control has a step of 40/255 and prefix 7.
    ASSERT_EQ(m.getBridgeBalanceResistanceControl(control), Success);
    EXPECT_EQ(control.name, "Bridge\nResistance");
    EXPECT_DOUBLE_EQ(control.step, 40.0 / 255.0);
    EXPECT_EQ(control.prefix, 7);
}

// A channel beyond the count is refused and not stored: every later operation would index
// past the per-channel state.
TEST_F(CompensationsTest, ChannelSelection) {
    ASSERT_EQ(m.setCompensationsChannel(1), Success);
    ASSERT_EQ(m.setPipetteCapacitance(pF(10.0)), WarningNoValueChanged);
    CompensationControl_t membrane;
    ASSERT_EQ(m.getMembraneCapacitanceControl(membrane), Success);
    // Channel 1 now holds a pipette value of 10 while channel 0 holds 0. The membrane's
    // maxCompensable is 90 here and 100 on channel 0.
    EXPECT_DOUBLE_EQ(membrane.maxCompensable, 90.0);

    // 2 equals the channel count of this two-channel model and is refused, like 0xFFFF. The
    // selection stays on channel 1.
    EXPECT_EQ(m.setCompensationsChannel(2), ErrorValueOutOfRange);
    EXPECT_EQ(m.setCompensationsChannel(0xFFFF), ErrorValueOutOfRange);
    EXPECT_EQ(m.channel(), 1);
    ASSERT_EQ(m.turnPipetteCompensationOn(true), Success);
    EXPECT_EQ(m.switches(), (Words{0, 0, 0x0041}));

    // Selecting a channel rewrites maxCompensable for it.
    ASSERT_EQ(m.setCompensationsChannel(0), Success);
    ASSERT_EQ(m.getMembraneCapacitanceControl(membrane), Success);
    EXPECT_DOUBLE_EQ(membrane.maxCompensable, 100.0);
    EXPECT_DOUBLE_EQ(m.value(M::ValuePipetteCapacitance, 0), 0.0);
}

// A model that was never connected has no sized per-channel state. Selecting a channel is still
// accepted, but every operation that would use the state returns ErrorDeviceNotConnected.
TEST(CompensationsUnconnectedTest, OperationsBeforeTheStateIsSizedAreRefused) {
    CompensationModel m;
    EXPECT_EQ(m.setCompensationsChannel(1), Success);
    EXPECT_EQ(m.turnPipetteCompensationOn(true), ErrorDeviceNotConnected);
    EXPECT_EQ(m.turnVoltageCompensationsOn(true), ErrorDeviceNotConnected);
    EXPECT_EQ(m.setResistanceCorrectionOptions(1), ErrorDeviceNotConnected);
    EXPECT_EQ(m.setPipetteCapacitance(pF(1.0)), ErrorDeviceNotConnected);
    // The access resistance is missing on this model, and that refusal comes before the connection
    // check.
    EXPECT_EQ(m.setAccessResistance(pF(1.0)), ErrorFeatureNotImplemented);
}

} // namespace
