/*
 * Builds a Rowan-family dispatcher for any channel count from a MultiChannelEdition_t, which
 * supplies the name, channel count, register stride and switch names. The edition's autoplex flag
 * turns several features on together: hold tuners, real sampling rates, a finer protocol time
 * step, offset override, secondary device and offset delta registers. The constructor fills chip
 * ranges, sampling, wiring and limits, then lays out common switch words plus one word per
 * channel. It sets registers and compensations and selects first entries last. decodeSampleFrames
 * filters each channel's voltage and current on rows of their own.
 */
#include "messagedispatcher_multichannelrowan.h"

using namespace dvkCommLib;

MessageDispatcher_MultiChannelRowan::MessageDispatcher_MultiChannelRowan(std::string deviceId,
                                                                         const MultiChannelEdition_t& e)
    : MessageDispatcher_RowanFamily(std::move(deviceId)) {
    deviceName = e.model;
    deviceVersionedName = e.model;

    declareChannels(e.channels);
    maxDataMessageSize = 122;
    resetPulseDurationMs = 20;

    declareClampSources(2, 3);
    voltageHoldTunerImplemented = e.autoplex;
    currentHoldTunerImplemented = e.autoplex;

    const rowan::BoardScale_t scale = rowan::rowanBoardScale();
    fillChipRanges(scale);
    fillChipSampling();
    fillRowanBoardWiring();
    fillChipProtocolLimits(scale);
    if (e.autoplex) {
        // Copied after fillChipSampling has filled samplingRatesArray, so autoplex editions take
        // those rates as their real ones.
        realSamplingRatesArray = samplingRatesArray;
        timeProtocolStep = 1.0 / 10240.0;
    }

    ledsColors = {0x00FF00, 0x00FF00};
    // Two LEDs on the same bit, in words 1 and 2.
    ledsSwitches = {{1, 0x8000}, {2, 0x8000}};

    // Switch image: words 0 to 2 common, word 3 + c channel c's.
    switchWordsNum = static_cast<uint16_t>(MultiChannelCommonWords + e.channels);
    // One word per channel after the common ones. With four channels the image has the common
    // count plus four words, and by the layout above channel 2 owns word 5.
    wordsPerChannel = 1;
    switchesStatus.assign(switchWordsNum, 0);
    switchesNames = multiChannelSwitchNames(e);
    // The constant table is built for the edition's channel count.
    const SwitchTable_t constants = multiChannelConstantSwitches(e.channels);
    constantSwitches.assign(constants.words, constants.masks, {constants.bits});
    voltageStimulusSwitches.assign({3}, {0x0002}, {"1"});
    currentStimulusSwitches.assign({3}, {0x0008}, {"1"});
    voltageReaderSwitches.assign({3}, {0x0004}, {"1"});
    // No current reader switch: empty word and mask lists with one empty option.
    currentReaderSwitches.assign({}, {}, {""});
    resetChipSwitch = {0, 0x4000};
    resetDigitalOffsetSwitch = {0, 0x8000};
    // Protocol enable, bit 0x2000 of word 3.
    stimulusEnableSwitch = {3, 0x2000};
    stimulusEnableImplemented = true;
    if (e.autoplex) {
        // Only autoplex editions assign these switches. For the others the flags below mark them
        // as not implemented.
        digitalOffsetOverrideSwitch = {2, 0x0010};
        secondaryDeviceSwitch = {2, 0x0020};
    }
    offsetOverrideImplemented = e.autoplex;
    secondaryDeviceImplemented = e.autoplex;

    // Registers: 0 and 1 zap, 2 and 3 the channel sources (declared above), then one block per channel.
    registerStride = e.registerStride;
    zapRegister = 0;
    holdingVoltageRegister = 12;
    holdingCurrentRegister = 14;
    if (e.autoplex) {
        // The offset override and both offset delta registers exist only in autoplex editions.
        offsetOverrideRegister = 16;
        vcCurrentOffsetDeltaRegister = 17;
        ccVoltageOffsetDeltaRegister = 18;
    }
    offsetDeltaImplemented = e.autoplex;

    // Runs after the register layout and stride are set.
    fillChipCompensations();

    selectFirstEntries();
}

MessageDispatcher_MultiChannelRowan::~MessageDispatcher_MultiChannelRowan() = default;

void MessageDispatcher_MultiChannelRowan::decodeSampleFrames(uint32_t firstWord, uint32_t frames, double* out) {
    // Channel k filters on row k (voltage) and row nV + k (current), like the base layout.
    struct Sample {
        MessageDispatcher_MultiChannelRowan& m;
        // The first current filter row, set to voltageChannelsNum below.
        uint16_t currentRow0;
        // Converts the code, filters it on row k and reads back row k's filtered value.
        double voltage(uint16_t k, uint16_t code) {
            m.digitalFilter.applyVoltageFilter(k, m.convertVoltage(code));
            return m.digitalFilter.getFilteredValue(k);
        }
        double current(uint16_t k, uint16_t code) {
            // With four voltage channels, channel 2's current filters on row 6.
            const uint16_t row = static_cast<uint16_t>(currentRow0 + k);
            m.digitalFilter.applyCurrentFilter(row, m.convertCurrent(code));
            return m.digitalFilter.getFilteredValue(row);
        }
        // Steps the filter's ring index back at the end of a frame.
        void endFrame() { m.digitalFilter.moveRingIndexBack(); }
    };
    Sample sample{*this, voltageChannelsNum};
    // Reads the receive buffer from firstWord for the given number of frames. RxWordRingMask wraps
    // word indices around the ring, and the codes go to the adapter.
    decodeChannelPairedFrames(rxDataBuffer.get(), RxWordRingMask, firstWord, frames, voltageChannelsNum, out, sample);
}
