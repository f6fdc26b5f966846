// Protocol commands: digital triggers, protocol structures, step, ramp and sine
// items, and the start. Voltage and current commands share one body each.
#include "messagedispatcher.h"
#include "registerpairs.h"

using namespace dvkCommLib;

// Binds one kind of protocol, voltage or current, to the members holding its per-range minimum,
// maximum and resolution tables and its selected range index, and to the four message types it
// sends. The shared bodies below read members through these pointers-to-member, so one body serves
// both kinds.
struct MessageDispatcher::ProtocolTwin_t {
    std::vector<double> MessageDispatcher::*min;
    std::vector<double> MessageDispatcher::*max;
    std::vector<double> MessageDispatcher::*resolution;
    // Points at the selected range index, which protocolLevels reads under paramsMutex together
    // with the three tables.
    uint16_t MessageDispatcher::*selectedRangeIdx;
    // Message types for the structure, step, ramp and sine commands of this kind.
    uint16_t structureMsg;
    uint16_t stepMsg;
    uint16_t rampMsg;
    uint16_t sinMsg;
};

// Voltage protocols take their levels from the voltage-clamp voltage range selection. Current
// protocols below take theirs from the current-clamp current range selection.
const MessageDispatcher::ProtocolTwin_t MessageDispatcher::voltageProtocolTwin{
    &MessageDispatcher::voltageProtocolMin, &MessageDispatcher::voltageProtocolMax,
    &MessageDispatcher::voltageProtocolResolution, &MessageDispatcher::selectedVcVoltageRangeIdx,
    MsgVoltageProtocolStruct, MsgVoltageStepTimeStep, MsgVoltageRamp, MsgVoltageSin};

const MessageDispatcher::ProtocolTwin_t MessageDispatcher::currentProtocolTwin{
    &MessageDispatcher::currentProtocolMin, &MessageDispatcher::currentProtocolMax,
    &MessageDispatcher::currentProtocolResolution, &MessageDispatcher::selectedCcCurrentRangeIdx,
    MsgCurrentProtocolStruct, MsgCurrentStepTimeStep, MsgCurrentRamp, MsgCurrentSin};

namespace {

// Every protocol quantity travels as 32 bits, low half first.
void appendCode(std::vector<uint16_t>& payload, int32_t code) {
    // For example, code 0x00012345 appends 0x2345 then 0x0001. Code -2 appends 0xFFFE then 0xFFFF,
    // its two's complement halves.
    payload.push_back(static_cast<uint16_t>(code & 0xFFFF));
    payload.push_back(static_cast<uint16_t>((code >> 16) & 0xFFFF));
}

// Step and wave item bodies are both 12 words. The four place words that sendProtocolItem appends
// bring every item payload to exactly this size, so one reserve avoids regrowth.
constexpr uint16_t ItemPayloadWords = 16;

// Ramp and sine items leave a zero 32-bit slot after each of their three values.
std::vector<uint16_t> codesAndZeros(const int32_t (&codes)[3]) {
    std::vector<uint16_t> payload;
    payload.reserve(ItemPayloadWords);
    // Produces code0 low, code0 high, 0, 0, then the same for code1 and code2: 12 words in all.
    for (int32_t code : codes) {
        appendCode(payload, code);
        payload.push_back(0);
        payload.push_back(0);
    }
    return payload;
}

} // namespace

// Gives the selected range's resolution and widens its min and max by half a resolution, so a
// value that rounds onto an end code still passes. For example, range -0.5..0.5 at resolution
// 0.001 gives limits -0.5005..0.5005. If the selected index is past any of the three tables, it
// returns false and leaves levels unset.
bool MessageDispatcher::protocolLevels(const ProtocolTwin_t& twin, ProtocolLevels_t& levels) {
    std::lock_guard<std::mutex> params(paramsMutex); // the range setters change the selection
    const std::vector<double>& min = this->*twin.min;
    const std::vector<double>& max = this->*twin.max;
    const std::vector<double>& resolution = this->*twin.resolution;
    const uint16_t idx = this->*twin.selectedRangeIdx;
    if (idx >= min.size() || idx >= max.size() || idx >= resolution.size()) {
        return false;
    }
    levels.resolution = resolution[idx];
    levels.min = min[idx] - levels.resolution / 2.0;
    levels.max = max[idx] + levels.resolution / 2.0;
    return true;
}

