// Decoding queued device messages into blocks.
#include <gtest/gtest.h>

#include <vector>

#include "support/transportdispatcher.h"
#include "wireframe.h"

using namespace dvkCommLib;

namespace {

class DecoderTest : public ::testing::Test {
protected:
    // Puts the dispatcher into its receiving state before any bytes are fed.
    void SetUp() override { d.markReceiving(); }

    void feed(uint16_t type, const std::vector<uint16_t>& payload) {
        // Each frame gets the next id, so consecutive feeds never share one.
        std::vector<uint8_t> f = buildFrame(TransportDispatcher::framing(), nextId++, type, payload);
        d.feedReceivedBytes(f.data(), static_cast<uint32_t>(f.size()));
    }
    // Data message: index, samples, count word.
    void feedData(uint32_t firstSample, const std::vector<uint16_t>& samples) {
        // The sample index goes low word first. The trailing count word counts the samples plus
        // these two index words: six samples give a count of 8.
        std::vector<uint16_t> payload{static_cast<uint16_t>(firstSample & 0xFFFF), static_cast<uint16_t>(firstSample >> 16)};
        payload.insert(payload.end(), samples.begin(), samples.end());
        payload.push_back(static_cast<uint16_t>(samples.size() + 2));
        feed(MsgDevData, payload);
    }

