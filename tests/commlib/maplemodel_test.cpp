// The Maple board connected through the front end to a scripted amplifier: identity,
// its own switch layout, the plain rate command and its compensation registers, which
// lead the register map.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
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

namespace {

// Identity version 254, subversion 9, firmware 128.
ftdisim::SimDevice mapleDevice(const std::string& serial) {
    // The version word packs version and subversion as high and low bytes: 0xFE09 gives 0xFE = 254
    // and 0x09 = 9; firmware 128 comes from its own word.
    return ftdisim::SimDevice{serial, "AB", {{EepromVersionWord, 0xFE09}, {EepromFwVersionWord, 128}}};
}

// The image that setConstantSwitches leaves: VC_AdderEN, VC_Filter_OFF and VC_Corr_range1
// in word 0; Vstim1Out2, Vstim2Out1, VC_CfastOpEN and VC_PredOpEN in word 2.
const std::vector<uint16_t> ConstantImage = {0x4048, 0x0000, 0x0036};

// Bench whose device is "MAP1"; tests using it get a connected CommLib plus sent() and last()
// helpers over the amplifier's log.
class MapleTest : public FrontEndBench {
protected:
    MapleTest() : FrontEndBench(mapleDevice("MAP1")) {}
};

// Builds its own backend rather than using the bench, so it can check the board identity that
// connecting by serial "MAP2" reads, and that every handle is closed after disconnecting.
TEST(MapleConnection, IdentityBuildsTheMaple) {
    ftdisim::SimBackend sim;
    ftdisim::BackendGuard guard{sim};
    sim.addDevice(mapleDevice("MAP2"));
    ftdisim::ScriptedAmplifier amp{sim, "MAP2B"};
    CommLib commLib;
    ASSERT_EQ(commLib.connect("MAP2"), Success);
    expectIdentity(commLib, {"MAP2", "DravikMaple", 254, 9, 128});
    std::vector<std::vector<std::string>> names;
    std::vector<unsigned short> words;
    ASSERT_EQ(commLib.getSwitchesStatus(words, names), Success);
    // Names are indexed [word][bit]: bit 14 of word 0, bit 12 of word 1 and bit 6 of word 2 are
    // checked against their labels.
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0][14], "VC_Filter_OFF");
    EXPECT_EQ(names[1][12], "LED_ON");
    EXPECT_EQ(names[2][6], "CC_IstimOpEN");
    EXPECT_EQ(commLib.disconnect(), Success);
    EXPECT_EQ(sim.openHandles(), 0u);
}

TEST_F(MapleTest, TablesDifferFromTheRowanWhereTheBoardDoes) {
    std::vector<RangedMeasurement_t> ranges;
    ASSERT_EQ(commLib.getCCCurrentRanges(ranges), Success);
    ASSERT_EQ(ranges.size(), 2u);
    // Exact comparisons are intended here: the tables must yield these exact doubles, and the test
    // gives them no tolerance.
    EXPECT_EQ(ranges[0].step, 0.11444091796875);
    EXPECT_EQ(ranges[1].step, 0.00457763671875);
    ASSERT_EQ(commLib.getVCVoltageRanges(ranges), Success);
    EXPECT_EQ(ranges[0].step, 0.02288818359375);

    RangedMeasurement_t protocol;
    ASSERT_EQ(commLib.getCurrentProtocolRange(1, protocol), Success);
    EXPECT_EQ(protocol.prefix, PfxNano);
    EXPECT_DOUBLE_EQ(protocol.min, -100.0);
    EXPECT_DOUBLE_EQ(protocol.step, 0.01);

    CompensationControl_t offset;
    ASSERT_EQ(commLib.getLiquidJunctionControl(offset), Success);
    EXPECT_EQ(offset.min, -750.0);
    // The maximum is one step short of +750: 750 − 0.02288818359375 = 749.97711181640625, so the
    // range spans −750 up to the last code below +750.
    EXPECT_EQ(offset.max, 749.97711181640625);
    EXPECT_EQ(offset.maxCompensable, 749.97711181640625);
    EXPECT_EQ(offset.step, 0.02288818359375);

    std::vector<std::string> filters;
    ASSERT_EQ(commLib.getCurrentStimulusLpfs(filters), Success);
    EXPECT_EQ(filters, std::vector<std::string>{"10 kHz"});
    // Only one current-stimulus filter exists, so index 1 is refused, and none of the reads or
    // refusals above may send a message.
    EXPECT_EQ(commLib.setCurrentStimulusLpf(1), ErrorValueOutOfRange);
    EXPECT_TRUE(sent().empty());
}

