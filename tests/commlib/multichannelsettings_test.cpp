// Per-channel switches, common switches and registers of the multi-channel boards,
// as the scripted amplifier receives them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/multichannelbench.h"
#include "wireframe.h"

using namespace dvkCommLib;

namespace {

template <class Model>
class MultiChannelSettings : public ::testing::Test {
protected:
    using Traits = MultiChannelTraits<Model>;
    // Three common switch words plus one per channel: 7 words for four channels, 11 for eight.
    static constexpr uint16_t words = 3 + Traits::channels;

    // A failing ASSERT in SetUp skips the test body, so no test runs against an unconnected model.
    void SetUp() override { ASSERT_EQ(bench.connected, Success); }

    // The model's own switch image; the names are discarded. It uses EXPECT because ASSERT cannot
    // be used in a function that returns a value.
    std::vector<uint16_t> image() {
        std::vector<uint16_t> w;
        std::vector<std::vector<std::string>> names;
        EXPECT_EQ(bench.model.getSwitchesStatus(w, names), dvkCommLib::Success);
        return w;
    }

    ConnectedBench<Model> bench;
};

using Boards = ::testing::Types<MessageDispatcher_QuadrixRowan, MessageDispatcher_QuadrixAutoplex,
                                MessageDispatcher_OctrixAutoplex>;
TYPED_TEST_SUITE(MultiChannelSettings, Boards);

TYPED_TEST(MultiChannelSettings, SwitchNamesNameEveryChannelWord) {
    std::vector<uint16_t> words;
    std::vector<std::vector<std::string>> names;
    ASSERT_EQ(this->bench.model.getSwitchesStatus(words, names), Success);
    ASSERT_EQ(names.size(), TestFixture::words);
    const std::string last = "CH" + std::to_string(TestFixture::Traits::channels) + "_";
    // Word 3 is channel 1's word and the last word is channel n's. Bit 15 of word 2 is LED_BB only
    // on the non-autoplex board.
    EXPECT_EQ(names[3][0], "CH1_VC_EN1");
    EXPECT_EQ(names.back()[13], last + "Protocol_EN");
    EXPECT_EQ(names.back()[14], "free");
    EXPECT_EQ(names[2][3], "TH_filter_BW0");
    EXPECT_EQ(names[2][15], TestFixture::Traits::autoplex ? "free" : "LED_BB");
}

TYPED_TEST(MultiChannelSettings, ConstantSwitchesReachEveryChannelWord) {
    ASSERT_EQ(this->bench.model.setConstantSwitches(), Success);
    std::vector<uint16_t> expected(TestFixture::words, 0x0001);
    expected[0] = 0x00DB; // 110110110 on bits 0 to 8
    expected[1] = 0x7800; // 001111 on bits 9 to 14
    expected[2] = 0x0080; // bit 7 on, 8 to 15 off
    const std::vector<ftdisim::HostMessage> sent = this->bench.sent(MsgSwitchCtrl);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].payload, expected);
    // The image the model keeps must equal the single message it sent.
    EXPECT_EQ(this->image(), expected);
}

TYPED_TEST(MultiChannelSettings, StimulusEnableTouchesOneChannelWord) {
    const uint16_t n = TestFixture::Traits::channels;
    const std::vector<uint16_t> before = this->image();
    ASSERT_EQ(this->bench.model.enableStimulus(3, true), Success);
    std::vector<uint16_t> expected = before;
    // Channel 3's word is 3 + 3 = 6, and the stimulus enable is bit 13.
    expected[6] |= 0x2000;
    const std::vector<ftdisim::HostMessage> sent = this->bench.sent(MsgSwitchCtrl);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].payload, expected);

    this->bench.amp.clearMessages();
    // Channels run from 0 to n − 1, so n is refused before anything is sent.
    EXPECT_EQ(this->bench.model.enableStimulus(n, true), ErrorValueOutOfRange);
    EXPECT_TRUE(this->bench.sent().empty());
}

