#include "messagedispatcher_dravikrowan.h"

#include "boardtables.h"
#include "rowanchiptables.h"

using namespace dvkCommLib;

namespace {

const char* const ModelName = "DravikRowan";

// The board's two scale constants.
constexpr double ScaleGain = 1.1;
constexpr double ScaleSpan = 0.5;

// Computed, not written as a decimal, so it equals the board's value to the last bit.
double scaled(double nominalStep) {
    return ScaleGain * nominalStep / ScaleSpan;
}

} // namespace

MessageDispatcher_DravikRowan::MessageDispatcher_DravikRowan(std::string deviceId)
    : MessageDispatcher_RowanFamily(std::move(deviceId)) {
    fillCompensations();
    fillChannels();
    fillRanges();
    fillSampling();
    fillSwitches();
    fillRegisters();
    fillProtocolLimits();
    selectInitialSettings();
}

MessageDispatcher_DravikRowan::~MessageDispatcher_DravikRowan() = default;

void MessageDispatcher_DravikRowan::fillChannels() {
    currentChannelsNum = 1;
    voltageChannelsNum = 1;
    totalChannelsNum = 2;
    maxDataMessageSize = 122;
    availableVoltageSources.VoltageFromVoltageClamp = 0;
    availableVoltageSources.VoltageFromCurrentClamp = 1;
    availableCurrentSources.CurrentFromVoltageClamp = 0;
    availableCurrentSources.CurrentFromCurrentClamp = 1;
    clampingModalities = {0, 1, 2};
    voltageHoldTunerImplemented = true;
    currentHoldTunerImplemented = true;
}

void MessageDispatcher_DravikRowan::fillRanges() {
    vcCurrentRangesArray = {{-300.0, 300.0, 600.0 / 65536.0, PfxPico, "A"},
                            {-3.0, 3.0, 6.0 / 65536.0, PfxNano, "A"},
                            {-30.0, 30.0, 60.0 / 65536.0, PfxNano, "A"},
                            {-300.0, 300.0, 600.0 / 65536.0, PfxNano, "A"}};
    vcCurrentRangesNum = static_cast<uint32_t>(vcCurrentRangesArray.size());
    ccCurrentRangesArray = {{-2500.0, 2500.0, scaled(5000.0 / 65536.0), PfxPico, "A"},
                            {-100.0, 100.0, scaled(200.0 / 65536.0), PfxNano, "A"}};
    ccCurrentRangesNum = static_cast<uint32_t>(ccCurrentRangesArray.size());
    vcVoltageRangesArray = {{-500.0, 500.0, scaled(1000.0 / 65536.0), PfxMilli, "V"}};
    vcVoltageRangesNum = static_cast<uint32_t>(vcVoltageRangesArray.size());
    ccVoltageRangesArray = {{-700.0, 700.0, 1400.0 / 65536.0, PfxMilli, "V"}};
    ccVoltageRangesNum = static_cast<uint32_t>(ccVoltageRangesArray.size());
}

void MessageDispatcher_DravikRowan::fillSampling() {
    samplingRatesArray = {{1.25, PfxKilo, "Hz"}, {5.0, PfxKilo, "Hz"},   {10.0, PfxKilo, "Hz"},
                          {20.0, PfxKilo, "Hz"}, {50.0, PfxKilo, "Hz"},  {100.0, PfxKilo, "Hz"},
                          {200.0, PfxKilo, "Hz"}};
    realSamplingRatesArray = {{1.220703125, PfxKilo, "Hz"}, {4.8828125, PfxKilo, "Hz"}, {9.765625, PfxKilo, "Hz"},
                              {19.53125, PfxKilo, "Hz"},    {50.0, PfxKilo, "Hz"},      {100.0, PfxKilo, "Hz"},
                              {200.0, PfxKilo, "Hz"}};
    samplingRatesNum = static_cast<uint32_t>(samplingRatesArray.size());
    filterRatiosArray = {{2.0, UnitPfxNone, " "}};
    filterRatiosNum = 1;
    upsamplingRatiosArray = {{1.0, UnitPfxNone, " "}};
    upsamplingRatiosNum = 1;
    voltageStimulusLpfs = {"1 kHz", "100 Hz"};
    voltageStimulusLpfsNum = 2;
    currentStimulusLpfs = {"1 kHz", "100 Hz"};
    currentStimulusLpfsNum = 2;
}

