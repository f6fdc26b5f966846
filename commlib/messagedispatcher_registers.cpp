// Settings written as register pairs (message 0x0802): channel sources,
// holding tuners, zap and the debug register write.
#include <algorithm>

#include "messagedispatcher.h"
#include "registerpairs.h"

using namespace dvkCommLib;

// Linear search, so an empty list allows no source.
static bool allowed(const std::vector<int16_t>& list, int16_t source) {
    return std::find(list.begin(), list.end(), source) != list.end();
}

ErrorCodes_t MessageDispatcher::setChannelsSources(int16_t voltageSourcesIdx, int16_t currentSourcesIdx) {
    // Voltage source slots come first in channelSourcesRegisters, then the current slots. The sum
    // is taken in 32 bits.
    const uint32_t slots = static_cast<uint32_t>(voltageSourceSlotsNum) + currentSourceSlotsNum;
    if (channelSourcesRegisters.size() < slots) {
        return ErrorValueOutOfRange;
    }
    // A kind with no slots skips its check, so its index is stored without one.
    if ((voltageSourceSlotsNum > 0 && !allowed(allowedVoltageSources, voltageSourcesIdx)) ||
        (currentSourceSlotsNum > 0 && !allowed(allowedCurrentSources, currentSourcesIdx))) {
        return ErrorValueOutOfRange;
    }
    std::vector<uint16_t> payload;
    payload.reserve(2 * slots);
    // For example, 2 voltage slots and 1 current slot: registers 0 and 1 get the voltage index and
    // register 2 the current index. A negative index is sent as its 16-bit two's complement.
    for (uint32_t slot = 0; slot < slots; slot++) {
        int16_t source = slot < voltageSourceSlotsNum ? voltageSourcesIdx : currentSourcesIdx;
        appendRegisterPair(payload, channelSourcesRegisters[slot], static_cast<uint16_t>(source));
    }
    ErrorCodes_t ret = manageOutgoingMessageLife(MsgRegistersCtrl, payload, static_cast<uint16_t>(payload.size()));

    // Kept even when the device did not acknowledge: the decoder follows the requested clamp.
    std::lock_guard<std::mutex> params(paramsMutex);
    selectedVoltageSourceIdx = voltageSourcesIdx;
    selectedCurrentSourceIdx = currentSourcesIdx;
    // Resolutions are recomputed from the new selection while the lock is held.
    selectChannelsResolutions();
    return ret;
}

ErrorCodes_t MessageDispatcher::setHoldTuner(uint16_t channelIdx, uint16_t channelLimit, Measurement value,
                                             bool voltage) {
    // channelIdx equal to channelLimit means every channel; a larger index is refused.
    if (channelIdx > channelLimit) {
        return ErrorValueOutOfRange;
    }
    double resolution;
    int32_t storedPrefix;
    {
        // Resolution and prefix are copied out under the lock, so the lock is not held across the
        // send.
        std::lock_guard<std::mutex> params(paramsMutex);
        const std::vector<double>& resolutions = voltage ? voltageProtocolResolution : currentProtocolResolution;
        uint16_t rangeIdx = voltage ? selectedVcVoltageRangeIdx : selectedCcCurrentRangeIdx;
        if (rangeIdx >= resolutions.size()) {
            return ErrorValueOutOfRange;
        }
        resolution = resolutions[rangeIdx];
        storedPrefix = voltage ? vcVoltageRange.prefix : ccCurrentRange.prefix;
    }
    int32_t code;
    if (!roundToCode(value.getNoPrefixValue() / resolution, code)) {
        return ErrorValueOutOfRange;
    }

    const uint16_t reg = voltage ? holdingVoltageRegister : holdingCurrentRegister;
    // For example, with limit 4, index 4 writes channels 0..3 and index 2 writes channel 2 only.
    // Each channel's register sits registerStride above the previous one.
    const uint16_t first = channelIdx == channelLimit ? 0 : channelIdx;
    const uint16_t last = channelIdx == channelLimit ? channelLimit : static_cast<uint16_t>(channelIdx + 1);
    std::vector<uint16_t> payload;
    payload.reserve(4u * (last - first));
    for (uint32_t c = first; c < last; c++) {
        appendRegister32(payload, static_cast<uint16_t>(c * registerStride + reg), code);
    }
    ErrorCodes_t ret = manageOutgoingMessageLife(MsgRegistersCtrl, payload, static_cast<uint16_t>(payload.size()));
    // Unlike the channel sources, the tuner value is stored only after a successful send.
    if (ret != Success) {
        return ret;
    }
    // The value is kept in the prefix of the current range, so holdingVoltageValue and
    // holdingCurrentValue are in that prefix.
    value.convertValue(storedPrefix);
    std::lock_guard<std::mutex> params(paramsMutex);
    if (voltage) {
        holdingVoltage = value;
        holdingVoltageValue = value.value;
    } else {
        holdingCurrent = value;
        holdingCurrentValue = value.value;
    }
    return Success;
}

ErrorCodes_t MessageDispatcher::setVoltageHoldTuner(uint16_t channelIdx, Measurement voltage) {
    return setHoldTuner(channelIdx, currentChannelsNum, std::move(voltage), true);
}

ErrorCodes_t MessageDispatcher::setCurrentHoldTuner(uint16_t channelIdx, Measurement current) {
    return setHoldTuner(channelIdx, voltageChannelsNum, std::move(current), false);
}

ErrorCodes_t MessageDispatcher::zap(Measurement duration, uint16_t channelIdx) {
    // The duration is coded in time-protocol steps and written to zapRegister first. MsgZap with
    // the channel index follows only if that write succeeded, so a failed write sends no zap.
    if (channelIdx >= currentChannelsNum) {
        return ErrorValueOutOfRange;
    }
    int32_t code;
    if (!roundToCode(duration.getNoPrefixValue() / timeProtocolStep, code)) {
        return ErrorValueOutOfRange;
    }
    std::vector<uint16_t> payload;
    appendRegister32(payload, zapRegister, code);
    ErrorCodes_t ret = manageOutgoingMessageLife(MsgRegistersCtrl, payload, static_cast<uint16_t>(payload.size()));
    if (ret != Success) {
        return ret;
    }
    return sendIndex(MsgZap, channelIdx);
}

// Writes one address and value pair with no checks on either.
ErrorCodes_t MessageDispatcher::singleRegisterDebug(uint16_t address, uint16_t value) {
    std::vector<uint16_t> payload;
    appendRegisterPair(payload, address, value);
    return manageOutgoingMessageLife(MsgRegistersCtrl, payload, static_cast<uint16_t>(payload.size()));
}
