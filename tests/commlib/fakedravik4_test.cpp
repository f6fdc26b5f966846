// The four-channel demo device: one simulated cell on all four channels of the
// four-channel Rowan board, in the board's paired wire order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commlib.h"
#include "support/demodevicetest.h"
#include "wireframe.h"

using namespace dvkCommLib;

namespace {

// Channel count of the board. It is also the offset from a time point's voltages to its currents
// in the decoded values, and one past the last valid channel index.
constexpr uint16_t Channels = 4;

// Every decoded time point is V0 V1 V2 V3 I0 I1 I2 I3.
class FakeDravik4Test : public DemoDeviceTest<FakeDravik4Probe> {
protected:
    // Currents of all four channels at the first time point.
    std::vector<double> currentsOfStep(uint16_t id) {
        // A 10 ms step of 50 mV under the caller's protocol id. Only the first time point of the
        // decoded result is kept.
        voltageStep(id, 50.0, 10.0);
        std::vector<double> values = decodeToTail();
        // With fewer values than one full time point (eight), the result is empty, so the caller's
        // size assertion fails instead of reading past the end.
        if (values.size() < 2 * Channels) {
            return {};
        }
        // Skips V0..V3 and copies I0..I3 of the first time point.
        return std::vector<double>(values.begin() + Channels, values.begin() + 2 * Channels);
    }
};

TEST(FakeDravik4FrontEnd, ConnectsByDemoNameWithoutAnyUsbCall) {
    expectConnectsWithoutUsb("Dravik4 Demo", "QuadrixRowan", [](CommLib& lib) {
        unsigned currents = 0, voltages = 0;
        EXPECT_EQ(lib.getChannelsNumber(currents, voltages), Success);
        EXPECT_EQ(currents, Channels);
    });
}

TEST(FakeDravik4Capabilities, DemoTablesOverTheFourChannelBoard) {
    FakeDravik4Probe d;
    unsigned currents = 0, voltages = 0;
    ASSERT_EQ(d.getChannelsNumber(currents, voltages), Success);
    EXPECT_EQ(currents, Channels);
    EXPECT_EQ(voltages, Channels);
    EXPECT_EQ(d.getDeviceName(), "QuadrixRowan");
    std::vector<Measurement> nominal, real;
    ASSERT_EQ(d.getSamplingRates(nominal), Success);
    ASSERT_EQ(d.getRealSamplingRates(real), Success);
    // The real table has four rates, like the single-channel board's.
    ASSERT_EQ(real.size(), 4u);
    EXPECT_EQ(real[0].value, 1.25);
    EXPECT_EQ(real[3].value, nominal[3].value);
    unsigned int items = 0;
    EXPECT_EQ(d.getMaxProtocolItems(items), dvkCommLib::Success);
    EXPECT_EQ(items, 1000000u);
    EXPECT_EQ(d.hasProtocolSin(), Success);
    EXPECT_EQ(d.hasVoltageHoldTuner(), Success);
    EXPECT_EQ(d.hasCurrentHoldTuner(), Success);
    // 7 is a sentinel: the call has to overwrite it with zero.
    unsigned short leds = 7;
    EXPECT_EQ(d.getLedsNumber(leds), dvkCommLib::Success);
    EXPECT_EQ(leds, 0);
}

TEST_F(FakeDravik4Test, StepOfTwentyFiveMillisecondsGivesThreeBlocksOfFourChannels) {
    voltageStep(3, 50.0, 25.0);
    ASSERT_TRUE(d.waitQueued(hasTail));
    const QueuedMessages q = d.queued();
    // One header, three data blocks and one tail. The 25 ms step splits into 10, 10 and 5 ms
    // blocks.
    ASSERT_EQ(q.size(), 5u);
    EXPECT_EQ(q[0].type, MsgDevProtocolHeader);
    const size_t words[] = {802, 802, 402}; // 2 + 8 words per sample: 100, 100, 50 samples
    for (size_t k = 0; k < 3; k++) {
        EXPECT_EQ(q[1 + k].type, MsgDevData);
        EXPECT_EQ(q[1 + k].words.size(), words[k]);
    }
    EXPECT_EQ(q[4].type, MsgDevProtocolTail);

    // With the dither off the four channels decode alike, sample for sample.
    const std::vector<double> values = decodeToTail();
    // 250 time points of eight values each, 2000 values in all.
    ASSERT_EQ(values.size(), 250u * 2 * Channels);
    for (size_t t = 0; t < 250; t++) {
        // p is the start of time point t: p[0..3] are voltages and p[4..7] are currents.
        const double* p = values.data() + t * 2 * Channels;
        EXPECT_NEAR(p[0], 50.0, 0.034) << t;     // mV
        EXPECT_NEAR(p[Channels], 1.0, 0.0001) << t; // nA: 50 mV / 50 MOhm
        for (uint16_t k = 1; k < Channels; k++) {
            // The check is exact equality, not a tolerance, because every channel carries the same
            // simulated cell.
            EXPECT_EQ(p[k], p[0]) << "V" << k << " at " << t;
            EXPECT_EQ(p[Channels + k], p[Channels]) << "I" << k << " at " << t;
        }
    }
}

TEST_F(FakeDravik4Test, HoldingOnTheFirstChannelMovesEveryCurrentAndOnAnotherNone) {
    const std::vector<double> plain = currentsOfStep(1);
    ASSERT_EQ(plain.size(), Channels);

    // A hold on channel 2 must leave every current exactly as in the plain step.
    ASSERT_EQ(d.setVoltageHoldTuner(2, mV(20.0)), Success);
    const std::vector<double> third = currentsOfStep(2);
    ASSERT_EQ(third.size(), Channels);
    for (uint16_t k = 0; k < Channels; k++) {
        EXPECT_EQ(third[k], plain[k]) << "I" << k;
    }

    // A hold on channel 0 must shift all four currents alike.
    ASSERT_EQ(d.setVoltageHoldTuner(0, mV(20.0)), Success);
    // Each step uses a new protocol id (1, 2, 3) and is decoded to its tail before the next one
    // starts.
    const std::vector<double> first = currentsOfStep(3);
    ASSERT_EQ(first.size(), Channels);
    for (uint16_t k = 0; k < Channels; k++) {
        EXPECT_NEAR(first[k] - plain[k], 0.4, 0.0001) << "I" << k; // 20 mV / 50 MOhm in nA
    }
}

TEST_F(FakeDravik4Test, OffsetAnswerUsesTheBoardsOffsetStep) {
    ASSERT_EQ(d.digitalOffsetCompensation(3), Success);
    RxOutput_t out;
    // Other messages may be read before the answer. Up to five are read, and the loop stops at the
    // first offset answer.
    for (int i = 0; i < 5 && out.msgTypeId != MsgDevDigitalOffsetComp; i++) {
        EXPECT_EQ(d.getNextMessage(out), dvkCommLib::Success);
    }
    ASSERT_EQ(out.msgTypeId, MsgDevDigitalOffsetComp);
    EXPECT_EQ(out.channelIdx, 3);
    // 393 codes above 32768, at 0.0335693359375 mV per code, give 13.1927490234375 mV.
    EXPECT_DOUBLE_EQ(out.data[0], (33161 - 32768) * 0.0335693359375); // 13.19... mV
    // Channel indices run 0..3, so 4 is rejected.
    EXPECT_EQ(d.digitalOffsetCompensation(Channels), ErrorValueOutOfRange);
}

} // namespace
