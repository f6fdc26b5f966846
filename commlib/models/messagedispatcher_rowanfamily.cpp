/*
 * Carries the operations every Rowan-chip board shares and turns dispatcher state into chip
 * register codes. Before each compensation write, selectedChannelState snapshots the selected
 * channel's values and enables, and arithmeticConstants gathers the control spans and register
 * ranges. checkCompensationsValues tests these with the rowan arithmetic,
 * fillCompensationsRegistersTxData encodes them into address and code pairs, and
 * updateWrittenCompesantionValues records what was sent. writtenCompensationCodes, reset by
 * initializeCompensations, is the shared state that lets a fill report whether anything changed.
 * The leak conductance goes through control A or B, depending on the selected voltage-clamp
 * current range.
 */
#include "messagedispatcher_rowanfamily.h"

using namespace dvkCommLib;

MessageDispatcher_RowanFamily::MessageDispatcher_RowanFamily(std::string deviceId)
    : MessageDispatcher_Dravik(std::move(deviceId)) {
}

ErrorCodes_t MessageDispatcher_RowanFamily::setSamplingRate(uint16_t samplingRateIdx) {
    // With no rate switches declared (num is 0), nothing board-specific has to change, so the base
    // command alone handles the index.
    if (samplingRateSwitches.num == 0) {
        return MessageDispatcher::setSamplingRate(samplingRateIdx);
    }
    // The index is checked here because it selects one of the option strings, one per sampling
    // rate. With the Rowan wiring, index 4 (50 kHz) applies "0101" and indices 0 to 3 all apply
    // "0000".
    if (samplingRateIdx >= samplingRatesArray.size()) {
        return ErrorValueOutOfRange;
    }
    // The filter switches must be in place before the device runs at the new rate.
    ErrorCodes_t ret = applyOptionGroup(samplingRateSwitches, samplingRateIdx);
    // A failed switch write stops here, so the base rate command is never sent for a rate whose
    // filters are not in place.
    if (ret != Success) {
        return ret;
    }
    return MessageDispatcher::setSamplingRate(samplingRateIdx);
}

const CompensationControl_t& MessageDispatcher_RowanFamily::selectedLeakControl() const {
    // Indices below leakControlBFromRange pick A: with a threshold of 2, ranges 0 and 1 use A and
    // ranges 2 and 3 use B. leakSpan in the arithmetic makes the same choice, so the control shown
    // and the span tested agree.
    return selectedVcCurrentRangeIdx < leakControlBFromRange ? leakConductanceControlA : leakConductanceControlB;
}

ErrorCodes_t MessageDispatcher_RowanFamily::setLeakConductance(Measurement value) {
    // The stored value is neither converted nor tested when the range changes later.
    return setCompensationValue(ValueLeakConductance, selectedLeakControl(), std::move(value));
}

ErrorCodes_t MessageDispatcher_RowanFamily::getLeakConductanceControl(CompensationControl_t& control) {
    // This is a copy of whichever control is in force now; it does not follow later range changes.
    control = selectedLeakControl();
    return Success;
}

void MessageDispatcher_RowanFamily::initializeCompensations() {
    // The base state goes first. The written-codes lists are then sized to currentChannelsNum with
    // every code 0, so a later fill of a channel reports a change unless all its new codes are 0.
    MessageDispatcher_Dravik::initializeCompensations();
    writtenCompensationCodes.reset(currentChannelsNum);
}

void MessageDispatcher_RowanFamily::selectChannelsResolutions() {
    selectSourceResolutions(selectedVoltageSourceIdx, selectedCurrentSourceIdx, true);
}

void MessageDispatcher_RowanFamily::selectVoltageOffsetResolution() {
    selectVoltageOffset(selectedVoltageSourceIdx);
}

rowan::Constants_t MessageDispatcher_RowanFamily::arithmeticConstants() const {
    // Rebuilt on each call from the controls as they stand, so a change to a control's min, step
    // or max is seen by the next test or fill.
    rowan::Constants_t constants;
    constants.registers = compensationRegisterRanges;
    rowan::ControlSpans_t& c = constants.controls;
    c.pipette = rowan::spanOf(compensationControls[ValuePipetteCapacitance]);
    c.membrane = rowan::spanOf(compensationControls[ValueMembraneCapacitance]);
    c.accessResistance = rowan::spanOf(compensationControls[ValueAccessResistance]);
    c.correctionPercentage = rowan::spanOf(compensationControls[ValueResistanceCorrectionPercentage]);
    c.predictionPercentage = rowan::spanOf(compensationControls[ValueResistancePredictionPercentage]);
    c.leakA = rowan::spanOf(leakConductanceControlA);
    c.leakB = rowan::spanOf(leakConductanceControlB);
    c.ccPipette = rowan::spanOf(compensationControls[ValueCCPipetteCapacitance]);
    c.bridge = rowan::spanOf(compensationControls[ValueBridgeBalanceResistance]);
    constants.leakBFromRange = leakControlBFromRange;
    return constants;
}

