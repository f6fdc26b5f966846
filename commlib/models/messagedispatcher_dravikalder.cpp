/*
 * The DravikAlder board is one channel on the Alder tables, with pipette, membrane and resistance
 * compensation plus a correction lag. Its constructor runs buildBoard, which calls the four fills
 * below in order. The compensation methods turn the selected channel's values and flags into
 * register codes and switch words, using a correction divisor chosen by the voltage-clamp current
 * range. The V01 and V00 classes stack older-firmware marks, each constructor running after its
 * parent's.
 */
#include "messagedispatcher_dravikalder.h"

#include "aldertables.h"

using namespace dvkCommLib;

MessageDispatcher_DravikAlder::MessageDispatcher_DravikAlder(std::string deviceId)
    : MessageDispatcher_AlderFamily(std::move(deviceId)) {
    buildBoard("DravikAlder");
}

MessageDispatcher_DravikAlder::~MessageDispatcher_DravikAlder() = default;

void MessageDispatcher_DravikAlder::fillChannelsAndRanges() {
    // A single channel with a single clamping modality.
    declareChannels(1);
    clampingModalities = {0};

    fillAlderVoltageClampRanges();
    // A placeholder the GUI may show; with no current-clamp range counted, every index is refused.
    ccCurrentRangesArray = {{1.0, 1.0, 1.0, UnitPfxNone, "A"}};
    ccCurrentRangesNum = 0;

    fillAlderSampling();
}

void MessageDispatcher_DravikAlder::fillSwitches() {
    switchWordsNum = 2;
    // Both switch words start cleared.
    switchesStatus.assign(switchWordsNum, 0);
    switchesNames = {{"CfastEN", "AUX_Cslow", "ExtCAP_Cslow", "ExtCAP2_Cslow", "VcInt", "VcPIN", "RsIN", "AN_OUT",
                      "VcmForce1", "VcmForce2", "Ext_Cap", "Range1", "Range2", "Range3", "resetChip", "resetDComp"},
                     std::vector<std::string>(16, "free")};
    // All names in the second word are free except index 1.
    switchesNames[1][1] = "FPGA_OK";

    // Four range labels over three switches in word 0, one label per voltage-clamp current range.
    vcCurrentRangesSwitches.assign({0, 0, 0}, {0x0800, 0x1000, 0x2000}, {"000", "010", "110", "111"});
    // No switches for the single voltage range.
    vcVoltageRangesSwitches.assign({}, {}, {""});
    voltageStimulusLpfSwitches.assign({0}, {0x0400}, {"0"});
    resetChipSwitch = {0, 0x4000};
    resetDigitalOffsetSwitch = {0, 0x8000};

    // One LED, driven from word 1.
    ledsSwitches = {{1, 0x0002}};
    ledsColors = {0x00FF00};

    // The compensation switches of each code, in this order.
    compensationCodeSwitches.assign({0, 0, 0, 0, 0, 0, 0, 0, 0},
                                    {0x0001, 0x0002, 0x0010, 0x0080, 0x0020, 0x0004, 0x0008, 0x0040, 0x0200},
                                    {"001000001", "101000001", "010011010", "110011010", "000110011", "100110011",
                                     "010111010", "110111010"});
}

void MessageDispatcher_DravikAlder::fillRegistersAndLimits() {
    voltageHoldTunerImplemented = true;
    registerStride = 8;
    zapRegister = 6;
    holdingVoltageRegister = 8;

    fillAlderProtocolLimits();
    // No current-clamp ranges, so no current protocol limits.
    currentProtocolMin.clear();
    currentProtocolMax.clear();
    currentProtocolStep.clear();
    currentProtocolResolution.clear();
    multimeterStuckHazardFlag = false;
}

void MessageDispatcher_DravikAlder::fillCompensations() {
    compensationsAvailable[CompPipette] = true;
    compensationsAvailable[CompMembrane] = true;
    compensationsAvailable[CompResistanceCompensation] = true;
    compensationRegistersNum = alder::Registers.RegistersNum;

    // Correction and prediction are settings of the resistance compensation here.
    fillAlderCompensationControls(alder::PipetteScale);
    // Membrane capacitance and correction lag belong to this board alone and are added after the
    // shared controls.
    const RegisterScale_t& cm = alder::MembraneScale;
    const RegisterScale_t& lag = alder::LagScale;
    compensationControls[ValueMembraneCapacitance] = compensationControl(
        true, cm.min, cm.max, 256, cm.step, 1, cm.min, PfxPico, "F", "Membrane\nCapacitance");
    compensationControls[ValueResistanceCorrectionLag] = compensationControl(
        true, lag.min, lag.max, 256, lag.step, 1, lag.min, PfxMicro, "s", "Correction\nLag");
}

