// The front end without a device: every operation answers 0x30003 and touches no output.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "backendguard.h"
#include "commlib.h"
#include "ftdieeprom56.h"
#include "ftdisimbackend.h"
#include "scriptedamplifier.h"

using namespace dvkCommLib;

namespace {

// One output argument of each kind the front end's operations write, each preset to a recognisable
// sentinel. untouched() can then see any write made by a call that was refused.
struct Outputs {
    // getNextMessage writes here. Its dataLen is preset to 99 in the constructor.
    RxOutput_t rx;
    // Shared by getDeviceInfo's firmware number, the channel counts, and the trigger and protocol
    // item counts.
    unsigned int u1 = 111, u2 = 222;
    // Only getLedsNumber writes to this one.
    unsigned short us = 333;
    // Receive getDeviceInfo's version and subversion.
    unsigned char c1 = 44, c2 = 55;
    // Starts true. multimeterStuckHazard is the operation that would write it.
    bool flag = true;
    // Take the string outputs of getDeviceInfo and isDeviceUpgradable. "keep" is only a sentinel.
    std::string s1 = "keep", s2 = "keep";
    // Holds one default element, so a call that cleared or refilled the vector would change its
    // size. Used by every range-table query.
    std::vector<RangedMeasurement_t> ranges{RangedMeasurement_t()};
    // Single-range queries write here. max is preset to 42.0.
    RangedMeasurement_t range;
    // One entry, shared by the sampling rate, real rate, filter ratio and upsampling ratio
    // queries.
    std::vector<Measurement> measurements{Measurement{7.0, 5, "Hz"}};
    // Shared by the stimulus filter lists and every compensation options list. It is compared by
    // content, not only by size.
    std::vector<std::string> strings{"keep"};
    // Only getLedsColors writes here. One entry.
    std::vector<unsigned int> colors{9};
    // Two entries, shared by getClampingModalities and getSwitchesStatus.
    std::vector<unsigned short> words{1, 2};
    // Switch names from getSwitchesStatus. One inner list.
    std::vector<std::vector<std::string>> names{{"keep"}};
    // getAvailableChannelsSources fills both. Only sources1's VoltageFromVoltageClamp is preset
    // and checked.
    ChannelSources_t sources1, sources2;
    // Every compensation control query writes here. value is preset to 3.5.
    CompensationControl_t control;

