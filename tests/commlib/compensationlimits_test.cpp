// Compensation values that no setting of their control could take are refused on every
// model, whether their group is on or off: a value kept while the group is off would be
// sent once the group is switched on.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "messagedispatcher_dravikalder.h"
#include "messagedispatcher_dravikbirch.h"
#include "messagedispatcher_dravikmaple.h"
#include "messagedispatcher_dravikrowan.h"
#include "messagedispatcher_quadrixautoplex.h"
#include "messagedispatcher_quadrixrowan.h"
#include "support/connectedbench.h"

using namespace dvkCommLib;

namespace {

using Getter = ErrorCodes_t (MessageDispatcher::*)(CompensationControl_t&);
using Setter = ErrorCodes_t (MessageDispatcher::*)(Measurement);

// Holds one compensation value's two operations as pointers to members. The getter fills a
// CompensationControl_t with the value's limits, prefix and unit. The setter takes a Measurement
// for that value.
struct ValueOps {
    Getter get;
    Setter set;
};

// There are eleven getter/setter pairs, one per compensation value. A model that lacks a value
// reports it through its getter's result, and expectRefused then skips that pair.
const std::vector<ValueOps> values = {
    {&MessageDispatcher::getPipetteCapacitanceControl, &MessageDispatcher::setPipetteCapacitance},
    {&MessageDispatcher::getCCPipetteCapacitanceControl, &MessageDispatcher::setCCPipetteCapacitance},
    {&MessageDispatcher::getMembraneCapacitanceControl, &MessageDispatcher::setMembraneCapacitance},
    {&MessageDispatcher::getAccessResistanceControl, &MessageDispatcher::setAccessResistance},
    {&MessageDispatcher::getResistanceCorrectionPercentageControl,
     &MessageDispatcher::setResistanceCorrectionPercentage},
    {&MessageDispatcher::getResistanceCorrectionLagControl, &MessageDispatcher::setResistanceCorrectionLag},
    {&MessageDispatcher::getResistancePredictionPercentageControl,
     &MessageDispatcher::setResistancePredictionPercentage},
    {&MessageDispatcher::getResistancePredictionBandwidthGainControl,
     &MessageDispatcher::setResistancePredictionBandwidthGain},
    {&MessageDispatcher::getResistancePredictionTauControl, &MessageDispatcher::setResistancePredictionTau},
    {&MessageDispatcher::getLeakConductanceControl, &MessageDispatcher::setLeakConductance},
    {&MessageDispatcher::getBridgeBalanceResistanceControl, &MessageDispatcher::setBridgeBalanceResistance},
};

// Values beyond every control: not numbers, infinite, absurdly large, or one step past a limit.
std::vector<double> unreachable(const CompensationControl_t& c) {
    // The last two entries lie one full step outside the control's range. For example, a control
    // with min 0, max 30 and step 0.5 gives 30.5 and -0.5. The ±1e300 entries and the infinities
    // are beyond any finite range.
    const double inf = std::numeric_limits<double>::infinity();
    return {std::numeric_limits<double>::quiet_NaN(), inf, -inf, -1e300, 1e300, c.max + c.step, c.min - c.step};
}

template <class Model>
class CompensationLimits : public ::testing::Test {
protected:
    // A fatal failure here ends the test before any group is switched, so later steps never run on
    // an unconnected model.
    void SetUp() override { ASSERT_EQ(bench.connected, Success); }

    // Both master groups are switched first, then each single compensation, and every call must
    // succeed. The recorded messages are cleared at the end, so expectRefused sees only what the
    // refused setters send.
    void allGroups(bool on) {
        MessageDispatcher& m = bench.model;
        EXPECT_EQ(m.turnVoltageCompensationsOn(on), dvkCommLib::Success);
        EXPECT_EQ(m.turnCurrentCompensationsOn(on), dvkCommLib::Success);
        // The braced list of member pointers of the same type deduces an initializer_list, so one
        // loop drives all eight switches.
        for (auto turn : {&MessageDispatcher::turnPipetteCompensationOn, &MessageDispatcher::turnCCPipetteCompensationOn,
                          &MessageDispatcher::turnMembraneCompensationOn,
                          &MessageDispatcher::turnResistanceCompensationOn,
                          &MessageDispatcher::turnResistanceCorrectionOn,
                          &MessageDispatcher::turnResistancePredictionOn,
                          &MessageDispatcher::turnLeakConductanceCompensationOn,
                          &MessageDispatcher::turnBridgeBalanceCompensationOn}) {
            EXPECT_EQ((m.*turn)(on), dvkCommLib::Success);
        }
        bench.amp.clearMessages();
    }

    // Every unreachable value of every implemented control: 0x40003 and no register written.
    void expectRefused(const char* groups) {
        MessageDispatcher& m = bench.model;
        // Counts every value actually tried. If every getter failed on some model, the loop would
        // check nothing, and the EXPECT_GT below turns that into a failure.
        int checked = 0;
        for (size_t v = 0; v < values.size(); v++) {
            CompensationControl_t control;
            // A getter that does not return Success means the model lacks this value, so there is
            // no control to take limits from.
            if ((m.*values[v].get)(control) != Success) {
                continue;
            }
            for (double x : unreachable(control)) {
                // The measurement reuses the control's own prefix and unit. Any refusal therefore
                // comes from the number alone, not from a unit conversion.
                EXPECT_EQ((m.*values[v].set)(Measurement{x, control.prefix, control.unit}), ErrorValueOutOfRange)
                    << "value " << v << " = " << x << " with the groups " << groups;
                checked++;
            }
        }
        EXPECT_GT(checked, 0);
        // Refused values must not reach the device: no register message at all may follow the
        // clear done in allGroups.
        EXPECT_TRUE(bench.payloads(MsgRegistersCtrl).empty()) << groups;
    }

    ConnectedBench<Model> bench;
};

using Models = ::testing::Types<MessageDispatcher_DravikRowan, MessageDispatcher_DravikAlder,
                                MessageDispatcher_DravikBirch, MessageDispatcher_DravikMaple,
                                MessageDispatcher_QuadrixRowan, MessageDispatcher_QuadrixAutoplex>;
// Runs every test of the fixture once for each of the six dispatcher types listed in Models.
TYPED_TEST_SUITE(CompensationLimits, Models);

// Checking with the groups off first matters: a value stored while they are off would otherwise be
// sent by the later switch-on.
TYPED_TEST(CompensationLimits, UnreachableValuesAreRefusedWithTheGroupsOffOrOn) {
    this->allGroups(false);
    this->expectRefused("off");
    this->allGroups(true);
    this->expectRefused("on");
}

} // namespace