// Written as conjunctions of true comparisons so that a NaN fails them.
bool MessageDispatcher::stepLimitsHold(const ProtocolLevels_t& levels, double v0, double vStep, double t0,
                                       double tStep, uint16_t repsNum, uint16_t applySteps) const {
    // Time limits get the same half-step widening as the levels.
    const double tMin = timeProtocolMin - timeProtocolStep / 2.0;
    const double tMax = timeProtocolMax + timeProtocolStep / 2.0;
    // k is the index of the last step applied: the sweep span from the structure, plus reps-1 when
    // applySteps is 1. For example, 3 sweeps and 5 reps with applySteps 1 give k = 2 + 4 = 6, so
    // vLast = v0 + 6·vStep. Values change linearly with k, so checking the first and last value
    // covers every step between them.
    const double k = protocolSweepSpan + (applySteps == 1 ? static_cast<double>(repsNum) - 1.0 : 0.0);
    const double vLast = v0 + vStep * k;
    const double tLast = t0 + tStep * k;
    return v0 >= levels.min && v0 <= levels.max && vLast >= levels.min && vLast <= levels.max && t0 >= tMin &&
           t0 <= tMax && tLast >= tMin && tLast <= tMax;
}

bool MessageDispatcher::rampLimitsHold(const ProtocolLevels_t& levels, double v0, double vFinal, double t) const {
    // Only the start and end levels are checked. A straight ramp between two in-range levels stays
    // in range.
    return t >= timeProtocolMin - timeProtocolStep / 2.0 && t <= timeProtocolMax + timeProtocolStep / 2.0 &&
           v0 >= levels.min && v0 <= levels.max && vFinal >= levels.min && vFinal <= levels.max;
}

bool MessageDispatcher::sinLimitsHold(const ProtocolLevels_t& levels, double v0, double vAmp, double freq) const {
    // The wave spans v0 - vAmp to v0 + vAmp, so both extremes must fit the widened levels. A
    // negative amplitude is refused rather than having its extremes swapped. Frequency bounds
    // widen by half the frequency resolution.
    return freq >= frequencyProtocolMin - frequencyProtocolResolution / 2.0 &&
           freq <= frequencyProtocolMax + frequencyProtocolResolution / 2.0 && vAmp >= 0.0 &&
           v0 - vAmp >= levels.min && v0 + vAmp <= levels.max;
}

ErrorCodes_t MessageDispatcher::setDigitalTriggerOutput(uint16_t triggerIdx, bool terminator, bool polarity,
                                                        uint16_t triggerId, Measurement delay) {
    int32_t delayCode;
    // The delay is coded as a count of time protocol steps. Any failing check returns
    // ErrorValueOutOfRange before anything is sent.
    if (triggerIdx >= maxOutputTriggers || triggerId >= outputTriggersNum ||
        !roundToCode(delay.getNoPrefixValue() / timeProtocolStep, delayCode)) {
        return ErrorValueOutOfRange;
    }
    // Payload of 4 words: the trigger index, a flags word, then the delay code low and high. In
    // the flags word, terminator sets bit 15, polarity sets bit 8 and triggerId is added in the
    // low bits. For example, terminator with id 3 gives 0x8003. An id of 0x100 or more would carry
    // into the polarity bit.
    std::vector<uint16_t> payload{triggerIdx,
                                  static_cast<uint16_t>((terminator ? 0x8000 : 0) + (polarity ? 0x0100 : 0) +
                                                        triggerId)};
    appendCode(payload, delayCode);
    return manageOutgoingMessageLife(MsgDigitalTriggerOutput, payload, static_cast<uint16_t>(payload.size()));
}

