/*
 * Turns one generator item into passes and the passes into sample words for the demo devices.
 * setUpPass derives a pass's sample count and levels from an item, its step multiplier and the
 * rate. writePassSamples then fills any run of that pass into a word ring, so a pass longer than a
 * block is written over several calls with a growing `first`. Current-clamp passes drive the
 * caller's MembraneModel one step per sample, so its state carries from call to call. Commanded
 * levels wrap into 16 bits, while derived ones clip and raise `saturated`.
 */
#include "generatorpass.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace dvkCommLib {

namespace {

constexpr double TwoPi = 6.283185307179586;

// Half away from zero; nothing for a count that is not a finite positive number.
int64_t roundSamples(double x) {
    // The negated test also catches NaN, which compares false with everything.
    if (!(x > 0.0)) {
        return 0;
    }
    // Counts are capped at INT32_MAX times 65536, and +infinity also lands on the cap because it
    // is not below it.
    const double limit = static_cast<double>(std::numeric_limits<int32_t>::max()) * 65536.0;
    return x < limit ? static_cast<int64_t>(std::llround(x)) : static_cast<int64_t>(limit);
}

// Pass k of a step item lasts its duration plus k duration steps.
int64_t stepSamples(const GeneratorItem_t& item, double kd, double rateHz) {
    // Example: duration 0.1 s and duration step 0.02 s with k = 2 at 10 kHz give (0.1 + 0.04) *
    // 10000 = 1400 samples.
    return roundSamples((item.p2 + item.p3 * kd) * rateHz);
}

// One period of a sine item; none at a frequency of 0 or less.
int64_t sinSamples(const GeneratorItem_t& item, double rateHz) {
    return item.p4 > 0.0 ? roundSamples(rateHz / item.p4) : 0;
}

// `span` spread evenly over `samples`; 0 over none.
double perSample(double span, int64_t samples) {
    return samples > 0 ? span / static_cast<double>(samples) : 0.0;
}

inline void put(const SampleWordsOut_t& out, uint32_t index, uint16_t word) {
    out.ring[(out.start + index) & out.mask] = word;
}

inline void putSample(const SampleWordsOut_t& out, uint32_t sample, uint16_t vWord, uint16_t iWord) {
    // Sample s starts at word 2 * copies * s: with copies = 2, sample 3 fills words 12 ... 15 as
    // v, i, v, i, each index taken through the ring mask.
    uint32_t at = sample * 2 * out.copies;
    for (uint32_t c = 0; c < out.copies; c++) {
        put(out, at++, vWord);
        put(out, at++, iWord);
    }
}

} // namespace

int32_t demoSamplesPerBlock(double rateHz) {
    return static_cast<int32_t>(roundSamples(rateHz * DemoBlockSeconds));
}

GeneratorPass_t setUpPass(const GeneratorItem_t& item, int64_t k, double rateHz) {
    const double R = DemoCellResistance;
    const double kd = static_cast<double>(k);
    GeneratorPass_t pass;
    pass.kind = item.kind;
    switch (item.kind) {
    case GeneratorVoltageStep:
        pass.samples = stepSamples(item, kd, rateHz);
        pass.voltageLevel = item.p0 + item.p1 * kd;
        // Ohm's law over the cell: 0.05 V over 50 MOhm gives 1 nA.
        pass.currentLevel = pass.voltageLevel / R;
        break;
    case GeneratorVoltageRamp:
        // Example: -0.1 V to 0.1 V over 0.2 s at 10 kHz gives 2000 samples and 1e-4 V per sample;
        // the current follows the same line divided by R.
        pass.samples = roundSamples(item.p4 * rateHz);
        pass.voltageLevel = item.p0;
        pass.voltageIncrement = perSample(item.p2 - item.p0, pass.samples);
        pass.currentLevel = item.p0 / R;
        pass.currentIncrement = pass.voltageIncrement / R;
        break;
    case GeneratorVoltageSin:
        pass.samples = sinSamples(item, rateHz);
        pass.voltageLevel = item.p0;
        pass.voltageAmplitude = item.p2;
        pass.currentAmplitude = item.p2 / R;
        pass.currentLevel = item.p0 / R;
        // One period spans the pass, so the phase of the last sample falls one increment short of
        // 2 pi.
        pass.phaseIncrement = perSample(TwoPi, pass.samples);
        break;
    case GeneratorCurrentStep:
        pass.samples = stepSamples(item, kd, rateHz);
        // Current-clamp passes leave the voltage fields at zero, because writePassSamples takes
        // the voltage from the membrane instead.
        pass.currentLevel = item.p0 + item.p1 * kd;
        break;
    case GeneratorCurrentRamp:
        pass.samples = roundSamples(item.p4 * rateHz);
        pass.currentLevel = item.p0;
        pass.currentIncrement = perSample(item.p2 - item.p0, pass.samples);
        break;
    case GeneratorCurrentSin:
        pass.samples = sinSamples(item, rateHz);
        pass.currentLevel = item.p0;
        pass.currentAmplitude = item.p2;
        pass.phaseIncrement = perSample(TwoPi, pass.samples);
        break;
    default:
        break; // an unknown kind yields no samples
    }
    return pass;
}

