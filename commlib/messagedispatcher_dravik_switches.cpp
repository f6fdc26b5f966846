// Compensation switches: master and individual enables, options, and the
// compensation switch table. Every change is undone when the image is not acknowledged.
#include "messagedispatcher_dravik.h"

using namespace dvkCommLib;

// Writes every table switch into the active channel's block, which starts at channel times
// wordsPerChannel (channel 2 with 8 words per channel gives 16). A switch is set when its polarity
// equals the in-effect flag, so a true polarity sets it while in effect and a false one while out
// of effect. Enable and master flags are not read here; only the in-effect flags decide.
void MessageDispatcher_Dravik::compensationsFlags2Switches(std::vector<uint16_t>& txDataMessage) {
    if (!compensationsReady()) {
        return;
    }
    const uint16_t c = compensationsChannel;
    const uint32_t block = static_cast<uint32_t>(c) * wordsPerChannel;
    for (const CompensationSwitch_t& sw : compensationSwitches) {
        if (sw.compensation >= CompensationsNum) {
            continue; // a table entry naming no compensation drives nothing
        }
        const bool inEffect = compensationsInEffectFlags[sw.compensation][c];
        dvkCommLib::applySingleSwitch(SingleSwitch_t{sw.word, sw.mask}, sw.polarity == inEffect, txDataMessage, block);
    }
}

// The payload starts from the whole current switch image, so only compensation switches differ.
// The flag is restored if sending fails. After success updateCompensations writes the register
// codes, and its outcome does not change the returned Success. Callers must set the in-effect
// flags first, since the switches come from those alone.
ErrorCodes_t MessageDispatcher_Dravik::turnCompensationOn(std::vector<bool>& enableFlags, bool on) {
    if (!compensationsReady()) {
        return ErrorDeviceNotConnected;
    }
    const uint16_t c = compensationsChannel;
    std::vector<uint16_t> payload;
    switches2DataMessage(payload);
    const bool previous = enableFlags[c];
    enableFlags[c] = on;
    compensationsFlags2Switches(payload);
    ErrorCodes_t ret = sendSwitches(payload);
    if (ret != Success) {
        enableFlags[c] = previous;
        return ret;
    }
    // Register codes follow the master and enable flags.
    updateCompensations();
    return Success;
}

// Masters go through the same path; turnGroupOn sets the group's in-effect flags before calling
// this.
ErrorCodes_t MessageDispatcher_Dravik::turnCompensationsOn(std::vector<bool>& masterFlags, bool on) {
    return turnCompensationOn(masterFlags, on);
}

ErrorCodes_t MessageDispatcher_Dravik::turnCompensationOnAt(Compensation_t compensation, bool on) {
    if (!compensationsReady()) {
        return ErrorDeviceNotConnected;
    }
    const uint16_t c = compensationsChannel;
    std::vector<bool>& inEffect = compensationsInEffectFlags[compensation];
    const bool previous = inEffect[c];
    // In effect at once, whatever the group's master flag: only the masters combine the two.
    inEffect[c] = on;
    // turnCompensationOn rolls back the enable flag itself on failure; the in-effect flag is
    // restored here.
    ErrorCodes_t ret = turnCompensationOn(compensationsEnableFlags[compensation], on);
    if (ret != Success) {
        inEffect[c] = previous;
    }
    return ret;
}

// Example: with pipette enabled and membrane disabled in a group, switching on puts only pipette
// in effect; switching off takes both out and leaves both enable flags as they were. On a failed
// send the members' in-effect flags return to their saved values.
ErrorCodes_t MessageDispatcher_Dravik::turnGroupOn(CompensationGroup_t group, bool on) {
    if (!compensationsReady()) {
        return ErrorDeviceNotConnected;
    }
    const uint16_t c = compensationsChannel;
    // Zero-initialised; only group members get a saved value, and only they are restored.
    std::array<bool, CompensationsNum> previous{};
    for (uint16_t i = 0; i < CompensationsNum; i++) {
        const Compensation_t compensation = static_cast<Compensation_t>(i);
        if (groupOf(compensation) != group) {
            continue;
        }
        previous[i] = compensationsInEffectFlags[i][c];
        // Switching off keeps the enable flags, so switching on restores exactly the enabled set.
        compensationsInEffectFlags[i][c] = on && compensationsEnableFlags[i][c];
    }
    ErrorCodes_t ret = turnCompensationsOn(compensationsMasterFlags[group], on);
    if (ret != Success) {
        for (uint16_t i = 0; i < CompensationsNum; i++) {
            if (groupOf(static_cast<Compensation_t>(i)) == group) {
                compensationsInEffectFlags[i][c] = previous[i];
            }
        }
    }
    return ret;
}

