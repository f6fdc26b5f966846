/*
 * Describes a two-channel amplifier model by filling every range, rate, protocol limit, switch
 * group and register number that MessageDispatcher reads. The constructor then selects the first
 * entry of each range and rate table as the present state. Its two overrides turn the selected
 * voltage and current source indices into resolutions, holding values and digital-filter settings,
 * recomputing the filter coefficients last. Tests read the resulting state back through stored,
 * currentFilterCoefficients and switches, the first two under paramsMutex.
 */
#ifndef TESTS_TWOCHANNELMODEL_H
#define TESTS_TWOCHANNELMODEL_H

// A small two-channel amplifier for the setting mechanics: two common switch
// words and one channel word per channel (words per channel 1), registers laid
// out per channel, every optional switch and register declared.
//
// Switch image:
//   word 0: VC_R1 VC_R2 CC_R1 VC_F1 VC_F2 CC_F1 CC_F2 ... ResetChip(14) ResetDComp(15)
//   word 1: Ext_Cap Calib_EN ... Dig_Ovrd(4) ProtStartMode(5) Slave(6) ... LED_BB(14) LED_ON(15)
//   word 2 + c: VC_EN1 VC_EN2 CC_EN CC_StimEN VC_GND ... Protocol_EN(13)

#include <mutex>
#include <string>
#include <vector>

#include "messagedispatcher.h"

class TwoChannelModel : public MessageDispatcher {
public:
    static constexpr uint16_t Channels = 2;
    static constexpr uint16_t Stride = 15;

