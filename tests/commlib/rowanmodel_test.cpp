// The Rowan board connected through the front end to a scripted amplifier:
// identity, the rate switches, the leak controls and the compensation registers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backendguard.h"
#include "boardtables.h"
#include "commlib.h"
#include "ftdieeprom56.h"
#include "ftdisimbackend.h"
#include "scriptedamplifier.h"
#include "support/frontendbench.h"

using namespace dvkCommLib;
using ftdisim::Call;

namespace {

// Builds a simulated Rowan device with two EEPROM words. The connection test expects the version
// word 0x0704 back as the 7 and 4 of the identity, and the firmware word as the identity's last
// field; it is 129 unless another is given.
ftdisim::SimDevice rowanDevice(const std::string& serial, uint16_t fwVersion = 129) {
    return ftdisim::SimDevice{serial, "AB", {{EepromVersionWord, 0x0704}, {EepromFwVersionWord, fwVersion}}};
}

// Every test starts from a front end connected to device ROW1 through FrontEndBench, which
// supplies commLib, amp, sent() and last().
class RowanTest : public FrontEndBench {
protected:
    RowanTest() : FrontEndBench(rowanDevice("ROW1")) {}

    // Payload of the newest register message, which these tests read as pairs: a register number
    // from 4 to 11, then its code.
    std::vector<uint16_t> lastRegisters() const { return last(MsgRegistersCtrl); }
    // gtest's ASSERT cannot be used in a function that returns a value, so a failed read is only
    // reported and the caller gets whatever words holds; the names are fetched and dropped.
    std::vector<uint16_t> switches() {
        std::vector<uint16_t> words;
        std::vector<std::vector<std::string>> names;
        EXPECT_EQ(commLib.getSwitchesStatus(words, names), dvkCommLib::Success);
        return words;
    }
    // Same pattern as switches(): a failed read is reported, and c comes back as the call left it.
    CompensationControl_t membraneControl() {
        CompensationControl_t c;
        EXPECT_EQ(commLib.getMembraneCapacitanceControl(c), dvkCommLib::Success);
        return c;
    }
};

// Each firmware word gets its own backend, guard, device, amplifier and front end, so nothing from
// the first pass reaches the second, and every handle must be closed after disconnecting.
TEST(RowanConnection, BothFirmwareIdentitiesBuildTheRowan) {
    for (uint16_t fw : {129, 131}) {
        ftdisim::SimBackend sim;
        ftdisim::BackendGuard guard{sim};
        sim.addDevice(rowanDevice("ROW2", fw));
        ftdisim::ScriptedAmplifier amp{sim, "ROW2B"};
        CommLib commLib;
        // The trace starts only after connecting, so this assertion carries the firmware word
        // itself; failing it ends the whole test, not just this pass.
        ASSERT_EQ(commLib.connect("ROW2"), Success) << fw;
        SCOPED_TRACE(fw);
        expectIdentity(commLib, {"ROW2", "DravikRowan", 7, 4, fw});
        EXPECT_EQ(commLib.disconnect(), Success);
        EXPECT_EQ(sim.openHandles(), 0u);
    }
}

// Rate 4 takes four messages in order: the switch words, the rate, then the switch words again
// with 0x4000 added to the first word, then without it, so the filter bits stay as set while the
// reset is pulsed.
TEST_F(RowanTest, RateSwitchesGoOutBeforeTheRate) {
    ASSERT_EQ(commLib.setSamplingRate(4), Success);
    const std::vector<ftdisim::HostMessage> log = sent();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].type, MsgSwitchCtrl);
    // TH_filter_BW2 and TH_filter_BW0 set, TH_filter_BW3 and TH_filter_BW1 clear.
    EXPECT_EQ(log[0].payload, (std::vector<uint16_t>{0x0000, 0x0000, 0x000A, 0x0000}));
    EXPECT_EQ(log[1].type, MsgSamplingRate);
    EXPECT_EQ(log[1].payload, std::vector<uint16_t>{4});
    // Only the payloads of the third and fourth messages are checked, not their type.
    EXPECT_EQ(log[2].payload, (std::vector<uint16_t>{0x4000, 0x0000, 0x000A, 0x0000})) << "chip reset raised";
    EXPECT_EQ(log[3].payload, (std::vector<uint16_t>{0x0000, 0x0000, 0x000A, 0x0000})) << "and lowered";

    amp.clearMessages();
    // A rejected rate sends nothing at all, not even the switch words.
    EXPECT_EQ(commLib.setSamplingRate(7), ErrorValueOutOfRange);
    EXPECT_TRUE(sent().empty());

    // Rates 0, 3 and 2 share all-zero switch words, so after 0 the words for 3 and 2 equal the
    // stored ones, yet the switch message is still sent first each time.
    for (uint16_t low : {0, 3, 2}) {
        amp.clearMessages();
        ASSERT_EQ(commLib.setSamplingRate(low), Success);
        const std::vector<ftdisim::HostMessage> again = sent();
        ASSERT_EQ(again.size(), 4u);
        EXPECT_EQ(again[0].type, MsgSwitchCtrl) << "sent even when unchanged";
        EXPECT_EQ(again[0].payload, (std::vector<uint16_t>{0, 0, 0, 0}));
        EXPECT_EQ(again[1].payload, std::vector<uint16_t>{low});
    }
}

