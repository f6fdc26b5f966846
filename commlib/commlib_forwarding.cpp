// Every device operation of the front end: 0x30003 without a device, else the
// connected dispatcher's answer (the front end's "AccessResistance" names map to the
// dispatcher's "Resistance" ones).
#include "commlib.h"

#include "commlibforward.h"
#include "messagedispatcher.h"

namespace dvkCommLib {

// Each body is a single FORWARD of the same-named call on the dispatcher, arguments in the order
// received; the exceptions are the renamed members noted below.
ErrorCodes_t CommLib::ping() { FORWARD(ping()); }

ErrorCodes_t CommLib::abort() { FORWARD(abort()); }

ErrorCodes_t CommLib::resetFpga() { FORWARD(resetFpga()); }

ErrorCodes_t CommLib::resetChip(bool reset) { FORWARD(resetChip(reset)); }

// rxOutput reaches the dispatcher by reference; the dispatcher fills it.
ErrorCodes_t CommLib::getNextMessage(RxOutput_t& rxOutput) { FORWARD(getNextMessage(rxOutput)); }

ErrorCodes_t CommLib::turnVoltageStimulusOn(bool on) { FORWARD(turnVoltageStimulusOn(on)); }

ErrorCodes_t CommLib::turnCurrentStimulusOn(bool on) { FORWARD(turnCurrentStimulusOn(on)); }

ErrorCodes_t CommLib::turnVoltageReaderOn(bool on) { FORWARD(turnVoltageReaderOn(on)); }

ErrorCodes_t CommLib::turnCurrentReaderOn(bool on) { FORWARD(turnCurrentReaderOn(on)); }

// The signed indices pass through without any range check in this layer.
ErrorCodes_t CommLib::setChannelsSources(short voltageSourcesIdx, short currentSourcesIdx) { FORWARD(setChannelsSources(voltageSourcesIdx, currentSourcesIdx)); }

ErrorCodes_t CommLib::setVoltageHoldTuner(unsigned short channelIdx, Measurement voltage) { FORWARD(setVoltageHoldTuner(channelIdx, voltage)); }

ErrorCodes_t CommLib::setCurrentHoldTuner(unsigned short channelIdx, Measurement current) { FORWARD(setCurrentHoldTuner(channelIdx, current)); }

ErrorCodes_t CommLib::turnOnLsbNoise(bool flag) { FORWARD(turnOnLsbNoise(flag)); }

ErrorCodes_t CommLib::setVCCurrentRange(unsigned short currentRangeIdx) { FORWARD(setVCCurrentRange(currentRangeIdx)); }

ErrorCodes_t CommLib::setCCCurrentRange(unsigned short currentRangeIdx) { FORWARD(setCCCurrentRange(currentRangeIdx)); }

ErrorCodes_t CommLib::setVCVoltageRange(unsigned short voltageRangeIdx) { FORWARD(setVCVoltageRange(voltageRangeIdx)); }

ErrorCodes_t CommLib::setCCVoltageRange(unsigned short voltageRangeIdx) { FORWARD(setCCVoltageRange(voltageRangeIdx)); }

ErrorCodes_t CommLib::setSamplingRate(unsigned short samplingRateIdx) { FORWARD(setSamplingRate(samplingRateIdx)); }

ErrorCodes_t CommLib::setFilterRatio(unsigned short filterRatioIdx) { FORWARD(setFilterRatio(filterRatioIdx)); }

ErrorCodes_t CommLib::setUpsamplingRatio(unsigned short upsamplingRatioIdx) { FORWARD(setUpsamplingRatio(upsamplingRatioIdx)); }

// cutoffFrequency is a plain double, handed on as is.
ErrorCodes_t CommLib::setDigitalFilter(double cutoffFrequency, bool lowPassFlag, bool activeFlag) { FORWARD(setDigitalFilter(cutoffFrequency, lowPassFlag, activeFlag)); }

ErrorCodes_t CommLib::digitalOffsetCompensation(unsigned short channelIdx) { FORWARD(digitalOffsetCompensation(channelIdx)); }

ErrorCodes_t CommLib::digitalOffsetCompensationOverride(unsigned short channelIdx, Measurement value) { FORWARD(digitalOffsetCompensationOverride(channelIdx, value)); }

ErrorCodes_t CommLib::digitalOffsetCompensationInquiry(unsigned short channelIdx) { FORWARD(digitalOffsetCompensationInquiry(channelIdx)); }

ErrorCodes_t CommLib::resetDigitalOffsetCompensation(bool reset) { FORWARD(resetDigitalOffsetCompensation(reset)); }

ErrorCodes_t CommLib::setVcCurrentOffsetDelta(unsigned short channelIdx, Measurement value) { FORWARD(setVcCurrentOffsetDelta(channelIdx, value)); }

ErrorCodes_t CommLib::setCcVoltageOffsetDelta(unsigned short channelIdx, Measurement value) { FORWARD(setCcVoltageOffsetDelta(channelIdx, value)); }

// The duration-then-channel order reaches the dispatcher unchanged.
ErrorCodes_t CommLib::zap(Measurement duration, unsigned short channelIdx) { FORWARD(zap(duration, channelIdx)); }

ErrorCodes_t CommLib::setVoltageStimulusLpf(unsigned short filterIdx) { FORWARD(setVoltageStimulusLpf(filterIdx)); }

ErrorCodes_t CommLib::setCurrentStimulusLpf(unsigned short filterIdx) { FORWARD(setCurrentStimulusLpf(filterIdx)); }

ErrorCodes_t CommLib::enableStimulus(unsigned short channelIdx, bool on) { FORWARD(enableStimulus(channelIdx, on)); }

ErrorCodes_t CommLib::turnLedOn(unsigned short ledIndex, bool on) { FORWARD(turnLedOn(ledIndex, on)); }

ErrorCodes_t CommLib::setSlave(bool on) { FORWARD(setSlave(on)); }

ErrorCodes_t CommLib::setConstantSwitches() { FORWARD(setConstantSwitches()); }

ErrorCodes_t CommLib::setCompensationsChannel(unsigned short channelIdx) { FORWARD(setCompensationsChannel(channelIdx)); }

ErrorCodes_t CommLib::turnVoltageCompensationsOn(bool on) { FORWARD(turnVoltageCompensationsOn(on)); }

ErrorCodes_t CommLib::turnCurrentCompensationsOn(bool on) { FORWARD(turnCurrentCompensationsOn(on)); }

ErrorCodes_t CommLib::turnPipetteCompensationOn(bool on) { FORWARD(turnPipetteCompensationOn(on)); }

ErrorCodes_t CommLib::turnCCPipetteCompensationOn(bool on) { FORWARD(turnCCPipetteCompensationOn(on)); }

ErrorCodes_t CommLib::turnMembraneCompensationOn(bool on) { FORWARD(turnMembraneCompensationOn(on)); }

// The first of the renamed members: the front end's AccessResistance prefix becomes Resistance on
// the dispatcher.
ErrorCodes_t CommLib::turnAccessResistanceCompensationOn(bool on) { FORWARD(turnResistanceCompensationOn(on)); }

ErrorCodes_t CommLib::turnAccessResistanceCorrectionOn(bool on) { FORWARD(turnResistanceCorrectionOn(on)); }

ErrorCodes_t CommLib::turnAccessResistancePredictionOn(bool on) { FORWARD(turnResistancePredictionOn(on)); }

ErrorCodes_t CommLib::turnLeakConductanceCompensationOn(bool on) { FORWARD(turnLeakConductanceCompensationOn(on)); }

ErrorCodes_t CommLib::turnBridgeBalanceCompensationOn(bool on) { FORWARD(turnBridgeBalanceCompensationOn(on)); }

ErrorCodes_t CommLib::setPipetteCompensationOptions(unsigned short optionIdx) { FORWARD(setPipetteCompensationOptions(optionIdx)); }

ErrorCodes_t CommLib::setCCPipetteCompensationOptions(unsigned short optionIdx) { FORWARD(setCCPipetteCompensationOptions(optionIdx)); }

ErrorCodes_t CommLib::setMembraneCompensationOptions(unsigned short optionIdx) { FORWARD(setMembraneCompensationOptions(optionIdx)); }

// The three option setters follow the same renaming as the three switches above.
ErrorCodes_t CommLib::setAccessResistanceCompensationOptions(unsigned short optionIdx) { FORWARD(setResistanceCompensationOptions(optionIdx)); }

ErrorCodes_t CommLib::setAccessResistanceCorrectionOptions(unsigned short optionIdx) { FORWARD(setResistanceCorrectionOptions(optionIdx)); }

ErrorCodes_t CommLib::setAccessResistancePredictionOptions(unsigned short optionIdx) { FORWARD(setResistancePredictionOptions(optionIdx)); }

ErrorCodes_t CommLib::setLeakConductanceCompensationOptions(unsigned short optionIdx) { FORWARD(setLeakConductanceCompensationOptions(optionIdx)); }

ErrorCodes_t CommLib::setBridgeBalanceCompensationOptions(unsigned short optionIdx) { FORWARD(setBridgeBalanceCompensationOptions(optionIdx)); }

ErrorCodes_t CommLib::setPipetteCapacitance(Measurement value) { FORWARD(setPipetteCapacitance(value)); }

ErrorCodes_t CommLib::setCCPipetteCapacitance(Measurement value) { FORWARD(setCCPipetteCapacitance(value)); }

ErrorCodes_t CommLib::setMembraneCapacitance(Measurement value) { FORWARD(setMembraneCapacitance(value)); }

// Not renamed: setAccessResistance has the same name on both sides.
ErrorCodes_t CommLib::setAccessResistance(Measurement value) { FORWARD(setAccessResistance(value)); }

// The four setters after setAccessResistance are renamed again, Correction and Prediction alike.
ErrorCodes_t CommLib::setAccessResistanceCorrectionPercentage(Measurement value) { FORWARD(setResistanceCorrectionPercentage(value)); }

ErrorCodes_t CommLib::setAccessResistanceCorrectionLag(Measurement value) { FORWARD(setResistanceCorrectionLag(value)); }

ErrorCodes_t CommLib::setAccessResistancePredictionPercentage(Measurement value) { FORWARD(setResistancePredictionPercentage(value)); }

ErrorCodes_t CommLib::setAccessResistancePredictionBandwidthGain(Measurement value) { FORWARD(setResistancePredictionBandwidthGain(value)); }

ErrorCodes_t CommLib::setAccessResistancePredictionTau(Measurement value) { FORWARD(setResistancePredictionTau(value)); }

ErrorCodes_t CommLib::setLeakConductance(Measurement value) { FORWARD(setLeakConductance(value)); }

ErrorCodes_t CommLib::setBridgeBalanceResistance(Measurement value) { FORWARD(setBridgeBalanceResistance(value)); }

ErrorCodes_t CommLib::getChannelsNumber(unsigned int& currentChannelsNumber, unsigned int& voltageChannelsNumber) { FORWARD(getChannelsNumber(currentChannelsNumber, voltageChannelsNumber)); }

ErrorCodes_t CommLib::getAvailableChannelsSources(ChannelSources_t& voltageSourcesIdxs, ChannelSources_t& currentSourcesIdxs) { FORWARD(getAvailableChannelsSources(voltageSourcesIdxs, currentSourcesIdxs)); }

ErrorCodes_t CommLib::hasVoltageHoldTuner() { FORWARD(hasVoltageHoldTuner()); }

ErrorCodes_t CommLib::hasCurrentHoldTuner() { FORWARD(hasCurrentHoldTuner()); }

ErrorCodes_t CommLib::getVCCurrentRanges(std::vector<RangedMeasurement_t>& currentRanges) { FORWARD(getVCCurrentRanges(currentRanges)); }

ErrorCodes_t CommLib::getCCCurrentRanges(std::vector<RangedMeasurement_t>& currentRanges) { FORWARD(getCCCurrentRanges(currentRanges)); }

ErrorCodes_t CommLib::getVCVoltageRanges(std::vector<RangedMeasurement_t>& voltageRanges) { FORWARD(getVCVoltageRanges(voltageRanges)); }

ErrorCodes_t CommLib::getCCVoltageRanges(std::vector<RangedMeasurement_t>& voltageRanges) { FORWARD(getCCVoltageRanges(voltageRanges)); }

ErrorCodes_t CommLib::getVCCurrentRange(RangedMeasurement_t& currentRange) { FORWARD(getVCCurrentRange(currentRange)); }

ErrorCodes_t CommLib::getCCCurrentRange(RangedMeasurement_t& currentRange) { FORWARD(getCCCurrentRange(currentRange)); }

ErrorCodes_t CommLib::getVCVoltageRange(RangedMeasurement_t& voltageRange) { FORWARD(getVCVoltageRange(voltageRange)); }

ErrorCodes_t CommLib::getCCVoltageRange(RangedMeasurement_t& voltageRange) { FORWARD(getCCVoltageRange(voltageRange)); }

ErrorCodes_t CommLib::getSamplingRates(std::vector<Measurement>& samplingRates) { FORWARD(getSamplingRates(samplingRates)); }

ErrorCodes_t CommLib::getRealSamplingRates(std::vector<Measurement>& samplingRates) { FORWARD(getRealSamplingRates(samplingRates)); }

ErrorCodes_t CommLib::getFilterRatios(std::vector<Measurement>& filterRatios) { FORWARD(getFilterRatios(filterRatios)); }

ErrorCodes_t CommLib::getUpsamplingRatios(std::vector<Measurement>& upsamplingRatios) { FORWARD(getUpsamplingRatios(upsamplingRatios)); }

ErrorCodes_t CommLib::getVoltageProtocolRange(unsigned int rangeIdx, RangedMeasurement_t& voltageProtocolRange) { FORWARD(getVoltageProtocolRange(rangeIdx, voltageProtocolRange)); }

ErrorCodes_t CommLib::getCurrentProtocolRange(unsigned int rangeIdx, RangedMeasurement_t& currentProtocolRange) { FORWARD(getCurrentProtocolRange(rangeIdx, currentProtocolRange)); }

ErrorCodes_t CommLib::getTimeProtocolRange(RangedMeasurement_t& timeProtocolRange) { FORWARD(getTimeProtocolRange(timeProtocolRange)); }

ErrorCodes_t CommLib::getFrequencyProtocolRange(RangedMeasurement_t& frequencyProtocolRange) { FORWARD(getFrequencyProtocolRange(frequencyProtocolRange)); }

ErrorCodes_t CommLib::getMaxOutputTriggers(unsigned int& maxTriggersNum) { FORWARD(getMaxOutputTriggers(maxTriggersNum)); }

ErrorCodes_t CommLib::getOutputTriggersNum(unsigned int& triggersNum) { FORWARD(getOutputTriggersNum(triggersNum)); }

ErrorCodes_t CommLib::getMaxProtocolItems(unsigned int& maxItemsNum) { FORWARD(getMaxProtocolItems(maxItemsNum)); }

ErrorCodes_t CommLib::hasProtocolStep() { FORWARD(hasProtocolStep()); }

ErrorCodes_t CommLib::hasProtocolRamp() { FORWARD(hasProtocolRamp()); }

ErrorCodes_t CommLib::hasProtocolSin() { FORWARD(hasProtocolSin()); }

ErrorCodes_t CommLib::getVoltageStimulusLpfs(std::vector<std::string>& filterOptions) { FORWARD(getVoltageStimulusLpfs(filterOptions)); }

ErrorCodes_t CommLib::getCurrentStimulusLpfs(std::vector<std::string>& filterOptions) { FORWARD(getCurrentStimulusLpfs(filterOptions)); }

ErrorCodes_t CommLib::getLedsNumber(unsigned short& ledsNumber) { FORWARD(getLedsNumber(ledsNumber)); }

ErrorCodes_t CommLib::getLedsColors(std::vector<unsigned int>& ledsColors) { FORWARD(getLedsColors(ledsColors)); }

ErrorCodes_t CommLib::hasSlaveModality() { FORWARD(hasSlaveModality()); }

ErrorCodes_t CommLib::multimeterStuckHazard(bool& stuckHazardFlag) { FORWARD(multimeterStuckHazard(stuckHazardFlag)); }

ErrorCodes_t CommLib::getClampingModalities(std::vector<unsigned short>& clampingModalities) { FORWARD(getClampingModalities(clampingModalities)); }

ErrorCodes_t CommLib::hasPipetteCompensation() { FORWARD(hasPipetteCompensation()); }

ErrorCodes_t CommLib::hasCCPipetteCompensation() { FORWARD(hasCCPipetteCompensation()); }

ErrorCodes_t CommLib::hasMembraneCompensation() { FORWARD(hasMembraneCompensation()); }

// The has-queries for compensation, correction and prediction are renamed the same way.
ErrorCodes_t CommLib::hasAccessResistanceCompensation() { FORWARD(hasResistanceCompensation()); }

ErrorCodes_t CommLib::hasAccessResistanceCorrection() { FORWARD(hasResistanceCorrection()); }

ErrorCodes_t CommLib::hasAccessResistancePrediction() { FORWARD(hasResistancePrediction()); }

ErrorCodes_t CommLib::hasLeakConductanceCompensation() { FORWARD(hasLeakConductanceCompensation()); }

ErrorCodes_t CommLib::hasBridgeBalanceCompensation() { FORWARD(hasBridgeBalanceCompensation()); }

ErrorCodes_t CommLib::getPipetteCompensationOptions(std::vector<std::string>& options) { FORWARD(getPipetteCompensationOptions(options)); }

ErrorCodes_t CommLib::getCCPipetteCompensationOptions(std::vector<std::string>& options) { FORWARD(getCCPipetteCompensationOptions(options)); }

ErrorCodes_t CommLib::getMembraneCompensationOptions(std::vector<std::string>& options) { FORWARD(getMembraneCompensationOptions(options)); }

// The option getters follow the same renaming.
ErrorCodes_t CommLib::getAccessResistanceCompensationOptions(std::vector<std::string>& options) { FORWARD(getResistanceCompensationOptions(options)); }

ErrorCodes_t CommLib::getAccessResistanceCorrectionOptions(std::vector<std::string>& options) { FORWARD(getResistanceCorrectionOptions(options)); }

ErrorCodes_t CommLib::getAccessResistancePredictionOptions(std::vector<std::string>& options) { FORWARD(getResistancePredictionOptions(options)); }

ErrorCodes_t CommLib::getLeakConductanceCompensationOptions(std::vector<std::string>& options) { FORWARD(getLeakConductanceCompensationOptions(options)); }

ErrorCodes_t CommLib::getBridgeBalanceCompensationOptions(std::vector<std::string>& options) { FORWARD(getBridgeBalanceCompensationOptions(options)); }

ErrorCodes_t CommLib::getLiquidJunctionControl(CompensationControl_t& control) { FORWARD(getLiquidJunctionControl(control)); }

ErrorCodes_t CommLib::getPipetteCapacitanceControl(CompensationControl_t& control) { FORWARD(getPipetteCapacitanceControl(control)); }

ErrorCodes_t CommLib::getCCPipetteCapacitanceControl(CompensationControl_t& control) { FORWARD(getCCPipetteCapacitanceControl(control)); }

ErrorCodes_t CommLib::getMembraneCapacitanceControl(CompensationControl_t& control) { FORWARD(getMembraneCapacitanceControl(control)); }

// Not renamed: getAccessResistanceControl has the same name on both sides.
ErrorCodes_t CommLib::getAccessResistanceControl(CompensationControl_t& control) { FORWARD(getAccessResistanceControl(control)); }

// Already Resistance-named on the front end, so this one and the four after it pass through
// unchanged.
ErrorCodes_t CommLib::getResistanceCorrectionPercentageControl(CompensationControl_t& control) { FORWARD(getResistanceCorrectionPercentageControl(control)); }

ErrorCodes_t CommLib::getResistanceCorrectionLagControl(CompensationControl_t& control) { FORWARD(getResistanceCorrectionLagControl(control)); }

ErrorCodes_t CommLib::getResistancePredictionPercentageControl(CompensationControl_t& control) { FORWARD(getResistancePredictionPercentageControl(control)); }

ErrorCodes_t CommLib::getResistancePredictionBandwidthGainControl(CompensationControl_t& control) { FORWARD(getResistancePredictionBandwidthGainControl(control)); }

ErrorCodes_t CommLib::getResistancePredictionTauControl(CompensationControl_t& control) { FORWARD(getResistancePredictionTauControl(control)); }

ErrorCodes_t CommLib::getLeakConductanceControl(CompensationControl_t& control) { FORWARD(getLeakConductanceControl(control)); }

ErrorCodes_t CommLib::getBridgeBalanceResistanceControl(CompensationControl_t& control) { FORWARD(getBridgeBalanceResistanceControl(control)); }

// Both outputs reach the dispatcher by reference.
ErrorCodes_t CommLib::getSwitchesStatus(std::vector<unsigned short>& words, std::vector<std::vector<std::string>>& names) { FORWARD(getSwitchesStatus(words, names)); }

ErrorCodes_t CommLib::singleSwitchDebug(unsigned short wordIdx, unsigned short bitIdx, bool flag) { FORWARD(singleSwitchDebug(wordIdx, bitIdx, flag)); }

// words arrives by value, so the caller's vector is not touched.
ErrorCodes_t CommLib::multiSwitchDebug(std::vector<unsigned short> words) { FORWARD(multiSwitchDebug(words)); }

ErrorCodes_t CommLib::singleRegisterDebug(unsigned short index, unsigned short value) { FORWARD(singleRegisterDebug(index, value)); }

} // namespace dvkCommLib
