// What the automated-station editions have beyond the four-channel Rowan board.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "dispatcherfactory.h"
#include "support/multichannelbench.h"
#include "wireframe.h"

using namespace dvkCommLib;

namespace {

// Typed fixture: each test below runs once for each edition listed in Editions. Each run gets a
// bench connected to that edition, and MultiChannelTraits supplies its channel count.
template <class Model>
class AutoplexEdition : public ::testing::Test {
protected:
    using Traits = MultiChannelTraits<Model>;
    // A fatal failure in SetUp stops gtest from running the test body, so no test goes on against
    // an unconnected model.
    void SetUp() override { ASSERT_EQ(bench.connected, Success); }
    ConnectedBench<Model> bench;
};

using Editions = ::testing::Types<MessageDispatcher_QuadrixAutoplex, MessageDispatcher_OctrixAutoplex>;
TYPED_TEST_SUITE(AutoplexEdition, Editions);

// On the editions the real sampling rates equal the nominal ones. There are seven, the first is
// 1.25 in prefix 6 Hz, while the Rowan board below reports 1.220703125 for its first.
TYPED_TEST(AutoplexEdition, RealRatesAreTheNominalOnes) {
    std::vector<Measurement> nominal, real;
    ASSERT_EQ(this->bench.model.getSamplingRates(nominal), Success);
    ASSERT_EQ(this->bench.model.getRealSamplingRates(real), Success);
    ASSERT_EQ(real.size(), 7u);
    EXPECT_EQ(real[0].value, 1.25);
    for (size_t i = 0; i < real.size(); i++) {
        EXPECT_EQ(real[i].value, nominal[i].value);
        EXPECT_EQ(real[i].prefix, 6);
        EXPECT_EQ(real[i].unit, "Hz");
    }
    RangedMeasurement_t time;
    ASSERT_EQ(this->bench.model.getTimeProtocolRange(time), Success);
    // 9.765625e-05 s is 1/10240 s, the same unit in which the editions send step durations further
    // down.
    EXPECT_EQ(time.step, 9.765625e-05);
    EXPECT_EQ(time.max, 180000.0);
}

// Switching the secondary device on and then off sends two whole switch images and leaves the
// stored switch words as they were before.
TYPED_TEST(AutoplexEdition, SecondaryDeviceSwitchSendsTheWholeImageAndComesBack) {
    std::vector<uint16_t> before, after;
    std::vector<std::vector<std::string>> names;
    EXPECT_EQ(this->bench.model.getSwitchesStatus(before, names), dvkCommLib::Success);
    ASSERT_EQ(this->bench.model.setSecondaryDeviceSwitch(true), Success);
    ASSERT_EQ(this->bench.model.setSecondaryDeviceSwitch(false), Success);
    EXPECT_EQ(this->bench.model.getSwitchesStatus(after, names), dvkCommLib::Success);
    EXPECT_EQ(after, before);
    const std::vector<ftdisim::HostMessage> sent = this->bench.sent(MsgSwitchCtrl);
    ASSERT_EQ(sent.size(), 2u);
    // An image has three words plus one per channel: 7 words on the four-channel edition and 11 on
    // the eight-channel one.
    EXPECT_EQ(sent[0].payload.size(), 3u + TestFixture::Traits::channels);
    // Bit 0x0020 of payload word 2 is set in the first image and clear in the second.
    EXPECT_EQ(sent[0].payload[2] & 0x0020, 0x0020);
    EXPECT_EQ(sent[1].payload[2] & 0x0020, 0);
    // The second getSwitchesStatus fills names, and entries 5 and 4 of word 2 carry the labels
    // exactly as the table has them.
    EXPECT_EQ(names[2][5], "ProtStartMode");
    EXPECT_EQ(names[2][4], "VC_dig_off_ovrd");
}

// Per-channel registers sit in blocks of 15 addresses per channel c. The voltage hold tuner writes
// 15c+12 and 15c+13, the override writes 15c+16 and the current-clamp voltage offset delta writes
// 15c+18. On the eight-channel edition c = 7 gives 117 and 118 for the tuner.
TYPED_TEST(AutoplexEdition, LastChannelRegistersAndOverride) {
    TypeParam& m = this->bench.model;
    const uint16_t last = TestFixture::Traits::channels - 1;
    EXPECT_EQ(m.hasVoltageHoldTuner(), Success);
    EXPECT_EQ(m.hasCurrentHoldTuner(), Success);
    ASSERT_EQ(m.setVoltageHoldTuner(last, Measurement{10.0, 4, "V"}), Success);
    std::vector<ftdisim::HostMessage> sent = this->bench.sent(MsgRegistersCtrl);
    ASSERT_EQ(sent.size(), 1u);
    // Four words are two address/value pairs, one for each register written.
    ASSERT_EQ(sent[0].payload.size(), 4u);
    EXPECT_EQ(sent[0].payload[0], 15 * last + 12);
    EXPECT_EQ(sent[0].payload[2], 15 * last + 13);

    this->bench.amp.clearMessages();
    // A channel index equal to the channel count is one past the end, and it is refused before any
    // message goes out.
    EXPECT_EQ(m.digitalOffsetCompensationOverride(last + 1, Measurement{1.0, 4, "V"}), ErrorValueOutOfRange);
    EXPECT_TRUE(this->bench.sent().empty());
    ASSERT_EQ(m.digitalOffsetCompensationOverride(last, Measurement{1.0, 4, "V"}), Success);
    sent = this->bench.sent();
    // The override sends three messages in order: the switch image with bit 0x0010 set, the
    // register holding the value, then the offset compensation request naming the channel.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].type, MsgSwitchCtrl);
    EXPECT_EQ(sent[0].payload[2] & 0x0010, 0x0010);
    EXPECT_EQ(sent[1].type, MsgRegistersCtrl);
    EXPECT_EQ(sent[1].payload[0], 15 * last + 16);
    EXPECT_EQ(sent[2].type, MsgDigitalOffsetComp);
    EXPECT_EQ(sent[2].payload, std::vector<uint16_t>{last});

    this->bench.amp.clearMessages();
    ASSERT_EQ(m.setCcVoltageOffsetDelta(last, Measurement{0.0, 4, "V"}), Success);
    EXPECT_EQ(this->bench.sent(MsgRegistersCtrl).at(0).payload[0], 15 * last + 18);
}

// After an override, compensation first sends the switch image with bit 0x0010 cleared, then the
// request for channel 1. The Rowan board below sends the request alone.
TYPED_TEST(AutoplexEdition, OffsetCompensationClearsTheOverrideFirst) {
    ASSERT_EQ(this->bench.model.digitalOffsetCompensationOverride(1, Measurement{1.0, 4, "V"}), Success);
    this->bench.amp.clearMessages();
    ASSERT_EQ(this->bench.model.digitalOffsetCompensation(1), Success);
    const std::vector<ftdisim::HostMessage> sent = this->bench.sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].type, MsgSwitchCtrl);
    EXPECT_EQ(sent[0].payload[2] & 0x0010, 0);
    EXPECT_EQ(sent[1].type, MsgDigitalOffsetComp);
    EXPECT_EQ(sent[1].payload, std::vector<uint16_t>{1});
}

