#ifndef VALUELIMITS_H
#define VALUELIMITS_H

#include <algorithm>
#include <cmath>

// Comparisons of knob values with their limits. A value on a step grid carries rounding
// noise (132 x 0.1 is 13.200000000000001), so a value within a billionth of a limit counts
// as on it, not past it.
inline double limitTolerance(double limit) {
    return 1e-9 * std::max(1.0, std::fabs(limit));
}

inline bool isAbove(double value, double limit) {
    return value > limit + limitTolerance(limit);
}

inline bool isBelow(double value, double limit) {
    return value < limit - limitTolerance(limit);
}

#endif