    // Sets the sentinels that have no default member initializer.
    Outputs() {
        rx.dataLen = 99;
        range.max = 42.0;
        control.value = 3.5;
        sources1.VoltageFromVoltageClamp = 7;
    }
    bool untouched() const {
        // True only while every checked sentinel still holds its preset. Vectors of plain values
        // are compared by size, strings by content.
        return rx.dataLen == 99 && u1 == 111 && u2 == 222 && us == 333 && c1 == 44 && c2 == 55 && flag &&
               s1 == "keep" && s2 == "keep" && ranges.size() == 1 && range.max == 42.0 && measurements.size() == 1 &&
               strings == std::vector<std::string>{"keep"} && colors.size() == 1 && words.size() == 2 &&
               names.size() == 1 && sources1.VoltageFromVoltageClamp == 7 && control.value == 3.5;
    }
};

using Op = std::function<ErrorCodes_t(CommLib&, Outputs&)>;

// Rebuilt on each call: every front-end operation, paired with the name used in failure messages.
// Each lambda calls one CommLib method with fixed arguments and sends its outputs into the Outputs
// it is given; operations without outputs ignore that argument.
std::vector<std::pair<const char*, Op>> operations() {
    // One measurement, 1.0 with unit "V", copied into each lambda that needs a Measurement. Its
    // value does not matter here, because every call is expected to be refused.
    const Measurement m{1.0, 5, "V"};
    return {
        {"disconnect", [](CommLib& c, Outputs&) { return c.disconnect(); }},
        {"getDeviceInfo", [](CommLib& c, Outputs& o) { return c.getDeviceInfo(o.s1, o.s2, o.c1, o.c2, o.u1); }},
        {"isDeviceUpgradable", [](CommLib& c, Outputs& o) { return c.isDeviceUpgradable(o.s1, o.s2); }},
        {"ping", [](CommLib& c, Outputs&) { return c.ping(); }},
        {"abort", [](CommLib& c, Outputs&) { return c.abort(); }},
        {"resetFpga", [](CommLib& c, Outputs&) { return c.resetFpga(); }},
        {"resetChip", [](CommLib& c, Outputs&) { return c.resetChip(true); }},
        {"getNextMessage", [](CommLib& c, Outputs& o) { return c.getNextMessage(o.rx); }},
        {"turnVoltageStimulusOn", [](CommLib& c, Outputs&) { return c.turnVoltageStimulusOn(true); }},
        {"turnCurrentStimulusOn", [](CommLib& c, Outputs&) { return c.turnCurrentStimulusOn(true); }},
        {"turnVoltageReaderOn", [](CommLib& c, Outputs&) { return c.turnVoltageReaderOn(true); }},
        {"turnCurrentReaderOn", [](CommLib& c, Outputs&) { return c.turnCurrentReaderOn(true); }},
        {"setChannelsSources", [](CommLib& c, Outputs&) { return c.setChannelsSources(0, 0); }},
        {"setVoltageHoldTuner", [m](CommLib& c, Outputs&) { return c.setVoltageHoldTuner(0, m); }},
        {"setCurrentHoldTuner", [m](CommLib& c, Outputs&) { return c.setCurrentHoldTuner(0, m); }},
        {"turnOnLsbNoise", [](CommLib& c, Outputs&) { return c.turnOnLsbNoise(true); }},
        {"setVCCurrentRange", [](CommLib& c, Outputs&) { return c.setVCCurrentRange(0); }},
        {"setCCCurrentRange", [](CommLib& c, Outputs&) { return c.setCCCurrentRange(0); }},
        {"setVCVoltageRange", [](CommLib& c, Outputs&) { return c.setVCVoltageRange(0); }},
        {"setCCVoltageRange", [](CommLib& c, Outputs&) { return c.setCCVoltageRange(0); }},
        {"setSamplingRate", [](CommLib& c, Outputs&) { return c.setSamplingRate(0); }},
        {"setFilterRatio", [](CommLib& c, Outputs&) { return c.setFilterRatio(0); }},
        {"setUpsamplingRatio", [](CommLib& c, Outputs&) { return c.setUpsamplingRatio(0); }},
        {"setDigitalFilter", [](CommLib& c, Outputs&) { return c.setDigitalFilter(1.0, true, true); }},
        {"digitalOffsetCompensation", [](CommLib& c, Outputs&) { return c.digitalOffsetCompensation(0); }},
        {"digitalOffsetCompensationOverride", [m](CommLib& c, Outputs&) { return c.digitalOffsetCompensationOverride(0, m); }},
        {"digitalOffsetCompensationInquiry", [](CommLib& c, Outputs&) { return c.digitalOffsetCompensationInquiry(0); }},
        {"resetDigitalOffsetCompensation", [](CommLib& c, Outputs&) { return c.resetDigitalOffsetCompensation(true); }},
        {"setVcCurrentOffsetDelta", [m](CommLib& c, Outputs&) { return c.setVcCurrentOffsetDelta(0, m); }},
        {"setCcVoltageOffsetDelta", [m](CommLib& c, Outputs&) { return c.setCcVoltageOffsetDelta(0, m); }},
        {"zap", [m](CommLib& c, Outputs&) { return c.zap(m, 0); }},
        {"setVoltageStimulusLpf", [](CommLib& c, Outputs&) { return c.setVoltageStimulusLpf(0); }},
        {"setCurrentStimulusLpf", [](CommLib& c, Outputs&) { return c.setCurrentStimulusLpf(0); }},
        {"enableStimulus", [](CommLib& c, Outputs&) { return c.enableStimulus(0, true); }},
        {"turnLedOn", [](CommLib& c, Outputs&) { return c.turnLedOn(0, true); }},
        {"setSlave", [](CommLib& c, Outputs&) { return c.setSlave(true); }},
        {"setConstantSwitches", [](CommLib& c, Outputs&) { return c.setConstantSwitches(); }},
        {"setCompensationsChannel", [](CommLib& c, Outputs&) { return c.setCompensationsChannel(0); }},
        {"turnVoltageCompensationsOn", [](CommLib& c, Outputs&) { return c.turnVoltageCompensationsOn(true); }},
        {"turnCurrentCompensationsOn", [](CommLib& c, Outputs&) { return c.turnCurrentCompensationsOn(true); }},
        {"turnPipetteCompensationOn", [](CommLib& c, Outputs&) { return c.turnPipetteCompensationOn(true); }},
        {"turnCCPipetteCompensationOn", [](CommLib& c, Outputs&) { return c.turnCCPipetteCompensationOn(true); }},
        {"turnMembraneCompensationOn", [](CommLib& c, Outputs&) { return c.turnMembraneCompensationOn(true); }},
        {"turnAccessResistanceCompensationOn", [](CommLib& c, Outputs&) { return c.turnAccessResistanceCompensationOn(true); }},
        {"turnAccessResistanceCorrectionOn", [](CommLib& c, Outputs&) { return c.turnAccessResistanceCorrectionOn(true); }},
        {"turnAccessResistancePredictionOn", [](CommLib& c, Outputs&) { return c.turnAccessResistancePredictionOn(true); }},
        {"turnLeakConductanceCompensationOn", [](CommLib& c, Outputs&) { return c.turnLeakConductanceCompensationOn(true); }},
        {"turnBridgeBalanceCompensationOn", [](CommLib& c, Outputs&) { return c.turnBridgeBalanceCompensationOn(true); }},
        {"setPipetteCompensationOptions", [](CommLib& c, Outputs&) { return c.setPipetteCompensationOptions(0); }},
        {"setCCPipetteCompensationOptions", [](CommLib& c, Outputs&) { return c.setCCPipetteCompensationOptions(0); }},
        {"setMembraneCompensationOptions", [](CommLib& c, Outputs&) { return c.setMembraneCompensationOptions(0); }},
        {"setAccessResistanceCompensationOptions", [](CommLib& c, Outputs&) { return c.setAccessResistanceCompensationOptions(0); }},
        {"setAccessResistanceCorrectionOptions", [](CommLib& c, Outputs&) { return c.setAccessResistanceCorrectionOptions(0); }},
        {"setAccessResistancePredictionOptions", [](CommLib& c, Outputs&) { return c.setAccessResistancePredictionOptions(0); }},
        {"setLeakConductanceCompensationOptions", [](CommLib& c, Outputs&) { return c.setLeakConductanceCompensationOptions(0); }},
        {"setBridgeBalanceCompensationOptions", [](CommLib& c, Outputs&) { return c.setBridgeBalanceCompensationOptions(0); }},
        {"setPipetteCapacitance", [m](CommLib& c, Outputs&) { return c.setPipetteCapacitance(m); }},
        {"setCCPipetteCapacitance", [m](CommLib& c, Outputs&) { return c.setCCPipetteCapacitance(m); }},
        {"setMembraneCapacitance", [m](CommLib& c, Outputs&) { return c.setMembraneCapacitance(m); }},
        {"setAccessResistance", [m](CommLib& c, Outputs&) { return c.setAccessResistance(m); }},
        {"setAccessResistanceCorrectionPercentage", [m](CommLib& c, Outputs&) { return c.setAccessResistanceCorrectionPercentage(m); }},
        {"setAccessResistanceCorrectionLag", [m](CommLib& c, Outputs&) { return c.setAccessResistanceCorrectionLag(m); }},
        {"setAccessResistancePredictionPercentage", [m](CommLib& c, Outputs&) { return c.setAccessResistancePredictionPercentage(m); }},
        {"setAccessResistancePredictionBandwidthGain", [m](CommLib& c, Outputs&) { return c.setAccessResistancePredictionBandwidthGain(m); }},
        {"setAccessResistancePredictionTau", [m](CommLib& c, Outputs&) { return c.setAccessResistancePredictionTau(m); }},
        {"setLeakConductance", [m](CommLib& c, Outputs&) { return c.setLeakConductance(m); }},
        {"setBridgeBalanceResistance", [m](CommLib& c, Outputs&) { return c.setBridgeBalanceResistance(m); }},
        {"setDigitalTriggerOutput", [m](CommLib& c, Outputs&) { return c.setDigitalTriggerOutput(0, false, true, 0, m); }},
        {"setVoltageProtocolStructure", [m](CommLib& c, Outputs&) { return c.setVoltageProtocolStructure(0, 1, 1, m); }},
        {"voltStepTimeStep", [m](CommLib& c, Outputs&) { return c.voltStepTimeStep(m, m, m, m, 0, 0, 1, 0); }},
        {"voltRamp", [m](CommLib& c, Outputs&) { return c.voltRamp(m, m, m, 0, 0, 1, 0); }},
        {"voltSin", [m](CommLib& c, Outputs&) { return c.voltSin(m, m, m, 0, 0, 1, 0); }},
        {"startProtocol", [](CommLib& c, Outputs&) { return c.startProtocol(); }},
        {"setCurrentProtocolStructure", [m](CommLib& c, Outputs&) { return c.setCurrentProtocolStructure(0, 1, 1, m); }},
        {"currStepTimeStep", [m](CommLib& c, Outputs&) { return c.currStepTimeStep(m, m, m, m, 0, 0, 1, 0); }},
        {"currRamp", [m](CommLib& c, Outputs&) { return c.currRamp(m, m, m, 0, 0, 1, 0); }},
        {"currSin", [m](CommLib& c, Outputs&) { return c.currSin(m, m, m, 0, 0, 1, 0); }},
        {"getChannelsNumber", [](CommLib& c, Outputs& o) { return c.getChannelsNumber(o.u1, o.u2); }},
        {"getAvailableChannelsSources", [](CommLib& c, Outputs& o) { return c.getAvailableChannelsSources(o.sources1, o.sources2); }},
        {"hasVoltageHoldTuner", [](CommLib& c, Outputs&) { return c.hasVoltageHoldTuner(); }},
        {"hasCurrentHoldTuner", [](CommLib& c, Outputs&) { return c.hasCurrentHoldTuner(); }},
        {"getVCCurrentRanges", [](CommLib& c, Outputs& o) { return c.getVCCurrentRanges(o.ranges); }},
        {"getCCCurrentRanges", [](CommLib& c, Outputs& o) { return c.getCCCurrentRanges(o.ranges); }},
        {"getVCVoltageRanges", [](CommLib& c, Outputs& o) { return c.getVCVoltageRanges(o.ranges); }},
        {"getCCVoltageRanges", [](CommLib& c, Outputs& o) { return c.getCCVoltageRanges(o.ranges); }},
        {"getVCCurrentRange", [](CommLib& c, Outputs& o) { return c.getVCCurrentRange(o.range); }},
        {"getCCCurrentRange", [](CommLib& c, Outputs& o) { return c.getCCCurrentRange(o.range); }},
        {"getVCVoltageRange", [](CommLib& c, Outputs& o) { return c.getVCVoltageRange(o.range); }},
        {"getCCVoltageRange", [](CommLib& c, Outputs& o) { return c.getCCVoltageRange(o.range); }},
        {"getSamplingRates", [](CommLib& c, Outputs& o) { return c.getSamplingRates(o.measurements); }},
        {"getRealSamplingRates", [](CommLib& c, Outputs& o) { return c.getRealSamplingRates(o.measurements); }},
        {"getFilterRatios", [](CommLib& c, Outputs& o) { return c.getFilterRatios(o.measurements); }},
        {"getUpsamplingRatios", [](CommLib& c, Outputs& o) { return c.getUpsamplingRatios(o.measurements); }},
        {"getVoltageProtocolRange", [](CommLib& c, Outputs& o) { return c.getVoltageProtocolRange(0, o.range); }},
        {"getCurrentProtocolRange", [](CommLib& c, Outputs& o) { return c.getCurrentProtocolRange(0, o.range); }},
        {"getTimeProtocolRange", [](CommLib& c, Outputs& o) { return c.getTimeProtocolRange(o.range); }},
        {"getFrequencyProtocolRange", [](CommLib& c, Outputs& o) { return c.getFrequencyProtocolRange(o.range); }},
        {"getMaxOutputTriggers", [](CommLib& c, Outputs& o) { return c.getMaxOutputTriggers(o.u1); }},
        {"getOutputTriggersNum", [](CommLib& c, Outputs& o) { return c.getOutputTriggersNum(o.u1); }},
        {"getMaxProtocolItems", [](CommLib& c, Outputs& o) { return c.getMaxProtocolItems(o.u1); }},
        {"hasProtocolStep", [](CommLib& c, Outputs&) { return c.hasProtocolStep(); }},
        {"hasProtocolRamp", [](CommLib& c, Outputs&) { return c.hasProtocolRamp(); }},
        {"hasProtocolSin", [](CommLib& c, Outputs&) { return c.hasProtocolSin(); }},
        {"getVoltageStimulusLpfs", [](CommLib& c, Outputs& o) { return c.getVoltageStimulusLpfs(o.strings); }},
        {"getCurrentStimulusLpfs", [](CommLib& c, Outputs& o) { return c.getCurrentStimulusLpfs(o.strings); }},
        {"getLedsNumber", [](CommLib& c, Outputs& o) { return c.getLedsNumber(o.us); }},
        {"getLedsColors", [](CommLib& c, Outputs& o) { return c.getLedsColors(o.colors); }},
        {"hasSlaveModality", [](CommLib& c, Outputs&) { return c.hasSlaveModality(); }},
        {"multimeterStuckHazard", [](CommLib& c, Outputs& o) { return c.multimeterStuckHazard(o.flag); }},
        {"getClampingModalities", [](CommLib& c, Outputs& o) { return c.getClampingModalities(o.words); }},
        {"hasPipetteCompensation", [](CommLib& c, Outputs&) { return c.hasPipetteCompensation(); }},
        {"hasCCPipetteCompensation", [](CommLib& c, Outputs&) { return c.hasCCPipetteCompensation(); }},
        {"hasMembraneCompensation", [](CommLib& c, Outputs&) { return c.hasMembraneCompensation(); }},
        {"hasAccessResistanceCompensation", [](CommLib& c, Outputs&) { return c.hasAccessResistanceCompensation(); }},
        {"hasAccessResistanceCorrection", [](CommLib& c, Outputs&) { return c.hasAccessResistanceCorrection(); }},
        {"hasAccessResistancePrediction", [](CommLib& c, Outputs&) { return c.hasAccessResistancePrediction(); }},
        {"hasLeakConductanceCompensation", [](CommLib& c, Outputs&) { return c.hasLeakConductanceCompensation(); }},
        {"hasBridgeBalanceCompensation", [](CommLib& c, Outputs&) { return c.hasBridgeBalanceCompensation(); }},
        {"getPipetteCompensationOptions", [](CommLib& c, Outputs& o) { return c.getPipetteCompensationOptions(o.strings); }},
        {"getCCPipetteCompensationOptions", [](CommLib& c, Outputs& o) { return c.getCCPipetteCompensationOptions(o.strings); }},
        {"getMembraneCompensationOptions", [](CommLib& c, Outputs& o) { return c.getMembraneCompensationOptions(o.strings); }},
        {"getAccessResistanceCompensationOptions", [](CommLib& c, Outputs& o) { return c.getAccessResistanceCompensationOptions(o.strings); }},
        {"getAccessResistanceCorrectionOptions", [](CommLib& c, Outputs& o) { return c.getAccessResistanceCorrectionOptions(o.strings); }},
        {"getAccessResistancePredictionOptions", [](CommLib& c, Outputs& o) { return c.getAccessResistancePredictionOptions(o.strings); }},
        {"getLeakConductanceCompensationOptions", [](CommLib& c, Outputs& o) { return c.getLeakConductanceCompensationOptions(o.strings); }},
        {"getBridgeBalanceCompensationOptions", [](CommLib& c, Outputs& o) { return c.getBridgeBalanceCompensationOptions(o.strings); }},
        {"getLiquidJunctionControl", [](CommLib& c, Outputs& o) { return c.getLiquidJunctionControl(o.control); }},
        {"getPipetteCapacitanceControl", [](CommLib& c, Outputs& o) { return c.getPipetteCapacitanceControl(o.control); }},
        {"getCCPipetteCapacitanceControl", [](CommLib& c, Outputs& o) { return c.getCCPipetteCapacitanceControl(o.control); }},
        {"getMembraneCapacitanceControl", [](CommLib& c, Outputs& o) { return c.getMembraneCapacitanceControl(o.control); }},
        {"getAccessResistanceControl", [](CommLib& c, Outputs& o) { return c.getAccessResistanceControl(o.control); }},
        {"getResistanceCorrectionPercentageControl", [](CommLib& c, Outputs& o) { return c.getResistanceCorrectionPercentageControl(o.control); }},
        {"getResistanceCorrectionLagControl", [](CommLib& c, Outputs& o) { return c.getResistanceCorrectionLagControl(o.control); }},
        {"getResistancePredictionPercentageControl", [](CommLib& c, Outputs& o) { return c.getResistancePredictionPercentageControl(o.control); }},
        {"getResistancePredictionBandwidthGainControl", [](CommLib& c, Outputs& o) { return c.getResistancePredictionBandwidthGainControl(o.control); }},
        {"getResistancePredictionTauControl", [](CommLib& c, Outputs& o) { return c.getResistancePredictionTauControl(o.control); }},
        {"getLeakConductanceControl", [](CommLib& c, Outputs& o) { return c.getLeakConductanceControl(o.control); }},
        {"getBridgeBalanceResistanceControl", [](CommLib& c, Outputs& o) { return c.getBridgeBalanceResistanceControl(o.control); }},
        {"getSwitchesStatus", [](CommLib& c, Outputs& o) { return c.getSwitchesStatus(o.words, o.names); }},
        {"singleSwitchDebug", [](CommLib& c, Outputs&) { return c.singleSwitchDebug(0, 0, true); }},
        {"multiSwitchDebug", [](CommLib& c, Outputs&) { return c.multiSwitchDebug({0}); }},
        {"singleRegisterDebug", [](CommLib& c, Outputs&) { return c.singleRegisterDebug(0, 0); }},
    };
}

// Runs every operation against commLib, each with a fresh Outputs, so one operation's writes
// cannot hide or cause another's failure. Each must answer ErrorDeviceNotConnected and leave its
// outputs as preset. The name goes into both messages so a failure points at the call.
void expectAllNotConnected(CommLib& commLib) {
    for (auto& [name, op] : operations()) {
        Outputs outputs;
        EXPECT_EQ(op(commLib, outputs), ErrorDeviceNotConnected) << name;
        EXPECT_TRUE(outputs.untouched()) << name;
    }
}

TEST(FrontEnd, EveryOperationNeedsADevice) {
    // An empty simulated backend that counts calls of each kind. The guard keeps it in place for
    // the whole test.
    ftdisim::SimBackend sim;
    ftdisim::BackendGuard guard{sim};
    // Never connected: every operation must be refused.
    CommLib commLib;
    expectAllNotConnected(commLib);
    // Call kinds are numbered 0..CallKinds-1. Every count must still be zero after all the refused
    // operations.
    for (size_t c = 0; c < ftdisim::CallKinds; c++) {
        EXPECT_EQ(sim.calls(static_cast<ftdisim::Call>(c)), 0u) << "no device, no bridge call";
    }
}

TEST(FrontEnd, EveryOperationNeedsADeviceAfterADisconnection) {
    ftdisim::SimBackend sim;
    ftdisim::BackendGuard guard{sim};
    // A device with serial "ROW1" and two EEPROM words set through the named constants. The sim
    // returns these when they are read.
    sim.addDevice(ftdisim::SimDevice{"ROW1", "AB", {{EepromVersionWord, 0x0704}, {EepromFwVersionWord, 0x0081}}});
    // Scripted amplifier bound to the sim under "ROW1B". messageCount below counts what reaches
    // it.
    ftdisim::ScriptedAmplifier amp{sim, "ROW1B"};
    CommLib commLib;
    // The connection has to succeed, so that the disconnect after it has something to close.
    ASSERT_EQ(commLib.connect("ROW1"), Success);
    ASSERT_EQ(commLib.disconnect(), Success);
    // Drops the messages from connect and disconnect, so only those sent by the operations below
    // are counted.
    amp.clearMessages();
    expectAllNotConnected(commLib);
    EXPECT_EQ(amp.messageCount(), 0u) << "nothing reaches the device";
}

TEST(FrontEnd, UnknownOrAbsentDeviceIsNotRecognised) {
    ftdisim::SimBackend sim;
    ftdisim::BackendGuard guard{sim};
    // The device is present, but the values in its EEPROM words 116 and 117 are not recognised as
    // any device type.
    sim.addDevice(ftdisim::SimDevice{"UNKNOWN1", "AB", {{116, 0x0909}, {117, 0x0009}}});
    CommLib commLib;
    // An absent serial and an unrecognised one give the same error.
    EXPECT_EQ(commLib.connect("ABSENT01"), ErrorDeviceTypeNotRecognized);
    EXPECT_EQ(commLib.connect("UNKNOWN1"), ErrorDeviceTypeNotRecognized);
    // No handle stays open after the two failed attempts.
    EXPECT_EQ(sim.openHandles(), 0u);
    // Failed connects leave the front end unconnected, so every operation is still refused.
    expectAllNotConnected(commLib);
}

TEST(FrontEnd, StaticDeviceInfo) {
    unsigned char version = 0, subversion = 0;
    unsigned int fw = 0;
    // The demo name is answered statically, before any simulated backend exists, and gives fixed
    // version, subversion and firmware numbers.
    EXPECT_EQ(CommLib::getDeviceInfo("Dravik4 Demo", version, subversion, fw), Success);
    EXPECT_EQ(version, 253);
    EXPECT_EQ(subversion, 2);
    EXPECT_EQ(fw, 129u);

    ftdisim::SimBackend sim;
    ftdisim::BackendGuard guard{sim};
    // With an empty simulated backend, the absent serial's EEPROM cannot be read, so the static
    // query reports that failure.
    EXPECT_EQ(CommLib::getDeviceInfo("ABSENT01", version, subversion, fw), ErrorEepromConnectionFailed);
}

} // namespace
