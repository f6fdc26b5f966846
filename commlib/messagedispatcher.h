#ifndef DVKCOMMLIB_MESSAGEDISPATCHER_H
#define DVKCOMMLIB_MESSAGEDISPATCHER_H

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "commlibtypes.h"
#include "digitalfilter.h"
#include "ftdiapi.h"
#include "switchgroup.h"
#include "wireframe.h"

class FtdiEeprom;

// Receive byte ring, receive word ring and the other fixed storage sizes.
constexpr uint32_t RxByteRingSize = 1u << 20;
constexpr uint32_t RxByteRingMask = RxByteRingSize - 1;
constexpr uint32_t RxWordRingSize = 1u << 20;
constexpr uint32_t RxWordRingMask = RxWordRingSize - 1;
constexpr uint32_t RxMsgRingSize = 1u << 16;
constexpr uint32_t RxMsgRingMask = RxMsgRingSize - 1;
constexpr uint32_t RxMaxMessageWords = 4095;
constexpr uint32_t TxFrameBufferSize = 4096;
constexpr uint32_t TxMsgRingSize = 256;
constexpr uint32_t TxMsgRingMask = TxMsgRingSize - 1;
constexpr uint32_t TxWordRingSize = 1u << 16;
constexpr uint32_t TxWordRingMask = TxWordRingSize - 1;
constexpr uint32_t LsbNoiseArraySize = 262144;
constexpr uint32_t LsbNoiseArrayMask = LsbNoiseArraySize - 1;
constexpr int AckRetries = 10;
constexpr int AckWaitMs = 50;

struct MsgDescriptor_t {
    uint16_t heading = 0; // message id
    uint16_t typeId = 0;
    uint32_t startDataPtr = 0;
    uint16_t dataLength = 0;
};

// Protocol engine of one connected amplifier: framing, transport threads,
// commands and decoding. Model classes fill the tables in their constructors.
class MessageDispatcher {
public:
    explicit MessageDispatcher(std::string deviceId);
    virtual ~MessageDispatcher();

    MessageDispatcher(const MessageDispatcher&) = delete;
    MessageDispatcher& operator=(const MessageDispatcher&) = delete;

