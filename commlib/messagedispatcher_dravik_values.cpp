// Compensation values: checked by the model, written as register pairs, undone on refusal.
#include "messagedispatcher_dravik.h"

#include <cmath>

using namespace dvkCommLib;

// The payload holds two words per compensation register. Nothing is sent when compensations are
// not ready or the fill reports nothing to write, and written values are recorded only after the
// message succeeds.
void MessageDispatcher_Dravik::updateCompensations() {
    if (!compensationsReady()) {
        return;
    }
    std::vector<uint16_t> payload(2u * compensationRegistersNum, 0);
    if (!fillCompensationsRegistersTxData(payload)) {
        return;
    }
    if (manageOutgoingMessageLife(MsgRegistersCtrl, payload, static_cast<uint16_t>(payload.size())) == Success) {
        updateWrittenCompesantionValues(payload);
    }
}

// Example: with min 0, max 100 and step 1, half a step of slack accepts -0.5 to 100.5 and refuses
// 100.6, NaN and infinities. The value then passes the model check with the new entry in place.
// Each later failure puts the previous entry back, except the no-change case, which keeps it.
ErrorCodes_t MessageDispatcher_Dravik::setCompensationValue(double& entry, const CompensationControl_t& control,
                                                            Measurement value) {
    if (!control.implemented) {
        return ErrorFeatureNotImplemented;
    }
    // value is taken by value, so converting it to the control's prefix leaves the caller's
    // Measurement unchanged.
    value.convertValue(control.prefix);
    // A value no setting of the control could take is refused whether or not its group is
    // on: kept while the group is off, it would be sent when the group is switched on.
    const double tolerance = control.step / 2.0;
    if (!std::isfinite(value.value) || value.value < control.min - tolerance ||
        value.value > control.max + tolerance) {
        return ErrorValueOutOfRange;
    }
    const double previous = entry;
    entry = value.value;
    if (!checkCompensationsValues()) {
        entry = previous;
        return ErrorValueOutOfRange;
    }
    std::vector<uint16_t> payload(2u * compensationRegistersNum, 0);
    if (!fillCompensationsRegistersTxData(payload)) {
        return WarningNoValueChanged; // kept: it encodes to the codes already written
    }
    ErrorCodes_t ret = manageOutgoingMessageLife(MsgRegistersCtrl, payload, static_cast<uint16_t>(payload.size()));
    if (ret != Success) {
        entry = previous;
        return ret;
    }
    // Written values are recorded only after a successful send.
    updateWrittenCompesantionValues(payload);
    return Success;
}

// Implementation is checked before readiness, so an unimplemented control reports that even while
// disconnected. The entry is the value slot for the active channel.
ErrorCodes_t MessageDispatcher_Dravik::setCompensationValue(CompensationValue_t valueIdx,
                                                            const CompensationControl_t& control, Measurement value) {
    if (!control.implemented) {
        return ErrorFeatureNotImplemented;
    }
    if (!compensationsReady()) {
        return ErrorDeviceNotConnected;
    }
    return setCompensationValue(compensationValues[valueIdx][compensationsChannel], control, std::move(value));
}

// The control is the one at the same index as the value, so a value index must also be valid for
// compensationControls.
ErrorCodes_t MessageDispatcher_Dravik::setCompensationValueAt(CompensationValue_t valueIdx, Measurement value) {
    return setCompensationValue(valueIdx, compensationControls[valueIdx], std::move(value));
}

// One row per value: its setter.
#define VALUE_SETTER(index, setter)                                                                                    \
    ErrorCodes_t MessageDispatcher_Dravik::setter(Measurement value) {                                                 \
        return setCompensationValueAt(index, std::move(value));                                                        \
    }

// Each row defines one public setter forwarding its fixed value index.
VALUE_SETTER(ValuePipetteCapacitance, setPipetteCapacitance)
VALUE_SETTER(ValueCCPipetteCapacitance, setCCPipetteCapacitance)
VALUE_SETTER(ValueMembraneCapacitance, setMembraneCapacitance)
VALUE_SETTER(ValueAccessResistance, setAccessResistance)
VALUE_SETTER(ValueResistanceCorrectionPercentage, setResistanceCorrectionPercentage)
VALUE_SETTER(ValueResistanceCorrectionLag, setResistanceCorrectionLag)
VALUE_SETTER(ValueResistancePredictionPercentage, setResistancePredictionPercentage)
VALUE_SETTER(ValueResistancePredictionBandwidthGain, setResistancePredictionBandwidthGain)
VALUE_SETTER(ValueResistancePredictionTau, setResistancePredictionTau)
VALUE_SETTER(ValueLeakConductance, setLeakConductance)
VALUE_SETTER(ValueBridgeBalanceResistance, setBridgeBalanceResistance)
