/*
 * Configures the single-channel Rowan board on the Rowan family base. The constructor fills chip
 * compensations, channels, ranges from rowanBoardScale, sampling and the family's board wiring. It
 * then fills the four-word switch image, the register layout and the protocol limits from the same
 * scale. It names the device and selects the first entries last, once every table is filled.
 */
#include "messagedispatcher_dravikrowan.h"

using namespace dvkCommLib;

namespace {

const char* const RowanName = "DravikRowan";

} // namespace

MessageDispatcher_DravikRowan::MessageDispatcher_DravikRowan(std::string deviceId)
    : MessageDispatcher_RowanFamily(std::move(deviceId)) {
    fillChipCompensations();
    fillChannels();
    // The same scale feeds the protocol limits filled below.
    fillChipRanges(rowan::rowanBoardScale());
    fillChipSampling();
    // Family wiring runs first, and fillSwitches then sizes switchesStatus and sets the board's
    // own switches.
    fillRowanBoardWiring();
    fillSwitches();
    fillRegisters();
    fillChipProtocolLimits(rowan::rowanBoardScale());
    deviceName = RowanName;
    deviceVersionedName = RowanName;
    selectFirstEntries();
}

MessageDispatcher_DravikRowan::~MessageDispatcher_DravikRowan() = default;

void MessageDispatcher_DravikRowan::fillChannels() {
    declareChannels(1);
    maxDataMessageSize = 122;
    declareClampSources(2, 3);
    voltageHoldTunerImplemented = true;
    currentHoldTunerImplemented = true;
}

void MessageDispatcher_DravikRowan::fillSwitches() {
    switchWordsNum = 4;
    // No per-channel words: all four switch words are common.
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

    // Eighteen fixed bits, with character i setting switch i: fifteen in words 0 and 1, then
    // VC_EN1, VC_CorrBW and VC_Pred_range in word 3. For example, Ext_Cap, VC_Filter_OFF and
    // Subtractor_EN are set, while Calib_EN and both reset_force bits are clear.
    constantSwitches.assign(
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 3, 3, 3},
        {0x0001, 0x0002, 0x0004, 0x0008, 0x0010, 0x0020, 0x0040, 0x0080, 0x0100, 0x0200, 0x0400, 0x0800, 0x1000, 0x2000,
         0x4000, 0x0001, 0x0200, 0x0400},
        {"110110110001111100"});
    // VC_EN2, CC_StimEN and CC_EN, all in word 3.
    voltageStimulusSwitches.assign({3}, {0x0002}, {"1"});
    currentStimulusSwitches.assign({3}, {0x0008}, {"1"});
    voltageReaderSwitches.assign({3}, {0x0004}, {"1"});
    // ResetChip and ResetDComp, bits 14 and 15 of word 0.
    resetChipSwitch = {0, 0x4000};
    resetDigitalOffsetSwitch = {0, 0x8000};

    // The LED is wired to the bit the name table calls free.
    ledsColors = {0x00FF00};
    ledsSwitches = {{1, 0x8000}};
}

void MessageDispatcher_DravikRowan::fillRegisters() {
    registerStride = 12;
    // The zap register comes first, and the holding voltage and current sit at 12 and 14.
    zapRegister = 0;
    holdingVoltageRegister = 12;
    holdingCurrentRegister = 14;
}
