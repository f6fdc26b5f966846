/*
 * Shared arithmetic for register boards: it clamps rounded step counts into a register's span and
 * computes how far each of Cm, Rs, P and Q may go given the others' current values. The values
 * overload fixes the control maxima common to these boards and then calls the limits overload.
 * That overload keeps each product within the board's largest Cm x Rs, Rs x P and Cm x Rs x Q.
 */
#include "boardregisterarithmetic.h"

#include <cmath>

namespace dvkCommLib {

uint16_t spanCode(double steps, uint16_t span) {
    const double r = std::round(steps);
    if (!(r > 0.0)) {
        return 0; // also NaN
    }
    if (r >= static_cast<double>(span)) {
        // Steps of 300 on a span of 255 give 255.
        return span;
    }
    return static_cast<uint16_t>(r);
}

// The smaller of two candidates, the earlier one on a tie.
static double smaller(double earlier, double later) {
    return later < earlier ? later : earlier;
}

// limit / divisor; a divisor of 0 or less (a membrane capacitance at or below 0) sets no limit.
static double over(double limit, double divisor, double noLimit) {
    return divisor > 0.0 ? limit / divisor : noLimit;
}

CompensableMaxima_t compensableMaxima(const CompensableLimits_t& limits, double cm, double rs, double correction,
                                      double prediction) {
    // An Rs of 0 is treated as 0.1, and P or Q of 0 as 1.
    const double r = rs > 0.1 ? rs : 0.1;
    const double p = correction > 1.0 ? correction : 1.0;
    const double q = prediction > 1.0 ? prediction : 1.0;
    CompensableMaxima_t m;
    // With Alder's limits, Rs 10 and Q 100, the candidates are 252.19, 3289.09/10 = 328.9 and
    // 99669.375/1000 = 99.67, so Cm may reach 99.67.
    m.membrane = smaller(smaller(limits.membrane, limits.timeConstant / r), limits.predictionProduct / (r * q));
    m.access = smaller(smaller(smaller(limits.access, over(limits.timeConstant, cm, limits.access)),
                               limits.correctionProduct / p),
                       over(limits.predictionProduct, q * cm, limits.access));
    // P is capped by the control's maximum and by the product limit over Rs.
    m.correction = smaller(limits.correction, limits.correctionProduct / r);
    m.prediction = smaller(limits.prediction, over(limits.predictionProduct, r * cm, limits.prediction));
    return m;
}

CompensableMaxima_t compensableMaxima(const CompensationValues_t& v, double membraneMax, double timeConstantMax,
                                      double correctionProductMax, double predictionProductMax) {
    // The order follows CompensableLimits_t: Cm max, Rs 100, P 100, Q 150, then the three
    // products.
    const CompensableLimits_t limits{membraneMax,     100.0, 100.0, 150.0, timeConstantMax, correctionProductMax,
                                     predictionProductMax};
    return compensableMaxima(limits, v.membrane, v.access, v.correction, v.prediction);
}

} // namespace dvkCommLib
