#ifndef DVKCOMMLIB_BOARDREGISTERARITHMETIC_H
#define DVKCOMMLIB_BOARDREGISTERARITHMETIC_H

// Arithmetic shared by the boards that encode compensations in 8-bit (and wider)
// registers of their own: equal-step scales, their half-step acceptance test,
// codes kept inside a register's span, and the compensable maxima.

#include <array>
#include <cstddef>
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

// The register bank of a board: N codes per channel, each kept inside its span. A
// register counting up carries 0 when off; one counting down from its span carries
// the span when off and span - steps when on.
template <std::size_t N>
struct RegisterBank_t {
    using Codes_t = std::array<uint16_t, N>;
    static constexpr uint16_t RegistersNum = static_cast<uint16_t>(N);

    Codes_t spans;                // largest code of each register
    Codes_t initialCodes;         // what initializeCompensations records as last written
    std::array<bool, N> countsDown;

    Codes_t codes(const std::array<double, N>& steps, const std::array<bool, N>& on) const {
        Codes_t c{};
        for (std::size_t i = 0; i < N; i++) {
            const uint16_t code = on[i] ? spanCode(steps[i], spans[i]) : uint16_t{0};
            c[i] = countsDown[i] ? static_cast<uint16_t>(spans[i] - code) : code;
        }
        return c;
    }
};

// The values every register board compensates, in the controls' units.
struct CompensationValues_t {
    double pipette = 0.0;    // Cp
    double membrane = 0.0;   // Cm
    double access = 0.0;     // Rs
    double correction = 0.0; // P
    double prediction = 0.0; // Q

    double timeConstant() const { return membrane * access; }                           // Cm x Rs
    double correctedResistance() const { return access * correction / 100.0; }          // Rs x P / 100
    double predictionProduct() const { return membrane * access * prediction / 100.0; } // Cm x Rs x Q / 100
};

// The voltage-clamp master flag and the enable flags every register board has.
struct CompensationFlags_t {
    bool voltageOn = false;
    bool pipette = false;
    bool membrane = false;

    bool pipetteOn() const { return voltageOn && pipette; }
    bool membraneOn() const { return voltageOn && membrane; }
};

// A corrected resistance from 0 to `max`, allowed 0.1 % of `max` beyond either end.
inline bool correctionAccepted(double corrected, double max) {
    return -0.001 * max < corrected && corrected < 1.001 * max;
}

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

// The same for a register board, whose controls end at a Cm of `membraneMax`, an Rs
// of 100 MOhm, a P of 100 % and a Q of 150 %.
CompensableMaxima_t compensableMaxima(const CompensationValues_t& v, double membraneMax, double timeConstantMax,
                                      double correctionProductMax, double predictionProductMax);

} // namespace dvkCommLib

#endif
