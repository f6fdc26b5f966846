// What a setting keeps and what it stores when the device never acknowledges.
// Every failed send waits out its ten retries (about half a second).
#include <gtest/gtest.h>

#include <functional>

#include "../support/connectedmodel.h"

using namespace dvkCommLib;
using Words = std::vector<uint16_t>;

namespace {

// One row: `unacknowledged` selects which acknowledgements are withheld, `call` must then fail
// with ErrorSendMessageFailed, and `check` compares against the stored settings and switch image
// taken just before the call.
struct SettingsFailureCase {
    const char* name;
    uint16_t unacknowledged; // host type left unanswered; 0: every type
    std::function<ErrorCodes_t(TwoChannelModel&)> call;
    std::function<void(ConnectedModel&, const TwoChannelModel::Stored& before, const Words& imageBefore)> check;
};

const SettingsFailureCase settingsCases[] = {
    {"switch setter keeps the image", 0, [](TwoChannelModel& m) { return m.turnVoltageStimulusOn(true); },
     [](ConnectedModel& b, const TwoChannelModel::Stored&, const Words& image) {
         EXPECT_EQ(b.model.switches(), image);
     }},
    {"range setter keeps the selection", 0, [](TwoChannelModel& m) { return m.setVCCurrentRange(2); },
     [](ConnectedModel& b, const TwoChannelModel::Stored& before, const Words& image) {
         TwoChannelModel::Stored s = b.model.stored();
         EXPECT_EQ(s.vcCurrentRangeIdx, before.vcCurrentRangeIdx);
         EXPECT_EQ(s.currentResolution, before.currentResolution);
         RangedMeasurement_t r;
         EXPECT_EQ(b.model.getVCCurrentRange(r), dvkCommLib::Success);
         // The reported range still carries the prefix of the range selected before the call.
         EXPECT_EQ(r.prefix, 1);
         EXPECT_EQ(b.model.switches(), image);
     }},
    {"hold tuner keeps the holding values", 0,
     [](TwoChannelModel& m) { return m.setVoltageHoldTuner(0, Measurement{20.0, 4, "V"}); },
     [](ConnectedModel& b, const TwoChannelModel::Stored& before, const Words&) {
         TwoChannelModel::Stored s = b.model.stored();
         // Neither holding field takes the 20 mV asked for.
         EXPECT_EQ(s.holdingVoltage.value, before.holdingVoltage.value);
         EXPECT_EQ(s.holdingVoltageValue, before.holdingVoltageValue);
     }},
    {"channel sources are stored anyway", 0, [](TwoChannelModel& m) { return m.setChannelsSources(1, 1); },
     [](ConnectedModel& b, const TwoChannelModel::Stored&, const Words&) {
         // Unlike the rows above, the sources are stored even though the send failed, and the
         // current resolution reads 5000 / 65536 afterwards.
         TwoChannelModel::Stored s = b.model.stored();
         EXPECT_EQ(s.voltageSource, 1);
         EXPECT_EQ(s.currentSource, 1);
         EXPECT_DOUBLE_EQ(s.currentResolution, 5000.0 / 65536.0);
     }},
    {"sampling rate still pulses the chip reset and is stored", MsgSamplingRate,
     [](TwoChannelModel& m) { return m.setSamplingRate(2); },
     [](ConnectedModel& b, const TwoChannelModel::Stored&, const Words& image) {
         // Only the sampling-rate message is withheld, so both halves of the reset pulse go
         // through: ResetChip bit 0x4000 is set, then cleared, which leaves the image as it was.
         std::vector<ftdisim::HostMessage> pulse = b.sent(MsgSwitchCtrl);
         ASSERT_EQ(pulse.size(), 2u);
         EXPECT_EQ(pulse[0].payload, (Words{0x4000, 0, 0, 0}));
         EXPECT_EQ(pulse[1].payload, (Words{0, 0, 0, 0}));
         EXPECT_EQ(b.model.switches(), image);
         TwoChannelModel::Stored s = b.model.stored();
         // Rate and filter rate are both stored as 9.765625 although the device never acknowledged
         // the rate.
         EXPECT_DOUBLE_EQ(s.samplingRate.value, 9.765625);
         EXPECT_DOUBLE_EQ(s.filterRateKHz, 9.765625);
     }},
    {"zap stops at the register message", 0, [](TwoChannelModel& m) { return m.zap(Measurement{1.0, 4, "s"}, 0); },
     [](ConnectedModel& b, const TwoChannelModel::Stored&, const Words&) {
         // With every acknowledgement withheld, the zap fails on the message sent before it, so no
         // MsgZap is ever sent.
         EXPECT_EQ(b.amp.messageCount(MsgZap), 0u);
     }},
};

TEST(SettingsFailureTest, UnacknowledgedSettings) {
    for (const SettingsFailureCase& c : settingsCases) {
        SCOPED_TRACE(c.name);
        // Each row gets its own fresh connection, so one row's dropped acknowledgements never
        // reach the next.
        ConnectedModel bench;
        ASSERT_EQ(bench.connected, Success);
        if (c.unacknowledged == 0) {
            bench.amp.dropAllAcks(true);
        } else {
            // A rule for one type leaves the acknowledgements of every other type in place.
            bench.amp.setRule(c.unacknowledged, ftdisim::HostRule{false, {}});
        }
        const TwoChannelModel::Stored before = bench.model.stored();
        const Words image = bench.model.switches();
        EXPECT_EQ(c.call(bench.model), ErrorSendMessageFailed);
        c.check(bench, before, image);
    }
}

} // namespace
