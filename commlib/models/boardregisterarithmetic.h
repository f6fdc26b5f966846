#ifndef DVKCOMMLIB_BOARDREGISTERARITHMETIC_H
#define DVKCOMMLIB_BOARDREGISTERARITHMETIC_H

// Arithmetic shared by the boards that encode compensations in 8-bit (and wider)
// registers of their own: equal-step scales, their half-step acceptance test,
// codes kept inside a register's span, and the compensable maxima.

#include <cstdint>

namespace dvkCommLib {

// A quantity the board encodes in equal steps from `min` to `max`.
struct RegisterScale_t {
    double min;
    double max;
    double step;

    // Strictly inside the range widened by half a step at each end.
    bool accepts(double x) const { return min - step / 2.0 < x && x < max + step / 2.0; }
    // How many steps x lies above the minimum (not rounded).
    double stepsOf(double x) const { return (x - min) / step; }
};

// Rounds half away from zero and keeps the result inside 0..span, so that a value
// the board cannot encode gives the nearest end of the register, never a wrapped
// code (NaN gives 0).
uint16_t spanCode(double steps, uint16_t span);

// The limits from which a board rewrites the maxCompensable of four controls.
struct CompensableLimits_t {
    double membrane;          // membrane-capacitance control maximum
    double access;            // access-resistance control maximum
    double correction;        // correction-percentage control maximum
    double prediction;        // prediction-percentage control maximum
    double timeConstant;      // largest Cm x Rs
    double correctionProduct; // largest Rs x P (100 x the largest corrected resistance)
    double predictionProduct; // largest Cm x Rs x Q
};

struct CompensableMaxima_t {
    double membrane;
    double access;
    double correction;
    double prediction;
};

// Maxima for the channel's Cm, Rs, correction P and prediction Q, with Rs floored
// at 0.1 and P, Q at 1 so that nothing divides by zero; a candidate that divides
// by a membrane capacitance of 0 or less sets no limit.
CompensableMaxima_t compensableMaxima(const CompensableLimits_t& limits, double cm, double rs, double correction,
                                      double prediction);

} // namespace dvkCommLib

#endif
