/*
 * Converts the control's value to the pico prefix, then adds the requested change in picoamperes.
 */
#include "trackedholding.h"

namespace {

const int picoPrefix = 1;

} // namespace

dvkCommLib::Measurement trackedHoldingValue(const dvkCommLib::Measurement& control, double changePicoamperes) {
    dvkCommLib::Measurement held = control;
    held.convertValue(picoPrefix);
    held.value += changePicoamperes;
    return held;
}
