// Switch image commands, checked on the wire through a scripted amplifier.
#include <gtest/gtest.h>

#include "support/connectedmodel.h"

using namespace dvkCommLib;
using Words = std::vector<uint16_t>;

namespace {

// Every test starts from a connected model. images() drains the device's log of switch messages,
// so each expectation sees only the images sent by calls made since the previous drain.
class SwitchImageTest : public ::testing::Test {
protected:
    // After connecting, the bench's message count must read zero, so a zero count later in a test
    // proves that a refused call sent nothing.
    void SetUp() override { ASSERT_EQ(bench.connected, Success); }

    // Payloads of every 0x0801 the device received since the last call.
    std::vector<Words> images() { return bench.takePayloads(MsgSwitchCtrl); }

    ConnectedModel bench;
    // Declared after bench, so the reference binds to a model that is already constructed.
    TwoChannelModel& m = bench.model;
};

// Indexes are zero-based, so a count of three VC current ranges makes 3 the first bad index; the
// stored index keeps its initial 0.
TEST_F(SwitchImageTest, RangeIndexEqualToTheCountSendsNothing) {
    EXPECT_EQ(m.setVCCurrentRange(3), ErrorValueOutOfRange);
    EXPECT_EQ(m.setCCCurrentRange(2), ErrorValueOutOfRange);
    EXPECT_EQ(m.setVCVoltageRange(1), ErrorValueOutOfRange);
    EXPECT_EQ(m.setVoltageStimulusLpf(2), ErrorValueOutOfRange);
    EXPECT_EQ(bench.amp.messageCount(), 0u);
    EXPECT_EQ(m.stored().vcCurrentRangeIdx, 0);
}

TEST_F(SwitchImageTest, RangeSetterSendsItsOptionAndStoresTheRange) {
    ASSERT_EQ(m.setVCCurrentRange(1), Success);
    EXPECT_EQ(images(), (std::vector<Words>{{0x0001, 0, 0, 0}}));
    // The expected resolution is the full span of range 1, from -3 to 3, spread over 65536 codes.
    TwoChannelModel::Stored s = m.stored();
    EXPECT_EQ(s.vcCurrentRangeIdx, 1);
    EXPECT_DOUBLE_EQ(s.currentResolution, 6.0 / 65536.0); // voltage clamp: the VC current step
    RangedMeasurement_t r;
    EXPECT_EQ(m.getVCCurrentRange(r), dvkCommLib::Success);
    EXPECT_DOUBLE_EQ(r.max, 3.0);

    // No switches in the group: the unchanged image still goes out.
    ASSERT_EQ(m.setVCVoltageRange(0), Success);
    // setVCVoltageRange(1) is refused above, so 0 is its only index; the image still carries the
    // 0x0001 set for current range 1.
    EXPECT_EQ(images(), (std::vector<Words>{{0x0001, 0, 0, 0}}));
}

TEST_F(SwitchImageTest, OnOffGroupCoversBothChannelBlocks) {
    // Switching on sets 0x0002 in words 2 and 3; switching off clears that bit and sets 0x0010 in
    // its place, so the two images share no bit.
    ASSERT_EQ(m.turnVoltageStimulusOn(true), Success);
    ASSERT_EQ(m.turnVoltageStimulusOn(false), Success);
    // VC_EN2 follows the state, VC_GND (polarity 0) the opposite, in words 2 and 3.
    EXPECT_EQ(images(), (std::vector<Words>{{0, 0, 0x0002, 0x0002}, {0, 0, 0x0010, 0x0010}}));

    // Refused before any frame is built, as the zero count below shows.
    EXPECT_EQ(m.turnCurrentReaderOn(true), ErrorFeatureNotImplemented);
    EXPECT_EQ(bench.amp.messageCount(), 0u);
}

TEST_F(SwitchImageTest, LedSwitchIsActiveLow) {
    // LED 0 is bit 15 of word 1 and LED 1 is bit 14. Switching both off gives 0x8000 and then
    // 0xC000; turning LED 0 on clears its bit and leaves 0x4000.
    ASSERT_EQ(m.turnLedOn(0, false), Success);
    ASSERT_EQ(m.turnLedOn(1, false), Success);
    ASSERT_EQ(m.turnLedOn(0, true), Success);
    EXPECT_EQ(images(), (std::vector<Words>{{0, 0x8000, 0, 0}, {0, 0xC000, 0, 0}, {0, 0x4000, 0, 0}}));
}

// Indexes beyond the tables are refused: they would address switches outside the image.
TEST_F(SwitchImageTest, IndexesBeyondTheTablesAreRefused) {
    // Two LEDs, four words and sixteen bits per word bound these indexes, and a debug image needs
    // at least four words; none of these refusals changes the kept image.
    EXPECT_EQ(m.turnLedOn(2, true), ErrorValueOutOfRange);
    EXPECT_EQ(m.singleSwitchDebug(4, 0, true), ErrorValueOutOfRange);
    EXPECT_EQ(m.singleSwitchDebug(0, 16, true), ErrorValueOutOfRange);
    EXPECT_EQ(m.multiSwitchDebug({1, 2, 3}), ErrorValueOutOfRange);
    EXPECT_EQ(m.enableStimulus(2, true), ErrorValueOutOfRange);
    EXPECT_EQ(bench.amp.messageCount(), 0u);
    EXPECT_EQ(m.switches(), (Words{0, 0, 0, 0}));
}

TEST_F(SwitchImageTest, SingleSwitchesAndDebugWrites) {
    // Each single-switch call edits the kept image and sends it whole. Stimulus 1 sets 0x2000 in
    // word 3, the secondary device switch sets 0x0020 in word 1, and debug bit 15 of word 3 turns
    // 0x2000 into 0xA000.
    ASSERT_EQ(m.enableStimulus(1, true), Success);
    ASSERT_EQ(m.setSecondaryDeviceSwitch(true), Success);
    ASSERT_EQ(m.singleSwitchDebug(3, 15, true), Success);
    // The debug write replaces the whole image, and its fifth word is dropped.
    ASSERT_EQ(m.multiSwitchDebug({1, 2, 3, 4, 5}), Success);
    EXPECT_EQ(images(), (std::vector<Words>{{0, 0, 0, 0x2000},
                                            {0, 0x0020, 0, 0x2000},
                                            {0, 0x0020, 0, 0xA000},
                                            {1, 2, 3, 4}}));
    EXPECT_EQ(m.switches(), (Words{1, 2, 3, 4}));
}

TEST_F(SwitchImageTest, ConstantSwitchesAndStatusNames) {
    ASSERT_EQ(m.setConstantSwitches(), Success);
    EXPECT_EQ(images(), (std::vector<Words>{{0, 0x0001, 0x0001, 0x0001}}));
    Words words;
    std::vector<std::vector<std::string>> names;
    // names holds one list of sixteen switch names for each image word.
    ASSERT_EQ(m.getSwitchesStatus(words, names), Success);
    ASSERT_EQ(names.size(), 4u);
    for (const auto& word : names) {
        EXPECT_EQ(word.size(), 16u);
    }
    EXPECT_EQ(names[3][13], "CH2_Protocol_EN");
}

TEST_F(SwitchImageTest, SamplingRateSendsTheIndexThenPulsesTheChipReset) {
    // Index 4 is refused with nothing sent; index 2 sends its index, then an image with 0x4000 in
    // word 0, then an all-zero image.
    EXPECT_EQ(m.setSamplingRate(4), ErrorValueOutOfRange);
    EXPECT_EQ(bench.amp.messageCount(), 0u);

    ASSERT_EQ(m.setSamplingRate(2), Success);
    std::vector<ftdisim::HostMessage> log = bench.sent();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].type, MsgSamplingRate);
    EXPECT_EQ(log[0].payload, (Words{2}));
    EXPECT_EQ(log[1].payload, (Words{0x4000, 0, 0, 0}));
    EXPECT_EQ(log[2].payload, (Words{0, 0, 0, 0}));
    TwoChannelModel::Stored s = m.stored();
    EXPECT_DOUBLE_EQ(s.samplingRate.value, 9.765625);
    EXPECT_DOUBLE_EQ(s.filterRateKHz, 9.765625);
}

TEST_F(SwitchImageTest, EnabledFilterFollowsTheNewRate) {
    // With voltage clamp as the source, the current is the filtered signal.
    ASSERT_EQ(m.setChannelsSources(0, 0), Success); // voltage clamp: currents are filtered
    ASSERT_EQ(m.setDigitalFilter(0.5, true, true), Success);
    ASSERT_EQ(m.setSamplingRate(3), Success);

    DigitalFilter expected;
    // The expected filter is built on its own at 19.53125, the rate of index 3, with the same
    // settings; matching coefficients show the model redesigned the enabled filter for the new
    // rate.
    expected.initializeFilterVariables(2, 2, 19.53125);
    expected.setCurrentFiltered(true);
    ASSERT_EQ(expected.setDigitalFilter(0.5, true, true), Success);
    DigitalFilter::CoefficientSet got = m.currentFilterCoefficients();
    EXPECT_DOUBLE_EQ(got.first.b0, expected.getCurrentCoefficients().first.b0);
    EXPECT_DOUBLE_EQ(got.second.a1, expected.getCurrentCoefficients().second.a1);
}

} // namespace
