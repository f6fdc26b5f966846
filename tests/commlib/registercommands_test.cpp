// Register-pair commands and the offset messages, checked on the wire.
#include <gtest/gtest.h>

#include "support/connectedmodel.h"

using namespace dvkCommLib;
using Words = std::vector<uint16_t>;

namespace {

// Unit-prefix indices as Measurement takes them.
constexpr int32_t MilliPrefix = 4;
constexpr int32_t Pico = 1;
// 2200 mV spread over 65536 codes, about 0.0336 mV per code. The override tests give offsets as
// multiples of it.
constexpr double OffsetRes = 2200.0 / 65536.0; // mV per offset code

// Each test starts on a connected bench. registers() returns the register-message payloads sent
// since its last call, so each expectation sees only the newest writes.
class RegisterCommandsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(bench.connected, Success); }

    std::vector<Words> registers() { return bench.takePayloads(MsgRegistersCtrl); }

    ConnectedModel bench;
    TwoChannelModel& m = bench.model;
};

TEST_F(RegisterCommandsTest, HoldTunerOnOneChannelAndOnAll) {
    ASSERT_EQ(m.setVoltageHoldTuner(1, Measurement{0.01, UnitPfxNone, "V"}), Success);
    ASSERT_EQ(m.setVoltageHoldTuner(2, Measurement{10.0, MilliPrefix, "V"}), Success); // 2 = every channel
    // 10 mV at 1/65536 V per code is 655.36 -> 655; channel c at 15c + 12.
    EXPECT_EQ(registers(), (std::vector<Words>{{27, 655, 28, 0}, {12, 655, 13, 0, 27, 655, 28, 0}}));
    // The model stores the value and prefix as given, not converted to volts.
    TwoChannelModel::Stored s = m.stored();
    EXPECT_EQ(s.holdingVoltage.prefix, MilliPrefix);
    EXPECT_DOUBLE_EQ(s.holdingVoltage.value, 10.0);
    EXPECT_DOUBLE_EQ(s.holdingVoltageValue, 10.0);

    // -1000/65536 mV is one code below zero. On channel 0 both words of the 32-bit value read
    // 0xFFFF, the low word in register 12 and the high word in 13.
    ASSERT_EQ(m.setVoltageHoldTuner(0, Measurement{-1000.0 / 65536.0, MilliPrefix, "V"}), Success);
    EXPECT_EQ(registers(), (std::vector<Words>{{12, 0xFFFF, 13, 0xFFFF}}));

    // Channel 3, a voltage too large for 32 bits and 1 A of holding current are all refused before
    // sending. The stored value stays at the last success.
    EXPECT_EQ(m.setVoltageHoldTuner(3, Measurement{1.0, MilliPrefix, "V"}), ErrorValueOutOfRange);
    // 1e6 V is far beyond 32 bits of 1/65536 V.
    EXPECT_EQ(m.setVoltageHoldTuner(0, Measurement{1.0e6, UnitPfxNone, "V"}), ErrorValueOutOfRange);
    EXPECT_EQ(m.setCurrentHoldTuner(0, Measurement{1.0, UnitPfxNone, "A"}), ErrorValueOutOfRange);
    EXPECT_EQ(bench.amp.messageCount(), 0u);
    EXPECT_DOUBLE_EQ(m.stored().holdingVoltageValue, -1000.0 / 65536.0);
}

