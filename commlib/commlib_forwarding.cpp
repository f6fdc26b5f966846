// Every device operation of the front end: 0x30003 without a device, else the
// connected dispatcher's answer (the front end's "AccessResistance" names map to the
// dispatcher's "Resistance" ones).
#include "commlib.h"

#include "messagedispatcher.h"

namespace dvkCommLib {

ErrorCodes_t CommLib::ping() {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->ping();
}

ErrorCodes_t CommLib::abort() {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->abort();
}

ErrorCodes_t CommLib::resetFpga() {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->resetFpga();
}

ErrorCodes_t CommLib::resetChip(bool reset) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->resetChip(reset);
}

ErrorCodes_t CommLib::getNextMessage(RxOutput_t& rxOutput) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->getNextMessage(rxOutput);
}

ErrorCodes_t CommLib::turnVoltageStimulusOn(bool on) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->turnVoltageStimulusOn(on);
}

ErrorCodes_t CommLib::turnCurrentStimulusOn(bool on) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->turnCurrentStimulusOn(on);
}

ErrorCodes_t CommLib::turnVoltageReaderOn(bool on) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->turnVoltageReaderOn(on);
}

ErrorCodes_t CommLib::turnCurrentReaderOn(bool on) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->turnCurrentReaderOn(on);
}

ErrorCodes_t CommLib::setChannelsSources(short voltageSourcesIdx, short currentSourcesIdx) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->setChannelsSources(voltageSourcesIdx, currentSourcesIdx);
}

ErrorCodes_t CommLib::setVoltageHoldTuner(unsigned short channelIdx, Measurement voltage) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->setVoltageHoldTuner(channelIdx, voltage);
}

ErrorCodes_t CommLib::setCurrentHoldTuner(unsigned short channelIdx, Measurement current) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->setCurrentHoldTuner(channelIdx, current);
}

ErrorCodes_t CommLib::turnOnLsbNoise(bool flag) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->turnOnLsbNoise(flag);
}

ErrorCodes_t CommLib::setVCCurrentRange(unsigned short currentRangeIdx) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->setVCCurrentRange(currentRangeIdx);
}

ErrorCodes_t CommLib::setCCCurrentRange(unsigned short currentRangeIdx) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->setCCCurrentRange(currentRangeIdx);
}

ErrorCodes_t CommLib::setVCVoltageRange(unsigned short voltageRangeIdx) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->setVCVoltageRange(voltageRangeIdx);
}

ErrorCodes_t CommLib::setCCVoltageRange(unsigned short voltageRangeIdx) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->setCCVoltageRange(voltageRangeIdx);
}

ErrorCodes_t CommLib::setSamplingRate(unsigned short samplingRateIdx) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->setSamplingRate(samplingRateIdx);
}

ErrorCodes_t CommLib::setFilterRatio(unsigned short filterRatioIdx) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->setFilterRatio(filterRatioIdx);
}

ErrorCodes_t CommLib::setUpsamplingRatio(unsigned short upsamplingRatioIdx) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->setUpsamplingRatio(upsamplingRatioIdx);
}

ErrorCodes_t CommLib::setDigitalFilter(double cutoffFrequency, bool lowPassFlag, bool activeFlag) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->setDigitalFilter(cutoffFrequency, lowPassFlag, activeFlag);
}

ErrorCodes_t CommLib::digitalOffsetCompensation(unsigned short channelIdx) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->digitalOffsetCompensation(channelIdx);
}

ErrorCodes_t CommLib::digitalOffsetCompensationOverride(unsigned short channelIdx, Measurement value) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->digitalOffsetCompensationOverride(channelIdx, value);
}

ErrorCodes_t CommLib::digitalOffsetCompensationInquiry(unsigned short channelIdx) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->digitalOffsetCompensationInquiry(channelIdx);
}

ErrorCodes_t CommLib::resetDigitalOffsetCompensation(bool reset) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->resetDigitalOffsetCompensation(reset);
}