    // --- virtual operations, in slot order ---
    virtual dvkCommLib::ErrorCodes_t connect(FtdiEeprom* ftdiEeprom);
    virtual dvkCommLib::ErrorCodes_t disconnect();
    virtual dvkCommLib::ErrorCodes_t setChannelsSources(int16_t voltageSourcesIdx, int16_t currentSourcesIdx);
    virtual dvkCommLib::ErrorCodes_t setVCCurrentRange(uint16_t currentRangeIdx);
    virtual dvkCommLib::ErrorCodes_t setCCCurrentRange(uint16_t currentRangeIdx);
    virtual dvkCommLib::ErrorCodes_t setSamplingRate(uint16_t samplingRateIdx);
    virtual dvkCommLib::ErrorCodes_t digitalOffsetCompensation(uint16_t channelIdx);
    virtual dvkCommLib::ErrorCodes_t setCompensationsChannel(uint16_t channelIdx);
    virtual dvkCommLib::ErrorCodes_t turnVoltageCompensationsOn(bool on);
    virtual dvkCommLib::ErrorCodes_t turnCurrentCompensationsOn(bool on);
    virtual dvkCommLib::ErrorCodes_t turnPipetteCompensationOn(bool on);
    virtual dvkCommLib::ErrorCodes_t turnCCPipetteCompensationOn(bool on);
    virtual dvkCommLib::ErrorCodes_t turnMembraneCompensationOn(bool on);
    virtual dvkCommLib::ErrorCodes_t turnResistanceCompensationOn(bool on);
    virtual dvkCommLib::ErrorCodes_t turnResistanceCorrectionOn(bool on);
    virtual dvkCommLib::ErrorCodes_t turnResistancePredictionOn(bool on);
    virtual dvkCommLib::ErrorCodes_t turnLeakConductanceCompensationOn(bool on);
    virtual dvkCommLib::ErrorCodes_t turnBridgeBalanceCompensationOn(bool on);
    virtual dvkCommLib::ErrorCodes_t setPipetteCompensationOptions(uint16_t optionIdx);
    virtual dvkCommLib::ErrorCodes_t setCCPipetteCompensationOptions(uint16_t optionIdx);
    virtual dvkCommLib::ErrorCodes_t setMembraneCompensationOptions(uint16_t optionIdx);
    virtual dvkCommLib::ErrorCodes_t setResistanceCompensationOptions(uint16_t optionIdx);
    virtual dvkCommLib::ErrorCodes_t setResistanceCorrectionOptions(uint16_t optionIdx);
    virtual dvkCommLib::ErrorCodes_t setResistancePredictionOptions(uint16_t optionIdx);
    virtual dvkCommLib::ErrorCodes_t setLeakConductanceCompensationOptions(uint16_t optionIdx);
    virtual dvkCommLib::ErrorCodes_t setBridgeBalanceCompensationOptions(uint16_t optionIdx);
    virtual dvkCommLib::ErrorCodes_t setPipetteCapacitance(dvkCommLib::Measurement value);
    virtual dvkCommLib::ErrorCodes_t setCCPipetteCapacitance(dvkCommLib::Measurement value);
    virtual dvkCommLib::ErrorCodes_t setMembraneCapacitance(dvkCommLib::Measurement value);
    virtual dvkCommLib::ErrorCodes_t setAccessResistance(dvkCommLib::Measurement value);
    virtual dvkCommLib::ErrorCodes_t setResistanceCorrectionPercentage(dvkCommLib::Measurement value);
    virtual dvkCommLib::ErrorCodes_t setResistanceCorrectionLag(dvkCommLib::Measurement value);
    virtual dvkCommLib::ErrorCodes_t setResistancePredictionPercentage(dvkCommLib::Measurement value);
    virtual dvkCommLib::ErrorCodes_t setResistancePredictionBandwidthGain(dvkCommLib::Measurement value);
    virtual dvkCommLib::ErrorCodes_t setResistancePredictionTau(dvkCommLib::Measurement value);
    virtual dvkCommLib::ErrorCodes_t setLeakConductance(dvkCommLib::Measurement value);
    virtual dvkCommLib::ErrorCodes_t setBridgeBalanceResistance(dvkCommLib::Measurement value);
    virtual dvkCommLib::ErrorCodes_t resetFpga();
    virtual dvkCommLib::ErrorCodes_t getNextMessage(dvkCommLib::RxOutput_t& rxOutput);
    virtual dvkCommLib::ErrorCodes_t getClampingModalities(std::vector<uint16_t>& clampingModalities);
    virtual dvkCommLib::ErrorCodes_t hasPipetteCompensation();
    virtual dvkCommLib::ErrorCodes_t hasCCPipetteCompensation();
    virtual dvkCommLib::ErrorCodes_t hasMembraneCompensation();
    virtual dvkCommLib::ErrorCodes_t hasResistanceCompensation();
    virtual dvkCommLib::ErrorCodes_t hasResistanceCorrection();
    virtual dvkCommLib::ErrorCodes_t hasResistancePrediction();
    virtual dvkCommLib::ErrorCodes_t hasLeakConductanceCompensation();
    virtual dvkCommLib::ErrorCodes_t hasBridgeBalanceCompensation();
    virtual dvkCommLib::ErrorCodes_t getPipetteCompensationOptions(std::vector<std::string>& options);
    virtual dvkCommLib::ErrorCodes_t getCCPipetteCompensationOptions(std::vector<std::string>& options);
    virtual dvkCommLib::ErrorCodes_t getMembraneCompensationOptions(std::vector<std::string>& options);
    virtual dvkCommLib::ErrorCodes_t getResistanceCompensationOptions(std::vector<std::string>& options);
    virtual dvkCommLib::ErrorCodes_t getResistanceCorrectionOptions(std::vector<std::string>& options);
    virtual dvkCommLib::ErrorCodes_t getResistancePredictionOptions(std::vector<std::string>& options);
    virtual dvkCommLib::ErrorCodes_t getLeakConductanceCompensationOptions(std::vector<std::string>& options);
    virtual dvkCommLib::ErrorCodes_t getBridgeBalanceCompensationOptions(std::vector<std::string>& options);
    virtual dvkCommLib::ErrorCodes_t getPipetteCapacitanceControl(dvkCommLib::CompensationControl_t& control);
    virtual dvkCommLib::ErrorCodes_t getCCPipetteCapacitanceControl(dvkCommLib::CompensationControl_t& control);
    virtual dvkCommLib::ErrorCodes_t getMembraneCapacitanceControl(dvkCommLib::CompensationControl_t& control);
    virtual dvkCommLib::ErrorCodes_t getAccessResistanceControl(dvkCommLib::CompensationControl_t& control);
    virtual dvkCommLib::ErrorCodes_t getResistanceCorrectionPercentageControl(dvkCommLib::CompensationControl_t& control);
    virtual dvkCommLib::ErrorCodes_t getResistanceCorrectionLagControl(dvkCommLib::CompensationControl_t& control);
    virtual dvkCommLib::ErrorCodes_t getResistancePredictionPercentageControl(dvkCommLib::CompensationControl_t& control);
    virtual dvkCommLib::ErrorCodes_t getResistancePredictionBandwidthGainControl(
        dvkCommLib::CompensationControl_t& control);
    virtual dvkCommLib::ErrorCodes_t getResistancePredictionTauControl(dvkCommLib::CompensationControl_t& control);
    virtual dvkCommLib::ErrorCodes_t getLeakConductanceControl(dvkCommLib::CompensationControl_t& control);
    virtual dvkCommLib::ErrorCodes_t getBridgeBalanceResistanceControl(dvkCommLib::CompensationControl_t& control);
    virtual void initializeCompensations();
    // Both are called with paramsMutex held: they take no lock and send nothing.
    virtual void selectChannelsResolutions() = 0;
    virtual void selectVoltageOffsetResolution() = 0;

    // --- transport ---
    void wrapOutgoingMessage(uint16_t msgTypeId, const std::vector<uint16_t>& txDataMessage, uint16_t dataLen);
    dvkCommLib::ErrorCodes_t manageOutgoingMessageLife(uint16_t msgTypeId, const std::vector<uint16_t>& txDataMessage,
                                                       uint16_t dataLen);
    dvkCommLib::ErrorCodes_t ack(uint16_t heading);
    dvkCommLib::ErrorCodes_t nack(uint16_t heading);
    dvkCommLib::ErrorCodes_t abort();

    // Runs bytes through the receive path as if read from the bridge (fuzzing, benchmarks).
    void feedReceivedBytes(const uint8_t* bytes, uint32_t count);

    // --- connection ---
    dvkCommLib::ErrorCodes_t ping();
    // True once no transport thread runs (never started, or joined).
    bool transportStopped() const;
    dvkCommLib::ErrorCodes_t resetChip(bool reset);
    dvkCommLib::ErrorCodes_t setSecondaryDeviceSwitch(bool on);

    // --- settings used by the connection and the decoder ---
    dvkCommLib::ErrorCodes_t setVcCurrentOffsetDelta(uint16_t channelIdx, dvkCommLib::Measurement value);
    dvkCommLib::ErrorCodes_t setDigitalOffsetCompensationOverrideValue(uint16_t channelIdx,
                                                                      dvkCommLib::Measurement value);

