#ifndef DVKCOMMLIB_BIRCHARITHMETIC_H
#define DVKCOMMLIB_BIRCHARITHMETIC_H

// The Birch board's compensation arithmetic (the Cedar boards share it): seven
// register codes per channel, six of them counting down from 255, and the value
// check. Quantities in the controls' units (pF, MOhm, %, us).

#include "boardregisterarithmetic.h"

namespace dvkCommLib {
namespace birch {

// Register 0 counts up, the others down from their span.
constexpr RegisterBank_t<7> Registers{{15, 255, 255, 255, 255, 255, 255},
                                      {15, 0, 0, 0, 0, 0, 0},
                                      {false, true, true, true, true, true, true}};
using Codes_t = decltype(Registers)::Codes_t;

struct Values_t : CompensationValues_t {
    double ccPipette = 0.0; // Ccc
    double bridge = 0.0;    // Rb
};

// The master flags and the enable flags the registers follow.
struct Flags_t : CompensationFlags_t {
    bool currentOn = false;
    bool correction = false;
    bool prediction = false;
    bool ccPipette = false;
    bool bridge = false;
};

constexpr RegisterScale_t PipetteScale{0.0, 11.25, 0.75};
constexpr RegisterScale_t MembraneScale{0.0, 255.0, 1.0};
constexpr RegisterScale_t TimeConstantScale{0.0, 2524.5, 9.9};             // Cm x Rs
constexpr RegisterScale_t CorrectionScale{0.0, 25.3125, 25.3125 / 255.0};  // Rs x P / 100
constexpr RegisterScale_t PredictionTauScale{0.0, 765.0, 3.0};             // Cm x Rs x Q / 100 / 2
constexpr RegisterScale_t CCPipetteScale{0.0, 31.875, 0.125};
constexpr RegisterScale_t BridgeScale{0.0, 40.0, 40.0 / 255.0};

// The seven codes; a register whose flags are off carries its off code (0 for
// register 0, 255 for the others).
Codes_t registerCodes(const Values_t& v, const Flags_t& f);

// The voltage-clamp tests while voltageOn, the current-clamp tests while currentOn.
bool valuesAccepted(const Values_t& v, bool voltageOn, bool currentOn);

CompensableMaxima_t compensableMaxima(const Values_t& v);

} // namespace birch
} // namespace dvkCommLib

#endif
