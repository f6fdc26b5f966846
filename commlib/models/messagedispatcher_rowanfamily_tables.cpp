// The tables of the Rowan chip that every board wiring it like the Rowan board shares.
#include "boardtables.h"
#include "messagedispatcher_rowanfamily.h"
#include "rowanchiptables.h"

using namespace dvkCommLib;

namespace {

// The chip's two scale constants. Scaled steps are computed, not written as
// decimals, so they equal the chip's values to the last bit.
constexpr double ScaleGain = 1.1;
constexpr double ScaleSpan = 0.5;

double scaled(double nominalStep) {
    return ScaleGain * nominalStep / ScaleSpan;
}

} // namespace

void MessageDispatcher_RowanFamily::fillChipRanges() {
    vcCurrentRangesArray = {{-300.0, 300.0, 600.0 / 65536.0, PfxPico, "A"},
                            {-3.0, 3.0, 6.0 / 65536.0, PfxNano, "A"},
                            {-30.0, 30.0, 60.0 / 65536.0, PfxNano, "A"},
                            {-300.0, 300.0, 600.0 / 65536.0, PfxNano, "A"}};
    vcCurrentRangesNum = static_cast<uint32_t>(vcCurrentRangesArray.size());
    ccCurrentRangesArray = {{-2500.0, 2500.0, scaled(5000.0 / 65536.0), PfxPico, "A"},
                            {-100.0, 100.0, scaled(200.0 / 65536.0), PfxNano, "A"}};
    ccCurrentRangesNum = static_cast<uint32_t>(ccCurrentRangesArray.size());
    vcVoltageRangesArray = {{-500.0, 500.0, scaled(1000.0 / 65536.0), PfxMilli, "V"}};
    vcVoltageRangesNum = static_cast<uint32_t>(vcVoltageRangesArray.size());
    ccVoltageRangesArray = {{-700.0, 700.0, 1400.0 / 65536.0, PfxMilli, "V"}};
    ccVoltageRangesNum = static_cast<uint32_t>(ccVoltageRangesArray.size());

    vcCurrentRangesSwitches.assign(std::vector<uint16_t>(9, 1),
                                   {0x0001, 0x0002, 0x0004, 0x0008, 0x0010, 0x0020, 0x0040, 0x0080, 0x0100},
                                   {"000000111", "010001011", "110101011", "111010011"});
    ccCurrentRangesSwitches.assign({0}, {0x2000}, {"0", "1"});
    vcVoltageRangesSwitches.assign({}, {}, {""});
    ccVoltageRangesSwitches.assign({}, {}, {""});
}

void MessageDispatcher_RowanFamily::fillChipSampling() {
    samplingRatesArray = {{1.25, PfxKilo, "Hz"}, {5.0, PfxKilo, "Hz"},  {10.0, PfxKilo, "Hz"}, {20.0, PfxKilo, "Hz"},
                          {50.0, PfxKilo, "Hz"}, {100.0, PfxKilo, "Hz"}, {200.0, PfxKilo, "Hz"}};
    realSamplingRatesArray = {{1.220703125, PfxKilo, "Hz"}, {4.8828125, PfxKilo, "Hz"}, {9.765625, PfxKilo, "Hz"},
                              {19.53125, PfxKilo, "Hz"},    {50.0, PfxKilo, "Hz"},      {100.0, PfxKilo, "Hz"},
                              {200.0, PfxKilo, "Hz"}};
    samplingRatesNum = static_cast<uint32_t>(samplingRatesArray.size());
    samplingRateSwitches.assign({2, 2, 2, 2}, {0x0001, 0x0002, 0x0004, 0x0008},
                                {"0000", "0000", "0000", "0000", "0101", "0011", "0111"});
    filterRatiosArray = {{2.0, UnitPfxNone, " "}};
    filterRatiosNum = 1;
    upsamplingRatiosArray = {{1.0, UnitPfxNone, " "}};
    upsamplingRatiosNum = 1;
    voltageStimulusLpfs = {"1 kHz", "100 Hz"};
    voltageStimulusLpfsNum = 2;
    currentStimulusLpfs = {"1 kHz", "100 Hz"};
    currentStimulusLpfsNum = 2;
    voltageStimulusLpfSwitches.assign({0, 0}, {0x0200, 0x0400}, {"11", "10"});
    currentStimulusLpfSwitches.assign({0, 0}, {0x0800, 0x1000}, {"11", "10"});
}

void MessageDispatcher_RowanFamily::fillChipProtocolLimits() {
    voltageProtocolMin = {-0.5};
    voltageProtocolMax = {0.5};
    voltageProtocolStep = {5e-05};
    voltageProtocolResolution = {scaled(3.814726369677503e-06)};
    currentProtocolMin = {-2.5e-09, -1e-07};
    currentProtocolMax = {2.5e-09, 1e-07};
    currentProtocolStep = {2e-13, 1e-11};
    currentProtocolResolution = {scaled(1.9073631848387517e-14), scaled(7.629452739355005e-13)};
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

    liquidJunctionControl = compensationControl(true, -1100.0, 1100.0 - 2200.0 / 65536.0, 65536.0, 2200.0 / 65536.0,
                                                1, 0.0, PfxMilli, "V", "Offset");
    offsetCodeResolution = 2200.0 / 65536.0;
    offsetZeroCode = 32768.0;
}

void MessageDispatcher_RowanFamily::fillChipCompensations() {
    compensationsAvailable = {true, true, false, true, true, true, true, true};
    compensationControls = rowan::compensationControls();
    leakConductanceControlA = rowan::leakControlA();
    leakConductanceControlB = rowan::leakControlB();
    leakControlBFromRange = rowan::LeakControlBFromRange;
    compensationRegisterRanges = rowan::registerRanges(compensationControls[ValueResistancePredictionTau]);
    firstCompensationRegister = 4;
    compensationRegistersNum = 8;

    compensationOptionNames[CompResistanceCorrection] = {"BW 160Hz", "BW 1.6kHz"};
    compensationOptionSwitches[CompResistanceCorrection] = {3, 0x0200};
    compensationOptionNames[CompResistancePrediction] = {"BW gain x2", "BW gain x3"};
    compensationOptionSwitches[CompResistancePrediction] = {3, 0x0400};

    assignCompensationSwitches({3, 3, 3, 3, 3, 3, 3}, {0x0010, 0x0020, 0x0040, 0x0080, 0x0100, 0x0800, 0x1000},
                               {CompPipette, CompMembrane, CompResistanceCorrection, CompResistancePrediction,
                                CompLeakConductance, CompCCPipette, CompBridgeBalance},
                               "1111110");
}
