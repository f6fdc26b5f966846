/*
 * Configures the single-channel Birch board on the Alder family base. The constructor builds the
 * board, and its fill steps set the channels, ranges, two-word switch image, registers, limits and
 * six compensations. The Birch arithmetic turns the selected compensation values and enable flags
 * into register codes: checkCompensationsValues gates them and, in voltage clamp, publishes the
 * compensable maxima, and selectedChannelCodes produces the codes. Each firmware subclass runs the
 * previous constructor first and then removes one more feature, so V00 carries every restriction
 * of V02 and V01.
 */
#include "messagedispatcher_dravikbirch.h"

#include "aldertables.h"

using namespace dvkCommLib;

MessageDispatcher_DravikBirch::MessageDispatcher_DravikBirch(std::string deviceId)
    : MessageDispatcher_AlderFamily(std::move(deviceId)) {
    // Any virtual call made while this constructor runs reaches Birch's overrides, never those of
    // the V0x subclasses. Their changes apply only after it returns.
    buildBoard("DravikBirch");
}

MessageDispatcher_DravikBirch::~MessageDispatcher_DravikBirch() = default;

void MessageDispatcher_DravikBirch::fillChannelsAndRanges() {
    declareChannels(1);
    declareClampSources(9, 10);

    fillAlderVoltageClampRanges();
    // Two current-clamp ranges, ±2500 pA and ±100 nA. Their order fixes the index used by
    // ccCurrentRangesSwitches and by the two-entry current protocol limits in
    // fillRegistersAndLimits.
    ccCurrentRangesArray = {{-2500.0, 2500.0, 3750.0 / 32768.0, PfxPico, "A"},
                            {-100.0, 100.0, 150.0 / 32768.0, PfxNano, "A"}};
    // The count is recomputed from the array. A new range also needs an option in
    // ccCurrentRangesSwitches and entries in each current protocol limit.
    ccCurrentRangesNum = static_cast<uint32_t>(ccCurrentRangesArray.size());
    ccVoltageRangesArray = {{-700.0, 700.0, 700.0 / 32768.0, PfxMilli, "V"}};

    fillAlderSampling();
    // The single filter entry pairs with the single "01" option of currentStimulusLpfSwitches.
    currentStimulusLpfs = {"10 kHz"};
}

void MessageDispatcher_DravikBirch::fillSwitches() {
    switchWordsNum = 2;
    switchesStatus.assign(switchWordsNum, 0);
    // Entry i of row w names bit i of word w, lowest bit first. For example, 0x0800 in word 0 is
    // VC_Range1 and 0x4000 in word 1 is slave.
    switchesNames = {{"VcInt", "VC_CfastEN", "VC_CslowEN", "VC_AdderEN", "VC_CorrEN", "VC_PredEN", "VC_Corr_range1",
                      "VC_Corr_range2", "VC_Corr_range3", "VC_Corr_BW", "VC_Pred_range", "VC_Range1", "VC_Range2",
                      "VC_Range3", "VC_Filter_OFF", "Ext_Cap"},
                     {"VcmForce", "VC_Input", "CC_StimEN", "CC_CfastEN", "CC_BridgeDIS", "CC_range1", "CC_Filter1",
                      "CC_Filter2", "CC_Input", "CC_DACDBG", "ResetChip", "ResetDComp", "LED_ON", "VC_dig_off_ovrd",
                      "slave", "free"}};

    // Six word-0 switches, VC_Range1 to VC_Range3 then VC_Corr_range1 to VC_Corr_range3, with one
    // option string per voltage-clamp range and character i setting switch i. For example, range
    // 1, "010001", sets VC_Range2 and VC_Corr_range3 and clears the other four.
    vcCurrentRangesSwitches.assign({0, 0, 0, 0, 0, 0}, {0x0800, 0x1000, 0x2000, 0x0040, 0x0080, 0x0100},
                                   {"000000", "010001", "110010", "111100"});
    // CC_range1 is clear for range 0 (±2500 pA) and set for range 1 (±100 nA).
    ccCurrentRangesSwitches.assign({1}, {0x0020}, {"0", "1"});
    vcVoltageRangesSwitches.assign({}, {}, {""});
    ccVoltageRangesSwitches.assign({}, {}, {""});
    // The only option sets VC_Filter_OFF and clears Ext_Cap.
    voltageStimulusLpfSwitches.assign({0, 0}, {0x4000, 0x8000}, {"10"});
    // Sets CC_Filter2 and clears CC_Filter1 for the one 10 kHz filter.
    currentStimulusLpfSwitches.assign({1, 1}, {0x0040, 0x0080}, {"01"});
    // VC_AdderEN, VcInt, CC_Input, CC_DACDBG, VcmForce, VC_Corr_BW, VC_Pred_range.
    constantSwitches.assign({0, 0, 1, 1, 1, 0, 0}, {0x0008, 0x0001, 0x0100, 0x0200, 0x0001, 0x0200, 0x0400},
                            {"1010000"});
    // VC_Input in word 1.
    voltageStimulusSwitches.assign({1}, {0x0002}, {"1"});
    // CC_StimEN in word 1.
    currentStimulusSwitches.assign({1}, {0x0004}, {"1"});
    // Single-bit switches are given as word and mask: ResetChip, ResetDComp and slave are all in
    // word 1.
    resetChipSwitch = {1, 0x0400};
    resetDigitalOffsetSwitch = {1, 0x0800};
    slaveSwitch = {1, 0x4000};

    // LED_ON, shown green.
    ledsSwitches = {{1, 0x1000}};
    ledsColors = {0x00FF00};
}