// Opens a protocol description. It checks the sweep count, item count and rest level, sends the
// structure, and resets the state that later item sends check against. The rest level is coded in
// units of the selected range's resolution.
ErrorCodes_t MessageDispatcher::setProtocolStructure(const ProtocolTwin_t& twin, uint16_t protId, uint16_t itemsNum,
                                                     uint16_t sweepsNum, const Measurement& rest) {
    ProtocolLevels_t levels;
    int32_t restCode;
    // No sweeps would leave a span of -1: the device would stream a header and two tails.
    if (sweepsNum == 0 || itemsNum > maxProtocolItems || !protocolLevels(twin, levels) ||
        !roundToCode(rest.getNoPrefixValue() / levels.resolution, restCode)) {
        return ErrorValueOutOfRange;
    }
    // Five words: id, item count, sweep count, then the rest code low and high.
    std::vector<uint16_t> payload{protId, itemsNum, sweepsNum};
    appendCode(payload, restCode);

    // The description opens now, whatever the device answers.
    protocolSweepSpan = static_cast<double>(sweepsNum) - 1.0;
    // The span set above feeds stepLimitsHold; for example, 4 sweeps gives a span of 3.
    // protocolItemsNum bounds place.item in later item sends. The counter counts the item sends
    // made since this call.
    protocolItemsNum = itemsNum;
    protocolItemsCounter = 0;
    return manageOutgoingMessageLife(twin.structureMsg, payload, static_cast<uint16_t>(payload.size()));
}

// Counts the item before checking it, so the counter rises even when the jump check fails and
// nothing is sent. A next index up to the new count is accepted: after items 0 and 1 are sent the
// counter is 2, so next may be 0..2.
ErrorCodes_t MessageDispatcher::sendProtocolItem(uint16_t msgTypeId, std::vector<uint16_t>& payload,
                                                 ProtocolItemPlace_t place) {
    protocolItemsCounter++;
    if (place.next > protocolItemsCounter) {
        return ErrorBadlyFormedProtocolLoop; // a jump forward past the items sent so far
    }
    // The place words follow the item body in this order: item, next, reps, applySteps.
    payload.push_back(place.item);
    payload.push_back(place.next);
    payload.push_back(place.reps);
    payload.push_back(place.applySteps);
    return manageOutgoingMessageLife(msgTypeId, payload, static_cast<uint16_t>(payload.size()));
}

ErrorCodes_t MessageDispatcher::sendStepTimeStep(const ProtocolTwin_t& twin, const Measurement& v0,
                                                 const Measurement& vStep, const Measurement& t0,
                                                 const Measurement& tStep, ProtocolItemPlace_t place) {
    // Converts all four values to base units and checks the whole step sequence against the range
    // and time limits. Levels are then coded in resolution units and times in time-protocol steps.
    // For example, v0 = 0.05 at resolution 0.001 gives code 50.
    const double v = v0.getNoPrefixValue();
    const double dv = vStep.getNoPrefixValue();
    const double t = t0.getNoPrefixValue();
    const double dt = tStep.getNoPrefixValue();
    ProtocolLevels_t levels;
    int32_t codes[4];
    // place.item must be below the item count given to the last structure call.
    if (!protocolLevels(twin, levels) || !stepLimitsHold(levels, v, dv, t, dt, place.reps, place.applySteps) ||
        place.item >= protocolItemsNum || !roundToCode(v / levels.resolution, codes[0]) ||
        !roundToCode(dv / levels.resolution, codes[1]) || !roundToCode(t / timeProtocolStep, codes[2]) ||
        !roundToCode(dt / timeProtocolStep, codes[3])) {
        return ErrorValueOutOfRange;
    }
    // Eight code words, each value low half first, followed by a fixed 4-word tail.
    std::vector<uint16_t> payload;
    payload.reserve(ItemPayloadWords);
    for (int32_t code : codes) {
        appendCode(payload, code);
    }
    payload.insert(payload.end(), {0xF00D, 0xBAAD, 0xF00D, 0xBAAD}); // 0xBAADF00D twice
    return sendProtocolItem(twin.stepMsg, payload, place);
}