    // --- decoding ---
    dvkCommLib::ErrorCodes_t turnOnLsbNoise(bool flag);

    uint16_t getVoltageChannelsNum() const { return voltageChannelsNum; }
    uint16_t getCurrentChannelsNum() const { return currentChannelsNum; }
    const std::string& getDeviceId() const { return deviceId; }
    const std::string& getDeviceName() const { return deviceName; }
    const std::string& getDeviceVersionedName() const { return deviceVersionedName; }
    const std::string& getUpgradeNotes() const { return upgradeNotes; }
    // Identity read at connection; (255, 255, 0) without a reader.
    DeviceTuple_t getDeviceTuple() const;
    // The model type of an identity: 0, or 0x30001 with `type` untouched.
    static dvkCommLib::ErrorCodes_t getDeviceType(DeviceTuple_t tuple, dvkCommLib::DeviceTypes_t& type);

    // --- capability queries: answer 0, or 0x50000 for a capability the model lacks ---
    dvkCommLib::ErrorCodes_t getChannelsNumber(unsigned int& currentChannels, unsigned int& voltageChannels);
    dvkCommLib::ErrorCodes_t getAvailableChannelsSources(dvkCommLib::ChannelSources_t& voltageSources,
                                                         dvkCommLib::ChannelSources_t& currentSources);
    dvkCommLib::ErrorCodes_t hasVoltageHoldTuner();
    dvkCommLib::ErrorCodes_t hasCurrentHoldTuner();
    dvkCommLib::ErrorCodes_t getVCCurrentRanges(std::vector<dvkCommLib::RangedMeasurement_t>& ranges);
    dvkCommLib::ErrorCodes_t getCCCurrentRanges(std::vector<dvkCommLib::RangedMeasurement_t>& ranges);
    dvkCommLib::ErrorCodes_t getVCVoltageRanges(std::vector<dvkCommLib::RangedMeasurement_t>& ranges);
    dvkCommLib::ErrorCodes_t getCCVoltageRanges(std::vector<dvkCommLib::RangedMeasurement_t>& ranges);
    dvkCommLib::ErrorCodes_t getVCCurrentRange(dvkCommLib::RangedMeasurement_t& range);
    dvkCommLib::ErrorCodes_t getCCCurrentRange(dvkCommLib::RangedMeasurement_t& range);
    dvkCommLib::ErrorCodes_t getVCVoltageRange(dvkCommLib::RangedMeasurement_t& range);
    dvkCommLib::ErrorCodes_t getCCVoltageRange(dvkCommLib::RangedMeasurement_t& range);
    dvkCommLib::ErrorCodes_t getSamplingRates(std::vector<dvkCommLib::Measurement>& rates);
    dvkCommLib::ErrorCodes_t getRealSamplingRates(std::vector<dvkCommLib::Measurement>& rates);
    dvkCommLib::ErrorCodes_t getFilterRatios(std::vector<dvkCommLib::Measurement>& ratios);
    dvkCommLib::ErrorCodes_t getUpsamplingRatios(std::vector<dvkCommLib::Measurement>& ratios);
    // 0x40003 (output untouched) for a range index beyond the tables.
    dvkCommLib::ErrorCodes_t getVoltageProtocolRange(unsigned int rangeIdx, dvkCommLib::RangedMeasurement_t& range);
    dvkCommLib::ErrorCodes_t getCurrentProtocolRange(unsigned int rangeIdx, dvkCommLib::RangedMeasurement_t& range);
    dvkCommLib::ErrorCodes_t getTimeProtocolRange(dvkCommLib::RangedMeasurement_t& range);
    dvkCommLib::ErrorCodes_t getFrequencyProtocolRange(dvkCommLib::RangedMeasurement_t& range);
    dvkCommLib::ErrorCodes_t getMaxOutputTriggers(unsigned int& maxTriggers);
    dvkCommLib::ErrorCodes_t getOutputTriggersNum(unsigned int& triggersNum);
    dvkCommLib::ErrorCodes_t getMaxProtocolItems(unsigned int& maxItems);
    dvkCommLib::ErrorCodes_t hasProtocolStep();
    dvkCommLib::ErrorCodes_t hasProtocolRamp();
    dvkCommLib::ErrorCodes_t hasProtocolSin();
    dvkCommLib::ErrorCodes_t multimeterStuckHazard(bool& stuckHazardFlag);
    dvkCommLib::ErrorCodes_t getVoltageStimulusLpfs(std::vector<std::string>& filters);
    dvkCommLib::ErrorCodes_t getCurrentStimulusLpfs(std::vector<std::string>& filters);
    dvkCommLib::ErrorCodes_t getLedsNumber(unsigned short& ledsNumber);
    dvkCommLib::ErrorCodes_t getLedsColors(std::vector<unsigned int>& colors);
    dvkCommLib::ErrorCodes_t hasSlaveModality();
    dvkCommLib::ErrorCodes_t getLiquidJunctionControl(dvkCommLib::CompensationControl_t& control);

