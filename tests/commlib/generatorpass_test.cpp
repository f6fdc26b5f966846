// Pass set-up and sample words of the demo devices' generator.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "generatorpass.h"

using namespace dvkCommLib;

namespace {

// The arguments fill p0 to p3 in order.
GeneratorItem_t step(uint32_t kind, double level, double levelStep, double duration, double durationStep) {
    GeneratorItem_t it;
    it.kind = kind;
    it.p0 = level;
    it.p1 = levelStep;
    it.p2 = duration;
    it.p3 = durationStep;
    return it;
}

TEST(GeneratorPass, SamplesPerBlockRoundHalfAway) {
    // Each block holds the rate divided by 100, rounded half away from zero: 12.5 gives 13, 12.207
    // gives 12.
    EXPECT_EQ(demoSamplesPerBlock(1250.0), 13);
    EXPECT_EQ(demoSamplesPerBlock(1220.703125), 12);
    EXPECT_EQ(demoSamplesPerBlock(5000.0), 50);
    EXPECT_EQ(demoSamplesPerBlock(10000.0), 100);
    EXPECT_EQ(demoSamplesPerBlock(20000.0), 200);
}

TEST(GeneratorPass, SetsUpEveryKind) {
    // With step index 2, the duration is 0.025 + 2 * 0.005 = 0.035 s, or 350 samples at 10 kHz,
    // and the level is 0.1 + 2 * 0.01 = 0.12 V; the current is the voltage divided by 50e6.
    GeneratorPass_t s = setUpPass(step(GeneratorVoltageStep, 0.1, 0.01, 0.025, 0.005), 2, 10000.0);
    EXPECT_EQ(s.samples, 350);
    EXPECT_DOUBLE_EQ(s.voltageLevel, 0.12);
    EXPECT_DOUBLE_EQ(s.currentLevel, 0.12 / 50e6);

    GeneratorItem_t ramp;
    ramp.kind = GeneratorVoltageRamp;
    ramp.p0 = -0.1;
    ramp.p2 = 0.1;
    ramp.p4 = 0.02;
    // p4 = 0.02 s at 5 kHz gives 100 samples, and going from -0.1 to 0.1 in 100 steps gives 0.002
    // per sample; the step index 5 has no effect on a ramp.
    GeneratorPass_t r = setUpPass(ramp, 5, 5000.0);
    EXPECT_EQ(r.samples, 100);
    EXPECT_DOUBLE_EQ(r.voltageIncrement, 0.002);
    EXPECT_DOUBLE_EQ(r.currentIncrement, 0.002 / 50e6);
    EXPECT_DOUBLE_EQ(r.currentLevel, -0.1 / 50e6);

    GeneratorItem_t sine;
    sine.kind = GeneratorCurrentSin;
    sine.p0 = 1e-12;
    sine.p2 = 5e-12;
    sine.p4 = 30.0;
    // A 30 Hz period at 20 kHz is 666.67 samples, rounded to 667, and the amplitude comes from p2.
    GeneratorPass_t c = setUpPass(sine, 0, 20000.0);
    EXPECT_EQ(c.samples, 667); // one period, 666.67 rounded
    EXPECT_DOUBLE_EQ(c.phaseIncrement, 6.283185307179586 / 667);
    EXPECT_DOUBLE_EQ(c.currentAmplitude, 5e-12);
}

TEST(GeneratorPass, TooShortOrNegativeGivesNoSamples) {
    GeneratorItem_t ramp;
    ramp.kind = GeneratorCurrentRamp;
    ramp.p4 = 0.00004; // 0.4 samples at 10 kHz
    GeneratorPass_t r = setUpPass(ramp, 0, 10000.0);
    EXPECT_EQ(r.samples, 0);
    EXPECT_EQ(r.currentIncrement, 0.0);

    // The duration at index 1 is 0.01 - 0.02 = -0.01 s, so no samples.
    EXPECT_EQ(setUpPass(step(GeneratorCurrentStep, 0.0, 0.0, 0.01, -0.02), 1, 10000.0).samples, 0);
    GeneratorItem_t sine;
    sine.kind = GeneratorVoltageSin; // frequency code 0
    EXPECT_EQ(setUpPass(sine, 0, 10000.0).samples, 0);
}

TEST(GeneratorPass, WordsWrapOrClipAsTheirKindSays) {
    const double inf = std::numeric_limits<double>::infinity();
    // wrappedWord adds 32768, truncates toward zero and keeps the low 16 bits, so 40000 gives
    // 72768 & 0xFFFF.
    EXPECT_EQ(wrappedWord(0.0), 32768);
    EXPECT_EQ(wrappedWord(-0.5), 32767);          // truncated toward zero after the offset
    EXPECT_EQ(wrappedWord(40000.0), 72768 & 0xFFFF);
    EXPECT_EQ(wrappedWord(1e300), 0xFFFF);        // held at the 32-bit edge, never undefined
    EXPECT_EQ(wrappedWord(std::nan("")), 32768);

    struct Case {
        double codes;
        uint16_t word;
        bool saturated;
    };
    // clippedWord clamps to 0..65535 and flags any clamp: 32767.5 gives 65535.5 and is flagged,
    // NaN counts as high, and 1.9 gives 32769.9, truncated to 32769.
    const Case cases[] = {{0.0, 32768, false},   {32767.0, 65535, false}, {32767.5, 65535, true},
                          {-32768.0, 0, false},  {-32769.0, 0, true},     {inf, 65535, true},
                          {-inf, 0, true},       {std::nan(""), 65535, true}, {1.9, 32769, false}};
    for (const Case& c : cases) {
        bool saturated = false;
        EXPECT_EQ(clippedWord(c.codes, saturated), c.word) << c.codes;
        EXPECT_EQ(saturated, c.saturated) << c.codes;
    }
}

TEST(GeneratorPass, VoltageClampStepWithHoldingVoltage) {
    GeneratorScales_t scales;
    scales.voltageCodesPerVolt = 1.0 / 0.0335693359375e-3;
    scales.currentCodesPerAmpere = 1.0 / 0.000091552734375e-9; // 3 nA range
    scales.holdingVoltage = 0.01;
    GeneratorPass_t pass = setUpPass(step(GeneratorVoltageStep, 0.05, 0.0, 0.025, 0.0), 0, 10000.0);
    // Three samples, each with two channel copies of a (voltage, current) word pair.
    std::vector<uint16_t> words(2 * 2 * 3, 0);
    MembraneModel m;
    bool saturated = false;
    // Two channel copies per sample, as a multi-channel demo lays them out.
    writePassSamples(pass, 0, 3, scales, m, SampleWordsOut_t{words.data(), 0, ~0u, 2}, saturated);
    EXPECT_FALSE(saturated);
    // The voltage word is the 0.05 V step, and the current word is the step plus the 0.01 V
    // holding voltage, divided by 50e6.
    const uint16_t v = static_cast<uint16_t>(static_cast<int32_t>(0.05 * scales.voltageCodesPerVolt + 32768.0));
    const uint16_t i =
        static_cast<uint16_t>(static_cast<int32_t>((0.06 / 50e6) * scales.currentCodesPerAmpere + 32768.0));
    for (size_t k = 0; k < words.size(); k += 2) {
        EXPECT_EQ(words[k], v) << k;
        EXPECT_EQ(words[k + 1], i) << k;
    }
}

TEST(GeneratorPass, HundredMillivoltsSaturatesTheSmallestCurrentRange) {
    GeneratorScales_t scales;
    scales.voltageCodesPerVolt = 1.0 / 0.0335693359375e-3;
    scales.currentCodesPerAmpere = 1.0 / 0.0091552734375e-12; // 300 pA range
    GeneratorPass_t pass = setUpPass(step(GeneratorVoltageStep, 0.1, 0.0, 0.01, 0.0), 0, 10000.0);
    std::vector<uint16_t> words(2 * 4);
    MembraneModel m;
    bool saturated = false;
    // 0.1 V divided by 50e6 is 2 nA, far past the 300 pA range, so every current word clips to
    // 65535.
    writePassSamples(pass, 0, 4, scales, m, SampleWordsOut_t{words.data(), 0, ~0u, 1}, saturated);
    EXPECT_TRUE(saturated);
    // Words 1 and 7 are the current words of the first and last sample.
    EXPECT_EQ(words[1], 65535);
    EXPECT_EQ(words[7], 65535);
}

TEST(GeneratorPass, CurrentClampRampStepsTheMembraneFromTheWrappedRing) {
    GeneratorScales_t scales;
    scales.voltageCodesPerVolt = 1.0 / 0.0213623046875e-3;
    scales.currentCodesPerAmpere = 1.0 / 0.1678466796875e-12;
    scales.holdingCurrent = 10e-12;
    scales.dt = 1.0 / 10000.0;
    GeneratorItem_t ramp;
    ramp.kind = GeneratorCurrentRamp;
    ramp.p0 = 0.0;
    ramp.p2 = 40e-12;
    ramp.p4 = 0.001; // 10 samples, 4 pA each
    GeneratorPass_t pass = setUpPass(ramp, 0, 10000.0);

    std::vector<uint16_t> ring(16, 0);
    MembraneModel written;
    MembraneModel reference;
    bool saturated = false;
    // Samples 4 to 8 are written from ring word 11, so from the third sample on the pairs wrap to
    // the ring's front.
    writePassSamples(pass, 4, 5, scales, written, SampleWordsOut_t{ring.data(), 11, 15, 1}, saturated);
    for (uint32_t j = 0; j < 5; j++) {
        // Sample 4 + j of the ramp carries (4 + j) * 4 pA, and the holding 10 pA is added before
        // the membrane step.
        const double i = (4 + j) * 4e-12;
        const double vm = reference.step(10e-12 + i, scales.dt);
        bool unused = false;
        EXPECT_EQ(ring[(11 + 2 * j) & 15], clippedWord(vm * scales.voltageCodesPerVolt, unused)) << j;
        EXPECT_EQ(ring[(12 + 2 * j) & 15], wrappedWord(i * scales.currentCodesPerAmpere)) << j;
    }
    // The model written through must end in the same state as the reference stepped by hand.
    EXPECT_EQ(written.v(), reference.v());
}

} // namespace
