#include "messagedispatcher_dravikmaple.h"

#include "boardtables.h"
#include "rowanchiptables.h"

using namespace dvkCommLib;

namespace {

const char* const ModelName = "DravikMaple";

} // namespace

MessageDispatcher_DravikMaple::MessageDispatcher_DravikMaple(std::string deviceId)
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

MessageDispatcher_DravikMaple::~MessageDispatcher_DravikMaple() = default;

void MessageDispatcher_DravikMaple::fillChannels() {
    declareChannels(1);
    maxDataMessageSize = 122;
    declareClampSources(10, 11);
    voltageHoldTunerImplemented = true;
    currentHoldTunerImplemented = true;
}

void MessageDispatcher_DravikMaple::fillRanges() {
    vcCurrentRangesArray = {{-300.0, 300.0, 600.0 / 65536.0, PfxPico, "A"},
                            {-3.0, 3.0, 6.0 / 65536.0, PfxNano, "A"},
                            {-30.0, 30.0, 60.0 / 65536.0, PfxNano, "A"},
                            {-300.0, 300.0, 600.0 / 65536.0, PfxNano, "A"}};
    vcCurrentRangesNum = static_cast<uint32_t>(vcCurrentRangesArray.size());
    ccCurrentRangesArray = {{-2500.0, 2500.0, 7500.0 / 65536.0, PfxPico, "A"},
                            {-100.0, 100.0, 300.0 / 65536.0, PfxNano, "A"}};
    ccCurrentRangesNum = static_cast<uint32_t>(ccCurrentRangesArray.size());
    vcVoltageRangesArray = {{-500.0, 500.0, 1500.0 / 65536.0, PfxMilli, "V"}};
    vcVoltageRangesNum = static_cast<uint32_t>(vcVoltageRangesArray.size());
    ccVoltageRangesArray = {{-700.0, 700.0, 1400.0 / 65536.0, PfxMilli, "V"}};
    ccVoltageRangesNum = static_cast<uint32_t>(ccVoltageRangesArray.size());
}

void MessageDispatcher_DravikMaple::fillSampling() {
    samplingRatesArray = {{1.25, PfxKilo, "Hz"}, {5.0, PfxKilo, "Hz"},   {10.0, PfxKilo, "Hz"},
                          {20.0, PfxKilo, "Hz"}, {50.0, PfxKilo, "Hz"},  {100.0, PfxKilo, "Hz"},
                          {200.0, PfxKilo, "Hz"}};
    realSamplingRatesArray = {{1.220703125, PfxKilo, "Hz"}, {4.8828125, PfxKilo, "Hz"}, {9.765625, PfxKilo, "Hz"},
                              {19.53125, PfxKilo, "Hz"},    {50.0, PfxKilo, "Hz"},      {100.0, PfxKilo, "Hz"},
                              {200.0, PfxKilo, "Hz"}};
    samplingRatesNum = static_cast<uint32_t>(samplingRatesArray.size());
    // No rate switches: the base rate command alone.
    filterRatiosArray = {{2.0, UnitPfxNone, " "}};
    filterRatiosNum = 1;
    upsamplingRatiosArray = {{1.0, UnitPfxNone, " "}};
    upsamplingRatiosNum = 1;
    voltageStimulusLpfs = {"1 kHz", "100 Hz"};
    voltageStimulusLpfsNum = 2;
    currentStimulusLpfs = {"10 kHz"};
    currentStimulusLpfsNum = 1;
}

