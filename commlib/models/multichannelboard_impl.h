// Template bodies of MultiChannelBoard; included by multichannelboard.h only.
#ifndef DVKCOMMLIB_MULTICHANNELBOARD_IMPL_H
#define DVKCOMMLIB_MULTICHANNELBOARD_IMPL_H

#include "messagedispatcher_rowanfamily.h"

// Fills every table of one edition in an order the calls rely on: channels and clamp sources
// first, then the chip and wiring tables, then the edition's overrides, and selectFirstEntries
// last.
template <class Model>
void MultiChannelBoard::fillTables(Model& m, const MultiChannelEdition_t& e) {
    m.deviceName = e.model;
    m.deviceVersionedName = e.model;

    m.declareChannels(e.channels);
    m.maxDataMessageSize = 122;
    m.resetPulseDurationMs = 20;

    m.declareClampSources(2, 3);
    // Hold tuners exist only on the automated editions.
    m.voltageHoldTunerImplemented = e.autoplex;
    m.currentHoldTunerImplemented = e.autoplex;

    // The board scale is read once and shared by the range and protocol-limit tables, so both use
    // the same gain steps.
    const dvkCommLib::rowan::BoardScale_t scale = dvkCommLib::rowan::rowanBoardScale();
    m.fillChipRanges(scale);
    m.fillChipSampling();
    m.fillRowanBoardWiring();
    m.fillChipProtocolLimits(scale);
    // These overrides must follow fillChipSampling and fillChipProtocolLimits, which would
    // otherwise overwrite them: the real rates become the nominal ones, and the time step becomes
    // 1/10240 instead of 0.0001.
    if (e.autoplex) {
        m.realSamplingRatesArray = m.samplingRatesArray;
        m.timeProtocolStep = 1.0 / 10240.0;
    }

    m.ledsNum = 2;
    m.ledsColors = {0x00FF00, 0x00FF00};
    // Both LEDs sit on bit 15 of a common word: word 1's LED_ON, and word 2's bit, which is named
    // LED_BB on the four-channel Rowan board.
    m.ledsSwitches = {{1, 0x8000}, {2, 0x8000}};

    // Switch image: words 0 to 2 common, word 3 + c channel c's.
    m.switchWordsNum = static_cast<uint16_t>(MultiChannelCommonWords + e.channels);
    m.wordsPerChannel = 1;
    // The image starts all zero, with one word per switch word: 3 + 4 = 7 on the four-channel
    // editions and 11 on the eight-channel one.
    m.switchesStatus.assign(m.switchWordsNum, 0);
    m.switchesNames = multiChannelSwitchNames(e);
    const SwitchTable_t constants = multiChannelConstantSwitches(e.channels);
    // All constant switches form one group with a single option, the concatenated bit string.
    m.constantSwitches.assign(constants.words, constants.masks, {constants.bits});
    // The stimulus, reader and enable switches are declared on word 3, the first channel word,
    // with wordsPerChannel at 1.
    m.voltageStimulusSwitches.assign({3}, {0x0002}, {"1"});
    m.currentStimulusSwitches.assign({3}, {0x0008}, {"1"});
    m.voltageReaderSwitches.assign({3}, {0x0004}, {"1"});
    m.currentReaderSwitches.assign({}, {}, {""});
    // These are bits 14 and 15 of word 0, named ResetChip and ResetDComp.
    m.resetChipSwitch = {0, 0x4000};
    m.resetDigitalOffsetSwitch = {0, 0x8000};
    m.stimulusEnableSwitch = {3, 0x2000};
    m.stimulusEnableImplemented = true;
    if (e.autoplex) {
        m.digitalOffsetOverrideSwitch = {2, 0x0010};
        m.secondaryDeviceSwitch = {2, 0x0020};
    }
    m.offsetOverrideImplemented = e.autoplex;
    m.secondaryDeviceImplemented = e.autoplex;

    // Registers: 0 and 1 zap, 2 and 3 the channel sources (declared above), then one block per channel.
    m.registerStride = e.registerStride;
    m.zapRegister = 0;
    // With stride 12, the first channel's compensation block is registers 4 to 11, just below the
    // holding-voltage register 12.
    m.holdingVoltageRegister = 12;
    m.holdingCurrentRegister = 14;
    if (e.autoplex) {
        m.offsetOverrideRegister = 16;
        m.vcCurrentOffsetDeltaRegister = 17;
        m.ccVoltageOffsetDeltaRegister = 18;
    }
    m.offsetDeltaImplemented = e.autoplex;

    // Compensations come last among the tables; fillChipCompensations also overrides
    // leakControlBFromRange.
    m.fillChipCompensations();

    // Runs last so that the tables it picks from are already filled.
    m.selectFirstEntries();
}

// Decodes frames from the receive ring into time points, converting each code and passing it
// through its channel's digital filter row.
template <class Model>
void MultiChannelBoard::decodeSampleFrames(Model& m, uint32_t firstWord, uint32_t frames, double* out) {
    // Channel k filters on row k (voltage) and row nV + k (current), like the base layout.
    struct Sample {
        // Holds a reference to the model, so a Sample must not outlive this call.
        Model& m;
        uint16_t currentRow0;
        double voltage(uint16_t k, uint16_t code) {
            m.digitalFilter.applyVoltageFilter(k, m.convertVoltage(code));
            return m.digitalFilter.getFilteredValue(k);
        }
        double current(uint16_t k, uint16_t code) {
            // Current rows follow all voltage rows: with four voltage channels, channel 2's
            // current uses row 4 + 2 = 6.
            const uint16_t row = static_cast<uint16_t>(currentRow0 + k);
            m.digitalFilter.applyCurrentFilter(row, m.convertCurrent(code));
            return m.digitalFilter.getFilteredValue(row);
        }
        // Called once per frame, after every channel's voltage and current, so the filter ring
        // moves back once per time point.
        void endFrame() { m.digitalFilter.moveRingIndexBack(); }
    };
    // currentRow0 is the voltage channel count, which also gives the number of channels in each
    // frame.
    Sample sample{m, m.voltageChannelsNum};
    dvkCommLib::decodeChannelPairedFrames(m.rxDataBuffer.get(), RxWordRingMask, firstWord, frames,
                                          m.voltageChannelsNum, out, sample);
}

#endif