ErrorCodes_t MessageDispatcher::sendRamp(const ProtocolTwin_t& twin, const Measurement& v0, const Measurement& vFinal,
                                         const Measurement& t, ProtocolItemPlace_t place) {
    // The ramp length goes to sendWave as a count of time-protocol steps, coded like a level.
    const double v = v0.getNoPrefixValue();
    const double vf = vFinal.getNoPrefixValue();
    const double time = t.getNoPrefixValue();
    ProtocolLevels_t levels;
    if (!protocolLevels(twin, levels) || !rampLimitsHold(levels, v, vf, time)) {
        return ErrorValueOutOfRange;
    }
    return sendWave(twin.rampMsg, levels, v, vf, time / timeProtocolStep, place);
}

ErrorCodes_t MessageDispatcher::sendSin(const ProtocolTwin_t& twin, const Measurement& v0, const Measurement& vAmp,
                                        const Measurement& freq, ProtocolItemPlace_t place) {
    // Frequency is coded as a count of frequency resolutions. The amplitude is coded like a level,
    // but it was checked only for sign and for the fit of v0 ± amplitude.
    const double v = v0.getNoPrefixValue();
    const double amp = vAmp.getNoPrefixValue();
    const double f = freq.getNoPrefixValue();
    ProtocolLevels_t levels;
    if (!protocolLevels(twin, levels) || !sinLimitsHold(levels, v, amp, f)) {
        return ErrorValueOutOfRange;
    }
    return sendWave(twin.sinMsg, levels, v, amp, f / frequencyProtocolResolution, place);
}

ErrorCodes_t MessageDispatcher::sendWave(uint16_t msgTypeId, const ProtocolLevels_t& levels, double level0,
                                         double level1, double steps, ProtocolItemPlace_t place) {
    // Shared by ramp and sine items. level0 and level1 are coded by the range resolution, while
    // steps is already in its own units. Only place.item is checked here, since the caller has
    // already checked the limits.
    int32_t codes[3];
    if (place.item >= protocolItemsNum || !roundToCode(level0 / levels.resolution, codes[0]) ||
        !roundToCode(level1 / levels.resolution, codes[1]) || !roundToCode(steps, codes[2])) {
        return ErrorValueOutOfRange;
    }
    std::vector<uint16_t> payload = codesAndZeros(codes);
    return sendProtocolItem(msgTypeId, payload, place);
}

ErrorCodes_t MessageDispatcher::startProtocol() {
    // Refused when secondaryDeviceImplemented is false. Otherwise it sends MsgStartProtocol with
    // an empty payload.
    if (!secondaryDeviceImplemented) {
        return ErrorFeatureNotImplemented;
    }
    return manageOutgoingMessageLife(MsgStartProtocol, std::vector<uint16_t>(), 0);
}

// --- the voltage and current entry points ---

ErrorCodes_t MessageDispatcher::setVoltageProtocolStructure(uint16_t protId, uint16_t itemsNum, uint16_t sweepsNum,
                                                            Measurement vRest) {
    // The voltage and current entry points only pick the twin. All checks and coding live in the
    // shared bodies above.
    return setProtocolStructure(voltageProtocolTwin, protId, itemsNum, sweepsNum, vRest);
}

ErrorCodes_t MessageDispatcher::setCurrentProtocolStructure(uint16_t protId, uint16_t itemsNum, uint16_t sweepsNum,
                                                            Measurement iRest) {
    return setProtocolStructure(currentProtocolTwin, protId, itemsNum, sweepsNum, iRest);
}

ErrorCodes_t MessageDispatcher::voltStepTimeStep(Measurement v0, Measurement vStep, Measurement t0, Measurement tStep,
                                                 uint16_t currentItem, uint16_t nextItem, uint16_t repsNum,
                                                 uint16_t applySteps) {
    // The braced list fills ProtocolItemPlace_t in the order item, next, reps, applySteps.
    return sendStepTimeStep(voltageProtocolTwin, v0, vStep, t0, tStep, {currentItem, nextItem, repsNum, applySteps});
}

