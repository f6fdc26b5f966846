// Data and offset answers of the multi-channel boards, through the receive path.
#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "support/multichannelbench.h"
#include "wireframe.h"

using namespace dvkCommLib;

namespace {

// A board fed straight through its receive path, so queued messages merge for sure.
template <class Model>
struct FedBoard : Model {
    // No transport is opened. readDataFlag is set and the LSB noise is initialised here directly,
    // the latter with paramsMutex held for the whole call.
    FedBoard() : Model("SIM1") {
        this->readDataFlag = true;
        std::lock_guard<std::mutex> params(this->paramsMutex);
        this->initializeLsbNoise(true);
    }
    void feed(uint16_t type, const std::vector<uint16_t>& payload) {
        // Each frame takes the next id from nextId, a uint16_t that wraps at 65536, and its bytes
        // go straight into the receive path.
        std::vector<uint8_t> f = buildFrame(ftdisim::familyFraming(), nextId++, type, payload);
        this->feedReceivedBytes(f.data(), static_cast<uint32_t>(f.size()));
    }
    uint16_t nextId = 0;
};

template <class Model>
class MultiChannelDecode : public ::testing::Test {
protected:
    using Traits = MultiChannelTraits<Model>;
    FedBoard<Model> board;
    RxOutput_t out;