    explicit TwoChannelModel(const std::string& serial = "SIM1") : MessageDispatcher(serial) {
        using namespace dvkCommLib;
        // Family framing; the family layer will own this.
        rxFraming = FramingConstants_t{'B', 0xA5, 0x5A, 0x5AA5};
        // The send framing is copied from the receive framing, so it must be assigned before the
        // sync bytes below are read from txFraming.
        txFraming = rxFraming;
        txRawBuffer[0] = txFraming.sync0;
        txRawBuffer[1] = txFraming.sync1;

        deviceName = "TwoChannel";
        currentChannelsNum = Channels;
        voltageChannelsNum = Channels;
        // The total counts voltage and current channels together: 2 + 2 = 4.
        totalChannelsNum = 2 * Channels;
        maxDataMessageSize = 122;

        // Source index 0 means voltage clamp and index 1 means current clamp.
        // selectChannelsResolutions relies on this same numbering.
        availableVoltageSources.VoltageFromVoltageClamp = 0;
        availableVoltageSources.VoltageFromCurrentClamp = 1;
        availableCurrentSources.CurrentFromVoltageClamp = 0;
        availableCurrentSources.CurrentFromCurrentClamp = 1;
        clampingModalities = {0, 1, 2};
        voltageHoldTunerImplemented = true;
        currentHoldTunerImplemented = true;

        // These are prefix codes used in the range, rate and control entries below.
        // selectVoltageOffsetResolution converts between two of them with prefixFactor.
        const int32_t p = 1, n = 2, m = 4, k = 6;
        // Each range's step is its span over 65536 codes; for example, the first VC current range
        // gives 600/65536, about 0.0092 per code. There are three entries to match the three
        // strings of vcCurrentRangesSwitches.
        vcCurrentRangesArray = {{-300.0, 300.0, 600.0 / 65536.0, p, "A"},
                                {-3.0, 3.0, 6.0 / 65536.0, n, "A"},
                                {-30.0, 30.0, 60.0 / 65536.0, n, "A"}};
        // ccCurrentRangesNum below must stay at 2 to match these two entries and the two strings
        // of ccCurrentRangesSwitches.
        ccCurrentRangesArray = {{-2500.0, 2500.0, 5000.0 / 65536.0, p, "A"}, {-100.0, 100.0, 200.0 / 65536.0, n, "A"}};
        // Each clamp has a single voltage range, which is why both voltage-range switch groups
        // hold no switches and one empty string.
        vcVoltageRangesArray = {{-500.0, 500.0, 1000.0 / 65536.0, m, "V"}};
        ccVoltageRangesArray = {{-700.0, 700.0, 1400.0 / 65536.0, m, "V"}};
        ccCurrentRangesNum = 2;

        samplingRatesArray = {{1.25, k, "Hz"}, {5.0, k, "Hz"}, {10.0, k, "Hz"}, {20.0, k, "Hz"}};
        // The real rates must stay one per nominal rate. Each is the nominal rate times 1000/1024;
        // for example, 1.25 gives 1.220703125 and 20 gives 19.53125.
        realSamplingRatesArray = {{1.220703125, k, "Hz"}, {4.8828125, k, "Hz"}, {9.765625, k, "Hz"}, {19.53125, k, "Hz"}};
        filterRatiosArray = {{2.0, UnitPfxNone, " "}};
        upsamplingRatiosArray = {{1.0, UnitPfxNone, " "}};

        voltageProtocolMin = {-0.5};
        voltageProtocolMax = {0.5};
        voltageProtocolStep = {0.0001};
        voltageProtocolResolution = {1.0 / 65536.0};
        // There are two current entries, one for each CC current range. Each resolution is the
        // limit over 32768; for example, 2.5e-9/32768 is about 7.6e-14.
        currentProtocolMin = {-2.5e-9, -1e-7};
        currentProtocolMax = {2.5e-9, 1e-7};
        currentProtocolStep = {2e-13, 1e-11};
        currentProtocolResolution = {2.5e-9 / 32768.0, 1e-7 / 32768.0};
        // Few trigger slots and items, so that both ends of each limit can be reached.
        outputTriggersNum = 2;
        maxOutputTriggers = 8;
        maxProtocolItems = 16;
        protocolRampImplemented = true;
        protocolSinImplemented = true;

        // Each filter name pairs with one string of its switch group: "11" for the first filter
        // and "10" for the second.
        voltageStimulusLpfs = {"1 kHz", "100 Hz"};
        currentStimulusLpfs = {"1 kHz", "100 Hz"};
        // There are two colours, matching the two LED switches assigned below.
        ledsColors = {0x00FF00, 0xFF0000};
        // Setting this flag makes ModelTables check slaveSwitch.
        slaveModality = true;

        liquidJunctionControl.implemented = true;
        liquidJunctionControl.min = -1100.0;
        // The maximum sits one step below 1100, so 65536 steps of 2200/65536 run from min to max
        // inclusive.
        liquidJunctionControl.max = 1100.0 - 2200.0 / 65536.0;
        liquidJunctionControl.maxCompensable = liquidJunctionControl.max;
        liquidJunctionControl.steps = 65536;
        liquidJunctionControl.step = 2200.0 / 65536.0;
        liquidJunctionControl.decimals = 1;
        liquidJunctionControl.prefix = m;
        liquidJunctionControl.unit = "V";
        liquidJunctionControl.name = "Offset";
        // The offset code step equals the control's step, about 0.0336 per code.
        offsetCodeResolution = 2200.0 / 65536.0;
        offsetZeroCode = 32768.0;

        switchWordsNum = 4;
        wordsPerChannel = 1;
        switchesStatus.assign(switchWordsNum, 0);
        // Every bit starts named "free"; the common word 0 and each channel's word are then
        // overwritten.
        switchesNames.assign(switchWordsNum, std::vector<std::string>(16, "free"));
        switchesNames[0] = {"VC_R1", "VC_R2", "CC_R1", "VC_F1", "VC_F2", "CC_F1", "CC_F2", "free",
                            "free",  "free",  "free",  "free",  "free",  "free",  "ResetChip", "ResetDComp"};
        // Channel c's word is 2 + c, that is, the first channel word plus c times wordsPerChannel,
        // giving words 2 and 3 here.
        for (uint16_t c = 0; c < Channels; c++) {
            std::string ch = "CH" + std::to_string(c + 1) + "_";
            switchesNames[2 + c] = {ch + "VC_EN1", ch + "VC_EN2", ch + "CC_EN", ch + "CC_StimEN", ch + "VC_GND",
                                    "free", "free", "free", "free", "free", "free", "free", "free",
                                    ch + "Protocol_EN", "free", "free"};
        }
        vcCurrentRangesSwitches.assign({0, 0}, {0x0001, 0x0002}, {"00", "10", "11"});
        ccCurrentRangesSwitches.assign({0}, {0x0004}, {"0", "1"});
        // No switches and one empty string: with a single range, there is nothing to select.
        vcVoltageRangesSwitches.assign({}, {}, {""});
        ccVoltageRangesSwitches.assign({}, {}, {""});
        voltageStimulusLpfSwitches.assign({0, 0}, {0x0008, 0x0010}, {"11", "10"});
        currentStimulusLpfSwitches.assign({0, 0}, {0x0020, 0x0040}, {"11", "10"});
        // A single string of four values covers the four listed switches. Words 2 and 3 are named
        // directly because ModelTables checks constant switches as common.
        constantSwitches.assign({1, 1, 2, 3}, {0x0001, 0x0002, 0x0001, 0x0001}, {"1011"});
        // The ground switch opens while the stimulus is on: polarity 0.
        voltageStimulusSwitches.assign({2, 2}, {0x0002, 0x0010}, {"10"});
        // Bit 0x0008 of the channel word, checked for both channels, lands in words 2 and 3.
        currentStimulusSwitches.assign({2}, {0x0008}, {"1"});
        voltageReaderSwitches.assign({2}, {0x0004}, {"1"});
        resetChipSwitch = {0, 0x4000};
        resetDigitalOffsetSwitch = {0, 0x8000};
        digitalOffsetOverrideSwitch = {1, 0x0010};
        secondaryDeviceSwitch = {1, 0x0020};
        slaveSwitch = {1, 0x0040};
        // This is bit 13 (Protocol_EN) of the channel word, repeated per current channel.
        stimulusEnableSwitch = {2, 0x2000};
        // There is one LED switch per colour in ledsColors, on bits 15 and 14 of word 1.
        ledsSwitches = {{1, 0x8000}, {1, 0x4000}};

        registerStride = Stride;
        zapRegister = 0;
        voltageSourceSlotsNum = 1;
        currentSourceSlotsNum = 1;
        // The allowed source indices 0 and 1 are the same ones assigned to availableVoltageSources
        // and availableCurrentSources above.
        channelSourcesRegisters = {2, 3};
        allowedVoltageSources = {0, 1};
        allowedCurrentSources = {0, 1};
        holdingVoltageRegister = 12;
        holdingCurrentRegister = 14;
        offsetOverrideRegister = 16;
        vcCurrentOffsetDeltaRegister = 17;
        ccVoltageOffsetDeltaRegister = 18;
        // These flags decide which of the optional switches ModelTables checks: the override, the
        // secondary device and stimulus enable.
        offsetDeltaImplemented = true;
        offsetOverrideImplemented = true;
        stimulusEnableImplemented = true;
        secondaryDeviceImplemented = true;

        // These lines must come after the tables are filled, because they read each table's first
        // entry. Starting resolutions are 600/65536 for current and 1000/65536 for voltage.
        vcCurrentRange = vcCurrentRangesArray[0];
        ccCurrentRange = ccCurrentRangesArray[0];
        vcVoltageRange = vcVoltageRangesArray[0];
        ccVoltageRange = ccVoltageRangesArray[0];
        vcCurrentResolution = currentResolution = vcCurrentRange.step;
        ccCurrentResolution = ccCurrentRange.step;
        vcVoltageResolution = voltageResolution = vcVoltageRange.step;
        ccVoltageResolution = ccVoltageRange.step;
        samplingRate = realSamplingRatesArray[0];
        // The filter is sized for two voltage and two current channels at the first real rate,
        // 1.220703125.
        digitalFilter.initializeFilterVariables(voltageChannelsNum, currentChannelsNum, samplingRate.value);
    }