void MessageDispatcher_DravikRowan::fillSwitches() {
    switchWordsNum = 4;
    wordsPerChannel = 0;
    switchesStatus.assign(switchWordsNum, 0);
    switchesNames = {
        {"Ext_Cap", "VC_Filter_OFF", "Calib_EN", "VC_AdderEN", "Ring_VC", "Vstim1Out1", "Vstim1Out2", "Vstim2Out1",
         "Vstim2Out2", "VC_Filter1", "VC_Filter2", "CC_Filter1", "CC_Filter2", "CC_range1", "ResetChip", "ResetDComp"},
        {"VC_Range1", "VC_Range2", "VC_Range3", "VC_Corr_range1", "VC_Corr_range2", "reset_period0", "reset_period1",
         "reset_duration0", "reset_duration1", "reset_force0", "reset_force1", "VC_CfastOpEN", "VC_PredOpEN",
         "CC_IstimOpEN", "Subtractor_EN", "free"},
        {"TH_filter_BW3", "TH_filter_BW2", "TH_filter_BW1", "TH_filter_BW0", "free", "free", "free", "free", "free",
         "free", "free", "free", "free", "free", "free", "free"},
        {"VC_EN1", "VC_EN2", "CC_EN", "CC_StimEN", "VC_CfastEN", "VC_CslowEN", "VC_Corr_EN", "VC_PredEN", "VC_RLeakEN",
         "VC_CorrBW", "VC_Pred_range", "CC_CfastEN", "CC_BridgeDIS", "Protocol_EN", "free", "free"}};

    vcCurrentRangesSwitches.assign(std::vector<uint16_t>(9, 1),
                                   {0x0001, 0x0002, 0x0004, 0x0008, 0x0010, 0x0020, 0x0040, 0x0080, 0x0100},
                                   {"000000111", "010001011", "110101011", "111010011"});
    ccCurrentRangesSwitches.assign({0}, {0x2000}, {"0", "1"});
    vcVoltageRangesSwitches.assign({}, {}, {""});
    ccVoltageRangesSwitches.assign({}, {}, {""});
    samplingRateSwitches.assign({2, 2, 2, 2}, {0x0001, 0x0002, 0x0004, 0x0008},
                                {"0000", "0000", "0000", "0000", "0101", "0011", "0111"});
    voltageStimulusLpfSwitches.assign({0, 0}, {0x0200, 0x0400}, {"11", "10"});
    currentStimulusLpfSwitches.assign({0, 0}, {0x0800, 0x1000}, {"11", "10"});
    constantSwitches.assign(
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 3, 3, 3},
        {0x0001, 0x0002, 0x0004, 0x0008, 0x0010, 0x0020, 0x0040, 0x0080, 0x0100, 0x0200, 0x0400, 0x0800, 0x1000, 0x2000,
         0x4000, 0x0001, 0x0200, 0x0400},
        {"110110110001111100"});
    voltageStimulusSwitches.assign({3}, {0x0002}, {"1"});
    currentStimulusSwitches.assign({3}, {0x0008}, {"1"});
    voltageReaderSwitches.assign({3}, {0x0004}, {"1"});
    resetChipSwitch = {0, 0x4000};
    resetDigitalOffsetSwitch = {0, 0x8000};

    // The LED is wired to the bit the name table calls free.
    ledsNum = 1;
    ledsColors = {0x00FF00};
    ledsSwitches = {{1, 0x8000}};
}