ErrorCodes_t MessageDispatcher_Dravik::turnVoltageCompensationsOn(bool on) {
    return turnGroupOn(GroupVoltageClamp, on);
}

ErrorCodes_t MessageDispatcher_Dravik::turnCurrentCompensationsOn(bool on) {
    return turnGroupOn(GroupCurrentClamp, on);
}

// Compensations with no option names are skipped. A switch outside the image stops the loop before
// anything is sent, so no switch of this call reaches the device.
ErrorCodes_t MessageDispatcher_Dravik::setCompensationsOptions() {
    if (!compensationsReady()) {
        return ErrorDeviceNotConnected;
    }
    const uint16_t c = compensationsChannel;
    const uint32_t block = static_cast<uint32_t>(c) * wordsPerChannel;
    std::vector<uint16_t> payload;
    switches2DataMessage(payload);
    for (uint16_t i = 0; i < CompensationsNum; i++) {
        if (compensationOptionNames[i].empty()) {
            continue;
        }
        // One switch per compensation: option 0 clears it, any other sets it.
        const bool set = selectedCompensationOptions[i][c] != 0;
        if (!dvkCommLib::applySingleSwitch(compensationOptionSwitches[i], set, payload, block)) {
            return ErrorValueOutOfRange; // a switch declared outside the image
        }
    }
    return sendSwitches(payload);
}

// Indexes are checked before readiness. With no options, index 0 reports not implemented and index
// 1 out of range; with two options, index 2 is out of range.
ErrorCodes_t MessageDispatcher_Dravik::setCompensationOptionAt(Compensation_t compensation, uint16_t optionIdx) {
    const size_t optionsNum = compensationOptionNames[compensation].size();
    if (optionIdx >= optionsNum) {
        return optionsNum == 0 && optionIdx == 0 ? ErrorCommandNotImplemented : ErrorValueOutOfRange;
    }
    if (!compensationsReady()) {
        return ErrorDeviceNotConnected;
    }
    // A reference to the active channel's slot, so the rollback after a failed send writes back
    // the same entry.
    uint16_t& selected = selectedCompensationOptions[compensation][compensationsChannel];
    const uint16_t previous = selected;
    selected = optionIdx;
    ErrorCodes_t ret = setCompensationsOptions();
    if (ret != Success) {
        selected = previous;
    }
    return ret;
}

// One row per compensation: its index, its enable and its option setter.
#define COMPENSATION_SWITCHES(index, turnOn, setOptions)                                                               \
    ErrorCodes_t MessageDispatcher_Dravik::turnOn(bool on) { return turnCompensationOnAt(index, on); }                 \
    ErrorCodes_t MessageDispatcher_Dravik::setOptions(uint16_t optionIdx) {                                            \
        return setCompensationOptionAt(index, optionIdx);                                                              \
    }

// Each row defines the public enable and option setter for one compensation, passing its fixed
// index. The enable goes through turnCompensationOnAt, which bypasses the master flag.
COMPENSATION_SWITCHES(CompPipette, turnPipetteCompensationOn, setPipetteCompensationOptions)
COMPENSATION_SWITCHES(CompMembrane, turnMembraneCompensationOn, setMembraneCompensationOptions)
COMPENSATION_SWITCHES(CompResistanceCompensation, turnResistanceCompensationOn, setResistanceCompensationOptions)
COMPENSATION_SWITCHES(CompResistanceCorrection, turnResistanceCorrectionOn, setResistanceCorrectionOptions)
COMPENSATION_SWITCHES(CompResistancePrediction, turnResistancePredictionOn, setResistancePredictionOptions)
COMPENSATION_SWITCHES(CompLeakConductance, turnLeakConductanceCompensationOn, setLeakConductanceCompensationOptions)
COMPENSATION_SWITCHES(CompCCPipette, turnCCPipetteCompensationOn, setCCPipetteCompensationOptions)
COMPENSATION_SWITCHES(CompBridgeBalance, turnBridgeBalanceCompensationOn, setBridgeBalanceCompensationOptions)
