// Family framing, the per-channel compensation state, channel selection and the queries.
#include "messagedispatcher_dravik.h"

using namespace dvkCommLib;

// Both directions use channel 'B' with the same framing, so connect opens a single handle.
MessageDispatcher_Dravik::MessageDispatcher_Dravik(std::string deviceId) : MessageDispatcher(std::move(deviceId)) {
    rxFraming = FramingConstants_t{'B', 0xA5, 0x5A, 0x5AA5};
    txFraming = rxFraming;
    // The send thread writes everything after the sync pair.
    txRawBuffer[0] = txFraming.sync0;
    txRawBuffer[1] = txFraming.sync1;
}

MessageDispatcher_Dravik::~MessageDispatcher_Dravik() = default;

void MessageDispatcher_Dravik::assignCompensationSwitches(const std::vector<uint16_t>& words,
                                                          const std::vector<uint16_t>& masks,
                                                          const std::vector<uint16_t>& compensations,
                                                          const std::string& polarities) {
    // The table is rebuilt from the four lists taken position by position and stops at the
    // shortest. For example, three words, masks and compensations with polarities "10" give two
    // switches.
    compensationSwitches.clear();
    for (size_t i = 0; i < words.size() && i < masks.size() && i < compensations.size() && i < polarities.size();
         i++) {
        CompensationSwitch_t sw;
        sw.word = words[i];
        sw.mask = masks[i];
        sw.compensation = compensations[i];
        sw.polarityText = polarities[i];
        // Any character other than '1' gives polarity false, while polarityText keeps the
        // character as given.
        sw.polarity = polarities[i] == '1';
        compensationSwitches.push_back(sw);
    }
}

// Every per-channel list is sized to currentChannelsNum and zeroed, so after connect every
// compensation is off and every value is 0.
void MessageDispatcher_Dravik::initializeCompensations() {
    const uint16_t n = currentChannelsNum;
    for (std::vector<double>& values : compensationValues) {
        values.assign(n, 0.0);
    }
    for (std::vector<bool>& flags : compensationsMasterFlags) {
        flags.assign(n, false);
    }
    for (std::vector<bool>& flags : compensationsEnableFlags) {
        flags.assign(n, false);
    }
    for (std::vector<bool>& flags : compensationsInEffectFlags) {
        flags.assign(n, false);
    }
    for (std::vector<uint16_t>& options : selectedCompensationOptions) {
        options.assign(n, 0);
    }
    // compensationsChannelsNum is what compensationsReady compares with, so the selected channel
    // counts as ready only after this sizing.
    compensationsChannelsNum = n;
}

ErrorCodes_t MessageDispatcher_Dravik::setCompensationsChannel(uint16_t channelIdx) {
    // Every later compensation operation indexes the per-channel state with it.
    if (channelIdx >= currentChannelsNum) {
        return ErrorValueOutOfRange;
    }
    // The selection is stored even before the state is sized. checkCompensationsValues runs only
    // once the state covers the channel, because it reads that channel's entries.
    compensationsChannel = channelIdx;
    if (compensationsReady()) {
        checkCompensationsValues(); // only for the controls' maxCompensable
    }
    return Success;
}

ErrorCodes_t MessageDispatcher_Dravik::hasCompensationAt(Compensation_t compensation) const {
    // compensation must be below CompensationsNum, since the array is not bounds-checked. The
    // macro rows below pass only enum constants.
    return compensationsAvailable[compensation] ? Success : ErrorFeatureNotImplemented;
}

ErrorCodes_t MessageDispatcher_Dravik::getOptionsAt(Compensation_t compensation,
                                                    std::vector<std::string>& options) const {
    const std::vector<std::string>& names = compensationOptionNames[compensation];
    // An empty option list means the compensation has no options. options is then left unchanged.
    if (names.empty()) {
        return ErrorFeatureNotImplemented;
    }
    options = names;
    return Success;
}

ErrorCodes_t MessageDispatcher_Dravik::getControlAt(CompensationValue_t valueIdx,
                                                    CompensationControl_t& control) const {
    // One control record serves every channel. Only its maxCompensable follows the selected
    // channel.
    const CompensationControl_t& declared = compensationControls[valueIdx];
    if (!declared.implemented) {
        return ErrorFeatureNotImplemented;
    }
    control = declared;
    return Success;
}

// One row per compensation: its index and its two queries.
#define COMPENSATION_QUERIES(index, has, getOptions)                                                                   \
    ErrorCodes_t MessageDispatcher_Dravik::has() { return hasCompensationAt(index); }                                  \
    ErrorCodes_t MessageDispatcher_Dravik::getOptions(std::vector<std::string>& options) {                             \
        return getOptionsAt(index, options);                                                                           \
    }

// Each row expands into two member definitions that forward their index to hasCompensationAt and
// getOptionsAt.
COMPENSATION_QUERIES(CompPipette, hasPipetteCompensation, getPipetteCompensationOptions)
COMPENSATION_QUERIES(CompMembrane, hasMembraneCompensation, getMembraneCompensationOptions)
COMPENSATION_QUERIES(CompResistanceCompensation, hasResistanceCompensation, getResistanceCompensationOptions)
COMPENSATION_QUERIES(CompResistanceCorrection, hasResistanceCorrection, getResistanceCorrectionOptions)
COMPENSATION_QUERIES(CompResistancePrediction, hasResistancePrediction, getResistancePredictionOptions)
COMPENSATION_QUERIES(CompLeakConductance, hasLeakConductanceCompensation, getLeakConductanceCompensationOptions)
COMPENSATION_QUERIES(CompCCPipette, hasCCPipetteCompensation, getCCPipetteCompensationOptions)
COMPENSATION_QUERIES(CompBridgeBalance, hasBridgeBalanceCompensation, getBridgeBalanceCompensationOptions)

// One row per value: its control getter.
#define CONTROL_GETTER(index, getControl)                                                                              \
    ErrorCodes_t MessageDispatcher_Dravik::getControl(CompensationControl_t& control) {                                \
        return getControlAt(index, control);                                                                           \
    }

CONTROL_GETTER(ValuePipetteCapacitance, getPipetteCapacitanceControl)
CONTROL_GETTER(ValueCCPipetteCapacitance, getCCPipetteCapacitanceControl)
CONTROL_GETTER(ValueMembraneCapacitance, getMembraneCapacitanceControl)
CONTROL_GETTER(ValueAccessResistance, getAccessResistanceControl)
CONTROL_GETTER(ValueResistanceCorrectionPercentage, getResistanceCorrectionPercentageControl)
CONTROL_GETTER(ValueResistanceCorrectionLag, getResistanceCorrectionLagControl)
CONTROL_GETTER(ValueResistancePredictionPercentage, getResistancePredictionPercentageControl)
CONTROL_GETTER(ValueResistancePredictionBandwidthGain, getResistancePredictionBandwidthGainControl)
CONTROL_GETTER(ValueResistancePredictionTau, getResistancePredictionTauControl)
CONTROL_GETTER(ValueLeakConductance, getLeakConductanceControl)
CONTROL_GETTER(ValueBridgeBalanceResistance, getBridgeBalanceResistanceControl)
