/*
 * Computes the Birch board's seven register codes, its mode-dependent value check and its
 * compensable maxima. Voltage-clamp registers follow voltageOn and their own flags, and
 * current-clamp registers follow currentOn. Registers then stores each counting-down register as
 * 255 minus its clamped code.
 */
#include "bircharithmetic.h"

namespace dvkCommLib {
namespace birch {

static double predictionTau(const Values_t& v) {
    // The register holds half of Cm x Rs x Q / 100: Cm 20, Rs 10 and Q 60 give 60 us, which is 20
    // steps, so the code is 255 - 20 = 235.
    return v.predictionProduct() / 2.0;
}

Codes_t registerCodes(const Values_t& v, const Flags_t& f) {
    const bool vc = f.voltageOn;
    const bool cc = f.currentOn;
    // Correction example: P 80 % with Rs 10 gives 8 MOhm, which is 80.6 steps of 25.3125/255. That
    // rounds to 81, so the code is 174.
    return Registers.codes(
        {
            PipetteScale.stepsOf(v.pipette),
            MembraneScale.stepsOf(v.membrane),
            TimeConstantScale.stepsOf(v.timeConstant()),
            CorrectionScale.stepsOf(v.correction / 100.0 * v.access),
            PredictionTauScale.stepsOf(predictionTau(v)),
            CCPipetteScale.stepsOf(v.ccPipette),
            BridgeScale.stepsOf(v.bridge),
        },
        {f.pipetteOn(), f.membraneOn(), f.membraneOn(), vc && f.correction, vc && f.prediction,
         cc && f.ccPipette, cc && f.bridge});
}

bool valuesAccepted(const Values_t& v, bool voltageOn, bool currentOn) {
    const bool voltageOk = PipetteScale.accepts(v.pipette) && MembraneScale.accepts(v.membrane) &&
                           TimeConstantScale.accepts(v.timeConstant()) &&
                           correctionAccepted(v.correctedResistance(), CorrectionScale.max) &&
                           PredictionTauScale.accepts(predictionTau(v));
    const bool currentOk = CCPipetteScale.accepts(v.ccPipette) && BridgeScale.accepts(v.bridge);
    // A mode that is off skips its tests, so with both modes off any values pass.
    return (!voltageOn || voltageOk) && (!currentOn || currentOk);
}

CompensableMaxima_t compensableMaxima(const Values_t& v) {
    // The register holds half the product, so the largest Cm x Rs x Q is 100 x 2 x 765 = 153000.
    return dvkCommLib::compensableMaxima(v, MembraneScale.max, TimeConstantScale.max, 100.0 * CorrectionScale.max,
                                         100.0 * 2.0 * PredictionTauScale.max);
}

} // namespace birch
} // namespace dvkCommLib
