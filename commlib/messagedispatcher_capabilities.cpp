// Capability queries: copies of the tables the model constructor filled.
#include "messagedispatcher.h"

using namespace dvkCommLib;

// Turns a model's declaration flag into the answer of a has... query: Success when the feature is
// declared, ErrorFeatureNotImplemented otherwise. Callers test the return code, not a bool.
static ErrorCodes_t offered(bool flag) {
    return flag ? Success : ErrorFeatureNotImplemented;
}

// Copies a whole table or a single value into the caller's output without taking the parameter
// lock, and returns Success in every case. An empty table gives an empty output.
template <class T>
static ErrorCodes_t copied(T& out, const T& table) {
    out = table;
    return Success;
}

// The ranges in force change under the parameter lock.
template <class T>
static ErrorCodes_t copiedLocked(std::mutex& lock, T& out, const T& value) {
    // The guard holds paramsMutex for the whole assignment, so a caller never sees a range that a
    // concurrent range change has written only in part.
    std::lock_guard<std::mutex> guard(lock);
    out = value;
    return Success;
}

// Both counts are written together and no connection is needed. Other code sizes its per-channel
// state by currentChannelsNum.
ErrorCodes_t MessageDispatcher::getChannelsNumber(unsigned int& currentChannels, unsigned int& voltageChannels) {
    currentChannels = currentChannelsNum;
    voltageChannels = voltageChannelsNum;
    return Success;
}

ErrorCodes_t MessageDispatcher::getAvailableChannelsSources(ChannelSources_t& voltageSources,
                                                           ChannelSources_t& currentSources) {
    voltageSources = availableVoltageSources;
    currentSources = availableCurrentSources;
    return Success;
}

ErrorCodes_t MessageDispatcher::hasVoltageHoldTuner() { return offered(voltageHoldTunerImplemented); }
ErrorCodes_t MessageDispatcher::hasCurrentHoldTuner() { return offered(currentHoldTunerImplemented); }

// The positions in this table are the rangeIdx values that getCurrentProtocolRange accepts.
ErrorCodes_t MessageDispatcher::getVCCurrentRanges(std::vector<RangedMeasurement_t>& ranges) {
    return copied(ranges, vcCurrentRangesArray);
}

// The positions in this table are the rangeIdx values that getCurrentProtocolRange accepts.
ErrorCodes_t MessageDispatcher::getCCCurrentRanges(std::vector<RangedMeasurement_t>& ranges) {
    return copied(ranges, ccCurrentRangesArray);
}

// The positions in this table are the rangeIdx values that getVoltageProtocolRange accepts.
ErrorCodes_t MessageDispatcher::getVCVoltageRanges(std::vector<RangedMeasurement_t>& ranges) {
    return copied(ranges, vcVoltageRangesArray);
}

ErrorCodes_t MessageDispatcher::getCCVoltageRanges(std::vector<RangedMeasurement_t>& ranges) {
    return copied(ranges, ccVoltageRangesArray);
}

// Returns the range now in force, not the table of ranges. It is read under paramsMutex like the
// other three getters below.
ErrorCodes_t MessageDispatcher::getVCCurrentRange(RangedMeasurement_t& range) {
    return copiedLocked(paramsMutex, range, vcCurrentRange);
}

ErrorCodes_t MessageDispatcher::getCCCurrentRange(RangedMeasurement_t& range) {
    return copiedLocked(paramsMutex, range, ccCurrentRange);
}

ErrorCodes_t MessageDispatcher::getVCVoltageRange(RangedMeasurement_t& range) {
    return copiedLocked(paramsMutex, range, vcVoltageRange);
}

ErrorCodes_t MessageDispatcher::getCCVoltageRange(RangedMeasurement_t& range) {
    return copiedLocked(paramsMutex, range, ccVoltageRange);
}

ErrorCodes_t MessageDispatcher::getSamplingRates(std::vector<Measurement>& rates) {
    return copied(rates, samplingRatesArray);
}

ErrorCodes_t MessageDispatcher::getRealSamplingRates(std::vector<Measurement>& rates) {
    return copied(rates, realSamplingRatesArray);
}

ErrorCodes_t MessageDispatcher::getFilterRatios(std::vector<Measurement>& ratios) {
    return copied(ratios, filterRatiosArray);
}

ErrorCodes_t MessageDispatcher::getUpsamplingRatios(std::vector<Measurement>& ratios) {
    return copied(ratios, upsamplingRatiosArray);
}

