/*
 * Declares the device library's front end. Two free functions count the FTDI interfaces and read
 * one serial by index, and CommLib holds at most one connected dispatcher. Device discovery and
 * the static getDeviceInfo work without a connection. connect must succeed before any other member
 * reaches a device, and disconnect ends that connection. The remaining members pass their
 * arguments to the dispatcher unchanged, grouped as lifecycle, data, settings, compensations,
 * protocol items, queries and debug.
 */
#ifndef DVKCOMMLIB_COMMLIB_H
#define DVKCOMMLIB_COMMLIB_H

#include <string>
#include <vector>

#include "commlibtypes.h"

// Forward-declared, so the header needs no dispatcher definition and callers see only the pointer.
class MessageDispatcher;

namespace dvkCommLib {

// Number of attached FTDI interfaces; true when the driver answered.
bool getDeviceCount(unsigned int& numDevs);
// Serial number (without its channel letter) of the interface at `index`, or empty.
std::string getDeviceSerial(unsigned int index);

// Name of the udev rule file that gives the user access to the bridges.
constexpr const char* BridgeAccessRuleFile = "70-morvane.rules";

// The device library's public face. Owns at most one connected dispatcher;
// every operation that needs a device answers 0x30003 while none is connected
// and leaves its outputs untouched.
class CommLib {
public:
    CommLib();
    // Frees the dispatcher only after its disconnect succeeds or its transport has stopped, and
    // clears the pointer in every case.
    virtual ~CommLib();

    // Copying is removed because two copies would share the one raw dispatcher pointer and both
    // try to free it.
    CommLib(const CommLib&) = delete;
    CommLib& operator=(const CommLib&) = delete;

    // Clears deviceIds and fills it with one entry per serial, channel letter removed. Returns
    // ErrorListDeviceFailed when the driver cannot count and ErrorNoDeviceFound when it counts
    // zero.
    ErrorCodes_t detectDevices(std::vector<std::string>& deviceIds);
    // Also names, by their place on the bus, the bridges this user may not open.
    ErrorCodes_t detectDevices(std::vector<std::string>& deviceIds, std::vector<std::string>& deniedBridges);

    // --- lifecycle and device information ---
    ErrorCodes_t connect(std::string deviceId);
    // Returns ErrorDeviceNotConnected without a dispatcher. A failed dispatcher disconnect keeps
    // the device connected and returns that error.
    ErrorCodes_t disconnect();
    // Static: reads the identification memory directly, so it answers whether or not any CommLib
    // is connected. Only the low bytes of version and subversion are returned.
    static ErrorCodes_t getDeviceInfo(std::string deviceId, unsigned char& deviceVersion,
                                      unsigned char& deviceSubversion, unsigned int& firmwareVersion);
    // Fills all five outputs from the connected dispatcher; deviceId is written here, not read.
    ErrorCodes_t getDeviceInfo(std::string& deviceId, std::string& deviceName, unsigned char& deviceVersion,
                               unsigned char& deviceSubversion, unsigned int& firmwareVersion);
    // Returns ErrorUpgradesNotAvailable when the dispatcher's notes are empty; both outputs are
    // written either way.
    ErrorCodes_t isDeviceUpgradable(std::string& upgradeNotes, std::string& deviceVersionedName);

    // --- connection and data ---
    ErrorCodes_t ping();
    ErrorCodes_t abort();
    ErrorCodes_t resetFpga();
    ErrorCodes_t resetChip(bool reset);
    // rxOutput is filled by the dispatcher, not by CommLib.
    ErrorCodes_t getNextMessage(RxOutput_t& rxOutput);

