// The Rowan chip's compensation tables, the same on every board built on it.
#include "rowanchiptables.h"

#include "boardtables.h"

namespace dvkCommLib::rowan {

namespace {

// The Rowan board's two scale constants. Scaled steps are computed, not written as
// decimals, so they equal the board's values to the last bit.
constexpr double ScaleGain = 1.1;
// ScaleGain × nominalStep / ScaleSpan amounts to multiplying the nominal step by 2.2. Both
// constants feed only scaled(), so every entry of rowanBoardScale except offsetStep depends on
// them.
constexpr double ScaleSpan = 0.5;

// Evaluated left to right: the step is multiplied by the gain, then divided by the span. For
// example, 1000/65536 mV becomes 1.1 × 1000/65536 / 0.5, about 0.0336 mV.
double scaled(double nominalStep) {
    return ScaleGain * nominalStep / ScaleSpan;
}

} // namespace

std::array<CompensationControl_t, MessageDispatcher_Dravik::CompensationValuesNum> compensationControls() {
    using D = MessageDispatcher_Dravik;
    std::array<CompensationControl_t, D::CompensationValuesNum> c{};
    // One control object is copied into both the voltage-clamp and the current-clamp pipette
    // entries, so editing its limits changes both.
    const CompensationControl_t pipette =
        compensationControl(true, 0.0, 31.875, 256.0, 0.125, 2, 0.0, PfxPico, "F", "Pipette\nCapacitance");
    c[D::ValuePipetteCapacitance] = pipette;
    c[D::ValueCCPipetteCapacitance] = pipette;
    // The lower limit 5.0 matches membraneFine.min and the upper limit 358.75 matches
    // membraneCoarse.max in registerRanges. Values above the fine max of 44.84375 therefore need
    // the coarse register.
    c[D::ValueMembraneCapacitance] =
        compensationControl(true, 5.0, 358.75, 2265.0, 0.15625, 1, 5.0, PfxPico, "F", "Membrane\nCapacitance");
    c[D::ValueAccessResistance] = accessResistanceControl();
    c[D::ValueResistanceCorrectionPercentage] = correctionPercentageControl();
    c[D::ValueResistancePredictionPercentage] = predictionPercentageControl();
    // Not offered, but its range is the chip's prediction time-constant range.
    c[D::ValueResistancePredictionTau] =
        compensationControl(true, 0.0, 2550.0, 256.0, 10.0, 1, 0.0, PfxMicro, "s", "Prediction\nTau");
    // The flag is cleared after construction. The control's span still reaches the chip arithmetic
    // through the predictionTau argument of registerRanges.
    c[D::ValueResistancePredictionTau].implemented = false;
    // The step is written as the quotient 40/255, so 255 steps from 0 land exactly on the 40 MOhm
    // limit.
    c[D::ValueBridgeBalanceResistance] =
        compensationControl(true, 0.0, 40.0, 256.0, 40.0 / 255.0, 2, 0.0, PfxMega, "Ohm", "Bridge\nResistance");
    return c;
}

// 255 steps of 0.078125 nS give the 19.921875 nS limit.
CompensationControl_t leakControlA() {
    return compensationControl(true, 0.0, 19.921875, 256.0, 0.078125, 2, 0.0, PfxNano, "S", "Leak\nConductance");
}

// Step and limit are ten times those of leakControlA: 255 × 0.78125 = 199.21875 nS.
CompensationControl_t leakControlB() {
    return compensationControl(true, 0.0, 199.21875, 256.0, 0.78125, 1, 0.0, PfxNano, "S", "Leak\nConductance");
}

RegisterRanges_t registerRanges(const CompensationControl_t& predictionTau) {
    RegisterRanges_t r;
    // Each triple is {min, step, max}, and every span holds 255 steps. For the fine span, 5 + 255
    // × 0.15625 = 44.84375. The coarse span starts at 40, below that max, so the two spans
    // overlap. The time-constant span is 255 × 6.25 = 1593.75 and the correction span is 255 × 0.1
    // = 25.5.
    r.membraneFine = {5.0, 0.15625, 44.84375};
    r.membraneCoarse = {40.0, 1.25, 358.75};
    r.timeConstant = {0.0, 6.25, 1593.75};
    r.correction = {0.0, 0.1, 25.5};
    r.predictionTau = spanOf(predictionTau);
    // These are the struct's default values, assigned again so the whole table sits in one place.
    r.correctionPercentDivisor = 100.0;
    r.predictionPercentDivisor = 100.0;
    r.predictionDivisor = 2.0;
    return r;
}

BoardScale_t rowanBoardScale() {
    BoardScale_t s;
    // The nominal steps split the ±2500 pA and ±100 nA ranges, 5000 pA and 200 nA wide, over 65536
    // codes before scaling.
    s.ccCurrentSteps = {scaled(5000.0 / 65536.0), scaled(200.0 / 65536.0)};
    s.vcVoltageStep = scaled(1000.0 / 65536.0);
    s.voltageProtocolResolution = scaled(3.814726369677503e-06);
    s.currentProtocolResolution = {scaled(1.9073631848387517e-14), scaled(7.629452739355005e-13)};
    // This step is not passed through scaled(). Its value, 2200/65536 mV, is numerically the
    // scaled voltage step, written out directly.
    s.offsetStep = 2200.0 / 65536.0;
    return s;
}

} // namespace dvkCommLib::rowan