// Limits of protocol values for one range, in that range's prefix.
static ErrorCodes_t protocolRange(unsigned int idx, const std::vector<double>& min, const std::vector<double>& max,
                                  const std::vector<double>& step,
                                  const std::vector<RangedMeasurement_t>& ranges, const char* unit,
                                  RangedMeasurement_t& out) {
    // All four tables need an entry at idx. For example, three min entries and idx 3 give
    // ErrorValueOutOfRange, and out is left unchanged.
    if (idx >= min.size() || idx >= max.size() || idx >= step.size() || idx >= ranges.size()) {
        return ErrorValueOutOfRange;
    }
    // The limits are held with no prefix. convertValue restates them in the prefix of range idx,
    // so protocol values match the readings of that range.
    RangedMeasurement_t r{min[idx], max[idx], step[idx], UnitPfxNone, unit};
    r.convertValue(ranges[idx].prefix);
    // out is assigned only after every check has passed.
    out = r;
    return Success;
}

ErrorCodes_t MessageDispatcher::getVoltageProtocolRange(unsigned int rangeIdx, RangedMeasurement_t& range) {
    return protocolRange(rangeIdx, voltageProtocolMin, voltageProtocolMax, voltageProtocolStep, vcVoltageRangesArray,
                         "V", range);
}

ErrorCodes_t MessageDispatcher::getCurrentProtocolRange(unsigned int rangeIdx, RangedMeasurement_t& range) {
    return protocolRange(rangeIdx, currentProtocolMin, currentProtocolMax, currentProtocolStep, ccCurrentRangesArray,
                         "A", range);
}

// Time and frequency limits do not depend on a range, so they are returned with no prefix
// conversion.
ErrorCodes_t MessageDispatcher::getTimeProtocolRange(RangedMeasurement_t& range) {
    range = RangedMeasurement_t{timeProtocolMin, timeProtocolMax, timeProtocolStep, UnitPfxNone, "s"};
    return Success;
}

ErrorCodes_t MessageDispatcher::getFrequencyProtocolRange(RangedMeasurement_t& range) {
    range = RangedMeasurement_t{frequencyProtocolMin, frequencyProtocolMax, frequencyProtocolStep, UnitPfxNone, "Hz"};
    return Success;
}

ErrorCodes_t MessageDispatcher::getMaxOutputTriggers(unsigned int& maxTriggers) {
    return copied(maxTriggers, maxOutputTriggers);
}

ErrorCodes_t MessageDispatcher::getOutputTriggersNum(unsigned int& triggersNum) {
    return copied(triggersNum, outputTriggersNum);
}

ErrorCodes_t MessageDispatcher::getMaxProtocolItems(unsigned int& maxItems) {
    return copied(maxItems, maxProtocolItems);
}

ErrorCodes_t MessageDispatcher::hasProtocolStep() { return offered(protocolStepImplemented); }
ErrorCodes_t MessageDispatcher::hasProtocolRamp() { return offered(protocolRampImplemented); }
ErrorCodes_t MessageDispatcher::hasProtocolSin() { return offered(protocolSinImplemented); }

ErrorCodes_t MessageDispatcher::getClampingModalities(std::vector<uint16_t>& modalities) {
    return copied(modalities, clampingModalities);
}

ErrorCodes_t MessageDispatcher::multimeterStuckHazard(bool& stuckHazardFlag) {
    return copied(stuckHazardFlag, multimeterStuckHazardFlag);
}

ErrorCodes_t MessageDispatcher::getVoltageStimulusLpfs(std::vector<std::string>& filters) {
    return copied(filters, voltageStimulusLpfs);
}

ErrorCodes_t MessageDispatcher::getCurrentStimulusLpfs(std::vector<std::string>& filters) {
    return copied(filters, currentStimulusLpfs);
}

// The count is the size of the colour table, narrowed to unsigned short. getLedsColors returns the
// same entries in the same order.
ErrorCodes_t MessageDispatcher::getLedsNumber(unsigned short& ledsNumber) {
    ledsNumber = static_cast<unsigned short>(ledsColors.size());
    return Success;
}

ErrorCodes_t MessageDispatcher::getLedsColors(std::vector<unsigned int>& colors) {
    // assign replaces whatever the caller's vector held; it does not append.
    colors.assign(ledsColors.begin(), ledsColors.end());
    return Success;
}

ErrorCodes_t MessageDispatcher::hasSlaveModality() { return offered(slaveModality); }

// Unlike the has... queries, this getter tests implemented and also copies the control. On
// ErrorFeatureNotImplemented, control is left unchanged.
ErrorCodes_t MessageDispatcher::getLiquidJunctionControl(CompensationControl_t& control) {
    if (!liquidJunctionControl.implemented) {
        return ErrorFeatureNotImplemented;
    }
    control = liquidJunctionControl;
    return Success;
}
