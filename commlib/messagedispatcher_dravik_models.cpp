// Declarations the model constructors share, and the resolution selection of the
// boards whose channels read either clamp side.
#include "messagedispatcher_dravik.h"

using namespace dvkCommLib;

namespace {

// The filter rows take the rate in kHz.
constexpr int32_t PrefixKilo = UnitPfxNone + 1;

// The first entry of a table that counts entries, with its step as the table's resolution.
bool takeFirstRange(size_t rangesNum, const std::vector<RangedMeasurement_t>& ranges, RangedMeasurement_t& range,
                    double& resolution) {
    // Fails and leaves range and resolution untouched when either the given count or the vector is
    // empty, so a board whose count is zero keeps its defaults even if the vector holds entries.
    if (rangesNum == 0 || ranges.empty()) {
        return false;
    }
    range = ranges[0];
    resolution = range.step;
    return true;
}

} // namespace

// Each channel reads one current and one voltage, so the total is twice the count: 4 channels give
// 8. The doubled count is cast back to 16 bits, so it stays exact only up to 32767 channels.
void MessageDispatcher_Dravik::declareChannels(uint16_t channels) {
    currentChannelsNum = channels;
    voltageChannelsNum = channels;
    totalChannelsNum = static_cast<uint16_t>(2 * channels);
}

// Source index 0 is the voltage-clamp side and 1 the current-clamp side, for both voltage and
// current; selectSourceResolutions and selectVoltageOffset test the same indices. The register
// list keeps voltage before current.
void MessageDispatcher_Dravik::declareClampSources(uint16_t voltageSourceRegister, uint16_t currentSourceRegister) {
    clampingModalities = {0, 1, 2};
    availableVoltageSources.VoltageFromVoltageClamp = 0;
    availableVoltageSources.VoltageFromCurrentClamp = 1;
    availableCurrentSources.CurrentFromVoltageClamp = 0;
    availableCurrentSources.CurrentFromCurrentClamp = 1;
    voltageSourceSlotsNum = 1;
    currentSourceSlotsNum = 1;
    channelSourcesRegisters = {voltageSourceRegister, currentSourceRegister};
    allowedVoltageSources = {0, 1};
    allowedCurrentSources = {0, 1};
}

void MessageDispatcher_Dravik::selectFirstEntries() {
    // A board without current clamp counts no current-clamp range and keeps the defaults;
    // the channels start reading the voltage-clamp side.
    if (takeFirstRange(vcCurrentRangesArray.size(), vcCurrentRangesArray, vcCurrentRange, vcCurrentResolution)) {
        currentResolution = vcCurrentResolution;
    }
    // The current-clamp tables only fill their own range and resolution here; they reach
    // currentResolution or voltageResolution only through selectSourceResolutions.
    takeFirstRange(ccCurrentRangesNum, ccCurrentRangesArray, ccCurrentRange, ccCurrentResolution);
    if (takeFirstRange(vcVoltageRangesArray.size(), vcVoltageRangesArray, vcVoltageRange, vcVoltageResolution)) {
        voltageResolution = vcVoltageResolution;
    }
    takeFirstRange(ccVoltageRangesArray.size(), ccVoltageRangesArray, ccVoltageRange, ccVoltageResolution);
    // Indexes the rate table without a check, so at least one rate must be declared before this
    // runs; samplingRate keeps its own prefix, since only the local copy is converted.
    samplingRate = realSamplingRatesArray[0];
    Measurement rateKHz = samplingRate;
    rateKHz.convertValue(PrefixKilo);
    // The filter is sized from the channel counts, so declareChannels must already have run.
    digitalFilter.initializeFilterVariables(voltageChannelsNum, currentChannelsNum, rateKHz.value);
}

// For each side, index 0 takes the voltage-clamp resolution and 1 the current-clamp one; any other
// index leaves that side as it was. Current is filtered and its holding value zeroed on source 0,
// and unfiltered with holdingCurrent copied on source 1. Voltage is the reverse: unfiltered with
// holdingVoltage copied on source 0, filtered and zeroed on source 1. Holding values change only
// with withHolding.
void MessageDispatcher_Dravik::selectSourceResolutions(int32_t voltageSourceIdx, int32_t currentSourceIdx,
                                                       bool withHolding) {
    if (currentSourceIdx == 0) {
        currentResolution = vcCurrentResolution;
        if (withHolding) {
            holdingCurrentValue = 0.0;
        }
        digitalFilter.setCurrentFiltered(true);
    } else if (currentSourceIdx == 1) {
        currentResolution = ccCurrentResolution;
        if (withHolding) {
            holdingCurrentValue = holdingCurrent.value;
        }
        digitalFilter.setCurrentFiltered(false);
    }
    if (voltageSourceIdx == 0) {
        voltageResolution = vcVoltageResolution;
        if (withHolding) {
            holdingVoltageValue = holdingVoltage.value;
        }
        digitalFilter.setVoltageFiltered(false);
    } else if (voltageSourceIdx == 1) {
        voltageResolution = ccVoltageResolution;
        if (withHolding) {
            holdingVoltageValue = 0.0;
        }
        digitalFilter.setVoltageFiltered(true);
    }
    // Both calls run after the resolutions and filter flags are set, so they see the new sources,
    // even when neither index matched.
    selectVoltageOffsetResolution();
    digitalFilter.computeFilterCoefficients();
}

void MessageDispatcher_Dravik::selectVoltageOffset(int32_t voltageSourceIdx) {
    // Only source 0 clears the correction; any other index, including ones selectSourceResolutions
    // ignores, converts the compensation value into ccVoltageRange's prefix.
    if (voltageSourceIdx == 0) {
        voltageOffsetCorrected = 0.0;
        return;
    }
    // The offset answer is held in the offset control's prefix; samples are in the range's.
    Measurement offset{offsetCompensationValue, liquidJunctionControl.prefix, liquidJunctionControl.unit};
    offset.convertValue(ccVoltageRange.prefix);
    voltageOffsetCorrected = offset.value;
}

// Each compensation has one bit in the given word; setCompensationsOptions clears it for the first
// name and sets it for the second.
void MessageDispatcher_Dravik::declareResistanceOptions(uint16_t word) {
    compensationOptionNames[CompResistanceCorrection] = {"BW 160Hz", "BW 1.6kHz"};
    compensationOptionSwitches[CompResistanceCorrection] = {word, 0x0200};
    compensationOptionNames[CompResistancePrediction] = {"BW gain x2", "BW gain x3"};
    compensationOptionSwitches[CompResistancePrediction] = {word, 0x0400};
}

// Only these four controls get a maximum here; the others keep what they had.
void MessageDispatcher_Dravik::setCompensableMaxima(double membrane, double access, double correction,
                                                    double prediction) {
    compensationControls[ValueMembraneCapacitance].maxCompensable = membrane;
    compensationControls[ValueAccessResistance].maxCompensable = access;
    compensationControls[ValueResistanceCorrectionPercentage].maxCompensable = correction;
    compensationControls[ValueResistancePredictionPercentage].maxCompensable = prediction;
}