void MessageDispatcher_DravikBirch::fillRegistersAndLimits() {
    // Both tuners start on here. The V01 constructor calls markWithoutHoldTuners after this has
    // run.
    voltageHoldTunerImplemented = true;
    currentHoldTunerImplemented = true;
    // V02 sets this back to false in its constructor.
    slaveModality = true;
    registerStride = 11;
    zapRegister = 7;
    holdingVoltageRegister = 11;
    holdingCurrentRegister = 13;

    fillAlderProtocolLimits();
    // One entry per current-clamp range, in amperes, in the order of ccCurrentRangesArray:
    // ±2.5e-09 A is the 2500 pA range and ±1e-07 A the 100 nA one.
    currentProtocolMin = {-2.5e-09, -1e-07};
    currentProtocolMax = {2.5e-09, 1e-07};
    currentProtocolStep = {2e-13, 1e-11};
    currentProtocolResolution = {2.861044777258127e-14, 1.1444179109032507e-12};
    multimeterStuckHazardFlag = true;
}

void MessageDispatcher_DravikBirch::fillCompensations() {
    // Six compensations: four for voltage clamp, then the current-clamp pipette and bridge
    // balance.
    for (Compensation_t c : {CompPipette, CompMembrane, CompResistanceCorrection, CompResistancePrediction,
                             CompCCPipette, CompBridgeBalance}) {
        compensationsAvailable[c] = true;
    }
    // The count comes from Birch's register table, the same one initialRegisterCodes copies.
    compensationRegistersNum = birch::Registers.RegistersNum;

    // The shared Alder controls are filled with Birch's pipette scale. The four entries below then
    // take their limits and steps from the other Birch scales.
    fillAlderCompensationControls(birch::PipetteScale);
    const RegisterScale_t& ccp = birch::CCPipetteScale;
    const RegisterScale_t& cm = birch::MembraneScale;
    const RegisterScale_t& tau = birch::PredictionTauScale;
    const RegisterScale_t& rb = birch::BridgeScale;
    compensationControls[ValueCCPipetteCapacitance] = compensationControl(
        true, ccp.min, ccp.max, 256, ccp.step, 2, 0.0, PfxPico, "F", "Pipette\nCapacitance");
    compensationControls[ValueMembraneCapacitance] = compensationControl(
        true, cm.min, cm.max, 256, cm.step, 1, 0.0, PfxPico, "F", "Membrane\nCapacitance");
    // Not offered, but it describes the prediction time-constant range of the arithmetic.
    compensationControls[ValueResistancePredictionTau] = compensationControl(
        false, tau.min, tau.max, 256, tau.step, 1, 0.0, PfxMicro, "s", "Prediction\nTau");
    compensationControls[ValueBridgeBalanceResistance] = compensationControl(
        true, rb.min, rb.max, 256, rb.step, 2, 0.0, PfxMega, "Ohm", "Bridge\nResistance");

    declareResistanceOptions(0);

    // Bridge balance is in effect while its disabling switch is clear.
    assignCompensationSwitches({0, 0, 0, 0, 1, 1}, {0x0002, 0x0004, 0x0010, 0x0020, 0x0008, 0x0010},
                               {CompPipette, CompMembrane, CompResistanceCorrection, CompResistancePrediction,
                                CompCCPipette, CompBridgeBalance},
                               "111110");
}

