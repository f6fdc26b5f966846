/*
 * Reads the model's protocol time step and trigger output count through the comm library, and
 * picks how many decimals to use for times on that step.
 */
#include "cursordevicelimits.h"

#include "commlib.h"

#include <climits>
#include <cmath>

double protocolTimeStepMs(dvkCommLib::CommLib* lib) {
    dvkCommLib::RangedMeasurement_t range;
    if (lib == nullptr || lib->getTimeProtocolRange(range) != 0) {
        return 0.0;
    }
    // Converts the range to one prefix step below none, so that `step` is in milliseconds.
    range.convertValue(dvkCommLib::UnitPfxNone - 1); // milli
    return range.step;
}

int timeStepDecimals(double stepMs) {
    double scaled = stepMs;
    for (int decimals = 0; decimals <= 2; ++decimals) {
        // For example, a step of 0.25 ms gives 0.25 and then 2.5, which both fail, and then 25,
        // which passes, so the result is 2 decimals.
        if (scaled >= 1.0 && std::fabs(scaled - std::round(scaled)) <= 0.05) {
            return decimals;
        }
        scaled *= 10.0;
    }
    return 3;
}

int outputTriggersCount(dvkCommLib::CommLib* lib) {
    unsigned int count = 0;
    if (lib == nullptr || lib->getOutputTriggersNum(count) != 0) {
        return 0;
    }
    // Counts above INT_MAX are clamped so the result stays a valid int.
    return count > static_cast<unsigned int>(INT_MAX) ? INT_MAX : static_cast<int>(count);
}