// With every acknowledgement dropped, the switch message fails and the rate message is never sent;
// once acknowledgements return, the stored switch words are still all zero.
TEST_F(RowanTest, UnacknowledgedRateSwitchesStoreNothing) {
    amp.dropAllAcks(true);
    EXPECT_EQ(commLib.setSamplingRate(6), ErrorSendMessageFailed);
    EXPECT_EQ(amp.messageCount(MsgSamplingRate), 0u);
    amp.dropAllAcks(false);
    EXPECT_EQ(switches(), (std::vector<uint16_t>{0, 0, 0, 0}));
}

// Each maximum is 255 times a step: 255 × 0.078125 = 19.921875 nS for ranges 0 and 1, and 255 ×
// 0.78125 = 199.21875 nS for ranges 2 and 3. Both are exact binary fractions, so exact equality
// holds.
TEST_F(RowanTest, LeakControlFollowsTheCurrentRange) {
    const std::vector<double> maxima = {19.921875, 19.921875, 199.21875, 199.21875};
    for (uint16_t range = 0; range < maxima.size(); range++) {
        ASSERT_EQ(commLib.setVCCurrentRange(range), Success);
        CompensationControl_t leak;
        EXPECT_EQ(commLib.getLeakConductanceControl(leak), Success);
        EXPECT_EQ(leak.max, maxima[range]) << range;
        EXPECT_EQ(leak.unit, "S");
        EXPECT_EQ(leak.prefix, PfxNano);
    }
}

TEST_F(RowanTest, LeakValueOfTheWideRangeBlocksTheNarrowOne) {
    ASSERT_EQ(commLib.turnVoltageCompensationsOn(true), Success);
    // Every value is tested while the group is on, so the membrane comes first.
    ASSERT_EQ(commLib.setMembraneCapacitance({5.0, PfxPico, "F"}), WarningNoValueChanged);
    // 150 nS fits range 2's 199.21875 nS maximum. After moving to range 0 it stays stored but lies
    // above 19.921875 nS, so the next pipette value is refused because the group fails its test.
    ASSERT_EQ(commLib.setVCCurrentRange(2), Success);
    ASSERT_EQ(commLib.setLeakConductance({150.0, PfxNano, "S"}), WarningNoValueChanged);
    ASSERT_EQ(commLib.setVCCurrentRange(0), Success);
    EXPECT_EQ(commLib.setPipetteCapacitance({1.0, PfxPico, "F"}), ErrorValueOutOfRange);
    // Half a step past the maximum, 19.921875 + 0.078125 / 2 = 19.9609375, is refused. 19.96, just
    // below it, is accepted and replaces the blocking 150 nS, after which the same pipette value
    // passes.
    EXPECT_EQ(commLib.setLeakConductance({19.9609375, PfxNano, "S"}), ErrorValueOutOfRange);
    EXPECT_EQ(commLib.setLeakConductance({19.96, PfxNano, "S"}), WarningNoValueChanged);
    EXPECT_EQ(commLib.setPipetteCapacitance({1.0, PfxPico, "F"}), WarningNoValueChanged);
}

