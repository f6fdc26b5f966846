// The tables of the Rowan chip that every board built on it shares, and the switch
// wiring of the boards wired as the Rowan board is.
#include "boardtables.h"
#include "messagedispatcher_rowanfamily.h"

using namespace dvkCommLib;

// Voltage-clamp current steps split each range into 65536 codes; for range 0 that is 600 pA /
// 65536 ≈ 0.0092 pA. The current-clamp current steps and the voltage-clamp voltage step come from
// the board scale.
void MessageDispatcher_RowanFamily::fillChipRanges(const rowan::BoardScale_t& scale) {
    vcCurrentRangesArray = {{-300.0, 300.0, 600.0 / 65536.0, PfxPico, "A"},
                            {-3.0, 3.0, 6.0 / 65536.0, PfxNano, "A"},
                            {-30.0, 30.0, 60.0 / 65536.0, PfxNano, "A"},
                            {-300.0, 300.0, 600.0 / 65536.0, PfxNano, "A"}};
    ccCurrentRangesArray = {{-2500.0, 2500.0, scale.ccCurrentSteps[0], PfxPico, "A"},
                            {-100.0, 100.0, scale.ccCurrentSteps[1], PfxNano, "A"}};
    // Set to the table size, 2, so the count and the array agree.
    ccCurrentRangesNum = static_cast<uint32_t>(ccCurrentRangesArray.size());
    vcVoltageRangesArray = {{-500.0, 500.0, scale.vcVoltageStep, PfxMilli, "V"}};
    // Current-clamp voltage also uses 65536 codes over its full span: 1400 mV / 65536 ≈ 0.0214 mV.
    ccVoltageRangesArray = {{-700.0, 700.0, 1400.0 / 65536.0, PfxMilli, "V"}};
}

void MessageDispatcher_RowanFamily::fillChipSampling() {
    // Seven rates; samplingRateSwitches in fillRowanBoardWiring holds one option per entry.
    samplingRatesArray = {{1.25, PfxKilo, "Hz"}, {5.0, PfxKilo, "Hz"},  {10.0, PfxKilo, "Hz"}, {20.0, PfxKilo, "Hz"},
                          {50.0, PfxKilo, "Hz"}, {100.0, PfxKilo, "Hz"}, {200.0, PfxKilo, "Hz"}};
    // The first four real rates are the nominal ones times 1000/1024; for example, 1.25 kHz * 1000
    // / 1024 = 1.220703125 kHz. From 50 kHz on they equal the nominal rates. The automated
    // editions replace this table with the nominal one.
    realSamplingRatesArray = {{1.220703125, PfxKilo, "Hz"}, {4.8828125, PfxKilo, "Hz"}, {9.765625, PfxKilo, "Hz"},
                              {19.53125, PfxKilo, "Hz"},    {50.0, PfxKilo, "Hz"},      {100.0, PfxKilo, "Hz"},
                              {200.0, PfxKilo, "Hz"}};
    filterRatiosArray = {{2.0, UnitPfxNone, " "}};
    upsamplingRatiosArray = {{1.0, UnitPfxNone, " "}};
    // Two filter names; voltageStimulusLpfSwitches in the wiring declares two option strings to go
    // with them.
    voltageStimulusLpfs = {"1 kHz", "100 Hz"};
}

void MessageDispatcher_RowanFamily::fillChipProtocolLimits(const rowan::BoardScale_t& scale) {
    // The limits are in SI units. ±0.5 V in 50 µV steps matches the ±500 mV voltage-clamp range,
    // and the two current rows match the ±2500 pA and ±100 nA current-clamp ranges.
    voltageProtocolMin = {-0.5};
    voltageProtocolMax = {0.5};
    voltageProtocolStep = {5e-05};
    voltageProtocolResolution = {scale.voltageProtocolResolution};
    currentProtocolMin = {-2.5e-09, -1e-07};
    currentProtocolMax = {2.5e-09, 1e-07};
    currentProtocolStep = {2e-13, 1e-11};
    currentProtocolResolution = {scale.currentProtocolResolution[0], scale.currentProtocolResolution[1]};
    timeProtocolMin = 0.001;
    timeProtocolMax = 180000.0;
    timeProtocolStep = 0.0001;
    frequencyProtocolMin = 0.1;
    frequencyProtocolMax = 20000.0;
    frequencyProtocolStep = 0.1;
    frequencyProtocolResolution = 0.25 / 3.1e-06 / 2147483648.0;
    maxProtocolItems = 15;
    outputTriggersNum = 1;
    maxOutputTriggers = 21;
    protocolStepImplemented = true;
    protocolRampImplemented = true;
    protocolSinImplemented = false;
    multimeterStuckHazardFlag = true;

    // 65536 codes with code 32768 at 0.
    const double step = scale.offsetStep;
    // The control's minimum is 32768 steps below 0 and its maximum 32767 steps above, the same
    // split as codes 0 to 65535 around offsetZeroCode.
    liquidJunctionControl =
        compensationControl(true, -32768.0 * step, 32767.0 * step, 65536.0, step, 1, 0.0, PfxMilli, "V", "Offset");
    offsetCodeResolution = step;
    offsetZeroCode = 32768.0;
}

