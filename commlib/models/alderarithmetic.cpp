/*
 * Computes the Alder board's six compensation register codes, the range check on the values, the
 * compensable maxima and the switch code. registerCodes turns each value into unrounded steps on
 * its scale, except the correction register, and lets Registers round and clamp them into spans.
 * Registers whose flags are off carry 0. The correction divisor comes from the channel's current
 * range.
 */
#include "alderarithmetic.h"

namespace dvkCommLib {
namespace alder {

Codes_t registerCodes(const Values_t& v, const Flags_t& f, double correctionDivisor) {
    const bool resistance = f.voltageOn && f.resistance;
    // The membrane flag drives both the capacitance and time-constant registers, and the
    // resistance flag drives the last three. Correction example: 50 % is 511.5 codes, times Rs 10
    // is 5115, divided by K 22.5 gives 227.3, which becomes code 227.
    return Registers.codes(
        {
            PipetteScale.stepsOf(v.pipette),
            MembraneScale.stepsOf(v.membrane),
            TimeConstantScale.stepsOf(v.timeConstant()),
            (v.correction / CorrectionPercentStep) * v.access / correctionDivisor,
            LagScale.stepsOf(v.lag),
            PredictionScale.stepsOf(v.predictionProduct()),
        },
        {f.pipetteOn(), f.membraneOn(), f.membraneOn(), resistance, resistance, resistance});
}

bool valuesAccepted(const Values_t& v, double correctionDivisor) {
    return PipetteScale.accepts(v.pipette) && MembraneScale.accepts(v.membrane) &&
           TimeConstantScale.accepts(v.timeConstant()) &&
           correctionAccepted(v.correctedResistance(), correctionDivisor) && LagScale.accepts(v.lag) &&
           PredictionScale.accepts(v.predictionProduct());
}

// Passes 100 x K as the largest Rs x P and 100 x the prediction scale's maximum as the largest Cm
// x Rs x Q.
CompensableMaxima_t compensableMaxima(const Values_t& v, double correctionDivisor) {
    return dvkCommLib::compensableMaxima(v, MembraneScale.max, TimeConstantScale.max, 100.0 * correctionDivisor,
                                         100.0 * PredictionScale.max);
}

uint16_t switchCode(const Flags_t& f) {
    if (!f.voltageOn) {
        return 0;
    }
    // Pipette and resistance on with membrane off gives 1 + 4 = 5.
    return static_cast<uint16_t>((f.pipette ? 1 : 0) + (f.membrane ? 2 : 0) + (f.resistance ? 4 : 0));
}

} // namespace alder
} // namespace dvkCommLib
