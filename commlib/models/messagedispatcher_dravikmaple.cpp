/*
 * Configures the single-channel Maple board on the Rowan family base. The constructor runs the
 * family's chip fill steps around the board's own. It fills compensations, channels, ranges from
 * MapleScale, sampling, the three-word switch image, its compensation switches, the register
 * layout and protocol limits from the same scale. It then names the device and selects the first
 * entries once every table exists.
 */
#include "messagedispatcher_dravikmaple.h"

using namespace dvkCommLib;

namespace {

const char* const MapleName = "DravikMaple";

// The steps of the board's gain stages.
const rowan::BoardScale_t MapleScale{{7500.0 / 65536.0, 300.0 / 65536.0},
                                     1500.0 / 65536.0,
                                     5.7220895545162545e-06,
                                     {2.861044777258127e-14, 1.1444179109032507e-12},
                                     1500.0 / 65536.0};

} // namespace

MessageDispatcher_DravikMaple::MessageDispatcher_DravikMaple(std::string deviceId)
    : MessageDispatcher_RowanFamily(std::move(deviceId)) {
    fillChipCompensations();
    fillChannels();
    fillChipRanges(MapleScale);
    fillChipSampling();
    fillSwitches();
    // Runs after fillSwitches has sized switchesStatus.
    fillCompensationSwitches();
    fillRegisters();
    fillChipProtocolLimits(MapleScale);
    deviceName = MapleName;
    // Both names are the same, so no versioned suffix is added.
    deviceVersionedName = MapleName;
    // Runs last, so the first entries are picked from finished tables.
    selectFirstEntries();
}

MessageDispatcher_DravikMaple::~MessageDispatcher_DravikMaple() = default;

void MessageDispatcher_DravikMaple::fillChannels() {
    declareChannels(1);
    maxDataMessageSize = 122;
    declareClampSources(10, 11);
    voltageHoldTunerImplemented = true;
    currentHoldTunerImplemented = true;
}

void MessageDispatcher_DravikMaple::fillSwitches() {
    switchWordsNum = 3;
    // No per-channel words: all three switch words are common.
    wordsPerChannel = 0;
    switchesStatus.assign(switchWordsNum, 0);
    // Entry i of row w names bit i of word w, lowest bit first. The "free" bits appear in none of
    // the tables below.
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
    // CC_range1 is clear for range 0 and set for range 1.
    ccCurrentRangesSwitches.assign({1}, {0x0020}, {"0", "1"});
    vcVoltageRangesSwitches.assign({}, {}, {""});
    ccVoltageRangesSwitches.assign({}, {}, {""});
    currentStimulusLpfs = {"10 kHz"};
    // VC_Filter1 and VC_Filter2 in word 1: the first option sets both, the second sets only
    // VC_Filter1.
    voltageStimulusLpfSwitches.assign({1, 1}, {0x4000, 0x8000}, {"11", "10"});
    // Sets only CC_Filter2, for the one 10 kHz filter above.
    currentStimulusLpfSwitches.assign({1, 1}, {0x0040, 0x0080}, {"01"});
    // Thirteen fixed bits across all three words, with character i setting switch i. For example,
    // VC_AdderEN and VC_Filter_OFF are set and Ext_Cap is clear. In word 2, Vstim1Out2,
    // Vstim2Out1, VC_CfastOpEN and VC_PredOpEN are set.
    constantSwitches.assign({0, 0, 0, 1, 2, 2, 2, 2, 2, 2, 0, 0, 0},
                            {0x0008, 0x4000, 0x8000, 0x2000, 0x0001, 0x0002, 0x0004, 0x0008, 0x0010, 0x0020, 0x0040,
                             0x0200, 0x0400},
                            {"1100011011100"});
    // in1_Vc, CC_StimEN and in1_Cc, all in word 1.
    voltageStimulusSwitches.assign({1}, {0x0002}, {"1"});
    currentStimulusSwitches.assign({1}, {0x0004}, {"1"});
    voltageReaderSwitches.assign({1}, {0x0100}, {"1"});
    // ResetChip and ResetDComp in word 1.
    resetChipSwitch = {1, 0x0400};
    resetDigitalOffsetSwitch = {1, 0x0800};

    ledsColors = {0x00FF00};
    // LED_ON in word 1, shown green.
    ledsSwitches = {{1, 0x1000}};
    // No rate switches: samplingRateSwitches stays empty, so the base rate command alone serves.
}

void MessageDispatcher_DravikMaple::fillRegisters() {
    registerStride = 12;
    // The compensation registers lead the map, ahead of the zap register.
    firstCompensationRegister = 0;
    zapRegister = 8;
    holdingVoltageRegister = 12;
    holdingCurrentRegister = 14;
}

void MessageDispatcher_DravikMaple::fillCompensationSwitches() {
    declareResistanceOptions(0);
    // Seven switches, one per compensation in the listed order: VC_CfastEN, VC_CslowEN, VC_CorrEN,
    // VC_PredEN and VC_RLeakEN in word 0, then CC_CfastEN and CC_BridgeDIS in word 1. Only the
    // bridge's character is 0.
    assignCompensationSwitches({0, 0, 0, 0, 0, 1, 1}, {0x0002, 0x0004, 0x0010, 0x0020, 0x0001, 0x0008, 0x0010},
                               {CompPipette, CompMembrane, CompResistanceCorrection, CompResistancePrediction,
                                CompLeakConductance, CompCCPipette, CompBridgeBalance},
                               "1111110");
}