void MessageDispatcher_DravikRowan::fillRegisters() {
    registerStride = 12;
    zapRegister = 0;
    voltageSourceSlotsNum = 1;
    currentSourceSlotsNum = 1;
    channelSourcesRegisters = {2, 3};
    allowedVoltageSources = {0, 1};
    allowedCurrentSources = {0, 1};
    firstCompensationRegister = 4;
    compensationRegistersNum = 8;
    holdingVoltageRegister = 12;
    holdingCurrentRegister = 14;
}

void MessageDispatcher_DravikRowan::fillProtocolLimits() {
    voltageProtocolMin = {-0.5};
    voltageProtocolMax = {0.5};
    voltageProtocolStep = {5e-05};
    voltageProtocolResolution = {scaled(3.814726369677503e-06)};
    currentProtocolMin = {-2.5e-09, -1e-07};
    currentProtocolMax = {2.5e-09, 1e-07};
    currentProtocolStep = {2e-13, 1e-11};
    currentProtocolResolution = {scaled(1.9073631848387517e-14), scaled(7.629452739355005e-13)};
    timeProtocolMin = 0.001;
    timeProtocolMax = 180000.0;
    timeProtocolStep = 0.0001;
    frequencyProtocolMin = 0.1;
    frequencyProtocolMax = 20000.0;
    frequencyProtocolStep = 0.1;
    frequencyProtocolResolution = 0.25 / 3.1e-06 / 2147483648.0;
    maxProtocolItems = 15;
    outputTriggersNum = 1;
    maxOutputTriggers = 21;
    protocolStepImplemented = true;
    protocolRampImplemented = true;
    protocolSinImplemented = false;
    multimeterStuckHazardFlag = true;

    liquidJunctionControl = compensationControl(true, -1100.0, 1100.0 - 2200.0 / 65536.0, 65536.0, 2200.0 / 65536.0,
                                                1, 0.0, PfxMilli, "V", "Offset");
    offsetCodeResolution = 2200.0 / 65536.0;
    offsetZeroCode = 32768.0;
}

void MessageDispatcher_DravikRowan::fillCompensations() {
    compensationsAvailable = {true, true, false, true, true, true, true, true};
    compensationControls = rowan::compensationControls();
    leakConductanceControlA = rowan::leakControlA();
    leakConductanceControlB = rowan::leakControlB();
    leakControlBFromRange = rowan::LeakControlBFromRange;
    compensationRegisterRanges = rowan::registerRanges(compensationControls[ValueResistancePredictionTau]);

    compensationOptionNames[CompResistanceCorrection] = {"BW 160Hz", "BW 1.6kHz"};
    compensationOptionSwitches[CompResistanceCorrection] = {3, 0x0200};
    compensationOptionNames[CompResistancePrediction] = {"BW gain x2", "BW gain x3"};
    compensationOptionSwitches[CompResistancePrediction] = {3, 0x0400};

    assignCompensationSwitches({3, 3, 3, 3, 3, 3, 3}, {0x0010, 0x0020, 0x0040, 0x0080, 0x0100, 0x0800, 0x1000},
                               {CompPipette, CompMembrane, CompResistanceCorrection, CompResistancePrediction,
                                CompLeakConductance, CompCCPipette, CompBridgeBalance},
                               "1111110");
}

void MessageDispatcher_DravikRowan::selectInitialSettings() {
    deviceName = ModelName;
    deviceVersionedName = ModelName;
    vcCurrentRange = vcCurrentRangesArray[0];
    ccCurrentRange = ccCurrentRangesArray[0];
    vcVoltageRange = vcVoltageRangesArray[0];
    ccVoltageRange = ccVoltageRangesArray[0];
    vcCurrentResolution = currentResolution = vcCurrentRange.step;
    ccCurrentResolution = ccCurrentRange.step;
    vcVoltageResolution = voltageResolution = vcVoltageRange.step;
    ccVoltageResolution = ccVoltageRange.step;
    samplingRate = realSamplingRatesArray[0];
    Measurement rateKHz = samplingRate;
    rateKHz.convertValue(PfxKilo);
    digitalFilter.initializeFilterVariables(voltageChannelsNum, currentChannelsNum, rateKHz.value);
}