// One setting applied after the constant switches, and the image it sends.
struct SwitchCase {
    const char* name;
    std::function<ErrorCodes_t(CommLib&)> apply;
    std::vector<uint16_t> image;
};

// Lets gtest print a case by its name in failure output instead of dumping the struct's bytes.
void PrintTo(const SwitchCase& c, std::ostream* os) {
    *os << c.name;
}

class MapleSwitches : public MapleTest, public ::testing::WithParamInterface<SwitchCase> {};

// The constant image is asserted first, so each expected image differs from 0x4048/0x0000/0x0036
// only by what the case's setting changes.
TEST_P(MapleSwitches, SendTheBoardsImage) {
    ASSERT_EQ(commLib.setConstantSwitches(), Success);
    ASSERT_EQ(last(MsgSwitchCtrl), ConstantImage);
    ASSERT_EQ(GetParam().apply(commLib), Success);
    EXPECT_EQ(last(MsgSwitchCtrl), GetParam().image);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, MapleSwitches,
    ::testing::Values(
        // VC_Range1..3 and VC_Filter_OFF are bits 11 to 14 of word 0, VC_Corr_range2 bit 7.
        SwitchCase{"VcRange1SetsRange2FilterOffAndCorrRange2", [](CommLib& c) { return c.setVCCurrentRange(1); },
                   {0x50C8, 0x0000, 0x0036}},
        SwitchCase{"VcRange0ClearsAllFive",
                   [](CommLib& c) {
                       // Range 3 is set first so range 0 has bits to clear: 0x38C8 drops to
                       // 0x0048, clearing bits 7 and 11 to 13; bit 14 was already cleared by range
                       // 3 and stays clear.
                       EXPECT_EQ(c.setVCCurrentRange(3), Success);
                       return c.setVCCurrentRange(0);
                   },
                   {0x0048, 0x0000, 0x0036}},
        SwitchCase{"VcRange2", [](CommLib& c) { return c.setVCCurrentRange(2); }, {0x5848, 0x0000, 0x0036}},
        SwitchCase{"VcRange3", [](CommLib& c) { return c.setVCCurrentRange(3); }, {0x38C8, 0x0000, 0x0036}},
        SwitchCase{"CcRange1", [](CommLib& c) { return c.setCCCurrentRange(1); }, {0x4048, 0x0020, 0x0036}},
        // The one current-stimulus filter sets CC_Filter2 and clears CC_Filter1.
        SwitchCase{"CurrentStimulusFilter",
                   [](CommLib& c) { return c.setCurrentStimulusLpf(0); }, {0x4048, 0x0080, 0x0036}},
        SwitchCase{"VoltageStimulusFilter100Hz",
                   [](CommLib& c) {
                       // Filter 0 is set first, so the second call must move word 1 to 0x4000 (bit
                       // 14) rather than start from an untouched image.
                       EXPECT_EQ(c.setVoltageStimulusLpf(0), Success);
                       return c.setVoltageStimulusLpf(1);
                   },
                   {0x4048, 0x4000, 0x0036}},
        // LED_ON is active-low: off sets it.
        SwitchCase{"LedOff", [](CommLib& c) { return c.turnLedOn(0, false); }, {0x4048, 0x1000, 0x0036}},
        SwitchCase{"VoltageCompensationsFollowWordZero",
                   [](CommLib& c) {
                       // Together the three calls add bits 0, 1 and 9 to word 0 (0x4048 becomes
                       // 0x424B) and bit 4 to word 1.
                       EXPECT_EQ(c.turnPipetteCompensationOn(true), Success);
                       EXPECT_EQ(c.turnLeakConductanceCompensationOn(true), Success);
                       return c.setAccessResistanceCorrectionOptions(1);
                   },
                   {0x424B, 0x0010, 0x0036}}),
    [](const ::testing::TestParamInfo<SwitchCase>& info) { return std::string(info.param.name); });