ErrorCodes_t CommLib::setVcCurrentOffsetDelta(unsigned short channelIdx, Measurement value) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->setVcCurrentOffsetDelta(channelIdx, value);
}

ErrorCodes_t CommLib::setCcVoltageOffsetDelta(unsigned short channelIdx, Measurement value) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->setCcVoltageOffsetDelta(channelIdx, value);
}

ErrorCodes_t CommLib::zap(Measurement duration, unsigned short channelIdx) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->zap(duration, channelIdx);
}

ErrorCodes_t CommLib::setVoltageStimulusLpf(unsigned short filterIdx) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->setVoltageStimulusLpf(filterIdx);
}

ErrorCodes_t CommLib::setCurrentStimulusLpf(unsigned short filterIdx) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->setCurrentStimulusLpf(filterIdx);
}

ErrorCodes_t CommLib::enableStimulus(unsigned short channelIdx, bool on) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->enableStimulus(channelIdx, on);
}

ErrorCodes_t CommLib::turnLedOn(unsigned short ledIndex, bool on) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->turnLedOn(ledIndex, on);
}

ErrorCodes_t CommLib::setSlave(bool on) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->setSlave(on);
}

ErrorCodes_t CommLib::setConstantSwitches() {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->setConstantSwitches();
}

ErrorCodes_t CommLib::setCompensationsChannel(unsigned short channelIdx) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->setCompensationsChannel(channelIdx);
}

ErrorCodes_t CommLib::turnVoltageCompensationsOn(bool on) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->turnVoltageCompensationsOn(on);
}

ErrorCodes_t CommLib::turnCurrentCompensationsOn(bool on) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->turnCurrentCompensationsOn(on);
}

ErrorCodes_t CommLib::turnPipetteCompensationOn(bool on) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->turnPipetteCompensationOn(on);
}

ErrorCodes_t CommLib::turnCCPipetteCompensationOn(bool on) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->turnCCPipetteCompensationOn(on);
}

ErrorCodes_t CommLib::turnMembraneCompensationOn(bool on) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->turnMembraneCompensationOn(on);
}

ErrorCodes_t CommLib::turnAccessResistanceCompensationOn(bool on) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->turnResistanceCompensationOn(on);
}

ErrorCodes_t CommLib::turnAccessResistanceCorrectionOn(bool on) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->turnResistanceCorrectionOn(on);
}

ErrorCodes_t CommLib::turnAccessResistancePredictionOn(bool on) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->turnResistancePredictionOn(on);
}

ErrorCodes_t CommLib::turnLeakConductanceCompensationOn(bool on) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->turnLeakConductanceCompensationOn(on);
}

ErrorCodes_t CommLib::turnBridgeBalanceCompensationOn(bool on) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->turnBridgeBalanceCompensationOn(on);
}

ErrorCodes_t CommLib::setPipetteCompensationOptions(unsigned short optionIdx) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->setPipetteCompensationOptions(optionIdx);
}

ErrorCodes_t CommLib::setCCPipetteCompensationOptions(unsigned short optionIdx) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->setCCPipetteCompensationOptions(optionIdx);
}

ErrorCodes_t CommLib::setMembraneCompensationOptions(unsigned short optionIdx) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->setMembraneCompensationOptions(optionIdx);
}

ErrorCodes_t CommLib::setAccessResistanceCompensationOptions(unsigned short optionIdx) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->setResistanceCompensationOptions(optionIdx);
}

ErrorCodes_t CommLib::setAccessResistanceCorrectionOptions(unsigned short optionIdx) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->setResistanceCorrectionOptions(optionIdx);
}

ErrorCodes_t CommLib::setAccessResistancePredictionOptions(unsigned short optionIdx) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->setResistancePredictionOptions(optionIdx);
}

ErrorCodes_t CommLib::setLeakConductanceCompensationOptions(unsigned short optionIdx) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->setLeakConductanceCompensationOptions(optionIdx);
}

