// Template bodies of MultiChannelBoard; included by multichannelboard.h only.
#ifndef DVKCOMMLIB_MULTICHANNELBOARD_IMPL_H
#define DVKCOMMLIB_MULTICHANNELBOARD_IMPL_H

#include "boardtables.h"
#include "messagedispatcher_rowanfamily.h"
#include "rowanchiptables.h"

template <class Model>
void MultiChannelBoard::fillTables(Model& m, const MultiChannelEdition_t& e) {
    using namespace dvkCommLib;
    // The board's two scale constants: scaled steps are 1.1 x s / 0.5.
    auto scaled = [](double s) { return 1.1 * s / 0.5; };

    m.deviceName = e.model;
    m.deviceVersionedName = e.model;

    m.currentChannelsNum = e.channels;
    m.voltageChannelsNum = e.channels;
    m.totalChannelsNum = static_cast<uint16_t>(2 * e.channels);
    m.maxDataMessageSize = 122;
    m.resetPulseDurationMs = 20;

    m.availableVoltageSources.VoltageFromVoltageClamp = 0;
    m.availableVoltageSources.VoltageFromCurrentClamp = 1;
    m.availableCurrentSources.CurrentFromVoltageClamp = 0;
    m.availableCurrentSources.CurrentFromCurrentClamp = 1;
    m.clampingModalities = {0, 1, 2};
    m.voltageHoldTunerImplemented = e.autoplex;
    m.currentHoldTunerImplemented = e.autoplex;

    m.vcCurrentRangesArray = {{-300.0, 300.0, 600.0 / 65536.0, PfxPico, "A"},
                              {-3.0, 3.0, 6.0 / 65536.0, PfxNano, "A"},
                              {-30.0, 30.0, 60.0 / 65536.0, PfxNano, "A"},
                              {-300.0, 300.0, 600.0 / 65536.0, PfxNano, "A"}};
    m.ccCurrentRangesArray = {{-2500.0, 2500.0, scaled(5000.0 / 65536.0), PfxPico, "A"},
                              {-100.0, 100.0, scaled(200.0 / 65536.0), PfxNano, "A"}};
    m.vcVoltageRangesArray = {{-500.0, 500.0, scaled(1000.0 / 65536.0), PfxMilli, "V"}};
    m.ccVoltageRangesArray = {{-700.0, 700.0, 1400.0 / 65536.0, PfxMilli, "V"}};
    m.vcCurrentRangesNum = 4;
    m.ccCurrentRangesNum = 2;
    m.vcVoltageRangesNum = 1;
    m.ccVoltageRangesNum = 1;
    m.vcCurrentRangesSwitches.assign({1, 1, 1, 1, 1, 1, 1, 1, 1},
                                     {0x0001, 0x0002, 0x0004, 0x0008, 0x0010, 0x0020, 0x0040, 0x0080, 0x0100},
                                     {"000000111", "010001011", "110101011", "111010011"});
    m.ccCurrentRangesSwitches.assign({0}, {0x2000}, {"0", "1"});
    m.vcVoltageRangesSwitches.assign({}, {}, {""});
    m.ccVoltageRangesSwitches.assign({}, {}, {""});

    const double nominal[] = {1.25, 5.0, 10.0, 20.0, 50.0, 100.0, 200.0};
    const double real[] = {1.220703125, 4.8828125, 9.765625, 19.53125, 50.0, 100.0, 200.0};
    m.samplingRatesArray.clear();
    m.realSamplingRatesArray.clear();
    for (int i = 0; i < 7; i++) {
        m.samplingRatesArray.push_back(Measurement{nominal[i], PfxKilo, "Hz"});
        m.realSamplingRatesArray.push_back(Measurement{e.autoplex ? nominal[i] : real[i], PfxKilo, "Hz"});
    }
    m.samplingRatesNum = 7;
    m.samplingRateSwitches.assign({2, 2, 2, 2}, {0x0001, 0x0002, 0x0004, 0x0008},
                                  {"0000", "0000", "0000", "0000", "0101", "0011", "0111"});
    m.filterRatiosArray = {{2.0, UnitPfxNone, " "}};
    m.filterRatiosNum = 1;
    m.upsamplingRatiosArray = {{1.0, UnitPfxNone, " "}};
    m.upsamplingRatiosNum = 1;

    m.voltageStimulusLpfs = {"1 kHz", "100 Hz"};
    m.voltageStimulusLpfsNum = 2;
    m.currentStimulusLpfs = {"1 kHz", "100 Hz"};
    m.currentStimulusLpfsNum = 2;
    m.voltageStimulusLpfSwitches.assign({0, 0}, {0x0200, 0x0400}, {"11", "10"});
    m.currentStimulusLpfSwitches.assign({0, 0}, {0x0800, 0x1000}, {"11", "10"});

    m.voltageProtocolMin = {-0.5};
    m.voltageProtocolMax = {0.5};
    m.voltageProtocolStep = {5e-05};
    m.voltageProtocolResolution = {scaled(3.814726369677503e-06)};
    m.currentProtocolMin = {-2.5e-09, -1e-07};
    m.currentProtocolMax = {2.5e-09, 1e-07};
    m.currentProtocolStep = {2e-13, 1e-11};
    m.currentProtocolResolution = {scaled(1.9073631848387517e-14), scaled(7.629452739355005e-13)};
    m.timeProtocolMin = 0.001;
    m.timeProtocolMax = 180000.0;
    m.timeProtocolStep = e.autoplex ? 1.0 / 10240.0 : 0.0001;
    m.frequencyProtocolMin = 0.1;
    m.frequencyProtocolMax = 20000.0;
    m.frequencyProtocolStep = 0.1;
    m.maxProtocolItems = 15;
    m.outputTriggersNum = 1;
    m.maxOutputTriggers = 21;
    m.protocolStepImplemented = true;
    m.protocolRampImplemented = true;
    m.protocolSinImplemented = false;
    m.multimeterStuckHazardFlag = true;
    m.slaveModality = false;

    m.ledsNum = 2;
    m.ledsColors = {0x00FF00, 0x00FF00};
    m.ledsSwitches = {{1, 0x8000}, {2, 0x8000}};

    m.liquidJunctionControl = compensationControl(true, -1100.0, 1100.0 - 2200.0 / 65536.0, 65536.0,
                                                  2200.0 / 65536.0, 1, 0.0, PfxMilli, "V", "Offset");
    m.offsetCodeResolution = m.liquidJunctionControl.step;
    m.offsetZeroCode = 32768.0;

    // Switch image: words 0 to 2 common, word 3 + c channel c's.
    m.switchWordsNum = static_cast<uint16_t>(MultiChannelCommonWords + e.channels);
    m.wordsPerChannel = 1;
    m.switchesStatus.assign(m.switchWordsNum, 0);
    m.switchesNames = multiChannelSwitchNames(e);
    const SwitchTable_t constants = multiChannelConstantSwitches(e.channels);
    m.constantSwitches.assign(constants.words, constants.masks, {constants.bits});
    m.voltageStimulusSwitches.assign({3}, {0x0002}, {"1"});
    m.currentStimulusSwitches.assign({3}, {0x0008}, {"1"});
    m.voltageReaderSwitches.assign({3}, {0x0004}, {"1"});
    m.currentReaderSwitches.assign({}, {}, {""});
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

    // Registers: 0 and 1 zap, 2 and 3 the channel sources, then one block per channel.
    m.registerStride = e.registerStride;
    m.zapRegister = 0;
    m.voltageSourceSlotsNum = 1;
    m.currentSourceSlotsNum = 1;
    m.channelSourcesRegisters = {2, 3};
    m.allowedVoltageSources = {0, 1};
    m.allowedCurrentSources = {0, 1};
    m.firstCompensationRegister = 4;
    m.compensationRegistersNum = 8;
    m.holdingVoltageRegister = 12;
    m.holdingCurrentRegister = 14;
    if (e.autoplex) {
        m.offsetOverrideRegister = 16;
        m.vcCurrentOffsetDeltaRegister = 17;
        m.ccVoltageOffsetDeltaRegister = 18;
    }
    m.offsetDeltaImplemented = e.autoplex;

    fillCompensationTables(m);

    // First entry of every table selected until a setter succeeds.
    m.vcCurrentRange = m.vcCurrentRangesArray[0];
    m.ccCurrentRange = m.ccCurrentRangesArray[0];
    m.vcVoltageRange = m.vcVoltageRangesArray[0];
    m.ccVoltageRange = m.ccVoltageRangesArray[0];
    m.vcCurrentResolution = m.currentResolution = m.vcCurrentRange.step;
    m.ccCurrentResolution = m.ccCurrentRange.step;
    m.vcVoltageResolution = m.voltageResolution = m.vcVoltageRange.step;
    m.ccVoltageResolution = m.ccVoltageRange.step;
    m.samplingRate = m.realSamplingRatesArray[0];
    Measurement rateKHz = m.samplingRate;
    rateKHz.convertValue(PfxKilo);
    m.digitalFilter.initializeFilterVariables(m.voltageChannelsNum, m.currentChannelsNum, rateKHz.value);
}