void MessageDispatcher_RowanFamily::fillChipCompensations() {
    // Eight availability flags with only the third one off; the compensation and leak controls
    // come from the rowan chip tables.
    compensationsAvailable = {true, true, false, true, true, true, true, true};
    compensationControls = rowan::compensationControls();
    leakConductanceControlA = rowan::leakControlA();
    leakConductanceControlB = rowan::leakControlB();
    // Overwrites the class default of 2, so selectedLeakControl and leakSpan use the chip's
    // threshold.
    leakControlBFromRange = rowan::LeakControlBFromRange;
    // The register ranges are derived from the prediction-tau control, so compensationControls
    // must be filled first, as it is two lines above.
    compensationRegisterRanges = rowan::registerRanges(compensationControls[ValueResistancePredictionTau]);
    // Eight registers per channel, one for each code that registerCodes fills, from pipette to
    // bridge.
    compensationRegistersNum = 8;
}

void MessageDispatcher_RowanFamily::fillRowanBoardWiring() {
    // Nine switches in word 1, bits 0 to 8 (VC_Range1 to reset_duration1 in the word names), with
    // one nine-character option for each of the four voltage-clamp current ranges.
    vcCurrentRangesSwitches.assign(std::vector<uint16_t>(9, 1),
                                   {0x0001, 0x0002, 0x0004, 0x0008, 0x0010, 0x0020, 0x0040, 0x0080, 0x0100},
                                   {"000000111", "010001011", "110101011", "111010011"});
    // Word 0 bit 13, named CC_range1, picks between the two current-clamp ranges.
    ccCurrentRangesSwitches.assign({0}, {0x2000}, {"0", "1"});
    // A single voltage range in each mode needs no switch, so these get empty lists and one empty
    // option.
    vcVoltageRangesSwitches.assign({}, {}, {""});
    ccVoltageRangesSwitches.assign({}, {}, {""});

    // Word 2 bits 0 to 3 are the TH_filter_BW bits. Rates 1.25 to 20 kHz share "0000", so moving
    // among them writes the same filter setting.
    samplingRateSwitches.assign({2, 2, 2, 2}, {0x0001, 0x0002, 0x0004, 0x0008},
                                {"0000", "0000", "0000", "0000", "0101", "0011", "0111"});
    currentStimulusLpfs = {"1 kHz", "100 Hz"};
    // Word 0 bits 9 and 10 (VC_Filter1, VC_Filter2) serve the voltage filters and bits 11 and 12
    // (CC_Filter1, CC_Filter2) the current ones, with two options for the two filter names.
    voltageStimulusLpfSwitches.assign({0, 0}, {0x0200, 0x0400}, {"11", "10"});
    currentStimulusLpfSwitches.assign({0, 0}, {0x0800, 0x1000}, {"11", "10"});

    // Compensation registers start at register 4 of a channel's block;
    // fillCompensationsRegistersTxData adds registerStride times the channel.
    firstCompensationRegister = 4;
    declareResistanceOptions(3);
    // Seven switches sit in word 3, the first channel word, at bits 4 to 8, 11 and 12; the channel
    // names call them VC_CfastEN to VC_RLeakEN, CC_CfastEN and CC_BridgeDIS. The seven-character
    // string has a 0 only for the last one, the bridge switch.
    assignCompensationSwitches({3, 3, 3, 3, 3, 3, 3}, {0x0010, 0x0020, 0x0040, 0x0080, 0x0100, 0x0800, 0x1000},
                               {CompPipette, CompMembrane, CompResistanceCorrection, CompResistancePrediction,
                                CompLeakConductance, CompCCPipette, CompBridgeBalance},
                               "1111110");
}