// With pipette compensation on, 31.9 pF is accepted and only register 4 leaves the all-off 0xFF
// pattern; 31.9375 pF, slightly higher, is refused.
TEST_F(RowanTest, PipetteAcceptedUpToHalfAStepBeyondItsMaximum) {
    ASSERT_EQ(commLib.turnVoltageCompensationsOn(true), Success);
    ASSERT_EQ(commLib.turnPipetteCompensationOn(true), Success);
    ASSERT_EQ(commLib.setMembraneCapacitance({5.0, PfxPico, "F"}), WarningNoValueChanged);
    amp.clearMessages();
    EXPECT_EQ(commLib.setPipetteCapacitance({31.9, PfxPico, "F"}), Success);
    EXPECT_EQ(lastRegisters(), (std::vector<uint16_t>{4, 0, 5, 0xFF, 6, 0xFF, 7, 0xFF, 8, 0xFF, 9, 0xFF, 10, 0xFF,
                                                      11, 0xFF}));
    EXPECT_EQ(commLib.setPipetteCapacitance({31.9375, PfxPico, "F"}), ErrorValueOutOfRange);
}

// With the group and pipette compensation off, 1 pF and 2 pF give identical codes: the first call
// is sent with Success, and the second returns the warning and writes no message.
TEST_F(RowanTest, FirstRegisterWriteAfterConnectingIsSent) {
    // The codes last written start at 0, so all-off codes differ from them.
    EXPECT_EQ(commLib.setPipetteCapacitance({1.0, PfxPico, "F"}), Success);
    EXPECT_EQ(lastRegisters(), (std::vector<uint16_t>{4, 0xFF, 5, 0xFF, 6, 0xFF, 7, 0xFF, 8, 0xFF, 9, 0xFF, 10,
                                                      0xFF, 11, 0xFF}));
    amp.clearMessages();
    EXPECT_EQ(commLib.setPipetteCapacitance({2.0, PfxPico, "F"}), WarningNoValueChanged);
    EXPECT_TRUE(sent().empty());
}

// An enable change writes the registers without testing the values: a leak value of
// the wide range must not reach the device as a code beyond its 8-bit register.
TEST_F(RowanTest, EnableChangeWritesOnlyCodesWithinTheRegisters) {
    // While the group is off, 150 nS is stored unchecked under range 2. Back at range 0, 150 /
    // 0.078125 = 1920, beyond 0xFF, and turning the group on writes register 9 as 0x00.
    ASSERT_EQ(commLib.setVCCurrentRange(2), Success);
    ASSERT_EQ(commLib.setLeakConductance({150.0, PfxNano, "S"}), Success) << "not tested while the group is off";
    ASSERT_EQ(commLib.setVCCurrentRange(0), Success);
    ASSERT_EQ(commLib.turnLeakConductanceCompensationOn(true), Success);
    amp.clearMessages();
    ASSERT_EQ(commLib.turnVoltageCompensationsOn(true), Success);
    EXPECT_EQ(lastRegisters(), (std::vector<uint16_t>{4, 0xFF, 5, 0xFF, 6, 0xFF, 7, 0xFF, 8, 0xFF, 9, 0x00, 10,
                                                      0xFF, 11, 0xFF}));
}

