// Producer frames to the 16-bit codes of a recording.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "samplecodes.h"

namespace {

// One code step is max / 32768, here 200 / 32768. Codes are cut toward zero, so 100.5 steps give
// 100, -100.5 give -100, and ±0.9 of a step give 0. Values past the range, infinities included,
// clamp, so max gives 32767 and -max gives -32768. NaN gives 0.
TEST(SampleCodes, ValuesBecomeTruncatedClampedCodes) {
    const double max = 200.0;
    const double lsb = max / 32768.0;
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double value;
        int16_t code;
    };
    const Case cases[] = {
        {max, 32767},          {-max, -32768},         {2.5 * max, 32767},    {-2.5 * max, -32768},
        {-0.9 * lsb, 0},       {0.9 * lsb, 0},         {std::nan(""), 0},     {inf, 32767},
        {-inf, -32768},        {0.0, 0},               {100.5 * lsb, 100},    {-100.5 * lsb, -100},
        {32766.5 * lsb, 32766}, {-32767.5 * lsb, -32767},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sampleCode(c.value, max), c.code) << c.value;
    }
}

TEST(SampleCodes, FramesAreWrittenCurrentChannelsFirst) {
    // Producer frames: the voltage channel first, then three current channels.
    const RecordedChannels layout(3, 1, 2.0, 500.0);
    const double lsbI = 2.0 / 32768.0;
    const double lsbV = 500.0 / 32768.0;
    const std::vector<double> in = {7.5 * lsbV, 1.5 * lsbI, 2.5 * lsbI, 3.5 * lsbI,
                                    -8.5 * lsbV, -1.5 * lsbI, 4.0, -4.0};
    // Filled with 99 so that any slot left unwritten would show in the comparison.
    std::vector<int16_t> out(8, 99);
    framesToCodes(in.data(), 2, layout, out.data());
    // In frame two, -8.5 voltage steps give -8 and -1.5 current steps give -1. The values 4.0 and
    // -4.0 lie beyond the current range of 2.0, so they clamp.
    EXPECT_EQ(out, (std::vector<int16_t>{1, 2, 3, 7, -1, 32767, -32768, -8}));
}

// Chunks longer than a block convert block by block, each value as on its own.
TEST(SampleCodes, LongChunksOfThreeChannelsMatchValueByValue) {
    const RecordedChannels layout(2, 1, 20.0, 1000.0);
    const int frames = 5000; // blocks of 1365 frames, the last one short
    std::vector<double> in(std::size_t(frames) * 3);
    for (std::size_t i = 0; i < in.size(); ++i) {
        // The values run from about -1100 to 1100, past both the 20 and the 1000 ranges, so
        // clamped codes mix with in-range ones.
        in[i] = double(int(i * 7919 % 20011) - 10005) * 0.11;
    }
    std::vector<int16_t> out(in.size());
    framesToCodes(in.data(), frames, layout, out.data());
    for (int f = 0; f < frames; ++f) {
        const double* p = &in[std::size_t(f) * 3];
        const int16_t* o = &out[std::size_t(f) * 3];
        // The producer puts the voltage first, so p[1] and p[2] become the first two codes and
        // p[0] the last.
        ASSERT_EQ(o[0], sampleCode(p[1], 20.0)) << f;
        ASSERT_EQ(o[1], sampleCode(p[2], 20.0)) << f;
        ASSERT_EQ(o[2], sampleCode(p[0], 1000.0)) << f;
    }
}

// The capacity is the largest multiple of the channel count not above 4096. Three channels give
// 1365 frames, or 4095 samples; seven give 585 frames, or 4095; sixteen give 256 frames, or 4096.
TEST(SampleCodes, BlockHoldsWholeFramesOfAtMost4096Samples) {
    const int channels[] = {1, 2, 3, 4, 5, 7, 16};
    const int capacity[] = {4096, 4096, 4095, 4096, 4095, 4095, 4096};
    for (std::size_t i = 0; i < std::size(channels); ++i) {
        EXPECT_EQ(recordBlockCapacity(channels[i]), capacity[i]) << channels[i];
    }
}

} // namespace
