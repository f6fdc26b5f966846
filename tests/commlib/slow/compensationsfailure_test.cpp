// What a compensation setting keeps when the device never acknowledges.
// Every failed send waits out its ten retries (about half a second).
#include <gtest/gtest.h>

#include <functional>

#include "../support/compensationmodel.h"
#include "../support/connectedbench.h"

using namespace dvkCommLib;
using Words = std::vector<uint16_t>;
using M = CompensationModel;
using Bench = ConnectedBench<CompensationModel>;

namespace {

// One row of the table: prepare runs while the amplifier still acknowledges everything.
// Acknowledgements of the host message type `unacknowledged` are then withheld, `call` must return
// `expected`, and `check` compares against the switch image taken after prepare and before the
// call.
struct FailureCase {
    const char* name;
    std::function<void(M&)> prepare;
    uint16_t unacknowledged;
    std::function<ErrorCodes_t(M&)> call;
    ErrorCodes_t expected;
    std::function<void(Bench&, const Words& imageBefore)> check;
};

// Voltage-clamp master and pipette compensation both on, so a pipette value reaches its register
// as a nonzero code.
void pipetteOnWithMaster(M& m) {
    ASSERT_EQ(m.turnVoltageCompensationsOn(true), Success);
    ASSERT_EQ(m.turnPipetteCompensationOn(true), Success);
}

const FailureCase cases[] = {
    {"value send keeps the previous value", pipetteOnWithMaster, MsgRegistersCtrl,
     [](M& m) { return m.setPipetteCapacitance(Measurement{5.0, 1, "F"}); }, ErrorSendMessageFailed,
     [](Bench& b, const Words&) {
         // Master and enable are on, so 5.0 would have become code 40 (5.0 / 0.125); the failed
         // send leaves both the value and the written codes at zero.
         EXPECT_DOUBLE_EQ(b.model.value(M::ValuePipetteCapacitance, 0), 0.0);
         EXPECT_EQ(b.model.written(0), (M::Codes{0, 0, 0, 0, 0}));
     }},
    {"option send keeps the option and the image", [](M&) {}, MsgSwitchCtrl,
     [](M& m) { return m.setResistancePredictionOptions(1); }, ErrorSendMessageFailed,
     [](Bench& b, const Words& image) {
         EXPECT_EQ(b.model.option(M::CompResistancePrediction, 0), 0);
         EXPECT_EQ(b.model.switches(), image);
     }},
    {"current-clamp master keeps its flags",
     [](M& m) {
         ASSERT_EQ(m.turnCurrentCompensationsOn(true), Success);
         ASSERT_EQ(m.turnBridgeBalanceCompensationOn(true), Success);
     },
     MsgSwitchCtrl, [](M& m) { return m.turnCurrentCompensationsOn(false); }, ErrorSendMessageFailed,
     [](Bench& b, const Words& image) {
         EXPECT_TRUE(b.model.master(M::GroupCurrentClamp, 0));
         EXPECT_TRUE(b.model.inEffect(M::CompBridgeBalance, 0));
         EXPECT_EQ(b.model.switches(), image);
     }},
    // The switch change stands; the codes last written stay, so the next register
    // message repeats the pipette code.
    {"register failure after an enable is not reported",
     [](M& m) {
         // Pipette compensation is still disabled, so 2.5 gives code 0, equal to the last written
         // one, and no register message goes out; the value is kept all the same.
         ASSERT_EQ(m.setPipetteCapacitance(Measurement{2.5, 1, "F"}), WarningNoValueChanged);
         ASSERT_EQ(m.turnVoltageCompensationsOn(true), Success);
     },
     MsgRegistersCtrl, [](M& m) { return m.turnPipetteCompensationOn(true); }, Success,
     [](Bench& b, const Words&) {
         EXPECT_TRUE(b.model.enabled(M::CompPipette, 0));
         EXPECT_EQ(b.model.written(0), (M::Codes{0, 0, 0, 0, 0}));
         b.amp.clearRules();
         b.amp.clearMessages();
         ASSERT_EQ(b.model.setMembraneCapacitance(Measurement{0.0, 1, "F"}), Success);
         std::vector<ftdisim::HostMessage> sent = b.sent(MsgRegistersCtrl);
         ASSERT_EQ(sent.size(), 1u);
         // Addresses 2 to 6 of channel 0 with pipette code 20 (2.5 / 0.125); the membrane code
         // stays 0 because that compensation was never enabled.
         EXPECT_EQ(sent[0].payload, (Words{2, 20, 3, 0, 4, 0, 5, 0, 6, 0}));
     }},
};

TEST(CompensationsFailureTest, UnacknowledgedSendsLeaveTheStateAsBefore) {
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets a fresh connection, so no rule or compensation state carries over between
        // rows.
        Bench bench;
        ASSERT_EQ(bench.connected, Success);
        c.prepare(bench.model);
        // Withheld only now, so the sends made by prepare still succeed.
        bench.amp.setRule(c.unacknowledged, ftdisim::HostRule{false, {}});
        const Words image = bench.model.switches();
        EXPECT_EQ(c.call(bench.model), c.expected);
        c.check(bench, image);
    }
}

} // namespace
