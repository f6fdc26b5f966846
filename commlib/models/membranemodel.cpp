#include "membranemodel.h"

#include <cmath>
#include <limits>

namespace dvkCommLib {

namespace {

// dv/dt without input once w has reached (a + v) / b: monotonic decreasing in v.
double restDrift(double v) {
    return v * v * v / MembraneModel::CubicDivisor + v - (MembraneModel::ParamA + v) / MembraneModel::ParamB;
}

// The resting v, found once by bisection (the drift changes sign once).
double restV() {
    double lo = -0.01;
    double hi = 0.01;
    for (int i = 0; i < 200; i++) {
        double mid = 0.5 * (lo + hi);
        if (restDrift(mid) > 0.0) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
    return 0.5 * (lo + hi);
}

} // namespace

double MembraneModel::step(double input, double dt) {
    const double h = dt * TimeScale;
    lastDv = InputGain * input + (stateV * stateV * stateV / CubicDivisor + stateV - stateW);
    lastDw = (ParamA + stateV - ParamB * stateW) / Tau;
    stateV += lastDv * h;
    stateW += lastDw * h;
    if (!std::isfinite(stateV) || !std::isfinite(stateW)) {
        // The step diverged: start again from rest instead of staying broken.
        rest();
        return input < 0.0 ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    }
    return membraneVoltage(stateV);
}

void MembraneModel::rest() {
    static const double v = restV();
    stateV = v;
    stateW = (ParamA + v) / ParamB;
    lastDv = 0.0;
    lastDw = 0.0;
}

} // namespace dvkCommLib