ErrorCodes_t CommLib::setBridgeBalanceCompensationOptions(unsigned short optionIdx) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->setBridgeBalanceCompensationOptions(optionIdx);
}

ErrorCodes_t CommLib::setPipetteCapacitance(Measurement value) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->setPipetteCapacitance(value);
}

ErrorCodes_t CommLib::setCCPipetteCapacitance(Measurement value) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->setCCPipetteCapacitance(value);
}

ErrorCodes_t CommLib::setMembraneCapacitance(Measurement value) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->setMembraneCapacitance(value);
}

ErrorCodes_t CommLib::setAccessResistance(Measurement value) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->setAccessResistance(value);
}

ErrorCodes_t CommLib::setAccessResistanceCorrectionPercentage(Measurement value) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->setResistanceCorrectionPercentage(value);
}

ErrorCodes_t CommLib::setAccessResistanceCorrectionLag(Measurement value) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->setResistanceCorrectionLag(value);
}

ErrorCodes_t CommLib::setAccessResistancePredictionPercentage(Measurement value) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->setResistancePredictionPercentage(value);
}

ErrorCodes_t CommLib::setAccessResistancePredictionBandwidthGain(Measurement value) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->setResistancePredictionBandwidthGain(value);
}

ErrorCodes_t CommLib::setAccessResistancePredictionTau(Measurement value) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->setResistancePredictionTau(value);
}

ErrorCodes_t CommLib::setLeakConductance(Measurement value) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->setLeakConductance(value);
}

ErrorCodes_t CommLib::setBridgeBalanceResistance(Measurement value) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->setBridgeBalanceResistance(value);
}

ErrorCodes_t CommLib::getChannelsNumber(unsigned int& currentChannelsNumber, unsigned int& voltageChannelsNumber) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->getChannelsNumber(currentChannelsNumber, voltageChannelsNumber);
}

ErrorCodes_t CommLib::getAvailableChannelsSources(ChannelSources_t& voltageSourcesIdxs, ChannelSources_t& currentSourcesIdxs) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->getAvailableChannelsSources(voltageSourcesIdxs, currentSourcesIdxs);
}

ErrorCodes_t CommLib::hasVoltageHoldTuner() {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->hasVoltageHoldTuner();
}

ErrorCodes_t CommLib::hasCurrentHoldTuner() {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->hasCurrentHoldTuner();
}

ErrorCodes_t CommLib::getVCCurrentRanges(std::vector<RangedMeasurement_t>& currentRanges) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->getVCCurrentRanges(currentRanges);
}

ErrorCodes_t CommLib::getCCCurrentRanges(std::vector<RangedMeasurement_t>& currentRanges) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->getCCCurrentRanges(currentRanges);
}

ErrorCodes_t CommLib::getVCVoltageRanges(std::vector<RangedMeasurement_t>& voltageRanges) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->getVCVoltageRanges(voltageRanges);
}

ErrorCodes_t CommLib::getCCVoltageRanges(std::vector<RangedMeasurement_t>& voltageRanges) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->getCCVoltageRanges(voltageRanges);
}

ErrorCodes_t CommLib::getVCCurrentRange(RangedMeasurement_t& currentRange) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->getVCCurrentRange(currentRange);
}

ErrorCodes_t CommLib::getCCCurrentRange(RangedMeasurement_t& currentRange) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->getCCCurrentRange(currentRange);
}

ErrorCodes_t CommLib::getVCVoltageRange(RangedMeasurement_t& voltageRange) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->getVCVoltageRange(voltageRange);
}

ErrorCodes_t CommLib::getCCVoltageRange(RangedMeasurement_t& voltageRange) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->getCCVoltageRange(voltageRange);
}

ErrorCodes_t CommLib::getSamplingRates(std::vector<Measurement>& samplingRates) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->getSamplingRates(samplingRates);
}

ErrorCodes_t CommLib::getRealSamplingRates(std::vector<Measurement>& samplingRates) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->getRealSamplingRates(samplingRates);
}