void MessageDispatcher_DravikMaple::fillSwitches() {
    switchWordsNum = 3;
    wordsPerChannel = 0;
    switchesStatus.assign(switchWordsNum, 0);
    switchesNames = {
        {"VC_RLeakEN", "VC_CfastEN", "VC_CslowEN", "VC_AdderEN", "VC_CorrEN", "VC_PredEN", "VC_Corr_range1",
         "VC_Corr_range2", "free", "VC_Corr_BW", "VC_Pred_range", "VC_Range1", "VC_Range2", "VC_Range3",
         "VC_Filter_OFF", "Ext_Cap"},
        {"free", "in1_Vc", "CC_StimEN", "CC_CfastEN", "CC_BridgeDIS", "CC_range1", "CC_Filter1", "CC_Filter2",
         "in1_Cc", "RingCCVC", "ResetChip", "ResetDComp", "LED_ON", "in2_Cc", "VC_Filter1", "VC_Filter2"},
        {"Vstim1Out1", "Vstim1Out2", "Vstim2Out1", "Vstim2Out2", "VC_CfastOpEN", "VC_PredOpEN", "CC_IstimOpEN",
         "free", "free", "free", "free", "free", "free", "free", "free", "free"}};

    // VC_Filter_OFF is also a constant switch; every range change writes it anew.
    vcCurrentRangesSwitches.assign({0, 0, 0, 0, 0}, {0x0800, 0x1000, 0x2000, 0x4000, 0x0080},
                                   {"00000", "01011", "11010", "11101"});
    ccCurrentRangesSwitches.assign({1}, {0x0020}, {"0", "1"});
    vcVoltageRangesSwitches.assign({}, {}, {""});
    ccVoltageRangesSwitches.assign({}, {}, {""});
    voltageStimulusLpfSwitches.assign({1, 1}, {0x4000, 0x8000}, {"11", "10"});
    currentStimulusLpfSwitches.assign({1, 1}, {0x0040, 0x0080}, {"01"});
    constantSwitches.assign({0, 0, 0, 1, 2, 2, 2, 2, 2, 2, 0, 0, 0},
                            {0x0008, 0x4000, 0x8000, 0x2000, 0x0001, 0x0002, 0x0004, 0x0008, 0x0010, 0x0020, 0x0040,
                             0x0200, 0x0400},
                            {"1100011011100"});
    voltageStimulusSwitches.assign({1}, {0x0002}, {"1"});
    currentStimulusSwitches.assign({1}, {0x0004}, {"1"});
    voltageReaderSwitches.assign({1}, {0x0100}, {"1"});
    resetChipSwitch = {1, 0x0400};
    resetDigitalOffsetSwitch = {1, 0x0800};

    ledsNum = 1;
    ledsColors = {0x00FF00};
    ledsSwitches = {{1, 0x1000}};
}

void MessageDispatcher_DravikMaple::fillRegisters() {
    registerStride = 12;
    // The compensation registers lead the map, ahead of the zap register.
    firstCompensationRegister = 0;
    compensationRegistersNum = 8;
    zapRegister = 8;
    holdingVoltageRegister = 12;
    holdingCurrentRegister = 14;
}

void MessageDispatcher_DravikMaple::fillProtocolLimits() {
    voltageProtocolMin = {-0.5};
    voltageProtocolMax = {0.5};
    voltageProtocolStep = {5e-05};
    voltageProtocolResolution = {5.7220895545162545e-06};
    currentProtocolMin = {-2.5e-09, -1e-07};
    currentProtocolMax = {2.5e-09, 1e-07};
    currentProtocolStep = {2e-13, 1e-11};
    currentProtocolResolution = {2.861044777258127e-14, 1.1444179109032507e-12};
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

    liquidJunctionControl = compensationControl(true, -750.0, 750.0 - 1500.0 / 65536.0, 65536.0, 1500.0 / 65536.0, 1,
                                                0.0, PfxMilli, "V", "Offset");
    offsetCodeResolution = 1500.0 / 65536.0;
    offsetZeroCode = 32768.0;
}

void MessageDispatcher_DravikMaple::fillCompensations() {
    compensationsAvailable = {true, true, false, true, true, true, true, true};
    compensationControls = rowan::compensationControls();
    leakConductanceControlA = rowan::leakControlA();
    leakConductanceControlB = rowan::leakControlB();
    leakControlBFromRange = rowan::LeakControlBFromRange;
    compensationRegisterRanges = rowan::registerRanges(compensationControls[ValueResistancePredictionTau]);

    compensationOptionNames[CompResistanceCorrection] = {"BW 160Hz", "BW 1.6kHz"};
    compensationOptionSwitches[CompResistanceCorrection] = {0, 0x0200};
    compensationOptionNames[CompResistancePrediction] = {"BW gain x2", "BW gain x3"};
    compensationOptionSwitches[CompResistancePrediction] = {0, 0x0400};

    assignCompensationSwitches({0, 0, 0, 0, 0, 1, 1}, {0x0002, 0x0004, 0x0010, 0x0020, 0x0001, 0x0008, 0x0010},
                               {CompPipette, CompMembrane, CompResistanceCorrection, CompResistancePrediction,
                                CompLeakConductance, CompCCPipette, CompBridgeBalance},
                               "1111110");
}

void MessageDispatcher_DravikMaple::selectInitialSettings() {
    deviceName = ModelName;
    deviceVersionedName = ModelName;
    selectFirstEntries();
}