ErrorCodes_t MessageDispatcher_DravikAlder::setChannelsSources(int16_t, int16_t) {
    // Sources are fixed on this board, so any request succeeds and changes nothing.
    return Success;
}

ErrorCodes_t MessageDispatcher_DravikAlder::setVCCurrentRange(uint16_t currentRangeIdx) {
    const ErrorCodes_t ret = MessageDispatcher_AlderFamily::setVCCurrentRange(currentRangeIdx);
    // The correction divisor follows the current range, so accepted compensation values are
    // rewritten for the new range; the check also updates the compensable maxima.
    if (ret == Success && compensationsReady() && checkCompensationsValues()) {
        updateCompensations();
    }
    return ret;
}

std::vector<uint16_t> MessageDispatcher_DravikAlder::initialRegisterCodes() const {
    return {alder::Registers.initialCodes.begin(), alder::Registers.initialCodes.end()};
}

// Voltage clamp only: both channels always read source 0, whatever was asked for.
void MessageDispatcher_DravikAlder::selectChannelsResolutions() {
    selectSourceResolutions(0, 0, true);
}

void MessageDispatcher_DravikAlder::selectVoltageOffsetResolution() {
    selectVoltageOffset(0);
}

alder::Values_t MessageDispatcher_DravikAlder::selectedChannelValues() const {
    alder::Values_t v;
    readCompensationValues(v);
    // The lag is the one value beyond the family's shared set.
    v.lag = compensationValue(ValueResistanceCorrectionLag);
    return v;
}

alder::Flags_t MessageDispatcher_DravikAlder::selectedChannelFlags() const {
    alder::Flags_t f;
    f.voltageOn = compensationsMasterOn(GroupVoltageClamp);
    f.pipette = compensationEnabled(CompPipette);
    f.membrane = compensationEnabled(CompMembrane);
    f.resistance = compensationEnabled(CompResistanceCompensation);
    return f;
}

double MessageDispatcher_DravikAlder::correctionDivisor() const {
    const auto& divisors = alder::CorrectionDivisors;
    // A range index past the table falls back to the first divisor.
    return divisors[selectedVcCurrentRangeIdx < divisors.size() ? selectedVcCurrentRangeIdx : 0];
}

bool MessageDispatcher_DravikAlder::checkCompensationsValues() {
    if (!compensationsReady()) {
        return false;
    }
    const alder::Values_t v = selectedChannelValues();
    const double k = correctionDivisor();
    // Refused values return false and leave the compensable maxima as they were.
    if (!alder::valuesAccepted(v, k)) {
        return false;
    }
    const CompensableMaxima_t m = alder::compensableMaxima(v, k);
    setCompensableMaxima(m.membrane, m.access, m.correction, m.prediction);
    return true;
}

std::vector<uint16_t> MessageDispatcher_DravikAlder::selectedChannelCodes() const {
    // Values, flags and divisor together give one code per compensation register.
    const alder::Codes_t codes = alder::registerCodes(selectedChannelValues(), selectedChannelFlags(),
                                                      correctionDivisor());
    return {codes.begin(), codes.end()};
}

void MessageDispatcher_DravikAlder::compensationsFlags2Switches(std::vector<uint16_t>& txDataMessage) {
    if (!compensationsReady()) {
        return;
    }
    // The compensations channel's switch words start at channel times words per channel in the
    // message.
    applySwitchGroup(compensationCodeSwitches, alder::switchCode(selectedChannelFlags()), true, txDataMessage,
                     static_cast<uint32_t>(compensationsChannel) * wordsPerChannel);
}

MessageDispatcher_DravikAlder_V01::MessageDispatcher_DravikAlder_V01(std::string deviceId)
    : MessageDispatcher_DravikAlder(std::move(deviceId)) {
    // Runs after the base constructor has built the board, so the tuner flags it reads are already
    // set.
    markWithoutHoldTuners("_V01");
}

MessageDispatcher_DravikAlder_V00::MessageDispatcher_DravikAlder_V00(std::string deviceId)
    : MessageDispatcher_DravikAlder_V01(std::move(deviceId)) {
    // Runs after the V01 mark, so the name ends in _V00 and the notes list the tuner note before
    // the digital-output note.
    markWithoutDigitalOutput("_V00");
}