    // --- switch image commands (message 0x0801; the image changes only once acknowledged) ---
    dvkCommLib::ErrorCodes_t turnVoltageStimulusOn(bool on);
    dvkCommLib::ErrorCodes_t turnCurrentStimulusOn(bool on);
    dvkCommLib::ErrorCodes_t turnVoltageReaderOn(bool on);
    dvkCommLib::ErrorCodes_t turnCurrentReaderOn(bool on);
    dvkCommLib::ErrorCodes_t setVCVoltageRange(uint16_t voltageRangeIdx);
    dvkCommLib::ErrorCodes_t setCCVoltageRange(uint16_t voltageRangeIdx);
    dvkCommLib::ErrorCodes_t setVoltageStimulusLpf(uint16_t filterIdx);
    dvkCommLib::ErrorCodes_t setCurrentStimulusLpf(uint16_t filterIdx);
    dvkCommLib::ErrorCodes_t setConstantSwitches();
    dvkCommLib::ErrorCodes_t enableStimulus(uint16_t channelIdx, bool on);
    // Active-low: on clears the LED's switch. 0x40003 for an LED the model lacks.
    dvkCommLib::ErrorCodes_t turnLedOn(uint16_t ledIdx, bool on);
    dvkCommLib::ErrorCodes_t setSlave(bool on);
    dvkCommLib::ErrorCodes_t resetDigitalOffsetCompensation(bool on);
    dvkCommLib::ErrorCodes_t setDigitalOffsetCompensationOverrideSwitch(bool on);
    dvkCommLib::ErrorCodes_t getSwitchesStatus(std::vector<uint16_t>& words,
                                               std::vector<std::vector<std::string>>& names);
    // 0x40003 for a word beyond the image or a bit above 15.
    dvkCommLib::ErrorCodes_t singleSwitchDebug(uint16_t wordIdx, uint16_t bitIdx, bool on);
    // 0x40003 when `words` is shorter than the image.
    dvkCommLib::ErrorCodes_t multiSwitchDebug(std::vector<uint16_t> words);
    // Copies the image into the first words of `txDataMessage` (grown to the image when shorter).
    void switches2DataMessage(std::vector<uint16_t>& txDataMessage);
    // Copies the first words of `txDataMessage` into the image.
    void dataMessage2Switches(const std::vector<uint16_t>& txDataMessage);

    // --- register and other setting commands ---
    dvkCommLib::ErrorCodes_t setVoltageHoldTuner(uint16_t channelIdx, dvkCommLib::Measurement voltage);
    dvkCommLib::ErrorCodes_t setCurrentHoldTuner(uint16_t channelIdx, dvkCommLib::Measurement current);
    dvkCommLib::ErrorCodes_t setFilterRatio(uint16_t filterRatioIdx);
    dvkCommLib::ErrorCodes_t setUpsamplingRatio(uint16_t upsamplingRatioIdx);
    dvkCommLib::ErrorCodes_t setDigitalFilter(double cutoffKHz, bool lowPass, bool enabled);
    dvkCommLib::ErrorCodes_t digitalOffsetCompensationOverride(uint16_t channelIdx, dvkCommLib::Measurement value);
    dvkCommLib::ErrorCodes_t digitalOffsetCompensationInquiry(uint16_t channelIdx);
    dvkCommLib::ErrorCodes_t setCcVoltageOffsetDelta(uint16_t channelIdx, dvkCommLib::Measurement value);
    dvkCommLib::ErrorCodes_t zap(dvkCommLib::Measurement duration, uint16_t channelIdx);
    dvkCommLib::ErrorCodes_t singleRegisterDebug(uint16_t address, uint16_t value);

    // --- protocol commands: triggers, structure, items and start (all acknowledged) ---
    // A caller sends the triggers, then one structure, then its items in order, then the start.
    // Levels use the protocol range of the selected voltage-clamp voltage range (voltage twins)
    // or current-clamp current range (current twins); values whose code would not fit its field
    // answer 0x40003 like values beyond the limits.
    dvkCommLib::ErrorCodes_t setDigitalTriggerOutput(uint16_t triggerIdx, bool terminator, bool polarity,
                                                     uint16_t triggerId, dvkCommLib::Measurement delay);
    // Opens a description: item count and sweep span set, item counter reset, whether or
    // not the device then acknowledges. 0x40003, nothing sent and nothing changed, for no
    // sweeps or too many items.
    dvkCommLib::ErrorCodes_t setVoltageProtocolStructure(uint16_t protId, uint16_t itemsNum, uint16_t sweepsNum,
                                                         dvkCommLib::Measurement vRest);
    dvkCommLib::ErrorCodes_t setCurrentProtocolStructure(uint16_t protId, uint16_t itemsNum, uint16_t sweepsNum,
                                                         dvkCommLib::Measurement iRest);
    // Items: 0x40003 beyond the limits or for an item index not below the announced count;
    // 0x40005 when the next item lies beyond the items seen so far (nothing sent either way).
    dvkCommLib::ErrorCodes_t voltStepTimeStep(dvkCommLib::Measurement v0, dvkCommLib::Measurement vStep,
                                              dvkCommLib::Measurement t0, dvkCommLib::Measurement tStep,
                                              uint16_t currentItem, uint16_t nextItem, uint16_t repsNum,
                                              uint16_t applySteps);
    dvkCommLib::ErrorCodes_t voltRamp(dvkCommLib::Measurement v0, dvkCommLib::Measurement vFinal,
                                      dvkCommLib::Measurement t, uint16_t currentItem, uint16_t nextItem,
                                      uint16_t repsNum, uint16_t applySteps);
    dvkCommLib::ErrorCodes_t voltSin(dvkCommLib::Measurement v0, dvkCommLib::Measurement vAmp,
                                     dvkCommLib::Measurement freq, uint16_t currentItem, uint16_t nextItem,
                                     uint16_t repsNum, uint16_t applySteps);
    dvkCommLib::ErrorCodes_t currStepTimeStep(dvkCommLib::Measurement i0, dvkCommLib::Measurement iStep,
                                              dvkCommLib::Measurement t0, dvkCommLib::Measurement tStep,
                                              uint16_t currentItem, uint16_t nextItem, uint16_t repsNum,
                                              uint16_t applySteps);
    dvkCommLib::ErrorCodes_t currRamp(dvkCommLib::Measurement i0, dvkCommLib::Measurement iFinal,
                                      dvkCommLib::Measurement t, uint16_t currentItem, uint16_t nextItem,
                                      uint16_t repsNum, uint16_t applySteps);
    dvkCommLib::ErrorCodes_t currSin(dvkCommLib::Measurement i0, dvkCommLib::Measurement iAmp,
                                     dvkCommLib::Measurement freq, uint16_t currentItem, uint16_t nextItem,
                                     uint16_t repsNum, uint16_t applySteps);
    // 0x50000 and nothing sent on models without the secondary-device switch.
    dvkCommLib::ErrorCodes_t startProtocol();
    // The item limits alone, on values in base units: no index, counter or message.
    bool checkVoltStepTimeStepParameters(double v0, double vStep, double t0, double tStep, uint16_t repsNum,
                                         uint16_t applySteps);
    bool checkVoltRampParameters(double v0, double vFinal, double t);
    bool checkVoltSinParameters(double v0, double vAmp, double freq);
    bool checkCurrStepTimeStepParameters(double i0, double iStep, double t0, double tStep, uint16_t repsNum,
                                         uint16_t applySteps);
    bool checkCurrRampParameters(double i0, double iFinal, double t);
    bool checkCurrSinParameters(double i0, double iAmp, double freq);

protected:
    // Opens a channel by serial number plus letter and configures it.
    dvkCommLib::ErrorCodes_t initFtdiChannel(FT_HANDLE* handle, char channel);
    // Starts the receive and send threads on the open handles.
    void startTransportThreads();
    // Requests the stop and joins the threads (no-op when they never started).
    void stopTransportThreads();