uint16_t wrappedWord(double codes) {
    double x = codes + 32768.0;
    if (std::isnan(x)) {
        return 32768;
    }
    // Held inside 32 bits before the conversion, which is undefined beyond them.
    if (x >= 2147483647.0) {
        x = 2147483647.0;
    } else if (x <= -2147483648.0) {
        x = -2147483648.0;
    }
    // Example: 40000 codes give 72768, whose low 16 bits are 7232; -40000 codes give -7232, read
    // as 58304.
    return static_cast<uint16_t>(static_cast<uint32_t>(static_cast<int32_t>(x)) & 0xFFFF);
}

uint16_t clippedWord(double codes, bool& saturated) {
    if (!(codes <= 32767.0)) { // above the range, or NaN
        saturated = true;
        return 65535;
    }
    if (codes < -32768.0) {
        saturated = true;
        return 0;
    }
    // Within range the shifted value is at least 0, so truncation rounds down: -1.5 codes give
    // 32766.
    return static_cast<uint16_t>(static_cast<int32_t>(codes + 32768.0));
}

// Only ever sets `saturated` and never clears it, so a flag raised in one call stays until the
// caller resets it.
void writePassSamples(const GeneratorPass_t& pass, int64_t first, uint32_t count, const GeneratorScales_t& scales,
                      MembraneModel& membrane, const SampleWordsOut_t& out, bool& saturated) {
    const double cv = scales.voltageCodesPerVolt;
    const double ci = scales.currentCodesPerAmpere;
    // Example: a holding voltage of -0.07 V adds -1.4 nA to every voltage-clamp current.
    const double holdingCurrentVc = scales.holdingVoltage / DemoCellResistance;
    switch (pass.kind) {
    case GeneratorVoltageStep: {
        const uint16_t vWord = wrappedWord(pass.voltageLevel * cv);
        const uint16_t iWord = clippedWord((holdingCurrentVc + pass.currentLevel) * ci, saturated);
        for (uint32_t j = 0; j < count; j++) {
            putSample(out, j, vWord, iWord);
        }
        break;
    }
    case GeneratorVoltageRamp:
    case GeneratorVoltageSin:
        for (uint32_t j = 0; j < count; j++) {
            // Time counts from the start of the pass, not of this call, so a ramp or sine split
            // over blocks stays continuous while `j` indexes the output from 0.
            const double t = static_cast<double>(first + j);
            double v;
            double i;
            if (pass.kind == GeneratorVoltageRamp) {
                v = pass.voltageLevel + pass.voltageIncrement * t;
                i = pass.currentIncrement * t + pass.currentLevel;
            } else {
                const double s = std::sin(pass.phaseIncrement * t);
                v = pass.voltageLevel + pass.voltageAmplitude * s;
                i = pass.currentAmplitude * s + pass.currentLevel;
            }
            putSample(out, j, wrappedWord(v * cv), clippedWord((holdingCurrentVc + i) * ci, saturated));
        }
        break;
    case GeneratorCurrentStep: {
        const uint16_t iWord = wrappedWord(pass.currentLevel * ci);
        const double input = scales.holdingCurrent + pass.currentLevel;
        for (uint32_t j = 0; j < count; j++) {
            // Each sample advances the model by one `dt`; an infinite answer after divergence
            // clips to 0 or 65535 and sets `saturated`.
            const double vm = membrane.step(input, scales.dt);
            putSample(out, j, clippedWord(vm * cv, saturated), iWord);
        }
        break;
    }
    case GeneratorCurrentRamp:
    case GeneratorCurrentSin:
        for (uint32_t j = 0; j < count; j++) {
            const double t = static_cast<double>(first + j);
            const double i = pass.kind == GeneratorCurrentRamp
                                 ? pass.currentIncrement * t + pass.currentLevel
                                 : pass.currentAmplitude * std::sin(pass.phaseIncrement * t) + pass.currentLevel;
            const double vm = membrane.step(scales.holdingCurrent + i, scales.dt);
            putSample(out, j, clippedWord(vm * cv, saturated), wrappedWord(i * ci));
        }
        break;
    default:
        for (uint32_t j = 0; j < count; j++) {
            // An unknown kind writes mid-scale words, the zero code, on both channels.
            putSample(out, j, 32768, 32768);
        }
        break;
    }
}

} // namespace dvkCommLib