    // Channel k's voltage code in frame f is 32768 + 100 f + 10 k, its current code one more.
    static std::vector<uint16_t> frames(uint32_t count) {
        std::vector<uint16_t> codes;
        for (uint32_t f = 0; f < count; f++) {
            for (uint16_t k = 0; k < Traits::channels; k++) {
                codes.push_back(static_cast<uint16_t>(ZeroCode + 100 * f + 10 * k));
                codes.push_back(static_cast<uint16_t>(ZeroCode + 100 * f + 10 * k + 1));
            }
        }
        return codes;
    }
};

using Boards = ::testing::Types<MessageDispatcher_QuadrixRowan, MessageDispatcher_QuadrixAutoplex,
                                MessageDispatcher_OctrixAutoplex>;
TYPED_TEST_SUITE(MultiChannelDecode, Boards);

TYPED_TEST(MultiChannelDecode, LargestMessageGivesVoltagesThenCurrentsPerTimePoint) {
    using Traits = typename TestFixture::Traits;
    unsigned currents = 0, voltages = 0;
    ASSERT_EQ(this->board.getChannelsNumber(currents, voltages), Success);
    EXPECT_EQ(currents, Traits::channels);
    EXPECT_EQ(voltages, Traits::channels);

    // 122 words: 15 four-channel frames, or 7 eight-channel frames and 8 words left over.
    const uint32_t n = Traits::channels;
    // Only whole frames fit in the 120 data words: 4 channels give 15 frames (120 words), and 8
    // channels give 7 frames (112 words).
    const uint32_t frameCount = 120 / (2 * n);
    std::vector<uint16_t> codes = this->frames(frameCount);
    // ZeroCode padding fills the payload to 120 words; for 8 channels the 8 spare words make no
    // whole frame, so dataLen counts only the 112 framed words.
    codes.resize(120, ZeroCode);
    this->board.feed(MsgDevData, dataPayload(0x00020001, codes));
    ASSERT_EQ(this->board.getNextMessage(this->out), Success);
    // The 32-bit value given to dataPayload comes back unchanged as the block's first sample
    // offset.
    EXPECT_EQ(this->out.firstSampleOffset, 0x00020001u);
    ASSERT_EQ(this->out.dataLen, frameCount * 2 * n);

    // Dither off, filter off, voltage-clamp sources: code steps of the first ranges.
    std::vector<RangedMeasurement_t> vcVoltage, vcCurrent;
    EXPECT_EQ(this->board.getVCVoltageRanges(vcVoltage), dvkCommLib::Success);
    EXPECT_EQ(this->board.getVCCurrentRanges(vcCurrent), dvkCommLib::Success);
    // Decoding turns paired wire order into all voltages then all currents per time point, each
    // value being (code − ZeroCode) × step. For example, with n = 4, frame 1 channel 2 gives
    // out[10] = 120 × voltage step and out[14] = 121 × current step.
    for (uint32_t f = 0; f < frameCount; f++) {
        for (uint32_t k = 0; k < n; k++) {
            EXPECT_DOUBLE_EQ(this->out.data[f * 2 * n + k], (100.0 * f + 10 * k) * vcVoltage[0].step)
                << "V" << k << " frame " << f;
            EXPECT_DOUBLE_EQ(this->out.data[f * 2 * n + n + k], (100.0 * f + 10 * k + 1) * vcCurrent[0].step)
                << "I" << k << " frame " << f;
        }
    }
}

TYPED_TEST(MultiChannelDecode, MergedMessagesFollowEachOther) {
    const uint32_t n = TestFixture::Traits::channels;
    // Two queued data messages (1 frame, then 2 frames) come out as one block of 3 frames that
    // keeps the first message's offset.
    this->board.feed(MsgDevData, dataPayload(0, this->frames(1)));
    this->board.feed(MsgDevData, dataPayload(1, this->frames(2)));
    ASSERT_EQ(this->board.getNextMessage(this->out), Success);
    ASSERT_EQ(this->out.dataLen, 3 * 2 * n);
    EXPECT_EQ(this->out.firstSampleOffset, 0u);
    // Frame 0 of the second message is the block's frame 1.
    std::vector<RangedMeasurement_t> vcVoltage;
    EXPECT_EQ(this->board.getVCVoltageRanges(vcVoltage), dvkCommLib::Success);
    // Index 2n + 1 is channel 1's voltage in block frame 1, which is wire code 10 of the second
    // message's first frame.
    EXPECT_DOUBLE_EQ(this->out.data[2 * n + 1], 10.0 * vcVoltage[0].step);
}

TYPED_TEST(MultiChannelDecode, TwoWordMessageAddsNothing) {
    this->board.feed(MsgDevData, dataPayload(7, {}));
    // dataLen is preset so the test proves an empty message resets it to 0 while still reporting
    // its offset of 7.
    this->out.dataLen = 99;
    ASSERT_EQ(this->board.getNextMessage(this->out), Success);
    EXPECT_EQ(this->out.dataLen, 0);
    EXPECT_EQ(this->out.firstSampleOffset, 7u);
}

template <class Model>
class MultiChannelOffsetAnswer : public ::testing::Test {
protected:
    using Traits = MultiChannelTraits<Model>;
    ConnectedBench<Model> bench;
    RxOutput_t out;
};
TYPED_TEST_SUITE(MultiChannelOffsetAnswer, Boards);

TYPED_TEST(MultiChannelOffsetAnswer, LandsOnItsChannelAndIsWrittenBackOnlyByTheEditions) {
    using Traits = typename TestFixture::Traits;
    ASSERT_EQ(this->bench.connected, Success);
    // The answer payload is the channel index then the code, here 393 codes above zero on channel
    // 2.
    const uint16_t code = ZeroCode + 393;
    this->bench.amp.injectFrame(MsgDevDigitalOffsetComp, {2, code});
    ASSERT_EQ(nextBlockOf(this->bench.model, MsgDevDigitalOffsetComp, this->out), Success);
    EXPECT_EQ(this->out.channelIdx, 2);
    EXPECT_EQ(this->out.dataLen, 1);
    EXPECT_DOUBLE_EQ(this->out.data[0], 393 * 0.0335693359375); // millivolts

    // The write-back is sent and acknowledged inside the call that decoded the answer.
    const std::vector<ftdisim::HostMessage> sent = this->bench.sent();
    // Only autoplex boards write the offset back; the others must send nothing.
    if (!Traits::autoplex) {
        EXPECT_TRUE(sent.empty());
        return;
    }
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, MsgRegistersCtrl);
    ASSERT_EQ(sent[0].payload.size(), 2u);
    // The register address is 15 × channel + 16, which is 46 for channel 2.
    EXPECT_EQ(sent[0].payload[0], 15 * 2 + 16);
    // -393 codes as sixteenths of the override register: round(-393 / 16) * 16.
    EXPECT_EQ(sent[0].payload[1], static_cast<uint16_t>(-25 * 16));
}

// Index 8 is one past the last of the board's 8 channels (0 to 7); the answer is still decoded and
// reported with channelIdx 8.
TEST(OffsetAnswerWriteBack, ChannelBeyondTheBoardWritesNoRegister) {
    ConnectedBench<MessageDispatcher_OctrixAutoplex> bench;
    ASSERT_EQ(bench.connected, Success);
    RxOutput_t out;
    bench.amp.injectFrame(MsgDevDigitalOffsetComp, {8, ZeroCode + 32});
    ASSERT_EQ(nextBlockOf(bench.model, MsgDevDigitalOffsetComp, out), Success);
    EXPECT_EQ(out.channelIdx, 8);
    EXPECT_TRUE(bench.sent().empty()) << "15 x 8 + 16 is channel 7's offset-delta register";
}

} // namespace