    void readAndParseMessages();
    // Accounts for `count` bytes just written at the ring's write position.
    void bytesWrittenToRing(uint32_t count);
    // Finds, checks and dispatches every whole frame among the unparsed bytes.
    void parseReceivedBytes();
    void unwrapAndSendMessages();
    // How long one try of an acknowledged message waits: the device's deadline, as the
    // installed bridge backend gives it.
    virtual std::chrono::milliseconds acknowledgementWait(uint16_t msgTypeId);

    // Queues one received message (payload read from the byte ring) for the decoder;
    // false when it was dropped or the wait for room ended on stop.
    // `acknowledged`: the host answers this type with an acknowledgement once queued.
    bool queueReceivedMessage(uint16_t heading, uint16_t typeId, uint32_t payloadBytePos, uint16_t payloadWords,
                              bool acknowledged);
    // --- receive ring, writer side: the receive thread, or the threads standing in for it ---
    // A message is written in three steps: waitRxRoom, its words through rxWordsOut, then
    // publishRxMessage. One writer at a time: writers other than the receive thread
    // serialise themselves; the receive mutex guards only the hand-over to the decoder.
    //
    // Waits until one more message of `words` words fits, so no unread word is overwritten;
    // false when a stop ended the wait. A writer serialised under `writerLock` lets it go
    // while it waits (so what else that lock guards goes on) and holds it again on return.
    bool waitRxRoom(uint32_t words, std::unique_lock<std::mutex>* writerLock = nullptr);
    // Where the words of the message being written go: word i at ring[(first + i) & RxWordRingMask].
    struct RxWordsOut_t {
        uint16_t* ring;
        uint32_t first;
        uint16_t& operator[](uint32_t i) const { return ring[(first + i) & RxWordRingMask]; }
    };
    RxWordsOut_t rxWordsOut() const { return RxWordsOut_t{rxDataBuffer.get(), rxDataBufferWriteOffset}; }
    // Hands the decoder the message whose `words` words were just written. Without `wake`
    // the decoder is woken later by wakeDecoder() (or before the writer waits
    // for room), so that it takes what one read brought at once instead of message by message.
    void publishRxMessage(uint16_t heading, uint16_t typeId, uint16_t words, bool wake = true);
    // Wakes the decoder for messages published without waking it: `now`, or at most once per
    // DecoderWakeInterval. The receive thread reads every millisecond or two, and a wake-up
    // per read was the decoder's largest cost at the fastest models; its loop asks on every
    // turn, so a held-back wake is late by a poll at most.
    void wakeDecoder(bool now);
    static constexpr std::chrono::milliseconds DecoderWakeInterval{5};
    // The receive side ends: a decoder waiting on an empty ring wakes and sees the device gone.
    void finishReceiving();

    // Zeroes the dither table when `off`, else fills it (callers hold paramsMutex).
    void initializeLsbNoise(bool off);
    // Decodes one queued message into `rxOutput` (paramsMutex held).
    dvkCommLib::ErrorCodes_t decodeMessage(const MsgDescriptor_t& desc, bool firstInCall, bool& headerInCall,
                                           bool& tailInCall, dvkCommLib::RxOutput_t& rxOutput,
                                           bool& offsetWriteBack);
    void decodeDataMessage(const MsgDescriptor_t& desc, bool firstInCall, dvkCommLib::RxOutput_t& rxOutput);
    // Converts and filters `frames` whole sample frames whose codes start at ring word
    // `firstWord`, writing frame after frame from `out` (paramsMutex held). Each frame
    // holds the voltage codes, then the current codes; boards that order the wire
    // otherwise override it.
    virtual void decodeSampleFrames(uint32_t firstWord, uint32_t frames, double* out);

    inline double convertVoltage(uint16_t code) {
        double v = (static_cast<double>(static_cast<int32_t>(code) - 32768) + lsbNoiseArray[lsbNoiseIdx]) *
                       voltageResolution +
                   voltageOffsetCorrected + holdingVoltageValue;
        lsbNoiseIdx = (lsbNoiseIdx + 1) & LsbNoiseArrayMask;
        return v;
    }
    inline double convertCurrent(uint16_t code) {
        double i = (static_cast<double>(static_cast<int32_t>(code) - 32768) + lsbNoiseArray[lsbNoiseIdx]) *
                       currentResolution +
                   holdingCurrentValue;
        lsbNoiseIdx = (lsbNoiseIdx + 1) & LsbNoiseArrayMask;
        return i;
    }