rowan::ChannelState_t MessageDispatcher_RowanFamily::selectedChannelState() const {
    // Values and enables are read for the channel the dispatcher has selected. The arithmetic
    // functions take only this snapshot and the constants, never the dispatcher itself.
    rowan::ChannelState_t ch;
    ch.pipette = compensationValue(ValuePipetteCapacitance);
    ch.ccPipette = compensationValue(ValueCCPipetteCapacitance);
    ch.membrane = compensationValue(ValueMembraneCapacitance);
    ch.accessResistance = compensationValue(ValueAccessResistance);
    ch.correction = compensationValue(ValueResistanceCorrectionPercentage);
    ch.prediction = compensationValue(ValueResistancePredictionPercentage);
    ch.leak = compensationValue(ValueLeakConductance);
    ch.bridge = compensationValue(ValueBridgeBalanceResistance);
    ch.voltageClampOn = compensationsMasterOn(GroupVoltageClamp);
    ch.currentClampOn = compensationsMasterOn(GroupCurrentClamp);
    ch.pipetteOn = compensationEnabled(CompPipette);
    ch.membraneOn = compensationEnabled(CompMembrane);
    ch.correctionOn = compensationEnabled(CompResistanceCorrection);
    ch.predictionOn = compensationEnabled(CompResistancePrediction);
    ch.leakOn = compensationEnabled(CompLeakConductance);
    ch.ccPipetteOn = compensationEnabled(CompCCPipette);
    ch.bridgeOn = compensationEnabled(CompBridgeBalance);
    ch.vcCurrentRangeIdx = selectedVcCurrentRangeIdx;
    return ch;
}

bool MessageDispatcher_RowanFamily::checkCompensationsValues() {
    // When the compensations are not ready, no test runs and the result is false, the same as for
    // values that cannot be encoded.
    if (!compensationsReady()) {
        return false;
    }
    const rowan::Constants_t constants = arithmeticConstants();
    const rowan::ChannelState_t ch = selectedChannelState();
    if (!rowan::valuesEncodable(constants, ch)) {
        return false;
    }
    // The limits depend on the voltage-clamp values, which count only while that group is on.
    if (ch.voltageClampOn) {
        // The maxima come from the current values; for example, the membrane maximum shrinks as
        // the access resistance grows.
        const rowan::MaxCompensable_t max = rowan::maxCompensable(constants, ch);
        setCompensableMaxima(max.membrane, max.accessResistance, max.correctionPercentage, max.predictionPercentage);
    }
    return true;
}

bool MessageDispatcher_RowanFamily::fillCompensationsRegistersTxData(std::vector<uint16_t>& txDataMessage) {
    // Nothing is written into txDataMessage when the compensations are not ready.
    if (!compensationsReady()) {
        return false;
    }
    const rowan::Codes_t codes = rowan::registerCodes(arithmeticConstants(), selectedChannelState());
    // Each channel owns registerStride registers; with stride 12 and firstCompensationRegister 4,
    // channel 2's block starts at 12 * 2 + 4 = 28.
    const uint16_t base = static_cast<uint16_t>(registerStride * compensationsChannel + firstCompensationRegister);
    // The payload is filled even when the codes match the last recorded ones; only the return
    // value tells the caller whether they changed.
    rowan::writeRegisterPairs(codes, base, txDataMessage);
    // True when any of the channel's codes differs from the recorded ones, or when the channel has
    // no recorded entry.
    return writtenCompensationCodes.differ(compensationsChannel, codes);
}

void MessageDispatcher_RowanFamily::updateWrittenCompesantionValues(const std::vector<uint16_t>& txDataMessage) {
    // Takes the codes from the payload's odd slots, the ones writeRegisterPairs fills, as the last
    // written for the selected channel, so that the next fill's comparison sees them.
    writtenCompensationCodes.record(compensationsChannel, txDataMessage);
}
