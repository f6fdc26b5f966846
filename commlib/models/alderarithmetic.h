#ifndef DVKCOMMLIB_ALDERARITHMETIC_H
#define DVKCOMMLIB_ALDERARITHMETIC_H

// The Alder board's compensation arithmetic: six register codes per channel, all
// counting up, the value check and the compensation switch code. Quantities in the
// controls' units (pF, MOhm, %, us).

#include "boardregisterarithmetic.h"

namespace dvkCommLib {
namespace alder {

// The correction register (3) is ten bits wide; initialisation records it at 255.
constexpr RegisterBank_t<6> Registers{{15, 255, 255, 1023, 255, 255}, {15, 255, 255, 255, 255, 255}, {}};
using Codes_t = decltype(Registers)::Codes_t;

struct Values_t : CompensationValues_t {
    double lag = 0.0; // L
};

// The enable flags the registers follow.
struct Flags_t : CompensationFlags_t {
    bool resistance = false;
};

// The scales of the registers (and of the controls built on them).
constexpr RegisterScale_t PipetteScale{0.0, 11.25, 0.75};
constexpr RegisterScale_t MembraneScale{0.1518151815181518, 252.1887376237624, 0.988380088008801};
constexpr RegisterScale_t TimeConstantScale{1.98, 3289.089375, 12.890625}; // Cm x Rs
constexpr RegisterScale_t LagScale{0.6, 996.69375, 3.90625};
constexpr RegisterScale_t PredictionScale = LagScale; // Cm x Rs x Q / 100
// Correction percent per code: register 3 spans 0 to 1023 over 0 to 100 %.
constexpr double CorrectionPercentStep = 0.09775171065493646;
// The correction divisor K of each voltage-clamp current range.
constexpr std::array<double, 4> CorrectionDivisors{2250.0, 225.0, 22.5, 2.25};

// The six codes; a register whose flags are off carries 0.
Codes_t registerCodes(const Values_t& v, const Flags_t& f, double correctionDivisor);

// The six range tests, whatever the flags.
bool valuesAccepted(const Values_t& v, double correctionDivisor);

CompensableMaxima_t compensableMaxima(const Values_t& v, double correctionDivisor);

// Index 0 to 7 of the compensation switch pattern: 0 with the master flag off,
// else pipette + 2 x membrane + 4 x resistance.
uint16_t switchCode(const Flags_t& f);

} // namespace alder
} // namespace dvkCommLib

#endif