ErrorCodes_t CommLib::getFilterRatios(std::vector<Measurement>& filterRatios) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->getFilterRatios(filterRatios);
}

ErrorCodes_t CommLib::getUpsamplingRatios(std::vector<Measurement>& upsamplingRatios) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->getUpsamplingRatios(upsamplingRatios);
}

ErrorCodes_t CommLib::getVoltageProtocolRange(unsigned int rangeIdx, RangedMeasurement_t& voltageProtocolRange) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->getVoltageProtocolRange(rangeIdx, voltageProtocolRange);
}

ErrorCodes_t CommLib::getCurrentProtocolRange(unsigned int rangeIdx, RangedMeasurement_t& currentProtocolRange) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->getCurrentProtocolRange(rangeIdx, currentProtocolRange);
}

ErrorCodes_t CommLib::getTimeProtocolRange(RangedMeasurement_t& timeProtocolRange) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->getTimeProtocolRange(timeProtocolRange);
}

ErrorCodes_t CommLib::getFrequencyProtocolRange(RangedMeasurement_t& frequencyProtocolRange) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->getFrequencyProtocolRange(frequencyProtocolRange);
}

ErrorCodes_t CommLib::getMaxOutputTriggers(unsigned int& maxTriggersNum) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->getMaxOutputTriggers(maxTriggersNum);
}

ErrorCodes_t CommLib::getOutputTriggersNum(unsigned int& triggersNum) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->getOutputTriggersNum(triggersNum);
}

ErrorCodes_t CommLib::getMaxProtocolItems(unsigned int& maxItemsNum) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->getMaxProtocolItems(maxItemsNum);
}

ErrorCodes_t CommLib::hasProtocolStep() {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->hasProtocolStep();
}

ErrorCodes_t CommLib::hasProtocolRamp() {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->hasProtocolRamp();
}

ErrorCodes_t CommLib::hasProtocolSin() {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->hasProtocolSin();
}

ErrorCodes_t CommLib::getVoltageStimulusLpfs(std::vector<std::string>& filterOptions) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->getVoltageStimulusLpfs(filterOptions);
}

ErrorCodes_t CommLib::getCurrentStimulusLpfs(std::vector<std::string>& filterOptions) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->getCurrentStimulusLpfs(filterOptions);
}

ErrorCodes_t CommLib::getLedsNumber(unsigned short& ledsNumber) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->getLedsNumber(ledsNumber);
}

ErrorCodes_t CommLib::getLedsColors(std::vector<unsigned int>& ledsColors) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->getLedsColors(ledsColors);
}

ErrorCodes_t CommLib::hasSlaveModality() {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->hasSlaveModality();
}

ErrorCodes_t CommLib::multimeterStuckHazard(bool& stuckHazardFlag) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->multimeterStuckHazard(stuckHazardFlag);
}

ErrorCodes_t CommLib::getClampingModalities(std::vector<unsigned short>& clampingModalities) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->getClampingModalities(clampingModalities);
}

ErrorCodes_t CommLib::hasPipetteCompensation() {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->hasPipetteCompensation();
}

ErrorCodes_t CommLib::hasCCPipetteCompensation() {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->hasCCPipetteCompensation();
}

ErrorCodes_t CommLib::hasMembraneCompensation() {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->hasMembraneCompensation();
}

ErrorCodes_t CommLib::hasAccessResistanceCompensation() {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->hasResistanceCompensation();
}

ErrorCodes_t CommLib::hasAccessResistanceCorrection() {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->hasResistanceCorrection();
}

ErrorCodes_t CommLib::hasAccessResistancePrediction() {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->hasResistancePrediction();
}

ErrorCodes_t CommLib::hasLeakConductanceCompensation() {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->hasLeakConductanceCompensation();
}

ErrorCodes_t CommLib::hasBridgeBalanceCompensation() {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->hasBridgeBalanceCompensation();
}