    // Source 0 is voltage clamp, 1 current clamp; called with paramsMutex held.
    void selectChannelsResolutions() override {
        // Indices other than 0 and 1 leave the current fields unchanged. Current is filtered only
        // in voltage clamp, where holdingCurrentValue is zero.
        if (selectedCurrentSourceIdx == 0) {
            currentResolution = vcCurrentResolution;
            holdingCurrentValue = 0.0;
            digitalFilter.setCurrentFiltered(true);
        } else if (selectedCurrentSourceIdx == 1) {
            currentResolution = ccCurrentResolution;
            holdingCurrentValue = holdingCurrent.value;
            digitalFilter.setCurrentFiltered(false);
        }
        // The voltage settings mirror the current ones: in voltage clamp the holding voltage
        // applies and the voltage is left unfiltered.
        if (selectedVoltageSourceIdx == 0) {
            voltageResolution = vcVoltageResolution;
            holdingVoltageValue = holdingVoltage.value;
            digitalFilter.setVoltageFiltered(false);
        } else if (selectedVoltageSourceIdx == 1) {
            voltageResolution = ccVoltageResolution;
            holdingVoltageValue = 0.0;
            digitalFilter.setVoltageFiltered(true);
        }
        // The offset is recomputed first and the filter coefficients last, since the filtered
        // flags set above change which coefficients apply.
        selectVoltageOffsetResolution();
        digitalFilter.computeFilterCoefficients();
    }

    void selectVoltageOffsetResolution() override {
        if (selectedVoltageSourceIdx == 0) {
            voltageOffsetCorrected = 0.0;
        } else {
            // The compensation value is scaled by prefixFactor of the control's prefix and the CC
            // voltage range's prefix, both m here.
            voltageOffsetCorrected =
                offsetCompensationValue * dvkCommLib::prefixFactor(liquidJunctionControl.prefix, ccVoltageRange.prefix);
        }
    }

    // --- what the tests read back (under the same lock as the writers) ---
    struct Stored {
        uint16_t vcCurrentRangeIdx;
        double currentResolution;
        double voltageResolution;
        dvkCommLib::Measurement holdingVoltage;
        dvkCommLib::Measurement holdingCurrent;
        double holdingVoltageValue;
        double holdingCurrentValue;
        int32_t voltageSource;
        int32_t currentSource;
        dvkCommLib::Measurement samplingRate;
        double filterRateKHz;
    };
    // A single lock covers all the fields, so the snapshot comes from one moment rather than field
    // by field.
    Stored stored() {
        std::lock_guard<std::mutex> params(paramsMutex);
        return Stored{selectedVcCurrentRangeIdx, currentResolution, voltageResolution, holdingVoltage, holdingCurrent,
                      holdingVoltageValue, holdingCurrentValue, selectedVoltageSourceIdx, selectedCurrentSourceIdx,
                      samplingRate, digitalFilter.getSamplingRate()};
    }
    dvkCommLib::DigitalFilter::CoefficientSet currentFilterCoefficients() {
        std::lock_guard<std::mutex> params(paramsMutex);
        return digitalFilter.getCurrentCoefficients();
    }
    // The switch names and the return code are discarded; only the words of the image are
    // returned.
    std::vector<uint16_t> switches() {
        std::vector<uint16_t> words;
        std::vector<std::vector<std::string>> names;
        (void)getSwitchesStatus(words, names);
        return words;
    }
};

#endif