TYPED_TEST(AutoplexEdition, StartProtocolSendsItsMessageWithoutPayload) {
    ASSERT_EQ(this->bench.model.startProtocol(), Success);
    const std::vector<ftdisim::HostMessage> sent = this->bench.sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, MsgStartProtocol);
    EXPECT_TRUE(sent[0].payload.empty());
}

// Step durations travel in steps of 1/10240 s on the editions, of 0.1 ms on the board.
template <class Model>
std::vector<uint16_t> stepDurationWords(ConnectedBench<Model>& bench, double seconds) {
    // Clears the recorded messages first so only this call's item is seen, and declares a one-item
    // structure before the item is sent.
    bench.amp.clearMessages();
    EXPECT_EQ(bench.model.setVoltageProtocolStructure(1, 1, 1, Measurement{0.0, 4, "V"}), Success);
    EXPECT_EQ(bench.model.voltStepTimeStep(Measurement{0.0, 4, "V"}, Measurement{0.0, 4, "V"},
                                           Measurement{seconds, UnitPfxNone, "s"}, Measurement{0.0, UnitPfxNone, "s"},
                                           0, 0, 1, 0),
              Success);
    const std::vector<ftdisim::HostMessage> items = bench.sent(MsgVoltageStepTimeStep);
    // Anything other than exactly one 16-word item returns an empty vector. That fails the
    // caller's comparison without indexing past the payload.
    if (items.size() != 1 || items[0].payload.size() != 16) {
        return {};
    }
    // Words 4 and 5 carry the duration. For 1 s and 0.5 s the count fits in the first word and the
    // second stays 0.
    return {items[0].payload[4], items[0].payload[5]};
}

// 1 s is 10240 steps of 1/10240 s, and 0.5 s halves that to 5120.
TYPED_TEST(AutoplexEdition, OneSecondIsTenThousandTwoHundredFortyTimeSteps) {
    EXPECT_EQ(stepDurationWords(this->bench, 1.0), (std::vector<uint16_t>{10240, 0}));
    EXPECT_EQ(stepDurationWords(this->bench, 0.5), (std::vector<uint16_t>{5120, 0}));
}

