#include "alderarithmetic.h"

namespace dvkCommLib {
namespace alder {

// Cm x Rs x Q / 100, the prediction time constant.
static double predictionProduct(const Values_t& v) {
    return v.membrane * v.access * v.prediction / 100.0;
}

Codes_t registerCodes(const Values_t& v, const Flags_t& f, double correctionDivisor) {
    const bool pipette = f.voltageOn && f.pipette;
    const bool membrane = f.voltageOn && f.membrane;
    const bool resistance = f.voltageOn && f.resistance;
    const double steps[RegistersNum] = {
        pipette ? PipetteScale.stepsOf(v.pipette) : 0.0,
        membrane ? MembraneScale.stepsOf(v.membrane) : 0.0,
        membrane ? TimeConstantScale.stepsOf(v.membrane * v.access) : 0.0,
        resistance ? (v.correction / CorrectionPercentStep) * v.access / correctionDivisor : 0.0,
        resistance ? LagScale.stepsOf(v.lag) : 0.0,
        resistance ? PredictionScale.stepsOf(predictionProduct(v)) : 0.0,
    };
    Codes_t codes{};
    for (uint16_t i = 0; i < RegistersNum; i++) {
        codes[i] = spanCode(steps[i], RegisterSpans[i]);
    }
    return codes;
}

bool valuesAccepted(const Values_t& v, double correctionDivisor) {
    const double corrected = v.access * v.correction / 100.0;
    return PipetteScale.accepts(v.pipette) && MembraneScale.accepts(v.membrane) &&
           TimeConstantScale.accepts(v.membrane * v.access) && -0.001 * correctionDivisor < corrected &&
           corrected < 1.001 * correctionDivisor && LagScale.accepts(v.lag) &&
           PredictionScale.accepts(predictionProduct(v));
}

CompensableMaxima_t compensableMaxima(const Values_t& v, double correctionDivisor) {
    const CompensableLimits_t limits{MembraneScale.max, 100.0, 100.0, 150.0, TimeConstantScale.max,
                                     100.0 * correctionDivisor, 100.0 * PredictionScale.max};
    return dvkCommLib::compensableMaxima(limits, v.membrane, v.access, v.correction, v.prediction);
}

uint16_t switchCode(const Flags_t& f) {
    if (!f.voltageOn) {
        return 0;
    }
    return static_cast<uint16_t>((f.pipette ? 1 : 0) + (f.membrane ? 2 : 0) + (f.resistance ? 4 : 0));
}

} // namespace alder
} // namespace dvkCommLib