// Copies the arithmetic's initial register codes into a new vector.
std::vector<uint16_t> MessageDispatcher_DravikBirch::initialRegisterCodes() const {
    return {birch::Registers.initialCodes.begin(), birch::Registers.initialCodes.end()};
}

void MessageDispatcher_DravikBirch::selectChannelsResolutions() {
    // Passes the selected voltage and current sources with true. V00 passes source 1 and false
    // instead.
    selectSourceResolutions(selectedVoltageSourceIdx, selectedCurrentSourceIdx, true);
}

void MessageDispatcher_DravikBirch::selectVoltageOffsetResolution() {
    selectVoltageOffset(selectedVoltageSourceIdx);
}

birch::Values_t MessageDispatcher_DravikBirch::selectedChannelValues() const {
    birch::Values_t v;
    // Starts from the values shared by the family, then fills the two current-clamp values that
    // Birch's Values_t also carries.
    readCompensationValues(v);
    v.ccPipette = compensationValue(ValueCCPipetteCapacitance);
    v.bridge = compensationValue(ValueBridgeBalanceResistance);
    return v;
}

birch::Flags_t MessageDispatcher_DravikBirch::selectedChannelFlags() const {
    birch::Flags_t f;
    // Master flags per clamp group come first, then one enable flag per compensation.
    f.voltageOn = compensationsMasterOn(GroupVoltageClamp);
    f.currentOn = compensationsMasterOn(GroupCurrentClamp);
    f.pipette = compensationEnabled(CompPipette);
    f.membrane = compensationEnabled(CompMembrane);
    f.correction = compensationEnabled(CompResistanceCorrection);
    f.prediction = compensationEnabled(CompResistancePrediction);
    f.ccPipette = compensationEnabled(CompCCPipette);
    f.bridge = compensationEnabled(CompBridgeBalance);
    return f;
}

bool MessageDispatcher_DravikBirch::checkCompensationsValues() {
    // If compensations are not ready, the method rejects before reading any value.
    if (!compensationsReady()) {
        return false;
    }
    const birch::Values_t v = selectedChannelValues();
    const bool voltageOn = compensationsMasterOn(GroupVoltageClamp);
    // Values are checked against both master flags. A rejection returns before the maxima are
    // touched.
    if (!birch::valuesAccepted(v, voltageOn, compensationsMasterOn(GroupCurrentClamp))) {
        return false;
    }
    // Maxima refresh only when the voltage-clamp master is on. Otherwise the last published ones
    // stay.
    if (voltageOn) {
        const CompensableMaxima_t m = birch::compensableMaxima(v);
        setCompensableMaxima(m.membrane, m.access, m.correction, m.prediction);
    }
    return true;
}

std::vector<uint16_t> MessageDispatcher_DravikBirch::selectedChannelCodes() const {
    // The arithmetic maps values and flags to one code per compensation register.
    const birch::Codes_t codes = birch::registerCodes(selectedChannelValues(), selectedChannelFlags());
    return {codes.begin(), codes.end()};
}

MessageDispatcher_DravikBirch_V02::MessageDispatcher_DravikBirch_V02(std::string deviceId)
    : MessageDispatcher_DravikBirch(std::move(deviceId)) {
    // Adds the suffix and feature note, then turns slave mode off.
    markOlderFirmware("_V02", "- Device triggerable with digital input\n");
    slaveModality = false;
}

MessageDispatcher_DravikBirch_V01::MessageDispatcher_DravikBirch_V01(std::string deviceId)
    : MessageDispatcher_DravikBirch_V02(std::move(deviceId)) {
    markWithoutHoldTuners("_V01");
}

MessageDispatcher_DravikBirch_V00::MessageDispatcher_DravikBirch_V00(std::string deviceId)
    : MessageDispatcher_DravikBirch_V01(std::move(deviceId)) {
    markWithoutDigitalOutput("_V00");
    // The voltage channel reads the current-clamp voltage in every clamp mode.
    allowedVoltageSources = {1};
    // The voltage-clamp entry also points at source 1, so either choice names the same source.
    availableVoltageSources.VoltageFromVoltageClamp = 1;
    // The resolution comes from the current-clamp voltage, matching the source actually read.
    voltageResolution = ccVoltageResolution;
}

// The voltage channel reads source 1 whatever is selected; the holding values stay.
void MessageDispatcher_DravikBirch_V00::selectChannelsResolutions() {
    selectSourceResolutions(1, selectedCurrentSourceIdx, false);
}

void MessageDispatcher_DravikBirch_V00::selectVoltageOffsetResolution() {
    // The offset resolution also comes from source 1.
    selectVoltageOffset(1);
}
