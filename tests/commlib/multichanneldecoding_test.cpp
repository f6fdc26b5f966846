// The channel-paired frame order of the multi-channel boards.
#include <gtest/gtest.h>

#include <vector>

#include "multichanneldecoding.h"

using namespace dvkCommLib;

namespace {

// Value = code * 1000 + the position of the call, standing for the dither
// position, so a test sees both where a code went and when it was converted.
struct RecordingSample {
    uint32_t calls = 0;
    uint32_t frames = 0;
    double voltage(uint16_t, uint16_t code) { return code * 1000.0 + calls++; }
    double current(uint16_t, uint16_t code) { return code * 1000.0 + calls++; }
    void endFrame() { frames++; }
};

// Wire code of channel k's voltage (or current) in frame f: 100 f + 10 k (+ 1).
std::vector<uint16_t> pairedWire(uint32_t frames, uint16_t channels) {
    std::vector<uint16_t> wire;
    for (uint32_t f = 0; f < frames; f++) {
        for (uint16_t k = 0; k < channels; k++) {
            wire.push_back(static_cast<uint16_t>(100 * f + 10 * k));
            wire.push_back(static_cast<uint16_t>(100 * f + 10 * k + 1));
        }
    }
    return wire;
}

class PairedFrames : public ::testing::TestWithParam<uint16_t> {};

TEST_P(PairedFrames, VoltagesThenCurrentsPerTimePointDitherInWireOrder) {
    const uint16_t n = GetParam();
    const uint32_t frames = 3;
    std::vector<uint16_t> ring = pairedWire(frames, n);
    const uint32_t mask = 1023;
    ring.resize(mask + 1);
    std::vector<double> out(frames * 2 * n + 1, -1.0);
    RecordingSample sample;
    decodeChannelPairedFrames(ring.data(), mask, 0, frames, n, out.data(), sample);

    EXPECT_EQ(sample.frames, frames);
    for (uint32_t f = 0; f < frames; f++) {
        for (uint16_t k = 0; k < n; k++) {
            const uint32_t wirePos = f * 2 * n + 2 * k;
            EXPECT_EQ(out[f * 2 * n + k], (100.0 * f + 10 * k) * 1000.0 + wirePos) << "V" << k << " frame " << f;
            EXPECT_EQ(out[f * 2 * n + n + k], (100.0 * f + 10 * k + 1) * 1000.0 + wirePos + 1)
                << "I" << k << " frame " << f;
        }
    }
    EXPECT_EQ(out.back(), -1.0) << "nothing written past the frames";
}

INSTANTIATE_TEST_SUITE_P(FourAndEightChannels, PairedFrames, ::testing::Values(uint16_t{4}, uint16_t{8}));

TEST(PairedFrames, ReadsAcrossTheRingEnd) {
    const uint32_t mask = 7;
    std::vector<uint16_t> ring(mask + 1, 0);
    // One four-channel frame starting two words before the end.
    const std::vector<uint16_t> wire = pairedWire(1, 4);
    for (uint32_t i = 0; i < wire.size(); i++) {
        ring[(6 + i) & mask] = wire[i];
    }
    std::vector<double> out(8);
    RecordingSample sample;
    decodeChannelPairedFrames(ring.data(), mask, 6, 1, 4, out.data(), sample);
    EXPECT_EQ(out[0], 0.0);
    EXPECT_EQ(out[3], 30.0 * 1000.0 + 6);
    EXPECT_EQ(out[7], 31.0 * 1000.0 + 7);
}

TEST(PairedFrames, NoFrameWritesNothing) {
    std::vector<uint16_t> ring(8, 5);
    double out = -1.0;
    RecordingSample sample;
    decodeChannelPairedFrames(ring.data(), 7, 0, 0, 4, &out, sample);
    EXPECT_EQ(out, -1.0);
    EXPECT_EQ(sample.calls, 0u);
    EXPECT_EQ(sample.frames, 0u);
}

} // namespace
