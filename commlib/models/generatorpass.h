#ifndef DVKCOMMLIB_GENERATORPASS_H
#define DVKCOMMLIB_GENERATORPASS_H

#include <cstdint>

#include "generatoritem.h"
#include "membranemodel.h"

namespace dvkCommLib {

// The simulated cell in voltage clamp, and the generator's tick.
constexpr double DemoCellResistance = 50000000.0; // ohm
constexpr double DemoBlockSeconds = 0.01;

// Samples per 10 ms block at `rateHz`, rounded half away from zero (13 at 1.25 kHz).
int32_t demoSamplesPerBlock(double rateHz);

// Levels of one pass of an item, in volts, amperes and radians per sample.
struct GeneratorPass_t {
    uint32_t kind = GeneratorVoltageStep;
    int64_t samples = 0; // 0 when the item's duration or frequency gives none
    double voltageLevel = 0.0;
    double voltageIncrement = 0.0;
    double voltageAmplitude = 0.0;
    double currentLevel = 0.0;
    double currentIncrement = 0.0;
    double currentAmplitude = 0.0;
    double phaseIncrement = 0.0;
};

// Sets up a pass of `item` with step multiplier `k` at `rateHz`. A sine pass is
// one period; ramps and sines ignore k.
GeneratorPass_t setUpPass(const GeneratorItem_t& item, int64_t k, double rateHz);

// What the generator reads while it computes a block.
struct GeneratorScales_t {
    double voltageCodesPerVolt = 1.0;
    double currentCodesPerAmpere = 1.0;
    double holdingVoltage = 0.0; // volts
    double holdingCurrent = 0.0; // amperes
    double dt = 0.0001;          // seconds per sample
};

// codes + 32768 truncated toward zero, low 16 bits kept (no clipping; values
// beyond 32 bits are held at its edge first, a NaN reads as zero).
uint16_t wrappedWord(double codes);
// codes held to -32768 ... 32767, then + 32768; a clip or a non-finite value
// sets `saturated` (NaN reads as the upper edge).
uint16_t clippedWord(double codes, bool& saturated);

// Words of a block in a ring of power-of-two size; each sample is `copies`
// pairs of (voltage word, current word), one pair per channel.
struct SampleWordsOut_t {
    uint16_t* ring = nullptr;
    uint32_t start = 0;
    uint32_t mask = ~0u;
    uint32_t copies = 1;
};

// Computes samples `first` ... `first + count - 1` of the pass into `out`. The
// voltage-clamp current includes the holding voltage over the cell resistance;
// in current clamp the membrane advances one step per sample with the holding
// plus the injected current.
void writePassSamples(const GeneratorPass_t& pass, int64_t first, uint32_t count, const GeneratorScales_t& scales,
                      MembraneModel& membrane, const SampleWordsOut_t& out, bool& saturated);

} // namespace dvkCommLib

#endif