// Builds the simulated backend by hand rather than through a bench, so the messages the connection
// itself sends are recorded from the start.
TEST(AutoplexConnection, EightChannelEditionClearsTheSecondarySwitchAndEveryOffsetDelta) {
    ftdisim::SimBackend sim;
    ftdisim::BackendGuard guard{sim};
    ftdisim::ScriptedAmplifier amp{sim, "SIM1B"};
    sim.addDevice({"SIM1", "AB", {}});
    MessageDispatcher_OctrixAutoplex model("SIM1");
    ASSERT_EQ(model.connect(nullptr), Success);

    std::vector<ftdisim::HostMessage> sent;
    for (const ftdisim::HostMessage& msg : amp.messages()) {
        // Only switch and register messages are kept, so the indices below count just those two
        // kinds.
        if (msg.type == MsgSwitchCtrl || msg.type == MsgRegistersCtrl) {
            sent.push_back(msg);
        }
    }
    // Chip reset on and off, the secondary-device switch, then one delta per channel.
    ASSERT_EQ(sent.size(), 3u + 8u);
    EXPECT_EQ(sent[2].type, MsgSwitchCtrl);
    EXPECT_EQ(sent[2].payload.size(), 11u);
    // The third message is 11 words, 3 plus 8 channels, and its secondary-device bit 0x0020 is
    // clear.
    EXPECT_EQ(sent[2].payload[2] & 0x0020, 0);
    for (uint16_t c = 0; c < 8; c++) {
        EXPECT_EQ(sent[3 + c].type, MsgRegistersCtrl);
        // Channel c's register at 15c+17 is written 0, which covers addresses 17, 32 and so on up
        // to 122 for c = 7.
        EXPECT_EQ(sent[3 + c].payload, (std::vector<uint16_t>{static_cast<uint16_t>(15 * c + 17), 0}));
    }
    (void)model.disconnect(); // teardown: nothing left to check
}

// The plain four-channel board refuses each edition feature with ErrorFeatureNotImplemented and
// sends nothing for any of them.
TEST(QuadrixRowanBoard, HasNoneOfTheEditionsExtras) {
    ConnectedBench<MessageDispatcher_QuadrixRowan> bench;
    ASSERT_EQ(bench.connected, Success);
    MessageDispatcher_QuadrixRowan& m = bench.model;
    std::vector<Measurement> real;
    EXPECT_EQ(m.getRealSamplingRates(real), dvkCommLib::Success);
    EXPECT_EQ(real[0].value, 1.220703125);
    EXPECT_EQ(m.hasVoltageHoldTuner(), ErrorFeatureNotImplemented);
    EXPECT_EQ(m.setSecondaryDeviceSwitch(true), ErrorFeatureNotImplemented);
    EXPECT_EQ(m.setDigitalOffsetCompensationOverrideSwitch(true), ErrorFeatureNotImplemented);
    EXPECT_EQ(m.setVcCurrentOffsetDelta(0, Measurement{0.0, 5, "A"}), ErrorFeatureNotImplemented);
    EXPECT_EQ(m.startProtocol(), ErrorFeatureNotImplemented);
    // Checked before stepDurationWords, because that helper clears the recorded messages itself.
    EXPECT_TRUE(bench.sent().empty());
    // This board counts durations in 0.1 ms steps, so 1 s becomes 10000.
    EXPECT_EQ(stepDurationWords(bench, 1.0), (std::vector<uint16_t>{10000, 0}));
    bench.amp.clearMessages();
    // The offset compensation skips the override switch and sends only its request.
    ASSERT_EQ(m.digitalOffsetCompensation(1), Success);
    const std::vector<ftdisim::HostMessage> sent = bench.sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, MsgDigitalOffsetComp);
}

// Each device type is built through the factory. Its name must be both its plain and its versioned
// name, and its current and voltage channel counts must both equal the expected count.
TEST(MultiChannelFactory, BuildsEachBoardByType) {
    const struct {
        DeviceTypes_t type;
        const char* name;
        unsigned channels;
    } rows[] = {{DeviceQuadrixRowan, "QuadrixRowan", 4},
                {DeviceQuadrixAutoplex, "QuadrixAutoplex", 4},
                {DeviceOctrixAutoplex, "OctrixAutoplex", 8}};
    for (const auto& row : rows) {
        // unique_ptr takes ownership of the returned dispatcher, and ASSERT_NE ends the whole test
        // at the first type that yields null.
        std::unique_ptr<MessageDispatcher> d(createDispatcher(row.type, "SIM1"));
        ASSERT_NE(d, nullptr) << row.name;
        EXPECT_EQ(d->getDeviceName(), row.name);
        EXPECT_EQ(d->getDeviceVersionedName(), row.name);
        unsigned currents = 0, voltages = 0;
        EXPECT_EQ(d->getChannelsNumber(currents, voltages), dvkCommLib::Success);
        EXPECT_EQ(currents, row.channels);
        EXPECT_EQ(voltages, row.channels);
    }
}

} // namespace
