#include "bircharithmetic.h"

namespace dvkCommLib {
namespace birch {

static double correctedResistance(const Values_t& v) {
    return v.correction / 100.0 * v.access;
}

static double predictionTau(const Values_t& v) {
    return (v.membrane * v.access * v.prediction / 100.0) / 2.0;
}

// A register counting down from its span: 255 - steps, the off code 255.
static uint16_t downCode(bool on, double steps, uint16_t span) {
    return on ? static_cast<uint16_t>(span - spanCode(steps, span)) : span;
}

Codes_t registerCodes(const Values_t& v, const Flags_t& f) {
    const bool vc = f.voltageOn;
    const bool cc = f.currentOn;
    const Codes_t& s = RegisterSpans;
    return Codes_t{
        vc && f.pipette ? spanCode(PipetteScale.stepsOf(v.pipette), s[0]) : uint16_t{0},
        downCode(vc && f.membrane, MembraneScale.stepsOf(v.membrane), s[1]),
        downCode(vc && f.membrane, TimeConstantScale.stepsOf(v.membrane * v.access), s[2]),
        downCode(vc && f.correction, CorrectionScale.stepsOf(correctedResistance(v)), s[3]),
        downCode(vc && f.prediction, PredictionTauScale.stepsOf(predictionTau(v)), s[4]),
        downCode(cc && f.ccPipette, CCPipetteScale.stepsOf(v.ccPipette), s[5]),
        downCode(cc && f.bridge, BridgeScale.stepsOf(v.bridge), s[6]),
    };
}

bool valuesAccepted(const Values_t& v, bool voltageOn, bool currentOn) {
    // The correction product is allowed 0.1 % of its span beyond either end.
    const double corrected = v.access * v.correction / 100.0;
    const bool voltageOk = PipetteScale.accepts(v.pipette) && MembraneScale.accepts(v.membrane) &&
                           TimeConstantScale.accepts(v.membrane * v.access) &&
                           0.999 * CorrectionScale.min - 0.001 * CorrectionScale.max < corrected &&
                           corrected < 1.001 * CorrectionScale.max + 0.001 * CorrectionScale.min &&
                           PredictionTauScale.accepts(predictionTau(v));
    const bool currentOk = CCPipetteScale.accepts(v.ccPipette) && BridgeScale.accepts(v.bridge);
    return (!voltageOn || voltageOk) && (!currentOn || currentOk);
}

CompensableMaxima_t compensableMaxima(const Values_t& v) {
    const CompensableLimits_t limits{MembraneScale.max, 100.0, 100.0, 150.0, TimeConstantScale.max,
                                     100.0 * CorrectionScale.max, 100.0 * 2.0 * PredictionTauScale.max};
    return dvkCommLib::compensableMaxima(limits, v.membrane, v.access, v.correction, v.prediction);
}

} // namespace birch
} // namespace dvkCommLib