    // --- settings ---
    ErrorCodes_t turnVoltageStimulusOn(bool on);
    ErrorCodes_t turnCurrentStimulusOn(bool on);
    ErrorCodes_t turnVoltageReaderOn(bool on);
    ErrorCodes_t turnCurrentReaderOn(bool on);
    // The source indices are signed, unlike the unsigned indices of the other setters.
    ErrorCodes_t setChannelsSources(short voltageSourcesIdx, short currentSourcesIdx);
    ErrorCodes_t setVoltageHoldTuner(unsigned short channelIdx, Measurement voltage);
    ErrorCodes_t setCurrentHoldTuner(unsigned short channelIdx, Measurement current);
    ErrorCodes_t turnOnLsbNoise(bool flag);
    ErrorCodes_t setVCCurrentRange(unsigned short currentRangeIdx);
    ErrorCodes_t setCCCurrentRange(unsigned short currentRangeIdx);
    ErrorCodes_t setVCVoltageRange(unsigned short voltageRangeIdx);
    ErrorCodes_t setCCVoltageRange(unsigned short voltageRangeIdx);
    ErrorCodes_t setSamplingRate(unsigned short samplingRateIdx);
    ErrorCodes_t setFilterRatio(unsigned short filterRatioIdx);
    ErrorCodes_t setUpsamplingRatio(unsigned short upsamplingRatioIdx);
    // The only setter here taking a plain double instead of a Measurement or an index.
    ErrorCodes_t setDigitalFilter(double cutoffFrequency, bool lowPassFlag, bool activeFlag);
    ErrorCodes_t digitalOffsetCompensation(unsigned short channelIdx);
    ErrorCodes_t digitalOffsetCompensationOverride(unsigned short channelIdx, Measurement value);
    ErrorCodes_t digitalOffsetCompensationInquiry(unsigned short channelIdx);
    ErrorCodes_t resetDigitalOffsetCompensation(bool reset);
    ErrorCodes_t setVcCurrentOffsetDelta(unsigned short channelIdx, Measurement value);
    ErrorCodes_t setCcVoltageOffsetDelta(unsigned short channelIdx, Measurement value);
    // Takes duration first and channel second, the reverse of the channel-first setters around it.
    ErrorCodes_t zap(Measurement duration, unsigned short channelIdx);
    ErrorCodes_t setVoltageStimulusLpf(unsigned short filterIdx);
    ErrorCodes_t setCurrentStimulusLpf(unsigned short filterIdx);
    ErrorCodes_t enableStimulus(unsigned short channelIdx, bool on);
    ErrorCodes_t turnLedOn(unsigned short ledIndex, bool on);
    ErrorCodes_t setSlave(bool on);
    ErrorCodes_t setConstantSwitches();

    // --- compensations ---
    ErrorCodes_t setCompensationsChannel(unsigned short channelIdx);
    ErrorCodes_t turnVoltageCompensationsOn(bool on);
    ErrorCodes_t turnCurrentCompensationsOn(bool on);
    ErrorCodes_t turnPipetteCompensationOn(bool on);
    ErrorCodes_t turnCCPipetteCompensationOn(bool on);
    ErrorCodes_t turnMembraneCompensationOn(bool on);
    // These three switches reach the dispatcher's Resistance-named methods.
    ErrorCodes_t turnAccessResistanceCompensationOn(bool on);
    ErrorCodes_t turnAccessResistanceCorrectionOn(bool on);
    ErrorCodes_t turnAccessResistancePredictionOn(bool on);
    ErrorCodes_t turnLeakConductanceCompensationOn(bool on);
    ErrorCodes_t turnBridgeBalanceCompensationOn(bool on);
    ErrorCodes_t setPipetteCompensationOptions(unsigned short optionIdx);
    ErrorCodes_t setCCPipetteCompensationOptions(unsigned short optionIdx);
    ErrorCodes_t setMembraneCompensationOptions(unsigned short optionIdx);
    ErrorCodes_t setAccessResistanceCompensationOptions(unsigned short optionIdx);
    // Both option setters reach the dispatcher's Resistance-named counterparts.
    ErrorCodes_t setAccessResistanceCorrectionOptions(unsigned short optionIdx);
    ErrorCodes_t setAccessResistancePredictionOptions(unsigned short optionIdx);
    ErrorCodes_t setLeakConductanceCompensationOptions(unsigned short optionIdx);
    ErrorCodes_t setBridgeBalanceCompensationOptions(unsigned short optionIdx);
    ErrorCodes_t setPipetteCapacitance(Measurement value);
    ErrorCodes_t setCCPipetteCapacitance(Measurement value);
    ErrorCodes_t setMembraneCapacitance(Measurement value);
    // Keeps its name on the dispatcher; the four setters after it reach Resistance-named methods.
    ErrorCodes_t setAccessResistance(Measurement value);
    ErrorCodes_t setAccessResistanceCorrectionPercentage(Measurement value);
    ErrorCodes_t setAccessResistanceCorrectionLag(Measurement value);
    ErrorCodes_t setAccessResistancePredictionPercentage(Measurement value);
    ErrorCodes_t setAccessResistancePredictionBandwidthGain(Measurement value);
    ErrorCodes_t setAccessResistancePredictionTau(Measurement value);
    ErrorCodes_t setLeakConductance(Measurement value);
    ErrorCodes_t setBridgeBalanceResistance(Measurement value);