ErrorCodes_t CommLib::getPipetteCompensationOptions(std::vector<std::string>& options) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->getPipetteCompensationOptions(options);
}

ErrorCodes_t CommLib::getCCPipetteCompensationOptions(std::vector<std::string>& options) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->getCCPipetteCompensationOptions(options);
}

ErrorCodes_t CommLib::getMembraneCompensationOptions(std::vector<std::string>& options) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->getMembraneCompensationOptions(options);
}

ErrorCodes_t CommLib::getAccessResistanceCompensationOptions(std::vector<std::string>& options) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->getResistanceCompensationOptions(options);
}

ErrorCodes_t CommLib::getAccessResistanceCorrectionOptions(std::vector<std::string>& options) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->getResistanceCorrectionOptions(options);
}

ErrorCodes_t CommLib::getAccessResistancePredictionOptions(std::vector<std::string>& options) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->getResistancePredictionOptions(options);
}

ErrorCodes_t CommLib::getLeakConductanceCompensationOptions(std::vector<std::string>& options) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->getLeakConductanceCompensationOptions(options);
}

ErrorCodes_t CommLib::getBridgeBalanceCompensationOptions(std::vector<std::string>& options) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->getBridgeBalanceCompensationOptions(options);
}

ErrorCodes_t CommLib::getLiquidJunctionControl(CompensationControl_t& control) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->getLiquidJunctionControl(control);
}

ErrorCodes_t CommLib::getPipetteCapacitanceControl(CompensationControl_t& control) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->getPipetteCapacitanceControl(control);
}

ErrorCodes_t CommLib::getCCPipetteCapacitanceControl(CompensationControl_t& control) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->getCCPipetteCapacitanceControl(control);
}

ErrorCodes_t CommLib::getMembraneCapacitanceControl(CompensationControl_t& control) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->getMembraneCapacitanceControl(control);
}

ErrorCodes_t CommLib::getAccessResistanceControl(CompensationControl_t& control) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->getAccessResistanceControl(control);
}

ErrorCodes_t CommLib::getResistanceCorrectionPercentageControl(CompensationControl_t& control) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->getResistanceCorrectionPercentageControl(control);
}

ErrorCodes_t CommLib::getResistanceCorrectionLagControl(CompensationControl_t& control) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->getResistanceCorrectionLagControl(control);
}

ErrorCodes_t CommLib::getResistancePredictionPercentageControl(CompensationControl_t& control) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->getResistancePredictionPercentageControl(control);
}

ErrorCodes_t CommLib::getResistancePredictionBandwidthGainControl(CompensationControl_t& control) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->getResistancePredictionBandwidthGainControl(control);
}

ErrorCodes_t CommLib::getResistancePredictionTauControl(CompensationControl_t& control) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->getResistancePredictionTauControl(control);
}

ErrorCodes_t CommLib::getLeakConductanceControl(CompensationControl_t& control) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->getLeakConductanceControl(control);
}

ErrorCodes_t CommLib::getBridgeBalanceResistanceControl(CompensationControl_t& control) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->getBridgeBalanceResistanceControl(control);
}

ErrorCodes_t CommLib::getSwitchesStatus(std::vector<unsigned short>& words, std::vector<std::vector<std::string>>& names) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->getSwitchesStatus(words, names);
}

ErrorCodes_t CommLib::singleSwitchDebug(unsigned short wordIdx, unsigned short bitIdx, bool flag) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->singleSwitchDebug(wordIdx, bitIdx, flag);
}

ErrorCodes_t CommLib::multiSwitchDebug(std::vector<unsigned short> words) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->multiSwitchDebug(words);
}

ErrorCodes_t CommLib::singleRegisterDebug(unsigned short index, unsigned short value) {
    if (messageDispatcher == nullptr) {
        return ErrorDeviceNotConnected;
    }
    return messageDispatcher->singleRegisterDebug(index, value);
}

} // namespace dvkCommLib