template <class Model>
void MultiChannelBoard::fillCompensationTables(Model& m) {
    using namespace dvkCommLib;
    using D = MessageDispatcher_Dravik;
    m.compensationsAvailable = {true, true, false, true, true, true, true, true};
    m.compensationControls = rowan::compensationControls();
    m.leakConductanceControlA = rowan::leakControlA();
    m.leakConductanceControlB = rowan::leakControlB();
    m.leakControlBFromRange = rowan::LeakControlBFromRange;
    m.compensationRegisterRanges = rowan::registerRanges(m.compensationControls[D::ValueResistancePredictionTau]);

    // Every compensation switch lies in the selected channel's word, 3 + channel.
    m.compensationOptionNames[D::CompResistanceCorrection] = {"BW 160Hz", "BW 1.6kHz"};
    m.compensationOptionSwitches[D::CompResistanceCorrection] = {3, 0x0200};
    m.compensationOptionNames[D::CompResistancePrediction] = {"BW gain x2", "BW gain x3"};
    m.compensationOptionSwitches[D::CompResistancePrediction] = {3, 0x0400};
    m.assignCompensationSwitches({3, 3, 3, 3, 3, 3, 3}, {0x0010, 0x0020, 0x0040, 0x0080, 0x0100, 0x0800, 0x1000},
                                 {D::CompPipette, D::CompMembrane, D::CompResistanceCorrection,
                                  D::CompResistancePrediction, D::CompLeakConductance, D::CompCCPipette,
                                  D::CompBridgeBalance},
                                 "1111110");
}

template <class Model>
void MultiChannelBoard::decodeSampleFrames(Model& m, uint32_t firstWord, uint32_t frames, double* out) {
    // Channel k filters on row k (voltage) and row nV + k (current), like the base layout.
    struct Sample {
        Model& m;
        uint16_t currentRow0;
        double voltage(uint16_t k, uint16_t code) {
            m.digitalFilter.applyVoltageFilter(k, m.convertVoltage(code));
            return m.digitalFilter.getFilteredValue(k);
        }
        double current(uint16_t k, uint16_t code) {
            const uint16_t row = static_cast<uint16_t>(currentRow0 + k);
            m.digitalFilter.applyCurrentFilter(row, m.convertCurrent(code));
            return m.digitalFilter.getFilteredValue(row);
        }
        void endFrame() { m.digitalFilter.moveRingIndexBack(); }
    };
    Sample sample{m, m.voltageChannelsNum};
    dvkCommLib::decodeChannelPairedFrames(m.rxDataBuffer.get(), RxWordRingMask, firstWord, frames,
                                          m.voltageChannelsNum, out, sample);
}

#endif