    uint16_t rxCrc16Ccitt(uint32_t offset, uint16_t length, uint16_t crcInit) const;
    uint16_t txCrc16Ccitt(uint32_t offset, uint16_t length, uint16_t crcInit) const;

    // --- identity and framing ---
    std::string deviceId;
    std::string deviceName;
    std::string deviceVersionedName = "UNDEFINED";
    std::string upgradeNotes;
    FtdiEeprom* ftdiEeprom = nullptr;
    FT_HANDLE ftdiRxHandle = nullptr;
    FT_HANDLE ftdiTxHandle = nullptr;
    bool rxHandleOpen = false;
    bool txHandleOpen = false;

    dvkCommLib::FramingConstants_t rxFraming;
    dvkCommLib::FramingConstants_t txFraming;

    // --- lifecycle flags ---
    bool connected = false;
    bool threadsStarted = false;
    std::atomic<bool> stopConnectionFlag{false};
    std::atomic<bool> readDataFlag{false};
    std::atomic<int> txAckCxtNum{0};

    uint16_t txMsgId = 0; // guarded by txMutex
    bool txAckReceived = false; // guarded by txAckMutex

    // --- model basics ---
    uint16_t maxDataMessageSize = 1;
    int resetPulseDurationMs = 1;
    uint16_t currentChannelsNum = 1;
    uint16_t voltageChannelsNum = 1;
    uint16_t totalChannelsNum = 2;

    // --- decoding parameters (paramsMutex) ---
    // Guards everything the decoder reads per sample; taken once per decode call
    // and by every writer, so no sample is computed from torn state.
    std::mutex paramsMutex;
    uint32_t lastParsedMsgType = dvkCommLib::MsgDevInvalid & 0x7FFF;
    double voltageOffsetCorrected = 0.0;
    double offsetCompensationValue = 0.0;
    double voltageResolution = 1.0;
    double currentResolution = 1.0;
    double holdingVoltageValue = 0.0;
    double holdingCurrentValue = 0.0;
    double offsetCodeResolution = 1.0;
    double offsetZeroCode = 0.0;
    uint32_t lsbNoiseIdx = 0;
    dvkCommLib::DigitalFilter digitalFilter;
    // Offset answers are written back as an override on models with that register.
    bool offsetOverrideImplemented = false;

    std::unordered_map<uint16_t, bool> rxAckMap;
    std::unordered_map<uint16_t, bool> txAckMap;

    // --- storage ---
    std::unique_ptr<uint8_t[]> rxRawBuffer;        // RxByteRingSize + 1
    std::unique_ptr<MsgDescriptor_t[]> rxMsgBuffer; // RxMsgRingSize
    std::unique_ptr<uint16_t[]> rxDataBuffer;       // RxWordRingSize + 1
    std::unique_ptr<uint8_t[]> txRawBuffer;         // TxFrameBufferSize
    std::unique_ptr<MsgDescriptor_t[]> txMsgBuffer; // TxMsgRingSize
    std::unique_ptr<uint16_t[]> txDataBuffer;       // TxWordRingSize
    std::unique_ptr<double[]> lsbNoiseArray;        // LsbNoiseArraySize

    // Receive ring hand-over (receive mutex).
    uint32_t rxMsgBufferReadOffset = 0;
    uint32_t rxMsgBufferWriteOffset = 0;
    uint32_t rxDataBufferWriteOffset = 0;
    uint32_t rxMsgBufferReadLength = 0; // queued messages
    uint32_t rxDataWordsQueued = 0;     // words of queued messages, so none is overwritten unread
    uint32_t rxRoomWaiters = 0;         // writers waiting in waitRxRoom
    bool rxWakePending = false;         // messages published that the decoder was not woken for
    std::chrono::steady_clock::time_point rxLastWake;
    uint32_t rxRawFrameStart = 0;

    // Working state of the receive thread's frame parser.
    struct RxParserState_t {
        enum State { LookingForSync, ReadingHeader, ReadingPayload };
        uint32_t writePos = 0;
        uint32_t parsePos = 0;
        uint32_t unparsed = 0;
        State state = LookingForSync;
        uint16_t msgId = 0;
        uint16_t msgType = 0;
        uint32_t payloadBytes = 0;
        uint16_t headerCrc = 0;
    };
    RxParserState_t rxParser;

    // Send ring hand-over (send mutex).
    uint32_t txMsgBufferWriteOffset = 0;
    uint32_t txMsgBufferReadLength = 0;
    uint32_t txDataBufferWriteOffset = 0;
    uint32_t txMsgBufferReadOffset = 0;
    int txWriteAttempts = 0;

    std::mutex rxMutex;
    std::condition_variable rxMsgBufferNotEmpty;
    std::condition_variable rxMsgBufferNotFull;
    std::mutex txMutex;
    std::condition_variable txMsgBufferNotEmpty;
    std::condition_variable txMsgBufferNotFull;
    std::mutex txAckMutex;
    std::condition_variable txAckCv;
    // One acknowledged message in flight at a time: the single acknowledgement
    // flag cannot tell two senders apart.
    std::mutex ackedSendMutex;

    std::thread rxThread;
    std::thread txThread;