// A rate change sends exactly three messages: the rate code, then a switch image with bit 10 of
// word 1 raised and the same image with it lowered.
TEST_F(MapleTest, RateChangeIsTheBaseCommandAlone) {
    ASSERT_EQ(commLib.setSamplingRate(4), Success);
    const std::vector<ftdisim::HostMessage> log = sent();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].type, MsgSamplingRate);
    EXPECT_EQ(log[0].payload, std::vector<uint16_t>{4});
    EXPECT_EQ(log[1].payload, (std::vector<uint16_t>{0x0000, 0x0400, 0x0000})) << "chip reset raised";
    EXPECT_EQ(log[2].payload, (std::vector<uint16_t>{0x0000, 0x0000, 0x0000})) << "and lowered";

    amp.clearMessages();
    // The log is cleared first so the check shows that the refused rate 7 sends nothing at all.
    EXPECT_EQ(commLib.setSamplingRate(7), ErrorValueOutOfRange);
    EXPECT_TRUE(sent().empty());
}

// Values stored, then the flags switched on; the register message that follows.
// Values are stored while the groups are off, so nothing tests them: a value beyond
// what the chip encodes must still reach the device as a code within its register.
struct RegisterCase {
    const char* name;
    std::function<void(CommLib&)> store;
    std::function<void(CommLib&)> enable;
    std::vector<uint16_t> codes; // eight, in address order
};

void PrintTo(const RegisterCase& c, std::ostream* os) {
    *os << c.name;
}

class MapleRegisters : public MapleTest, public ::testing::WithParamInterface<RegisterCase> {};

// The register message is expected to alternate address and code, sixteen words for eight
// registers: {0, codes[0], 1, codes[1], …, 7, codes[7]}.
TEST_P(MapleRegisters, FillTheFirstEightRegisters) {
    GetParam().store(commLib);
    GetParam().enable(commLib);
    std::vector<uint16_t> expected;
    for (uint16_t k = 0; k < 8; k++) {
        expected.push_back(k);
        expected.push_back(GetParam().codes[k]);
    }
    EXPECT_EQ(last(MsgRegistersCtrl), expected);
}

