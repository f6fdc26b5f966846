/*
 * Plain arithmetic for the stepped knobs: snapping a value to the grid, counting steps and
 * choosing read-out decimals.
 */
#include "knobsteps.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

bool usableStep(double step) {
    return std::isfinite(step) && step > 0.0;
}

bool nearWhole(double x) {
    return std::fabs(x - std::round(x)) <= 0.05;
}

} // namespace

double alignedKnobValue(double value, double min, double max, double step) {
    double aligned = value;
    if (usableStep(step)) {
        aligned = min + std::floor((value - min) / step + 0.5) * step;
    }
    return std::min(std::max(aligned, min), max);
}

unsigned int knobTotalSteps(double min, double max, double step) {
    if (!usableStep(step)) {
        return 0;
    }
    // A 0..100 scale with step 0.3 gives round(333.3) = 333 steps; a count too large for unsigned
    // int is capped at its maximum.
    const double steps = std::round((max - min) / step);
    if (!(steps > 0.0)) {
        return 0;
    }
    return steps >= static_cast<double>(std::numeric_limits<unsigned int>::max())
               ? std::numeric_limits<unsigned int>::max()
               : static_cast<unsigned int>(steps);
}

int stepDecimalDigits(double step) {
    double scaled = step;
    // Step 0.5 gives 1, since 5 is whole; step 0.25 gives 2, at 25; step 0.001 never reaches a
    // whole number of at least 1 within the loop and gets 3.
    for (int digits = 0; digits < 3; digits++) {
        if (scaled >= 1.0 && nearWhole(scaled)) {
            return digits;
        }
        scaled *= 10.0;
    }
    return 3;
}