// 300 pA gives 0x7FFF, the top of the signed 16-bit code. -0.3 at prefix 2 gives its negative,
// 0x8001.
TEST_F(RegisterCommandsTest, OffsetDeltaAtFullRangeAndBeyond) {
    ASSERT_EQ(m.setVcCurrentOffsetDelta(1, Measurement{300.0, Pico, "A"}), Success);
    ASSERT_EQ(m.setVcCurrentOffsetDelta(1, Measurement{-0.3, 2, "A"}), Success);
    EXPECT_EQ(registers(), (std::vector<Words>{{32, 0x7FFF}, {32, 0x8001}}));

    // Beyond the range a value is refused: its code would wrap to the opposite sign.
    EXPECT_EQ(m.setVcCurrentOffsetDelta(0, Measurement{300.03, Pico, "A"}), ErrorValueOutOfRange);
    EXPECT_EQ(m.setCcVoltageOffsetDelta(0, Measurement{-800.0, MilliPrefix, "V"}), ErrorValueOutOfRange);
    // Unlike the holding tuner, this command refuses channel 2.
    EXPECT_EQ(m.setVcCurrentOffsetDelta(2, Measurement{0.0, Pico, "A"}), ErrorValueOutOfRange);
    EXPECT_EQ(bench.amp.messageCount(), 0u);

    // -700 mV gives the same code as -300 pA, so each range ends at its full-scale value and -800
    // mV lies beyond it.
    ASSERT_EQ(m.setCcVoltageOffsetDelta(0, Measurement{-700.0, MilliPrefix, "V"}), Success);
    EXPECT_EQ(registers(), (std::vector<Words>{{18, 0x8001}}));
}

// Register 31 gets the offset rounded to a multiple of 16 codes and negated. 8 rounds up to 16 and
// is written 0xFFF0, 7 rounds down to 0, and 32767 rounds to 32768, written 0x8000.
TEST_F(RegisterCommandsTest, OverrideValueCodes) {
    struct Case {
        double codes; // offset in offset-code steps
        uint16_t value;
    };
    for (Case c : {Case{16, 0xFFF0}, Case{8, 0xFFF0}, Case{7, 0}, Case{-16, 0x0010}, Case{32767, 0x8000}}) {
        SCOPED_TRACE(c.codes);
        ASSERT_EQ(m.setDigitalOffsetCompensationOverrideValue(1, Measurement{c.codes * OffsetRes, MilliPrefix, "V"}),
                  Success);
        EXPECT_EQ(registers(), (std::vector<Words>{{31, c.value}}));
    }
    // +2048 sixteenths would wrap to -2048.
    EXPECT_EQ(m.setDigitalOffsetCompensationOverrideValue(0, Measurement{-32768 * OffsetRes, MilliPrefix, "V"}),
              ErrorValueOutOfRange);
    EXPECT_EQ(bench.amp.messageCount(), 0u);
}

// Three calls put six messages on the wire in this order. The override's 16 codes show both as
// 0x0010 in one payload and, negated, as 0xFFF0 in register 31.
TEST_F(RegisterCommandsTest, OffsetCompensationAndOverrideMessages) {
    ASSERT_EQ(m.digitalOffsetCompensation(1), Success);
    ASSERT_EQ(m.digitalOffsetCompensationOverride(1, Measurement{16 * OffsetRes, MilliPrefix, "V"}), Success);
    ASSERT_EQ(m.digitalOffsetCompensationInquiry(0), Success);
    std::vector<ftdisim::HostMessage> log = bench.sent();
    ASSERT_EQ(log.size(), 6u);
    EXPECT_EQ(log[0].type, MsgSwitchCtrl);
    EXPECT_EQ(log[0].payload, (Words{0, 0, 0, 0}));
    EXPECT_EQ(log[1].type, MsgDigitalOffsetComp);
    EXPECT_EQ(log[1].payload, (Words{1}));
    EXPECT_EQ(log[2].payload, (Words{0, 0x0010, 0, 0}));
    EXPECT_EQ(log[3].payload, (Words{31, 0xFFF0}));
    EXPECT_EQ(log[4].type, MsgDigitalOffsetComp);
    EXPECT_EQ(log[5].type, MsgDigitalOffsetCompInquiry);
    EXPECT_EQ(log[5].payload, (Words{0}));
    bench.amp.clearMessages();

    // The override and the inquiry both refuse channel 2 without sending.
    EXPECT_EQ(m.digitalOffsetCompensationOverride(2, Measurement{0.0, MilliPrefix, "V"}), ErrorValueOutOfRange);
    EXPECT_EQ(m.digitalOffsetCompensationInquiry(2), ErrorValueOutOfRange);
    EXPECT_EQ(bench.amp.messageCount(), 0u);
}

