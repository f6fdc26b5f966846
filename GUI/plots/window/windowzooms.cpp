/*
 * Pure span arithmetic for the window's zoom buttons and unit scaling; each function maps numbers
 * to new numbers and keeps no state.
 */
#include "windowzooms.h"

#include <cmath>
#include <cstdlib>

namespace WindowZooms {

Span horzZoomIn(double lo, double w, bool gapFree) {
    return {gapFree ? 0.0 : lo + w / 4.0, w / 2.0};
}

Span horzZoomOut(double lo, double w, bool gapFree) {
    return {gapFree ? 0.0 : lo - w / 2.0, 2.0 * w};
}

Span vertZoomIn(double lo, double h) {
    return {lo + 0.25 * h, 0.5 * h};
}

Span vertZoomOut(double lo, double h) {
    return {lo - 0.5 * h, 2.0 * h};
}

double inPrefixUnits(double value, int prefix) {
    constexpr int NoPrefix = 5;
    // Prefix 7 gives a factor of 1000000, so 2e6 becomes 2; prefix 3 gives 1/1000000, so 2e-6
    // becomes 2.
    double factor = std::pow(1000.0, std::abs(prefix - NoPrefix));
    if (prefix <= NoPrefix) {
        factor = 1.0 / factor;
    }
    return value / factor;
}

void niceRange(double& lower, double& upper) {
    const double margin = (upper - lower) * 0.1;
    lower -= margin;
    upper += margin;
}

} // namespace WindowZooms