    // --- capability tables: set by the model constructor, fixed afterwards ---
    dvkCommLib::ChannelSources_t availableVoltageSources;
    dvkCommLib::ChannelSources_t availableCurrentSources;
    bool voltageHoldTunerImplemented = false;
    bool currentHoldTunerImplemented = false;
    // A table's count is its size, except the current-clamp current ranges: a board
    // without current clamp may show a placeholder range there while counting none.
    std::vector<dvkCommLib::RangedMeasurement_t> vcCurrentRangesArray;
    uint32_t ccCurrentRangesNum = 0;
    std::vector<dvkCommLib::RangedMeasurement_t> ccCurrentRangesArray;
    std::vector<dvkCommLib::RangedMeasurement_t> vcVoltageRangesArray;
    std::vector<dvkCommLib::RangedMeasurement_t> ccVoltageRangesArray;
    std::vector<dvkCommLib::Measurement> samplingRatesArray;     // nominal
    std::vector<dvkCommLib::Measurement> realSamplingRatesArray; // what the device really produces
    std::vector<dvkCommLib::Measurement> filterRatiosArray;
    std::vector<dvkCommLib::Measurement> upsamplingRatiosArray;
    // One entry per voltage-clamp voltage range (volts) / current-clamp current range (amperes).
    std::vector<double> voltageProtocolMin{-1.0};
    std::vector<double> voltageProtocolMax{1.0};
    std::vector<double> voltageProtocolStep{1.0};
    std::vector<double> voltageProtocolResolution{1.0};
    std::vector<double> currentProtocolMin{-1.0};
    std::vector<double> currentProtocolMax{1.0};
    std::vector<double> currentProtocolStep{1.0};
    std::vector<double> currentProtocolResolution{1.0};
    double timeProtocolMin = 0.001; // seconds
    double timeProtocolMax = 172800.0;
    double timeProtocolStep = 0.0001;
    double frequencyProtocolMin = 0.1; // hertz
    double frequencyProtocolMax = 20000.0;
    double frequencyProtocolStep = 0.1;
    uint32_t maxOutputTriggers = 1000000;
    uint32_t outputTriggersNum = 0;
    uint32_t maxProtocolItems = 1000000;
    bool protocolStepImplemented = true;
    bool protocolRampImplemented = false;
    bool protocolSinImplemented = false;
    std::vector<uint16_t> clampingModalities; // 0 voltage clamp, 1 zero-current clamp, 2 current clamp
    bool multimeterStuckHazardFlag = false;
    std::vector<std::string> voltageStimulusLpfs;
    std::vector<std::string> currentStimulusLpfs;
    std::vector<uint32_t> ledsColors; // 0xRRGGBB, one per LED
    bool slaveModality = false;
    // Its prefix is also the one of offset answers written back as overrides.
    dvkCommLib::CompensationControl_t liquidJunctionControl;

    // --- switch image: changed only by the setting commands, one caller at a time ---
    uint16_t switchWordsNum = 0;
    std::vector<uint16_t> switchesStatus;                // what the device acknowledged
    std::vector<std::vector<std::string>> switchesNames; // 16 per word, bit 0 first
    uint16_t wordsPerChannel = 0;
    dvkCommLib::SwitchGroup_t vcCurrentRangesSwitches;
    dvkCommLib::SwitchGroup_t ccCurrentRangesSwitches;
    dvkCommLib::SwitchGroup_t vcVoltageRangesSwitches;
    dvkCommLib::SwitchGroup_t ccVoltageRangesSwitches;
    dvkCommLib::SwitchGroup_t voltageStimulusLpfSwitches;
    dvkCommLib::SwitchGroup_t currentStimulusLpfSwitches;
    dvkCommLib::SwitchGroup_t constantSwitches;
    // On/off groups, applied once per channel block.
    dvkCommLib::SwitchGroup_t voltageStimulusSwitches;
    dvkCommLib::SwitchGroup_t currentStimulusSwitches;
    dvkCommLib::SwitchGroup_t voltageReaderSwitches;
    dvkCommLib::SwitchGroup_t currentReaderSwitches;
    dvkCommLib::SingleSwitch_t resetChipSwitch;
    dvkCommLib::SingleSwitch_t secondaryDeviceSwitch;
    dvkCommLib::SingleSwitch_t resetDigitalOffsetSwitch;
    dvkCommLib::SingleSwitch_t digitalOffsetOverrideSwitch;
    dvkCommLib::SingleSwitch_t slaveSwitch;
    dvkCommLib::SingleSwitch_t stimulusEnableSwitch; // per channel block
    std::vector<dvkCommLib::SingleSwitch_t> ledsSwitches;

    // --- registers (message 0x0802): per-channel ones at channel x stride + address ---
    uint16_t registerStride = 0;
    uint16_t holdingVoltageRegister = 0; // 32 bits: this and the next
    uint16_t holdingCurrentRegister = 0; // 32 bits
    uint16_t zapRegister = 0;            // 32 bits, not per channel
    uint16_t offsetOverrideRegister = 0;
    uint16_t vcCurrentOffsetDeltaRegister = 0;
    uint16_t ccVoltageOffsetDeltaRegister = 0;
    // Voltage source slots first, then current source slots.
    uint16_t voltageSourceSlotsNum = 0;
    uint16_t currentSourceSlotsNum = 0;
    std::vector<uint16_t> channelSourcesRegisters;
    std::vector<int16_t> allowedVoltageSources;
    std::vector<int16_t> allowedCurrentSources;
    bool offsetDeltaImplemented = false;
    bool stimulusEnableImplemented = false;
    bool secondaryDeviceImplemented = false;

    // --- selections (paramsMutex: selectChannelsResolutions and the decoder read them) ---
    // Each model constructor starts every range it fills at entry 0.
    dvkCommLib::RangedMeasurement_t vcCurrentRange;
    dvkCommLib::RangedMeasurement_t ccCurrentRange;
    dvkCommLib::RangedMeasurement_t vcVoltageRange;
    dvkCommLib::RangedMeasurement_t ccVoltageRange;
    uint16_t selectedVcCurrentRangeIdx = 0;
    uint16_t selectedCcCurrentRangeIdx = 0;
    uint16_t selectedVcVoltageRangeIdx = 0;
    uint16_t selectedCcVoltageRangeIdx = 0;
    double vcCurrentResolution = 1.0;
    double ccCurrentResolution = 1.0;
    double vcVoltageResolution = 1.0;
    double ccVoltageResolution = 1.0;
    int32_t selectedVoltageSourceIdx = 0;
    int32_t selectedCurrentSourceIdx = 0;
    dvkCommLib::Measurement holdingVoltage{0.0, dvkCommLib::UnitPfxNone, "V"};
    dvkCommLib::Measurement holdingCurrent{0.0, dvkCommLib::UnitPfxNone, "A"};
    dvkCommLib::Measurement samplingRate{0.0, dvkCommLib::UnitPfxNone, "Hz"}; // real rate in force