// The decoder writes an offset answer back as the channel's override value.
TEST_F(RegisterCommandsTest, OffsetAnswerIsWrittenBack) {
    // Channel 1 answers 32768 + 16, which is 16 codes in offset binary. It is decoded to 16 steps
    // of OffsetRes and written back as 0xFFF0, the same value an override of 16 codes gives.
    RxOutput_t out;
    bench.amp.injectFrame(MsgDevDigitalOffsetComp, {1, 32768 + 16});
    ASSERT_EQ(m.getNextMessage(out), Success);
    EXPECT_EQ(out.msgTypeId, MsgDevDigitalOffsetComp);
    EXPECT_DOUBLE_EQ(out.data[0], 16 * OffsetRes);
    EXPECT_EQ(registers(), (std::vector<Words>{{31, 0xFFF0}}));

    // At the bottom code the override would wrap to the top: nothing is written.
    bench.amp.injectFrame(MsgDevDigitalOffsetComp, {0, 0});
    ASSERT_EQ(m.getNextMessage(out), Success);
    EXPECT_TRUE(registers().empty());
}

TEST_F(RegisterCommandsTest, ZapWaitsForTheRegisterAcknowledgement) {
    // The bench acknowledges the register message only on its third send. So zap repeats the
    // identical register write three times and sends MsgZap only afterwards.
    bench.amp.ackAfterTries(MsgRegistersCtrl, 3);
    ASSERT_EQ(m.zap(Measurement{1.0, MilliPrefix, "s"}, 1), Success);
    std::vector<ftdisim::HostMessage> log = hostMessages(bench.amp); // with the resends
    ASSERT_EQ(log.size(), 4u);
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(log[i].type, MsgRegistersCtrl);
        EXPECT_EQ(log[i].payload, (Words{0, 10, 1, 0}));
    }
    EXPECT_EQ(log[3].type, MsgZap);
    EXPECT_EQ(log[3].payload, (Words{1}));
    bench.amp.clearMessages();

    // A pulse too long to encode and channel 2 are refused without sending.
    EXPECT_EQ(m.zap(Measurement{1.0e6, UnitPfxNone, "s"}, 0), ErrorValueOutOfRange);
    EXPECT_EQ(m.zap(Measurement{1.0, MilliPrefix, "s"}, 2), ErrorValueOutOfRange);
    EXPECT_EQ(bench.amp.messageCount(), 0u);
}

// Refused settings send nothing and leave the stored source at 0. Accepted sources go out as
// register pairs 2 and 3, and the stored resolution then follows the current-clamp current step.
TEST_F(RegisterCommandsTest, ChannelSourcesAndRatios) {
    EXPECT_EQ(m.setChannelsSources(0, 5), ErrorValueOutOfRange);
    EXPECT_EQ(m.setFilterRatio(1), ErrorValueOutOfRange);
    EXPECT_EQ(bench.amp.messageCount(), 0u);
    EXPECT_EQ(m.stored().currentSource, 0);

    ASSERT_EQ(m.setChannelsSources(1, 1), Success);
    ASSERT_EQ(m.setFilterRatio(0), Success);
    ASSERT_EQ(m.setUpsamplingRatio(0), Success);
    std::vector<ftdisim::HostMessage> log = bench.sent();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].payload, (Words{2, 1, 3, 1}));
    EXPECT_EQ(log[1].type, MsgFilterRatio);
    EXPECT_EQ(log[2].type, MsgUpsamplingRatio);
    TwoChannelModel::Stored s = m.stored();
    EXPECT_EQ(s.voltageSource, 1);
    EXPECT_DOUBLE_EQ(s.currentResolution, 5000.0 / 65536.0); // current clamp: the CC current step
}

} // namespace
