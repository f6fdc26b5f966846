// Decoding on the producer thread while the settings thread changes every
// decoding parameter. Each block is decoded under one set of parameters, so
// every value of a channel kind in a block is the same for a constant code.
// Run it in a -DMORVANE_TSAN=ON build as well.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "support/connectedmodel.h"

using namespace dvkCommLib;

TEST(ParamsConcurrencyTest, BlocksNeverMixTwoParameterSets) {
    ConnectedModel bench;
    ASSERT_EQ(bench.connected, Success);
    TwoChannelModel& m = bench.model;

    ftdisim::DataStreamConfig stream;
    stream.channels = 4; // V0 V1 I0 I1
    stream.timePointsPerFrame = 29;
    stream.timePointsPerSecond = 40000.0;
    stream.code = [](uint64_t, unsigned) { return static_cast<uint16_t>(32768 + 1000); };
    bench.amp.startDataStream(stream);

    std::atomic<bool> stop{false};
    std::atomic<int> blocks{0};
    std::atomic<int> mixed{0};
    std::thread producer([&] {
        RxOutput_t out;
        while (!stop) {
            if (m.getNextMessage(out) != Success || out.msgTypeId != MsgDevData || out.dataLen < 8) {
                continue;
            }
            blocks++;
            for (uint32_t k = 4; k + 3 < out.dataLen; k += 4) {
                for (uint32_t ch = 0; ch < 4; ch++) {
                    if (out.data[k + ch] != out.data[ch]) {
                        mixed++;
                    }
                }
            }
        }
    });

    for (int i = 0; i < 40; i++) {
        EXPECT_EQ(m.setVCCurrentRange(static_cast<uint16_t>(i % 3)), Success);
        EXPECT_EQ(m.setCCCurrentRange(static_cast<uint16_t>(i % 2)), Success);
        EXPECT_EQ(m.setChannelsSources(static_cast<int16_t>(i % 2), static_cast<int16_t>((i / 2) % 2)), Success);
        EXPECT_EQ(m.setVoltageHoldTuner(2, Measurement{static_cast<double>(i), 4, "V"}), Success);
        EXPECT_EQ(m.setCurrentHoldTuner(2, Measurement{static_cast<double>(i), 1, "A"}), Success);
        EXPECT_EQ(m.setSamplingRate(static_cast<uint16_t>(i % 4)), Success);
        EXPECT_EQ(m.setDigitalFilter(0.4, true, false), Success);
        EXPECT_EQ(m.turnOnLsbNoise(false), Success);
    }
    stop = true;
    producer.join();
    bench.amp.stopDataStream();

    EXPECT_GT(blocks.load(), 0);
    EXPECT_EQ(mixed.load(), 0);
}
