// Capability queries: copies of the tables the model constructor filled.
#include "messagedispatcher.h"

using namespace dvkCommLib;

static ErrorCodes_t offered(bool flag) {
    return flag ? Success : ErrorFeatureNotImplemented;
}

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

ErrorCodes_t MessageDispatcher::getVCCurrentRanges(std::vector<RangedMeasurement_t>& ranges) {
    ranges = vcCurrentRangesArray;
    return Success;
}

ErrorCodes_t MessageDispatcher::getCCCurrentRanges(std::vector<RangedMeasurement_t>& ranges) {
    ranges = ccCurrentRangesArray;
    return Success;
}

ErrorCodes_t MessageDispatcher::getVCVoltageRanges(std::vector<RangedMeasurement_t>& ranges) {
    ranges = vcVoltageRangesArray;
    return Success;
}

ErrorCodes_t MessageDispatcher::getCCVoltageRanges(std::vector<RangedMeasurement_t>& ranges) {
    ranges = ccVoltageRangesArray;
    return Success;
}

// The ranges in force change under the parameter lock.
ErrorCodes_t MessageDispatcher::getVCCurrentRange(RangedMeasurement_t& range) {
    std::lock_guard<std::mutex> params(paramsMutex);
    range = vcCurrentRange;
    return Success;
}

ErrorCodes_t MessageDispatcher::getCCCurrentRange(RangedMeasurement_t& range) {
    std::lock_guard<std::mutex> params(paramsMutex);
    range = ccCurrentRange;
    return Success;
}

ErrorCodes_t MessageDispatcher::getVCVoltageRange(RangedMeasurement_t& range) {
    std::lock_guard<std::mutex> params(paramsMutex);
    range = vcVoltageRange;
    return Success;
}

ErrorCodes_t MessageDispatcher::getCCVoltageRange(RangedMeasurement_t& range) {
    std::lock_guard<std::mutex> params(paramsMutex);
    range = ccVoltageRange;
    return Success;
}

ErrorCodes_t MessageDispatcher::getSamplingRates(std::vector<Measurement>& rates) {
    rates = samplingRatesArray;
    return Success;
}

ErrorCodes_t MessageDispatcher::getRealSamplingRates(std::vector<Measurement>& rates) {
    rates = realSamplingRatesArray;
    return Success;
}

ErrorCodes_t MessageDispatcher::getFilterRatios(std::vector<Measurement>& ratios) {
    ratios = filterRatiosArray;
    return Success;
}

ErrorCodes_t MessageDispatcher::getUpsamplingRatios(std::vector<Measurement>& ratios) {
    ratios = upsamplingRatiosArray;
    return Success;
}

// Limits of protocol values for one range, in that range's prefix.
static ErrorCodes_t protocolRange(unsigned int idx, const std::vector<double>& min, const std::vector<double>& max,
                                  const std::vector<double>& step,
                                  const std::vector<RangedMeasurement_t>& ranges, const char* unit,
                                  RangedMeasurement_t& out) {
    if (idx >= min.size() || idx >= max.size() || idx >= step.size() || idx >= ranges.size()) {
        return ErrorValueOutOfRange;
    }
    RangedMeasurement_t r{min[idx], max[idx], step[idx], UnitPfxNone, unit};
    r.convertValue(ranges[idx].prefix);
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

ErrorCodes_t MessageDispatcher::getTimeProtocolRange(RangedMeasurement_t& range) {
    range = RangedMeasurement_t{timeProtocolMin, timeProtocolMax, timeProtocolStep, UnitPfxNone, "s"};
    return Success;
}

ErrorCodes_t MessageDispatcher::getFrequencyProtocolRange(RangedMeasurement_t& range) {
    range = RangedMeasurement_t{frequencyProtocolMin, frequencyProtocolMax, frequencyProtocolStep, UnitPfxNone, "Hz"};
    return Success;
}

ErrorCodes_t MessageDispatcher::getMaxOutputTriggers(unsigned int& maxTriggers) {
    maxTriggers = maxOutputTriggers;
    return Success;
}

ErrorCodes_t MessageDispatcher::getOutputTriggersNum(unsigned int& triggersNum) {
    triggersNum = outputTriggersNum;
    return Success;
}

ErrorCodes_t MessageDispatcher::getMaxProtocolItems(unsigned int& maxItems) {
    maxItems = maxProtocolItems;
    return Success;
}

ErrorCodes_t MessageDispatcher::hasProtocolStep() { return offered(protocolStepImplemented); }
ErrorCodes_t MessageDispatcher::hasProtocolRamp() { return offered(protocolRampImplemented); }
ErrorCodes_t MessageDispatcher::hasProtocolSin() { return offered(protocolSinImplemented); }

ErrorCodes_t MessageDispatcher::getClampingModalities(std::vector<uint16_t>& modalities) {
    modalities = clampingModalities;
    return Success;
}

ErrorCodes_t MessageDispatcher::multimeterStuckHazard(bool& stuckHazardFlag) {
    stuckHazardFlag = multimeterStuckHazardFlag;
    return Success;
}

ErrorCodes_t MessageDispatcher::getVoltageStimulusLpfs(std::vector<std::string>& filters) {
    filters = voltageStimulusLpfs;
    return Success;
}

ErrorCodes_t MessageDispatcher::getCurrentStimulusLpfs(std::vector<std::string>& filters) {
    filters = currentStimulusLpfs;
    return Success;
}

ErrorCodes_t MessageDispatcher::getLedsNumber(unsigned short& ledsNumber) {
    ledsNumber = ledsNum;
    return Success;
}

ErrorCodes_t MessageDispatcher::getLedsColors(std::vector<unsigned int>& colors) {
    colors.assign(ledsColors.begin(), ledsColors.end());
    return Success;
}

ErrorCodes_t MessageDispatcher::hasSlaveModality() { return offered(slaveModality); }

ErrorCodes_t MessageDispatcher::getLiquidJunctionControl(CompensationControl_t& control) {
    if (!liquidJunctionControl.implemented) {
        return ErrorFeatureNotImplemented;
    }
    control = liquidJunctionControl;
    return Success;
}
