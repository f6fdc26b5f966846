// The Alder and Birch boards connected to a scripted amplifier: registers re-sent
// on range changes, compensation switch patterns, codes kept in their registers,
// and the resolutions that follow the channel sources.
#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "messagedispatcher_dravikalder.h"
#include "messagedispatcher_dravikbirch.h"
#include "support/connectedbench.h"

using namespace dvkCommLib;

namespace {

// Opens what decoding uses to the tests.
template <class Model>
class Probe : public Model {
public:
    using Model::Model;

    struct Decoding {
        double currentResolution;
        double voltageResolution;
        double holdingCurrent;
        double holdingVoltage;
        double voltageOffset;
        bool voltageFiltered;
        bool currentFiltered;
    };
    Decoding decoding() {
        std::lock_guard<std::mutex> params(this->paramsMutex);
        return {this->currentResolution, this->voltageResolution, this->holdingCurrentValue, this->holdingVoltageValue,
                this->voltageOffsetCorrected, this->digitalFilter.isVoltageFiltered(),
                this->digitalFilter.isCurrentFiltered()};
    }
    uint16_t switchWord(uint16_t word) {
        std::vector<uint16_t> words;
        std::vector<std::vector<std::string>> names;
        EXPECT_EQ(this->getSwitchesStatus(words, names), dvkCommLib::Success);
        return words.at(word);
    }
};

template <class Model>
struct Bench : ConnectedBench<Probe<Model>> {
    // Register messages sent since the last clear.
    size_t registerMessages() const { return this->sent(MsgRegistersCtrl).size(); }
    // The value written to `address` by the last register message.
    int lastRegisterValue(uint16_t address) const {
        const auto messages = this->sent(MsgRegistersCtrl);
        if (messages.empty()) {
            return -1;
        }
        const std::vector<uint16_t>& p = messages.back().payload;
        for (size_t i = 0; i + 1 < p.size(); i += 2) {
            if (p[i] == address) {
                return p[i + 1];
            }
        }
        return -1;
    }
};

const Measurement MOhm100{100.0, 7, "Ohm"};
const Measurement Percent100{100.0, UnitPfxNone, "%"};

TEST(AlderModel, RangeChangeResendsRegistersWhileTheValuesPass) {
    Bench<MessageDispatcher_DravikAlder> bench;
    ASSERT_EQ(bench.connected, Success);
    auto& alder = bench.model;
    ASSERT_EQ(alder.turnVoltageCompensationsOn(true), Success);
    ASSERT_EQ(alder.turnResistanceCompensationOn(true), Success);
    ASSERT_EQ(alder.setAccessResistance(MOhm100), WarningNoValueChanged) << "no code depends on Rs alone at 0 %";
    ASSERT_EQ(alder.setResistanceCorrectionPercentage(Percent100), Success);
    EXPECT_EQ(bench.lastRegisterValue(3), 45) << "range 0, K 2250";

    bench.amp.clearMessages();
    EXPECT_EQ(alder.setVCCurrentRange(1), Success);
    EXPECT_EQ(bench.lastRegisterValue(3), 455) << "range 1, K 225";
    EXPECT_DOUBLE_EQ(alder.decoding().currentResolution, 2.0 / 32768.0);

    bench.amp.clearMessages();
    EXPECT_EQ(alder.setVCCurrentRange(3), Success) << "the range change stands";
    EXPECT_EQ(bench.registerMessages(), 0u) << "100 MOhm at 100 % fails on range 3: nothing re-sent";

    // An enable change fills without the check: the correction code stays in its 10 bits.
    bench.amp.clearMessages();
    EXPECT_EQ(alder.turnPipetteCompensationOn(true), Success);
    EXPECT_EQ(bench.lastRegisterValue(3), 1023);
}

TEST(AlderModel, CompensationSwitchesFollowTheEnableCode) {
    Bench<MessageDispatcher_DravikAlder> bench;
    ASSERT_EQ(bench.connected, Success);
    auto& alder = bench.model;
    constexpr uint16_t Switches = 0x02FF; // the nine switches of the patterns
    ASSERT_EQ(alder.turnPipetteCompensationOn(true), Success);
    ASSERT_EQ(alder.turnMembraneCompensationOn(true), Success);
    EXPECT_EQ(alder.switchWord(0) & Switches, 0x0210) << "master off: code 0, VcInt and VcmForce2";
    ASSERT_EQ(alder.turnVoltageCompensationsOn(true), Success);
    // Code 3: CfastEN, AUX_Cslow, VcPIN, ExtCAP_Cslow, RsIN.
    EXPECT_EQ(alder.switchWord(0) & Switches, 0x0067);
    ASSERT_EQ(alder.turnResistanceCompensationOn(true), Success);
    // Code 7: CfastEN, AUX_Cslow, AN_OUT, VcPIN, ExtCAP_Cslow, RsIN.
    EXPECT_EQ(alder.switchWord(0) & Switches, 0x00E7);
}

// The board has no current clamp: its placeholder current-clamp range is shown but
// never selectable, while the tables it does have count their entries.
TEST(AlderModel, PlaceholderCurrentClampRangeIsShownButRefused) {
    Bench<MessageDispatcher_DravikAlder> bench;
    ASSERT_EQ(bench.connected, Success);
    auto& alder = bench.model;
    std::vector<RangedMeasurement_t> ranges;
    ASSERT_EQ(alder.getCCCurrentRanges(ranges), Success);
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_EQ(ranges[0].unit, "A");
    bench.amp.clearMessages();
    EXPECT_EQ(alder.setCCCurrentRange(0), ErrorValueOutOfRange);
    EXPECT_TRUE(bench.sent(MsgSwitchCtrl).empty());

    EXPECT_EQ(alder.setVCCurrentRange(3), Success);
    EXPECT_EQ(alder.setVCCurrentRange(4), ErrorValueOutOfRange);
    EXPECT_EQ(alder.setVCVoltageRange(0), Success);
    EXPECT_EQ(alder.setCCVoltageRange(0), ErrorValueOutOfRange);
    unsigned short leds = 0;
    EXPECT_EQ(alder.getLedsNumber(leds), Success);
    EXPECT_EQ(leds, 1);
}

TEST(AlderModel, OldestFirmwareProgramsOneTriggerOnly) {
    const Measurement delay{1.0, 4, "s"};
    {
        // One bench at a time: each installs the simulated bridges for the whole process.
        Bench<MessageDispatcher_DravikAlder> current;
        ASSERT_EQ(current.connected, Success);
        EXPECT_EQ(current.model.setDigitalTriggerOutput(1, false, true, 0, delay), Success);
    }
    Bench<MessageDispatcher_DravikAlder_V00> oldest;
    ASSERT_EQ(oldest.connected, Success);
    EXPECT_EQ(oldest.model.setDigitalTriggerOutput(0, false, true, 0, delay), Success);
    EXPECT_EQ(oldest.model.setDigitalTriggerOutput(1, false, true, 0, delay), ErrorValueOutOfRange);
    EXPECT_EQ(oldest.model.hasVoltageHoldTuner(), ErrorFeatureNotImplemented);
}

// While the voltage-clamp master is off a value inside its control is kept unchecked and
// sent when the master goes on; one beyond the control is refused and never reaches it.
TEST(BirchModel, PipetteValueBeyondItsControlIsRefusedWhileTheMasterIsOff) {
    Bench<MessageDispatcher_DravikBirch> bench;
    ASSERT_EQ(bench.connected, Success);
    auto& birch = bench.model;
    const ErrorCodes_t kept = birch.setPipetteCapacitance({6.0, 1, "F"});
    ASSERT_TRUE(kept == Success || kept == WarningNoValueChanged) << kept;
    EXPECT_EQ(birch.setPipetteCapacitance({50.0, 1, "F"}), ErrorValueOutOfRange);
    ASSERT_EQ(birch.turnPipetteCompensationOn(true), Success);
    bench.amp.clearMessages();
    ASSERT_EQ(birch.turnVoltageCompensationsOn(true), Success);
    EXPECT_EQ(bench.lastRegisterValue(0), 8); // 6 pF at 0.75 pF a code
}

// Runs the device's offset answer through decoding.
template <class Model>
void receiveOffset(Bench<Model>& bench, uint16_t code) {
    bench.amp.injectFrame(MsgDevDigitalOffsetComp, {0, code});
    RxOutput_t rx;
    for (int i = 0; i < 20; i++) {
        if (bench.model.getNextMessage(rx) == Success && rx.msgTypeId == MsgDevDigitalOffsetComp) {
            return;
        }
    }
    ADD_FAILURE() << "no offset answer decoded";
}

TEST(BirchModel, ResolutionsFollowTheChannelSources) {
    Bench<MessageDispatcher_DravikBirch> bench;
    ASSERT_EQ(bench.connected, Success);
    auto& birch = bench.model;
    ASSERT_EQ(birch.setCurrentHoldTuner(0, {100.0, 1, "A"}), Success);
    ASSERT_EQ(birch.setVoltageHoldTuner(0, {20.0, 4, "V"}), Success);
    receiveOffset(bench, 612); // 100 codes of 0.09765625 mV

    ASSERT_EQ(birch.setChannelsSources(1, 1), Success);
    auto cc = birch.decoding();
    EXPECT_DOUBLE_EQ(cc.currentResolution, 3750.0 / 32768.0);
    EXPECT_DOUBLE_EQ(cc.holdingCurrent, 100.0);
    EXPECT_DOUBLE_EQ(cc.voltageResolution, 700.0 / 32768.0);
    EXPECT_DOUBLE_EQ(cc.holdingVoltage, 0.0);
    EXPECT_DOUBLE_EQ(cc.voltageOffset, 9.765625);
    EXPECT_TRUE(cc.voltageFiltered);
    EXPECT_FALSE(cc.currentFiltered);

    ASSERT_EQ(birch.setChannelsSources(0, 0), Success);
    auto vc = birch.decoding();
    EXPECT_DOUBLE_EQ(vc.currentResolution, 200.0 / 32768.0);
    EXPECT_DOUBLE_EQ(vc.holdingCurrent, 0.0);
    EXPECT_DOUBLE_EQ(vc.voltageResolution, 1.0);
    EXPECT_DOUBLE_EQ(vc.holdingVoltage, 20.0);
    EXPECT_DOUBLE_EQ(vc.voltageOffset, 0.0);
    EXPECT_FALSE(vc.voltageFiltered);
    EXPECT_TRUE(vc.currentFiltered);
}

TEST(BirchModel, OldestFirmwareAlwaysReadsTheCurrentClampVoltage) {
    Bench<MessageDispatcher_DravikBirch_V00> bench;
    ASSERT_EQ(bench.connected, Success);
    auto& birch = bench.model;
    EXPECT_DOUBLE_EQ(birch.decoding().voltageResolution, 700.0 / 32768.0);
    ChannelSources_t voltage, current;
    ASSERT_EQ(birch.getAvailableChannelsSources(voltage, current), Success);
    EXPECT_EQ(voltage.VoltageFromVoltageClamp, 1);
    EXPECT_EQ(voltage.VoltageFromCurrentClamp, 1);

    ASSERT_EQ(birch.setVoltageHoldTuner(0, {20.0, 4, "V"}), Success);
    receiveOffset(bench, 612);
    bench.amp.clearMessages();
    EXPECT_EQ(birch.setChannelsSources(0, 0), ErrorValueOutOfRange);
    EXPECT_EQ(bench.sent().size(), 0u);
    ASSERT_EQ(birch.setChannelsSources(1, 0), Success);
    auto d = birch.decoding();
    EXPECT_DOUBLE_EQ(d.voltageResolution, 700.0 / 32768.0);
    EXPECT_DOUBLE_EQ(d.holdingVoltage, 20.0) << "left as the tuner set it";
    EXPECT_DOUBLE_EQ(d.voltageOffset, 9.765625);
    EXPECT_TRUE(d.voltageFiltered);
    EXPECT_DOUBLE_EQ(d.currentResolution, 200.0 / 32768.0);
    EXPECT_TRUE(d.currentFiltered);
}

} // namespace