    // --- helpers of the setting commands ---
    // Sends `image` whole; it becomes the stored image once acknowledged.
    dvkCommLib::ErrorCodes_t sendSwitches(const std::vector<uint16_t>& image);
    dvkCommLib::ErrorCodes_t applyOptionGroup(const dvkCommLib::SwitchGroup_t& group, uint16_t option);
    // 0x50000 for an empty group; else applied in every one of `channels` channel blocks.
    dvkCommLib::ErrorCodes_t applyOnOffGroup(const dvkCommLib::SwitchGroup_t& group, uint16_t channels, bool on);
    dvkCommLib::ErrorCodes_t applySingleSwitch(const dvkCommLib::SingleSwitch_t& sw, uint32_t wordOffset, bool set);
    struct RangeSelection_t {
        const std::vector<dvkCommLib::RangedMeasurement_t>& ranges;
        uint32_t rangesNum;
        const dvkCommLib::SwitchGroup_t& switches;
        dvkCommLib::RangedMeasurement_t& selected;
        uint16_t& selectedIdx;
        double& resolution;
    };
    dvkCommLib::ErrorCodes_t setRange(uint16_t rangeIdx, const RangeSelection_t& kind);
    dvkCommLib::ErrorCodes_t setHoldTuner(uint16_t channelIdx, uint16_t channelLimit, dvkCommLib::Measurement value,
                                          bool voltage);
    dvkCommLib::ErrorCodes_t setOffsetDelta(uint16_t channelIdx, dvkCommLib::Measurement value,
                                            const dvkCommLib::RangedMeasurement_t& range, uint16_t address);
    // The override register value of `value`; false when it does not fit the register.
    bool offsetOverrideCode(dvkCommLib::Measurement value, uint16_t& code) const;
    dvkCommLib::ErrorCodes_t sendIndex(uint16_t msgTypeId, uint16_t idx);

    // --- protocol commands: the model's frequency code unit and the description in progress ---
    // No lock: only the protocol commands touch the state, one after another from one thread.
    double frequencyProtocolResolution = 3.7553329621591873e-05; // hertz per code
    double protocolSweepSpan = 0.0;  // sweeps - 1 of the last structure (-1 for none)
    uint16_t protocolItemsNum = 0;   // announced by the last structure
    uint16_t protocolItemsCounter = 0; // items that passed their limits since then

    // What tells a voltage protocol command from its current twin (defined with the commands).
    struct ProtocolTwin_t;
    static const ProtocolTwin_t voltageProtocolTwin;
    static const ProtocolTwin_t currentProtocolTwin;
    // Level limits of the selected range in base units, widened by half a resolution.
    struct ProtocolLevels_t {
        double min;
        double max;
        double resolution;
    };
    struct ProtocolItemPlace_t {
        uint16_t item;
        uint16_t next;
        uint16_t reps;
        uint16_t applySteps;
    };
    // False when the selected range has no protocol entry.
    bool protocolLevels(const ProtocolTwin_t& twin, ProtocolLevels_t& levels);
    bool stepLimitsHold(const ProtocolLevels_t& levels, double v0, double vStep, double t0, double tStep,
                        uint16_t repsNum, uint16_t applySteps) const;
    bool rampLimitsHold(const ProtocolLevels_t& levels, double v0, double vFinal, double t) const;
    bool sinLimitsHold(const ProtocolLevels_t& levels, double v0, double vAmp, double freq) const;
    dvkCommLib::ErrorCodes_t setProtocolStructure(const ProtocolTwin_t& twin, uint16_t protId, uint16_t itemsNum,
                                                  uint16_t sweepsNum, const dvkCommLib::Measurement& rest);
    dvkCommLib::ErrorCodes_t sendStepTimeStep(const ProtocolTwin_t& twin, const dvkCommLib::Measurement& v0,
                                              const dvkCommLib::Measurement& vStep,
                                              const dvkCommLib::Measurement& t0,
                                              const dvkCommLib::Measurement& tStep, ProtocolItemPlace_t place);
    dvkCommLib::ErrorCodes_t sendRamp(const ProtocolTwin_t& twin, const dvkCommLib::Measurement& v0,
                                      const dvkCommLib::Measurement& vFinal, const dvkCommLib::Measurement& t,
                                      ProtocolItemPlace_t place);
    dvkCommLib::ErrorCodes_t sendSin(const ProtocolTwin_t& twin, const dvkCommLib::Measurement& v0,
                                     const dvkCommLib::Measurement& vAmp, const dvkCommLib::Measurement& freq,
                                     ProtocolItemPlace_t place);
    // A ramp or sine item whose values passed their limits: two levels in the range's resolution
    // and a time or frequency already in steps.
    dvkCommLib::ErrorCodes_t sendWave(uint16_t msgTypeId, const ProtocolLevels_t& levels, double level0,
                                      double level1, double steps, ProtocolItemPlace_t place);
    // Counts an item that passed its limits, checks where it loops to, appends its place and sends it.
    dvkCommLib::ErrorCodes_t sendProtocolItem(uint16_t msgTypeId, std::vector<uint16_t>& payload,
                                              ProtocolItemPlace_t place);
};

#endif