// Switches each listed compensation on, each expected to succeed, and only then the whole voltage
// group, whose switch is what sends the register message.
void voltageGroupOn(CommLib& c, const std::vector<std::function<ErrorCodes_t(bool)>>& enables) {
    for (const std::function<ErrorCodes_t(bool)>& enable : enables) {
        EXPECT_EQ(enable(true), Success);
    }
    EXPECT_EQ(c.turnVoltageCompensationsOn(true), Success);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, MapleRegisters,
    ::testing::Values(
        // The codes last written start at 0, so all-off codes are sent.
        RegisterCase{"FirstWriteAfterConnecting",
                     [](CommLib& c) { EXPECT_EQ(c.setPipetteCapacitance({1.0, PfxPico, "F"}), Success); },
                     [](CommLib&) {}, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        RegisterCase{"PipetteAndFineMembrane",
                     [](CommLib& c) {
                         EXPECT_EQ(c.setPipetteCapacitance({31.9, PfxPico, "F"}), Success);
                         // 40 pF is reported as no change, and with both compensations on, address
                         // 1 gets 31 and address 0 gets 0x00.
                         EXPECT_EQ(c.setMembraneCapacitance({40.0, PfxPico, "F"}), WarningNoValueChanged);
                     },
                     [](CommLib& c) {
                         voltageGroupOn(c, {[&](bool on) { return c.turnPipetteCompensationOn(on); },
                                            [&](bool on) { return c.turnMembraneCompensationOn(on); }});
                     },
                     {0x00, 31, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        RegisterCase{"CoarseMembraneCarriesTheFlagOnOrOff",
                     [](CommLib& c) { EXPECT_EQ(c.setMembraneCapacitance({44.9, PfxPico, "F"}), Success); },
                     [](CommLib& c) { EXPECT_EQ(c.turnVoltageCompensationsOn(true), Success); },
                     {0xFF, 0x1FF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        RegisterCase{"CurrentClampPair",
                     [](CommLib& c) {
                         EXPECT_EQ(c.setCCPipetteCapacitance({2.0, PfxPico, "F"}), Success);
                         EXPECT_EQ(c.setBridgeBalanceResistance({40.0, PfxMega, "Ohm"}), WarningNoValueChanged);
                     },
                     [](CommLib& c) {
                         EXPECT_EQ(c.turnCCPipetteCompensationOn(true), Success);
                         EXPECT_EQ(c.turnBridgeBalanceCompensationOn(true), Success);
                         EXPECT_EQ(c.turnCurrentCompensationsOn(true), Success);
                     },
                     {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF - 16, 0x00}},
        // A leak value of the wide range read against the narrow one: 0xFF - 1920.
        RegisterCase{"LeakOfTheWideRangeClampsToZero",
                     [](CommLib& c) {
                         // The leak is stored while range 2 is active and range 0 is restored
                         // before enabling, so address 5 must come out as 0x00 rather than wrap
                         // around.
                         EXPECT_EQ(c.setVCCurrentRange(2), Success);
                         EXPECT_EQ(c.setLeakConductance({150.0, PfxNano, "S"}), Success);
                         EXPECT_EQ(c.setVCCurrentRange(0), Success);
                     },
                     [](CommLib& c) {
                         voltageGroupOn(c, {[&](bool on) { return c.turnLeakConductanceCompensationOn(on); }});
                     },
                     {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xFF}},
        RegisterCase{"ValuesBeyondTheirControlsAreRefused",
                     [](CommLib& c) {
                         // Refused values are not stored: with every compensation on, pipette,
                         // membrane and leak still send their zero-value codes.
                         EXPECT_EQ(c.setPipetteCapacitance({50.0, PfxPico, "F"}), ErrorValueOutOfRange);
                         EXPECT_EQ(c.setMembraneCapacitance({400.0, PfxPico, "F"}), ErrorValueOutOfRange);
                         EXPECT_EQ(c.setLeakConductance({-10.0, PfxNano, "S"}), ErrorValueOutOfRange);
                         // Inside their controls: kept, and sent once the group is on.
                         EXPECT_EQ(c.setAccessResistance({100.0, PfxMega, "Ohm"}), Success);
                         EXPECT_EQ(c.setAccessResistanceCorrectionPercentage({100.0, UnitPfxNone, "%"}),
                                   WarningNoValueChanged);
                     },
                     [](CommLib& c) {
                         voltageGroupOn(c, {[&](bool on) { return c.turnPipetteCompensationOn(on); },
                                            [&](bool on) { return c.turnMembraneCompensationOn(on); },
                                            [&](bool on) { return c.turnAccessResistanceCorrectionOn(on); },
                                            [&](bool on) { return c.turnAccessResistancePredictionOn(on); },
                                            [&](bool on) { return c.turnLeakConductanceCompensationOn(on); }});
                     },
                     // Pipette, membrane and leak at zero; full correction of the access resistance.
                     {0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}}),
    [](const ::testing::TestParamInfo<RegisterCase>& info) { return std::string(info.param.name); });

} // namespace
