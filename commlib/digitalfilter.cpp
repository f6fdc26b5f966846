/*
 * Builds the coefficients of a two-section Butterworth filter by the bilinear transform and
 * manages the per-row histories that step() in the header runs on. initializeFilterVariables sizes
 * the rows once. setDigitalFilter validates and stores the cutoff, then computeFilterCoefficients
 * derives the voltage and current coefficient sets. Every recomputation zeroes all histories.
 */
#include "digitalfilter.h"

#include <algorithm>
#include <cmath>

namespace dvkCommLib {

namespace {

constexpr double Pi = 3.141592653589793;

// Butterworth pole pairs of the two sections: (2cos(pi/8), 2 - sqrt 2) and (2cos(3pi/8), 2 + sqrt 2).
constexpr double FirstC = 1.8477590650225735;
constexpr double FirstM = 0.5857864376269052;
constexpr double SecondC = 0.7653668647301796;
constexpr double SecondM = 3.414213562373095;

// Uses k = tan(pi fc / fs) and n = 1 / (1 + c k + k^2). Since m = 4 - c^2, a2 equals (1 - c k +
// k^2) n. The b terms give unity gain at DC (low-pass) or at Nyquist (high-pass), because the sum
// of b over 1 ± a1 + a2 is 1. Example: fc = fs / 4 gives k = 1 and a1 = 0; for the first section n
// = 0.2599, a2 = 0.0396 and b0 = 0.2599.
DigitalFilter::Section butterworthSection(double k, double c, double m, bool lowPass) {
    const double k2 = k * k;
    const double n = 1.0 / (c * k + 1.0 + k2);
    DigitalFilter::Section s;
    s.a1 = (2.0 * k2 - 2.0) * n;
    s.a2 = ((k2 - 1.0) * (k2 - 1.0) + m * k2) * n * n;
    if (lowPass) {
        s.b0 = (1.0 + s.a1 + s.a2) * 0.25;
        s.b1 = 2.0 * s.b0;
    } else {
        s.b0 = (1.0 - s.a1 + s.a2) * 0.25;
        s.b1 = -2.0 * s.b0;
    }
    s.b2 = s.b0;
    return s;
}

} // namespace

// The channel counts are summed in size_t. assign replaces every row with zeroed histories, but
// leaves the coefficients and filter settings as they were.
void DigitalFilter::initializeFilterVariables(uint16_t voltageChannels, uint16_t currentChannels,
                                              double samplingRateKHz) {
    samplingRate = samplingRateKHz;
    rows.assign(static_cast<size_t>(voltageChannels) + currentChannels, RowHistory{});
}

// A sampling rate of 0 rejects every cutoff. On rejection neither the settings nor the histories
// change; on success all histories are cleared.
ErrorCodes_t DigitalFilter::setDigitalFilter(double cutoffKHz, bool newLowPass, bool newEnabled) {
    // Written so that a NaN cutoff is rejected too.
    if (!(cutoffKHz > 0.0 && cutoffKHz < 0.5 * samplingRate)) {
        return ErrorValueOutOfRange;
    }
    cutoff = cutoffKHz;
    lowPass = newLowPass;
    enabled = newEnabled;
    computeFilterCoefficients();
    return Success;
}

// Checks the cutoff against the rate again, because setSamplingRate can lower the rate after a
// cutoff was accepted. In that case both sets fall back to pass-through, whose default Section (b0
// = 1, the rest 0) gives y = x.
void DigitalFilter::computeFilterCoefficients() {
    const CoefficientSet passThrough;
    CoefficientSet filtering;
    if (enabled && cutoff < 0.5 * samplingRate) {
        const double k = std::tan(Pi * cutoff / samplingRate);
        filtering.first = butterworthSection(k, FirstC, FirstM, lowPass);
        filtering.second = butterworthSection(k, SecondC, SecondM, lowPass);
        // The filtering set is built whenever the filter is enabled, even if neither channel kind
        // uses it.
        voltageCoefficients = voltageFiltered ? filtering : passThrough;
        currentCoefficients = currentFiltered ? filtering : passThrough;
    } else {
        voltageCoefficients = passThrough;
        currentCoefficients = passThrough;
    }
    // Without clearing, samples filtered with the old coefficients would feed the first outputs of
    // the new ones.
    clearHistories();
}

// RowHistory{} value-initialises all nine doubles to zero. The slot indices are left alone.
void DigitalFilter::clearHistories() {
    std::fill(rows.begin(), rows.end(), RowHistory{});
}

} // namespace dvkCommLib
