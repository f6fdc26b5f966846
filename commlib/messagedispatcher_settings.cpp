// Ranges, sampling rate, ratios and the digital filter.
#include <chrono>

#include "messagedispatcher.h"

using namespace dvkCommLib;

namespace {

// Entries a table holds, as the range selections count them.
uint32_t countOf(const std::vector<RangedMeasurement_t>& table) {
    // The count comes from the table's own size. It is used for the kinds that have no separate
    // count member.
    return static_cast<uint32_t>(table.size());
}

} // namespace

// The index must be below both the declared count and the table size. Switches are applied first.
// The stored selection and resolutions change only if that switch send succeeded.
ErrorCodes_t MessageDispatcher::setRange(uint16_t rangeIdx, const RangeSelection_t& kind) {
    if (rangeIdx >= kind.rangesNum || rangeIdx >= kind.ranges.size()) {
        return ErrorValueOutOfRange;
    }
    ErrorCodes_t ret = applyOptionGroup(kind.switches, rangeIdx);
    if (ret != Success) {
        return ret;
    }
    // Members are written through the references held in kind, under paramsMutex.
    std::lock_guard<std::mutex> params(paramsMutex);
    kind.selected = kind.ranges[rangeIdx];
    kind.selectedIdx = rangeIdx;
    kind.resolution = kind.ranges[rangeIdx].step;
    selectChannelsResolutions();
    return Success;
}

ErrorCodes_t MessageDispatcher::setVCCurrentRange(uint16_t currentRangeIdx) {
    return setRange(currentRangeIdx, RangeSelection_t{vcCurrentRangesArray, countOf(vcCurrentRangesArray), vcCurrentRangesSwitches,
                                                      vcCurrentRange, selectedVcCurrentRangeIdx, vcCurrentResolution});
}

ErrorCodes_t MessageDispatcher::setCCCurrentRange(uint16_t currentRangeIdx) {
    // The current-clamp current kind takes its count from ccCurrentRangesNum instead of the table
    // size. setRange bounds the index by both.
    return setRange(currentRangeIdx, RangeSelection_t{ccCurrentRangesArray, ccCurrentRangesNum, ccCurrentRangesSwitches,
                                                      ccCurrentRange, selectedCcCurrentRangeIdx, ccCurrentResolution});
}

ErrorCodes_t MessageDispatcher::setVCVoltageRange(uint16_t voltageRangeIdx) {
    return setRange(voltageRangeIdx, RangeSelection_t{vcVoltageRangesArray, countOf(vcVoltageRangesArray), vcVoltageRangesSwitches,
                                                      vcVoltageRange, selectedVcVoltageRangeIdx, vcVoltageResolution});
}

ErrorCodes_t MessageDispatcher::setCCVoltageRange(uint16_t voltageRangeIdx) {
    return setRange(voltageRangeIdx, RangeSelection_t{ccVoltageRangesArray, countOf(ccVoltageRangesArray), ccVoltageRangesSwitches,
                                                      ccVoltageRange, selectedCcVoltageRangeIdx, ccVoltageResolution});
}

// The payload is a single word holding idx.
ErrorCodes_t MessageDispatcher::sendIndex(uint16_t msgTypeId, uint16_t idx) {
    return manageOutgoingMessageLife(msgTypeId, std::vector<uint16_t>(1, idx), 1);
}

ErrorCodes_t MessageDispatcher::setSamplingRate(uint16_t samplingRateIdx) {
    // Both tables must hold the index: the index is sent, and realSamplingRatesArray supplies the
    // rate that is stored.
    if (samplingRateIdx >= samplingRatesArray.size() || samplingRateIdx >= realSamplingRatesArray.size()) {
        return ErrorValueOutOfRange;
    }
    ErrorCodes_t ret = sendIndex(MsgSamplingRate, samplingRateIdx);

    // The chip restarts at the new rate whether or not the rate message was acknowledged;
    // the rate's own answer is the one returned.
    (void)resetChip(true);
    // The pause between asserting and releasing the chip reset. A duration of zero or less skips
    // it.
    if (resetPulseDurationMs > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(resetPulseDurationMs));
    }
    (void)resetChip(false);

    Measurement rate = realSamplingRatesArray[samplingRateIdx];
    Measurement rateKHz = rate;
    // Converted one prefix step above UnitPfxNone, the value the digital filter is given.
    rateKHz.convertValue(UnitPfxNone + 1);
    std::lock_guard<std::mutex> params(paramsMutex);
    samplingRate = rate;
    digitalFilter.setSamplingRate(rateKHz.value);
    // Coefficients are recomputed only for an enabled filter. A disabled filter keeps the new rate
    // for later.
    if (digitalFilter.isEnabled()) {
        digitalFilter.computeFilterCoefficients();
    }
    return ret;
}

ErrorCodes_t MessageDispatcher::setFilterRatio(uint16_t filterRatioIdx) {
    // Sends only the index and changes no local state.
    if (filterRatioIdx >= filterRatiosArray.size()) {
        return ErrorValueOutOfRange;
    }
    return sendIndex(MsgFilterRatio, filterRatioIdx);
}

ErrorCodes_t MessageDispatcher::setUpsamplingRatio(uint16_t upsamplingRatioIdx) {
    if (upsamplingRatioIdx >= upsamplingRatiosArray.size()) {
        return ErrorValueOutOfRange;
    }
    return sendIndex(MsgUpsamplingRatio, upsamplingRatioIdx);
}

ErrorCodes_t MessageDispatcher::setDigitalFilter(double cutoffKHz, bool lowPass, bool enabled) {
    // Held under paramsMutex like the other parameter changes. The filter's own result is
    // returned.
    std::lock_guard<std::mutex> params(paramsMutex);
    return digitalFilter.setDigitalFilter(cutoffKHz, lowPass, enabled);
}