TYPED_TEST(MultiChannelSettings, VoltageStimulusSetsEveryChannelWordInOneMessage) {
    const std::vector<uint16_t> before = this->image();
    ASSERT_EQ(this->bench.model.turnVoltageStimulusOn(true), Success);
    std::vector<uint16_t> expected = before;
    // Bit 1 is set in every channel word, words 3 up to words − 1, all in one switch message.
    for (uint16_t w = 3; w < TestFixture::words; w++) {
        expected[w] |= 0x0002;
    }
    const std::vector<ftdisim::HostMessage> sent = this->bench.sent(MsgSwitchCtrl);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].payload, expected);
}

TYPED_TEST(MultiChannelSettings, CompensationOfChannelTwoWritesItsRegisterBlockOnce) {
    TypeParam& m = this->bench.model;
    // Channel 2's compensation registers start 4 addresses into its block of Traits::stride
    // addresses.
    const uint16_t base = 2 * TestFixture::Traits::stride + 4;
    ASSERT_EQ(m.setCompensationsChannel(2), Success);
    // A value the chip can encode first: the connection leaves every value at 0.
    ASSERT_EQ(m.setMembraneCapacitance(Measurement{20.0, 1, "F"}), Success);
    ASSERT_EQ(m.turnVoltageCompensationsOn(true), Success);
    ASSERT_EQ(m.turnPipetteCompensationOn(true), Success);
    const std::vector<ftdisim::HostMessage> switches = this->bench.sent(MsgSwitchCtrl);
    ASSERT_FALSE(switches.empty());
    EXPECT_EQ(switches.back().payload[3 + 2] & 0x0010, 0x0010) << "pipette switch in channel 2's word";
    EXPECT_EQ(switches.back().payload[3] & 0x0010, 0) << "channel 0 untouched";

    this->bench.amp.clearMessages();
    ASSERT_EQ(m.setPipetteCapacitance(Measurement{10.0, 1, "F"}), Success);
    const std::vector<ftdisim::HostMessage> sent = this->bench.sent();
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].type, MsgRegistersCtrl);
    // Eight (address, value) pairs: every register of the block is written, not only the one that
    // changed.
    ASSERT_EQ(sent[0].payload.size(), 16u);
    for (uint16_t k = 0; k < 8; k++) {
        EXPECT_EQ(sent[0].payload[2 * k], base + k);
    }
    // 10 pF / 0.125 pF = 80 steps, written as 0xFF − 80 = 175.
    EXPECT_EQ(sent[0].payload[1], 0xFF - 80); // 10 pF in steps of 0.125 pF

    this->bench.amp.clearMessages();
    // Repeating the same value is answered with a warning and sends nothing.
    EXPECT_EQ(m.setPipetteCapacitance(Measurement{10.0, 1, "F"}), WarningNoValueChanged);
    EXPECT_TRUE(this->bench.sent().empty());
}

TYPED_TEST(MultiChannelSettings, RateSwitchesGoBeforeTheRate) {
    ASSERT_EQ(this->bench.model.setSamplingRate(4), Success);
    const std::vector<ftdisim::HostMessage> sent = this->bench.sent();
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[0].type, MsgSwitchCtrl);
    // TH_filter_BW3 0, BW2 1, BW1 0, BW0 1 on bits 0 to 3 of word 2.
    EXPECT_EQ(sent[0].payload[2] & 0x000F, 0x000A);
    EXPECT_EQ(sent[1].type, MsgSamplingRate);
    EXPECT_EQ(sent[1].payload, std::vector<uint16_t>{4});

    this->bench.amp.clearMessages();
    // Rate 7 is refused before either message goes out.
    EXPECT_EQ(this->bench.model.setSamplingRate(7), ErrorValueOutOfRange);
    EXPECT_TRUE(this->bench.sent().empty());
}

TYPED_TEST(MultiChannelSettings, SecondLedIsActiveLowOnWordTwoBitFifteen) {
    ASSERT_EQ(this->bench.model.turnLedOn(1, false), Success);
    // Turning LED 1 off sets bit 15, because the LED is on when the bit is 0.
    EXPECT_EQ(this->image()[2] & 0x8000, 0x8000);
    ASSERT_EQ(this->bench.model.turnLedOn(1, true), Success);
    EXPECT_EQ(this->image()[2] & 0x8000, 0);
    // Each LED change sends the whole switch image, one word per common and channel word.
    EXPECT_EQ(this->bench.sent(MsgSwitchCtrl).back().payload.size(), TestFixture::words);
}

} // namespace