    // --- protocols ---
    ErrorCodes_t setDigitalTriggerOutput(unsigned short triggerIdx, bool terminator, bool polarity,
                                         unsigned short triggerId, Measurement delay);
    // Each structure and item call here is passed on to the dispatcher with its arguments in the
    // order received.
    ErrorCodes_t setVoltageProtocolStructure(unsigned short protId, unsigned short itemsNum, unsigned short sweepsNum,
                                             Measurement vRest);
    ErrorCodes_t voltStepTimeStep(Measurement v0, Measurement vStep, Measurement t0, Measurement tStep,
                                  unsigned short currentItem, unsigned short nextItem, unsigned short repsNum,
                                  unsigned short applySteps);
    ErrorCodes_t voltRamp(Measurement v0, Measurement vFinal, Measurement t, unsigned short currentItem,
                          unsigned short nextItem, unsigned short repsNum, unsigned short applySteps);
    ErrorCodes_t voltSin(Measurement v0, Measurement vAmp, Measurement freq, unsigned short currentItem,
                         unsigned short nextItem, unsigned short repsNum, unsigned short applySteps);
    ErrorCodes_t startProtocol();
    ErrorCodes_t setCurrentProtocolStructure(unsigned short protId, unsigned short itemsNum, unsigned short sweepsNum,
                                             Measurement iRest);
    ErrorCodes_t currStepTimeStep(Measurement i0, Measurement iStep, Measurement t0, Measurement tStep,
                                  unsigned short currentItem, unsigned short nextItem, unsigned short repsNum,
                                  unsigned short applySteps);
    ErrorCodes_t currRamp(Measurement i0, Measurement iFinal, Measurement t, unsigned short currentItem,
                          unsigned short nextItem, unsigned short repsNum, unsigned short applySteps);
    ErrorCodes_t currSin(Measurement i0, Measurement iAmp, Measurement freq, unsigned short currentItem,
                         unsigned short nextItem, unsigned short repsNum, unsigned short applySteps);