ErrorCodes_t MessageDispatcher::currStepTimeStep(Measurement i0, Measurement iStep, Measurement t0, Measurement tStep,
                                                 uint16_t currentItem, uint16_t nextItem, uint16_t repsNum,
                                                 uint16_t applySteps) {
    return sendStepTimeStep(currentProtocolTwin, i0, iStep, t0, tStep, {currentItem, nextItem, repsNum, applySteps});
}

ErrorCodes_t MessageDispatcher::voltRamp(Measurement v0, Measurement vFinal, Measurement t, uint16_t currentItem,
                                         uint16_t nextItem, uint16_t repsNum, uint16_t applySteps) {
    return sendRamp(voltageProtocolTwin, v0, vFinal, t, {currentItem, nextItem, repsNum, applySteps});
}

ErrorCodes_t MessageDispatcher::currRamp(Measurement i0, Measurement iFinal, Measurement t, uint16_t currentItem,
                                         uint16_t nextItem, uint16_t repsNum, uint16_t applySteps) {
    return sendRamp(currentProtocolTwin, i0, iFinal, t, {currentItem, nextItem, repsNum, applySteps});
}

ErrorCodes_t MessageDispatcher::voltSin(Measurement v0, Measurement vAmp, Measurement freq, uint16_t currentItem,
                                        uint16_t nextItem, uint16_t repsNum, uint16_t applySteps) {
    return sendSin(voltageProtocolTwin, v0, vAmp, freq, {currentItem, nextItem, repsNum, applySteps});
}

ErrorCodes_t MessageDispatcher::currSin(Measurement i0, Measurement iAmp, Measurement freq, uint16_t currentItem,
                                        uint16_t nextItem, uint16_t repsNum, uint16_t applySteps) {
    return sendSin(currentProtocolTwin, i0, iAmp, freq, {currentItem, nextItem, repsNum, applySteps});
}

bool MessageDispatcher::checkVoltStepTimeStepParameters(double v0, double vStep, double t0, double tStep,
                                                        uint16_t repsNum, uint16_t applySteps) {
    ProtocolLevels_t levels;
    // Each check runs the same limit tests as its send path, also under paramsMutex via
    // protocolLevels. It skips the code rounding and the item index check, and sends nothing.
    return protocolLevels(voltageProtocolTwin, levels) &&
           stepLimitsHold(levels, v0, vStep, t0, tStep, repsNum, applySteps);
}

bool MessageDispatcher::checkCurrStepTimeStepParameters(double i0, double iStep, double t0, double tStep,
                                                        uint16_t repsNum, uint16_t applySteps) {
    ProtocolLevels_t levels;
    return protocolLevels(currentProtocolTwin, levels) &&
           stepLimitsHold(levels, i0, iStep, t0, tStep, repsNum, applySteps);
}

bool MessageDispatcher::checkVoltRampParameters(double v0, double vFinal, double t) {
    ProtocolLevels_t levels;
    return protocolLevels(voltageProtocolTwin, levels) && rampLimitsHold(levels, v0, vFinal, t);
}

bool MessageDispatcher::checkCurrRampParameters(double i0, double iFinal, double t) {
    ProtocolLevels_t levels;
    return protocolLevels(currentProtocolTwin, levels) && rampLimitsHold(levels, i0, iFinal, t);
}

bool MessageDispatcher::checkVoltSinParameters(double v0, double vAmp, double freq) {
    ProtocolLevels_t levels;
    return protocolLevels(voltageProtocolTwin, levels) && sinLimitsHold(levels, v0, vAmp, freq);
}

bool MessageDispatcher::checkCurrSinParameters(double i0, double iAmp, double freq) {
    ProtocolLevels_t levels;
    return protocolLevels(currentProtocolTwin, levels) && sinLimitsHold(levels, i0, iAmp, freq);
}