// Membrane compensation itself stays off; the limits checked here are the ones computed when the
// membrane and access values are tested with the group on.
TEST_F(RowanTest, MaxCompensableFollowsTheVoltageClampValues) {
    ASSERT_EQ(commLib.turnVoltageCompensationsOn(true), Success);
    // Sent although membrane compensation is off: its off code carries the coarse-range flag.
    ASSERT_EQ(commLib.setMembraneCapacitance({50.0, PfxPico, "F"}), Success);
    // Index 3 is the code of register 5: 0x1FF is the 0xFF off code with bit 8 set.
    EXPECT_EQ(lastRegisters()[3], 0x1FF);
    // Access resistance 0 counts as one step: finite limits.
    EXPECT_EQ(membraneControl().maxCompensable, 358.75);
    CompensationControl_t access;
    EXPECT_EQ(commLib.getAccessResistanceControl(access), dvkCommLib::Success);
    EXPECT_EQ(access.maxCompensable, 31.875);

    // Access compensation is off, so no code changes and the warning comes back, but the 10 MΩ
    // value still lowers the membrane limit from 358.75 to 159.375.
    ASSERT_EQ(commLib.setAccessResistance({10.0, PfxMega, "Ohm"}), WarningNoValueChanged);
    EXPECT_EQ(membraneControl().maxCompensable, 159.375);

    // With the group off nothing is tested and the limits stay.
    ASSERT_EQ(commLib.turnVoltageCompensationsOn(false), Success);
    ASSERT_EQ(commLib.setAccessResistance({20.0, PfxMega, "Ohm"}), WarningNoValueChanged);
    EXPECT_EQ(membraneControl().maxCompensable, 159.375);
}

TEST_F(RowanTest, ScaledStepsAreComputed) {
    std::vector<RangedMeasurement_t> ranges;
    ASSERT_EQ(commLib.getCCCurrentRanges(ranges), Success);
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_EQ(ranges[0].step, 1.1 * 0.0762939453125 / 0.5);
    EXPECT_EQ(ranges[0].step, 0.1678466796875);
    EXPECT_EQ(ranges[1].step, 0.006713867187500001);
    EXPECT_NE(ranges[1].step, 0.0067138671875);
    ASSERT_EQ(commLib.getVCVoltageRanges(ranges), Success);
    EXPECT_EQ(ranges[0].step, 0.0335693359375);
}

// A close that fails leaves a dispatcher whose threads were joined: the front end
// frees it when it goes, whether or not the caller tried to disconnect first (the
// sanitizer build reports anything left behind).
TEST(RowanConnection, FailedCloseStillFreesTheDispatcher) {
    // Both endings are run: the front end destroyed straight after the failing close is armed, and
    // destroyed after a failing disconnect.
    for (bool disconnectFirst : {false, true}) {
        ftdisim::SimBackend sim;
        ftdisim::BackendGuard guard{sim};
        sim.addDevice(rowanDevice("ROW3"));
        ftdisim::ScriptedAmplifier amp{sim, "ROW3B"};
        {
            CommLib commLib;
            ASSERT_EQ(commLib.connect("ROW3"), Success);
            // Only one close is made to fail; the count below shows that destroying the front end
            // afterwards makes no further close.
            sim.failNext(Call::Close, 1);
            if (disconnectFirst) {
                EXPECT_EQ(commLib.disconnect(), ErrorDeviceDisconnectionFailed);
                EXPECT_EQ(commLib.disconnect(), ErrorDeviceNotConnected) << "half stopped: nothing left to stop";
                unsigned int currents = 0, voltages = 0;
                EXPECT_EQ(commLib.getChannelsNumber(currents, voltages), Success) << "still held";
            }
        }
        EXPECT_EQ(sim.calls(Call::Close), 2u) << "the identity reader's close and the failed one";
    }
}

} // namespace