    // --- queries ---
    ErrorCodes_t getChannelsNumber(unsigned int& currentChannelsNumber, unsigned int& voltageChannelsNumber);
    ErrorCodes_t getAvailableChannelsSources(ChannelSources_t& voltageSourcesIdxs, ChannelSources_t& currentSourcesIdxs);
    // These has-queries take no output: the returned code itself is the answer.
    ErrorCodes_t hasVoltageHoldTuner();
    ErrorCodes_t hasCurrentHoldTuner();
    ErrorCodes_t getVCCurrentRanges(std::vector<RangedMeasurement_t>& currentRanges);
    ErrorCodes_t getCCCurrentRanges(std::vector<RangedMeasurement_t>& currentRanges);
    ErrorCodes_t getVCVoltageRanges(std::vector<RangedMeasurement_t>& voltageRanges);
    ErrorCodes_t getCCVoltageRanges(std::vector<RangedMeasurement_t>& voltageRanges);
    ErrorCodes_t getVCCurrentRange(RangedMeasurement_t& currentRange);
    ErrorCodes_t getCCCurrentRange(RangedMeasurement_t& currentRange);
    ErrorCodes_t getVCVoltageRange(RangedMeasurement_t& voltageRange);
    ErrorCodes_t getCCVoltageRange(RangedMeasurement_t& voltageRange);
    ErrorCodes_t getSamplingRates(std::vector<Measurement>& samplingRates);
    ErrorCodes_t getRealSamplingRates(std::vector<Measurement>& samplingRates);
    ErrorCodes_t getFilterRatios(std::vector<Measurement>& filterRatios);
    ErrorCodes_t getUpsamplingRatios(std::vector<Measurement>& upsamplingRatios);
    ErrorCodes_t getVoltageProtocolRange(unsigned int rangeIdx, RangedMeasurement_t& voltageProtocolRange);
    ErrorCodes_t getCurrentProtocolRange(unsigned int rangeIdx, RangedMeasurement_t& currentProtocolRange);
    ErrorCodes_t getTimeProtocolRange(RangedMeasurement_t& timeProtocolRange);
    ErrorCodes_t getFrequencyProtocolRange(RangedMeasurement_t& frequencyProtocolRange);
    ErrorCodes_t getMaxOutputTriggers(unsigned int& maxTriggersNum);
    ErrorCodes_t getOutputTriggersNum(unsigned int& triggersNum);
    ErrorCodes_t getMaxProtocolItems(unsigned int& maxItemsNum);
    // Like the other has-queries, these three answer through the returned code alone.
    ErrorCodes_t hasProtocolStep();
    ErrorCodes_t hasProtocolRamp();
    ErrorCodes_t hasProtocolSin();
    ErrorCodes_t getVoltageStimulusLpfs(std::vector<std::string>& filterOptions);
    ErrorCodes_t getCurrentStimulusLpfs(std::vector<std::string>& filterOptions);
    ErrorCodes_t getLedsNumber(unsigned short& ledsNumber);
    ErrorCodes_t getLedsColors(std::vector<unsigned int>& ledsColors);
    ErrorCodes_t hasSlaveModality();
    // The one query whose answer is a bool output rather than the code or a list.
    ErrorCodes_t multimeterStuckHazard(bool& stuckHazardFlag);
    ErrorCodes_t getClampingModalities(std::vector<unsigned short>& clampingModalities);
    ErrorCodes_t hasPipetteCompensation();
    ErrorCodes_t hasCCPipetteCompensation();
    ErrorCodes_t hasMembraneCompensation();
    // These three reach the dispatcher's Resistance-named methods.
    ErrorCodes_t hasAccessResistanceCompensation();
    ErrorCodes_t hasAccessResistanceCorrection();
    ErrorCodes_t hasAccessResistancePrediction();
    ErrorCodes_t hasLeakConductanceCompensation();
    ErrorCodes_t hasBridgeBalanceCompensation();
    ErrorCodes_t getPipetteCompensationOptions(std::vector<std::string>& options);
    ErrorCodes_t getCCPipetteCompensationOptions(std::vector<std::string>& options);
    ErrorCodes_t getMembraneCompensationOptions(std::vector<std::string>& options);
    // Also mapped to the dispatcher's Resistance-named option getters.
    ErrorCodes_t getAccessResistanceCompensationOptions(std::vector<std::string>& options);
    ErrorCodes_t getAccessResistanceCorrectionOptions(std::vector<std::string>& options);
    ErrorCodes_t getAccessResistancePredictionOptions(std::vector<std::string>& options);
    ErrorCodes_t getLeakConductanceCompensationOptions(std::vector<std::string>& options);
    ErrorCodes_t getBridgeBalanceCompensationOptions(std::vector<std::string>& options);
    ErrorCodes_t getLiquidJunctionControl(CompensationControl_t& control);
    ErrorCodes_t getPipetteCapacitanceControl(CompensationControl_t& control);
    ErrorCodes_t getCCPipetteCapacitanceControl(CompensationControl_t& control);
    ErrorCodes_t getMembraneCapacitanceControl(CompensationControl_t& control);
    // Keeps its name on the dispatcher, unlike the compensation, correction and prediction
    // members.
    ErrorCodes_t getAccessResistanceControl(CompensationControl_t& control);
    // These five already carry Resistance names here, so they pass through unchanged.
    ErrorCodes_t getResistanceCorrectionPercentageControl(CompensationControl_t& control);
    ErrorCodes_t getResistanceCorrectionLagControl(CompensationControl_t& control);
    ErrorCodes_t getResistancePredictionPercentageControl(CompensationControl_t& control);
    ErrorCodes_t getResistancePredictionBandwidthGainControl(CompensationControl_t& control);
    ErrorCodes_t getResistancePredictionTauControl(CompensationControl_t& control);
    ErrorCodes_t getLeakConductanceControl(CompensationControl_t& control);
    ErrorCodes_t getBridgeBalanceResistanceControl(CompensationControl_t& control);

    // --- debug ---
    ErrorCodes_t getSwitchesStatus(std::vector<unsigned short>& words, std::vector<std::vector<std::string>>& names);
    ErrorCodes_t singleSwitchDebug(unsigned short wordIdx, unsigned short bitIdx, bool flag);
    // words is taken by value, so the caller's vector is not touched.
    ErrorCodes_t multiSwitchDebug(std::vector<unsigned short> words);
    ErrorCodes_t singleRegisterDebug(unsigned short index, unsigned short value);

private:
    // Null while no device is connected. It is set only by a successful connect and cleared by a
    // successful disconnect or by the destructor; this object deletes it.
    MessageDispatcher* messageDispatcher = nullptr;
};

} // namespace dvkCommLib

#endif