    TransportDispatcher d;
    RxOutput_t out;
    uint16_t nextId = 0;
};

// Codes are offset binary around 32768, scaled by the resolution and shifted by the holding value.
// Positions alternate voltage and current. For example, code 0x7FFF is -1 × 0.125 + 2.0 = 1.875.
TEST_F(DecoderTest, ConvertsCodesExactly) {
    d.setResolutions(0.125, 0.5);
    d.setHolding(2.0, -1.0);
    feedData(0x00012345, {32768, 32769, 0x7FFF, 0x8000, 0xFFFF, 0});
    ASSERT_EQ(d.getNextMessage(out), Success);
    EXPECT_EQ(out.msgTypeId, MsgDevData);
    EXPECT_EQ(out.firstSampleOffset, 0x00012345u);
    ASSERT_EQ(out.dataLen, 6);
    EXPECT_EQ(out.data[0], 2.0);                   // voltage, code 32768
    EXPECT_EQ(out.data[1], 0.5 - 1.0);             // current, code 32769
    EXPECT_EQ(out.data[2], -1 * 0.125 + 2.0);      // voltage, code 0x7FFF
    EXPECT_EQ(out.data[3], -1.0);                  // current, code 0x8000
    EXPECT_EQ(out.data[4], 32767 * 0.125 + 2.0);   // voltage, code 0xFFFF
    EXPECT_EQ(out.data[5], -32768 * 0.5 - 1.0);    // current, code 0
}

// Each message of 120 words holds 60 frames of one voltage and one current, hence the offsets m ×
// 60. Thirty-three messages fill one block of 3960 samples, and the 34th starts at offset 1980.
TEST_F(DecoderTest, MergesAtMostThirtyThreeLargestMessages) {
    std::vector<uint16_t> samples(120, 32768);
    for (uint32_t m = 0; m < 34; m++) {
        feedData(m * 60, samples);
    }
    ASSERT_EQ(d.getNextMessage(out), Success);
    EXPECT_EQ(out.dataLen, 33 * 120);
    EXPECT_EQ(out.firstSampleOffset, 0u);
    ASSERT_EQ(d.getNextMessage(out), Success);
    EXPECT_EQ(out.dataLen, 120);
    EXPECT_EQ(out.firstSampleOffset, 33u * 60u);
}

// The loop stops early once the queue is empty. Each block must fit RxDataBufferLength, and
// together the blocks must hold all 10000 samples.
TEST_F(DecoderTest, LongMessagesNeverOverflowTheBlock) {
    // Longer than the declared largest payload, as the demo devices send.
    std::vector<uint16_t> samples(2000, 32769);
    for (int m = 0; m < 5; m++) {
        feedData(0, samples);
    }
    uint32_t total = 0;
    for (int call = 0; call < 5; call++) {
        ASSERT_EQ(d.getNextMessage(out), Success);
        ASSERT_LE(out.dataLen, RxDataBufferLength);
        total += out.dataLen;
        if (d.queuedMessages() == 0) {
            break;
        }
    }
    EXPECT_EQ(total, 5u * 2000u);
}

// With two voltage and two current channels a frame is four words. Six samples give one frame and
// two spare words that are dropped. At resolution 1, code 32773 becomes 5.0.
TEST_F(DecoderTest, CountsOnlyWholeFrames) {
    d.setChannels(2, 2);
    d.setResolutions(1.0, 1.0);
    feedData(0, {32770, 32771, 32772, 32773, 32774, 32775}); // one frame of four and two spare words
    feedData(0, {32768, 32768, 32768, 32768});
    ASSERT_EQ(d.getNextMessage(out), Success);
    ASSERT_EQ(out.dataLen, 8) << "spare words are not counted";
    EXPECT_EQ(out.data[0], 2.0);
    EXPECT_EQ(out.data[3], 5.0);
    EXPECT_EQ(out.data[4], 0.0) << "the next message starts on a frame boundary";
}

TEST_F(DecoderTest, RepeatedHeadersAndTails) {
    // Only the first header of a call is reported, and the second one is dropped.
    feed(MsgDevProtocolHeader, {7, 1, 2, 3});
    feed(MsgDevProtocolHeader, {8, 0, 0, 0});
    ASSERT_EQ(d.getNextMessage(out), Success) << "a repeat within one call is dropped silently";
    EXPECT_EQ(out.protocolId, 7);
    EXPECT_EQ(out.protocolItemIdx, 1);
    EXPECT_EQ(out.protocolRepsIdx, 2);
    EXPECT_EQ(out.protocolSweepIdx, 3);

    // A header in a later call, with no tail in between, is an error and leaves the reported
    // protocol fields at the first header's values.
    feed(MsgDevProtocolHeader, {9, 0, 0, 0});
    EXPECT_EQ(d.getNextMessage(out), ErrorRepeatedHeader);
    EXPECT_EQ(out.protocolId, 7);

    feedData(0, {32768, 32768});
    feed(MsgDevProtocolTail, {7});
    ASSERT_EQ(d.getNextMessage(out), Success);
    EXPECT_EQ(out.msgTypeId, MsgDevData);
    ASSERT_EQ(d.getNextMessage(out), Success);
    EXPECT_EQ(out.msgTypeId, MsgDevProtocolTail);
    EXPECT_EQ(out.dataLen, 0);
    // A second tail without a new header is reported as ErrorRepeatedTail.
    feed(MsgDevProtocolTail, {7});
    EXPECT_EQ(d.getNextMessage(out), ErrorRepeatedTail);
}

TEST_F(DecoderTest, OffsetAnswerMovesLaterVoltages) {
    d.setResolutions(1.0, 1.0);
    d.setOffsetCodes(0.5, 100.0);
    // With offsetCodes (0.5, 100), the answer code 120 gives (120 − 100) × 0.5 = 10.0 for channel
    // 0.
    feed(MsgDevDigitalOffsetComp, {0, 120});
    ASSERT_EQ(d.getNextMessage(out), Success);
    EXPECT_EQ(out.msgTypeId, MsgDevDigitalOffsetComp);
    EXPECT_EQ(out.channelIdx, 0);
    EXPECT_EQ(out.dataLen, 1);
    EXPECT_EQ(out.data[0], 10.0);
    EXPECT_TRUE(d.pendingHostMessages().size() == 1 && d.pendingHostMessages()[0].type == MsgAck)
        << "only the acknowledgement is sent: this model has no offset override";

    // The voltage sample at code 32768 now reads 10.0, the offset just received. The current is
    // not moved.
    feedData(0, {32768, 32768});
    ASSERT_EQ(d.getNextMessage(out), Success);
    EXPECT_EQ(out.data[0], 10.0);
    EXPECT_EQ(out.data[1], 0.0);
}

TEST_F(DecoderTest, SaturationCopiesAtMostTheFlagWords) {
    // Forty flag words are more than RxRawDataLength, so only that many are copied.
    std::vector<uint16_t> flags(40, 0xFFFF);
    flags[0] = 0x0005;
    feed(MsgDevSaturation, flags);
    ASSERT_EQ(d.getNextMessage(out), Success);
    EXPECT_EQ(out.dataLen, RxRawDataLength);
    EXPECT_EQ(out.rawData[0], 0x0005);
}

TEST_F(DecoderTest, ShortDataAndOtherTypes) {
    // A data message whose count word says 1: too short for the sample index.
    std::vector<uint8_t> f = buildFrame(TransportDispatcher::framing(), 1, MsgDevData, std::vector<uint16_t>{0, 0, 1});
    d.feedReceivedBytes(f.data(), static_cast<uint32_t>(f.size()));
    EXPECT_EQ(d.getNextMessage(out), ErrorIllFormedMessage);

    feed(MsgDevFpgaResetDone, {});
    ASSERT_EQ(d.getNextMessage(out), Success);
    EXPECT_EQ(out.msgTypeId, MsgDevFpgaResetDone);
    // An unknown type is still handed out, with its type id.
    feed(0x9123, {1});
    ASSERT_EQ(d.getNextMessage(out), Success);
    EXPECT_EQ(out.msgTypeId, 0x9123);
}

// At resolution 1 the dither stays within half a code either way and makes at least one sample
// non-zero. Once it is switched off, mid-scale codes decode to exactly 0.
TEST_F(DecoderTest, DitherTableSwitchesOnAndOff) {
    d.setResolutions(1.0, 1.0);
    EXPECT_EQ(d.turnOnLsbNoise(true), dvkCommLib::Success);
    std::vector<uint16_t> samples(200, 32768);
    feedData(0, samples);
    ASSERT_EQ(d.getNextMessage(out), Success);
    bool anyNonZero = false;
    for (int i = 0; i < out.dataLen; i++) {
        EXPECT_LE(out.data[i], 0.5);
        EXPECT_GE(out.data[i], -0.5);
        anyNonZero = anyNonZero || out.data[i] != 0.0;
    }
    EXPECT_TRUE(anyNonZero);
    EXPECT_EQ(d.turnOnLsbNoise(false), dvkCommLib::Success);
    feedData(0, samples);
    ASSERT_EQ(d.getNextMessage(out), Success);
    for (int i = 0; i < out.dataLen; i++) {
        EXPECT_EQ(out.data[i], 0.0);
    }
}

} // namespace
