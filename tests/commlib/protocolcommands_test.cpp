// Protocol commands on the wire: triggers, structures, items, the limits and
// the loop check, and the start.
#include <gtest/gtest.h>

#include <functional>

#include "support/connectedmodel.h"
#include "support/transportdispatcher.h"

using namespace dvkCommLib;
using Words = std::vector<uint16_t>;

namespace {

constexpr int32_t Milli = 4;
constexpr double VRes = 1.0 / 65536.0;        // volts per code of the two-channel model
constexpr double IRes = 2.5e-9 / 32768.0;     // amperes per code, current-clamp range 0
constexpr double TStep = 0.0001;              // seconds per time code
constexpr double FRes = 3.7553329621591873e-05; // hertz per frequency code

Measurement volts(double v) { return Measurement{v, UnitPfxNone, "V"}; }
Measurement amps(double a) { return Measurement{a, UnitPfxNone, "A"}; }
Measurement secs(double s) { return Measurement{s, UnitPfxNone, "s"}; }
Measurement hertz(double f) { return Measurement{f, UnitPfxNone, "Hz"}; }

class ProtocolCommandsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(bench.connected, Success); }

    // Host messages since the last call, acknowledgements and resends left out.
    std::vector<ftdisim::HostMessage> drain() {
        std::vector<ftdisim::HostMessage> out = withoutResends(bench.sent());
        bench.amp.clearMessages();
        return out;
    }
    // A step item with unit-free values: level in volts, time in seconds.
    ErrorCodes_t step(double v0, double dv, double t0, double dt, uint16_t item, uint16_t next, uint16_t reps = 1,
                      uint16_t apply = 0) {
        return m.voltStepTimeStep(volts(v0), volts(dv), secs(t0), secs(dt), item, next, reps, apply);
    }

    ConnectedModel bench;
    TwoChannelModel& m = bench.model;
};

TEST_F(ProtocolCommandsTest, TriggerWords) {
    // Output 0, rising, slot 0, a delay of 10 time steps; then the same edge as the terminator.
    ASSERT_EQ(m.setDigitalTriggerOutput(0, false, true, 0, Measurement{1.0, Milli, "s"}), Success);
    ASSERT_EQ(m.setDigitalTriggerOutput(0, true, true, 0, Measurement{1.0, Milli, "s"}), Success);
    ASSERT_EQ(m.setDigitalTriggerOutput(7, false, false, 1, secs(-3 * TStep)), Success);
    std::vector<ftdisim::HostMessage> log = drain();
    ASSERT_EQ(log.size(), 3u);
    for (const ftdisim::HostMessage& msg : log) {
        EXPECT_EQ(msg.type, MsgDigitalTriggerOutput);
    }
    EXPECT_EQ(log[0].payload, (Words{0, 0x0100, 10, 0}));
    EXPECT_EQ(log[1].payload, (Words{0, 0x8100, 10, 0}));
    EXPECT_EQ(log[2].payload, (Words{7, 0x0001, 0xFFFD, 0xFFFF}));

    EXPECT_EQ(m.setDigitalTriggerOutput(8, false, true, 0, secs(0.0)), ErrorValueOutOfRange); // slot
    EXPECT_EQ(m.setDigitalTriggerOutput(0, false, true, 2, secs(0.0)), ErrorValueOutOfRange); // output
    EXPECT_EQ(bench.amp.messageCount(), 0u);
}

TEST_F(ProtocolCommandsTest, ItemWordsOfBothTwins) {
    struct Twin {
        const char* name;
        bool voltage;
        double res;
        uint16_t structureMsg, stepMsg, rampMsg, sinMsg;
    };
    const Twin twins[] = {
        {"voltage", true, VRes, MsgVoltageProtocolStruct, MsgVoltageStepTimeStep, MsgVoltageRamp, MsgVoltageSin},
        {"current", false, IRes, MsgCurrentProtocolStruct, MsgCurrentStepTimeStep, MsgCurrentRamp, MsgCurrentSin},
    };
    for (const Twin& tw : twins) {
        SCOPED_TRACE(tw.name);
        auto code = [&tw](double codes) { return tw.voltage ? volts(codes * tw.res) : amps(codes * tw.res); };

        // A holding level of one code below zero travels as 0xFFFF, 0xFFFF.
        ASSERT_EQ(tw.voltage ? m.setVoltageProtocolStructure(7, 3, 2, code(-1))
                             : m.setCurrentProtocolStructure(7, 3, 2, code(-1)),
                  Success);
        ASSERT_EQ(tw.voltage ? m.voltStepTimeStep(code(100), code(-1), secs(0.01), secs(7.0), 0, 0, 3, 1)
                             : m.currStepTimeStep(code(100), code(-1), secs(0.01), secs(7.0), 0, 0, 3, 1),
                  Success);
        ASSERT_EQ(tw.voltage ? m.voltRamp(code(-100), code(200), secs(0.05), 1, 1, 2, 0)
                             : m.currRamp(code(-100), code(200), secs(0.05), 1, 1, 2, 0),
                  Success);
        ASSERT_EQ(tw.voltage ? m.voltSin(code(0), code(1000), hertz(10000 * FRes), 2, 0, 1, 0)
                             : m.currSin(code(0), code(1000), hertz(10000 * FRes), 2, 0, 1, 0),
                  Success);

        std::vector<ftdisim::HostMessage> log = drain();
        ASSERT_EQ(log.size(), 4u);
        EXPECT_EQ(log[0].type, tw.structureMsg);
        EXPECT_EQ(log[0].payload, (Words{7, 3, 2, 0xFFFF, 0xFFFF}));
        EXPECT_EQ(log[1].type, tw.stepMsg);
        // 100 and -1 level codes, 100 and 70000 time codes, the marker words, then the place.
        EXPECT_EQ(log[1].payload, (Words{100, 0, 0xFFFF, 0xFFFF, 100, 0, 0x1170, 0x0001, 0xF00D, 0xBAAD, 0xF00D,
                                         0xBAAD, 0, 0, 3, 1}));
        EXPECT_EQ(log[2].type, tw.rampMsg);
        EXPECT_EQ(log[2].payload, (Words{0xFF9C, 0xFFFF, 0, 0, 200, 0, 0, 0, 500, 0, 0, 0, 1, 1, 2, 0}));
        EXPECT_EQ(log[3].type, tw.sinMsg);
        EXPECT_EQ(log[3].payload, (Words{0, 0, 0, 0, 1000, 0, 0, 0, 10000, 0, 0, 0, 2, 0, 1, 0}));
    }
}

// The structure opens the description before it is sent, so it stays open
// when the device does not acknowledge.
TEST_F(ProtocolCommandsTest, StructureStateIsSetBeforeTheSend) {
    ASSERT_EQ(m.setVoltageProtocolStructure(1, 1, 1, volts(0.0)), Success);
    ASSERT_EQ(step(0.0, 0.0, 0.01, 0.0, 0, 1), Success); // counter 1
    bench.amp.dropAllAcks(true);
    EXPECT_EQ(m.setVoltageProtocolStructure(2, 3, 1, volts(0.0)), ErrorSendMessageFailed);
    bench.amp.dropAllAcks(false);
    bench.amp.clearMessages();

    // Item count 3 and a counter back at 0: index 2 is accepted, a jump to 2 is not.
    EXPECT_EQ(step(0.0, 0.0, 0.01, 0.0, 2, 2), ErrorBadlyFormedProtocolLoop);
    EXPECT_EQ(step(0.0, 0.0, 0.01, 0.0, 2, 2), Success);
    EXPECT_EQ(withoutResends(bench.sent(MsgVoltageStepTimeStep)).size(), 1u);
}

// A protocol of no sweeps would make a sweep span of -1 and the device stream a header and
// two tails: it is refused before anything is sent, and the open description stays.
TEST_F(ProtocolCommandsTest, StructureWithoutSweepsIsRefused) {
    ASSERT_EQ(m.setVoltageProtocolStructure(1, 2, 2, volts(0.0)), Success); // span 1
    ASSERT_EQ(step(0.0, 0.0, 0.01, 0.0, 0, 1), Success);                    // counter 1
    drain();

    EXPECT_EQ(m.setVoltageProtocolStructure(2, 5, 0, volts(0.0)), ErrorValueOutOfRange);
    EXPECT_EQ(m.setCurrentProtocolStructure(2, 5, 0, amps(0.0)), ErrorValueOutOfRange);
    EXPECT_TRUE(drain().empty());

    // Still two items (index 4 is refused), the counter at 1 (a jump to 2 passes as the
    // second item), and a span of 1 (0.4 V stepping 0.2 V ends beyond 0.5 V in sweep 1).
    EXPECT_EQ(step(0.0, 0.0, 0.01, 0.0, 4, 0), ErrorValueOutOfRange);
    EXPECT_EQ(step(0.4, 0.2, 0.01, 0.0, 1, 0), ErrorValueOutOfRange);
    EXPECT_EQ(step(0.0, 0.0, 0.01, 0.0, 1, 2), Success);
}

// Each row ends with the expected answer; an accepted row sends exactly one message.
TEST_F(ProtocolCommandsTest, Limits) {
    constexpr double in = 0.4, out = 0.6; // fractions of a resolution beyond a limit
    struct Row {
        const char* name;
        std::function<ErrorCodes_t()> send;
        std::function<bool()> check; // the matching check operation, if the row has one
        ErrorCodes_t expected;
    };
    auto stepRow = [this](const char* name, double v0, double dv, double t0, double dt, uint16_t reps,
                          uint16_t apply, ErrorCodes_t expected) {
        return Row{name, [=] { return step(v0, dv, t0, dt, 0, 0, reps, apply); },
                   [=] { return m.checkVoltStepTimeStepParameters(v0, dv, t0, dt, reps, apply); }, expected};
    };
    auto rampRow = [this](const char* name, double v0, double v1, double t, ErrorCodes_t expected) {
        return Row{name, [=] { return m.voltRamp(volts(v0), volts(v1), secs(t), 0, 0, 1, 0); },
                   [=] { return m.checkVoltRampParameters(v0, v1, t); }, expected};
    };
    auto sinRow = [this](const char* name, double o, double a, double f, ErrorCodes_t expected) {
        return Row{name, [=] { return m.voltSin(volts(o), volts(a), hertz(f), 0, 0, 1, 0); },
                   [=] { return m.checkVoltSinParameters(o, a, f); }, expected};
    };
    const ErrorCodes_t ok = Success, refused = ErrorValueOutOfRange;
    const Row rows[] = {
        stepRow("first level above max", 0.5 + in * VRes, 0.0, 0.01, 0.0, 1, 0, ok),
        stepRow("first level above max, beyond", 0.5 + out * VRes, 0.0, 0.01, 0.0, 1, 0, refused),
        stepRow("first level below min", -0.5 - in * VRes, 0.0, 0.01, 0.0, 1, 0, ok),
        stepRow("first level below min, beyond", -0.5 - out * VRes, 0.0, 0.01, 0.0, 1, 0, refused),
        // Two sweeps: the last level is one step on.
        stepRow("last level above max", 0.5 - 10 * VRes, (10 + in) * VRes, 0.01, 0.0, 1, 0, ok),
        stepRow("last level above max, beyond", 0.5 - 10 * VRes, (10 + out) * VRes, 0.01, 0.0, 1, 0, refused),
        stepRow("last level below min, beyond", -0.5 + VRes, -(1 + out) * VRes, 0.01, 0.0, 1, 0, refused),
        // Three repetitions that step too: the last level is three steps on; without, one.
        stepRow("repetitions stepping", 0.2, 0.1, 0.01, 0.0, 3, 1, ok),
        stepRow("repetitions stepping, beyond", 0.21, 0.1, 0.01, 0.0, 3, 1, refused),
        stepRow("repetitions not stepping", 0.21, 0.1, 0.01, 0.0, 3, 0, ok),
        stepRow("first duration below min", 0.0, 0.0, 0.001 - in * TStep, 0.0, 1, 0, ok),
        stepRow("first duration below min, beyond", 0.0, 0.0, 0.001 - out * TStep, 0.0, 1, 0, refused),
        stepRow("first duration above max", 0.0, 0.0, 172800.0 + in * TStep, 0.0, 1, 0, ok),
        stepRow("first duration above max, beyond", 0.0, 0.0, 172800.0 + out * TStep, 0.0, 1, 0, refused),
        stepRow("last duration below min, beyond", 0.0, 0.0, 0.002, -(10 + out) * TStep, 1, 0, refused),
        stepRow("last duration above max, beyond", 0.0, 0.0, 172800.0, out * TStep, 1, 0, refused),
        rampRow("final level above max", 0.0, 0.5 + in * VRes, 0.01, ok),
        rampRow("final level above max, beyond", 0.0, 0.5 + out * VRes, 0.01, refused),
        rampRow("initial level below min, beyond", -0.5 - out * VRes, 0.0, 0.01, refused),
        rampRow("duration below min, beyond", 0.0, 0.0, 0.001 - out * TStep, refused),
        sinRow("negative amplitude", 0.0, -0.001, 1.0, refused),
        sinRow("peak above max", 0.3, 0.2 + in * VRes, 1.0, ok),
        sinRow("peak above max, beyond", 0.3, 0.2 + out * VRes, 1.0, refused),
        sinRow("trough below min, beyond", -0.3, 0.2 + out * VRes, 1.0, refused),
        sinRow("frequency above max", 0.0, 0.1, 20000.0 + in * FRes, ok),
        sinRow("frequency above max, beyond", 0.0, 0.1, 20000.0 + out * FRes, refused),
        sinRow("frequency below min, beyond", 0.0, 0.1, 0.1 - out * FRes, refused),
        {"current level above max", [this] { return m.currStepTimeStep(amps(2.5e-9 + in * IRes), amps(0.0),
                                                                       secs(0.01), secs(0.0), 0, 0, 1, 0); },
         [this] { return m.checkCurrStepTimeStepParameters(2.5e-9 + in * IRes, 0.0, 0.01, 0.0, 1, 0); }, ok},
        {"current level above max, beyond", [this] { return m.currRamp(amps(0.0), amps(2.5e-9 + out * IRes),
                                                                       secs(0.01), 0, 0, 1, 0); },
         [this] { return m.checkCurrRampParameters(0.0, 2.5e-9 + out * IRes, 0.01); }, refused},
        {"item index equal to the count", [this] { return step(0.0, 0.0, 0.01, 0.0, 4, 0); }, nullptr, refused},
        {"item count at the maximum", [this] { return m.setVoltageProtocolStructure(0, 16, 2, volts(0.0)); },
         nullptr, ok},
        {"item count above the maximum", [this] { return m.setVoltageProtocolStructure(0, 17, 2, volts(0.0)); },
         nullptr, refused},
        {"last trigger slot", [this] { return m.setDigitalTriggerOutput(7, true, true, 1, secs(0.0)); }, nullptr,
         ok},
    };

    ASSERT_EQ(m.setVoltageProtocolStructure(0, 4, 2, volts(0.0)), Success); // two sweeps
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        drain();
        EXPECT_EQ(row.send(), row.expected);
        EXPECT_EQ(drain().size(), row.expected == Success ? 1u : 0u);
        if (row.check) {
            EXPECT_EQ(row.check(), row.expected == Success);
        }
    }
}

TEST_F(ProtocolCommandsTest, LoopCheck) {
    ASSERT_EQ(m.setVoltageProtocolStructure(0, 3, 1, volts(0.0)), Success);
    EXPECT_EQ(step(0.0, 0.0, 0.01, 0.0, 0, 1), Success); // counter 1

    // A new structure resets the counter; an item refused by its limits does not count.
    ASSERT_EQ(m.setVoltageProtocolStructure(1, 3, 1, volts(0.0)), Success);
    EXPECT_EQ(step(1.0, 0.0, 0.01, 0.0, 0, 0), ErrorValueOutOfRange);
    EXPECT_EQ(step(0.0, 0.0, 0.01, 0.0, 0, 2), ErrorBadlyFormedProtocolLoop); // counter 1
    EXPECT_EQ(step(0.0, 0.0, 0.01, 0.0, 1, 2), Success);                      // counter 2
    EXPECT_EQ(m.voltRamp(volts(0.0), volts(0.1), secs(0.01), 2, 0, 1, 0), Success);

    std::vector<ftdisim::HostMessage> log = drain();
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[3].payload[12], 1u); // item 1 ...
    EXPECT_EQ(log[3].payload[13], 2u); // ... runs on to item 2
}

// Codes beyond 32 bits are refused: converting them to their field is undefined.
TEST_F(ProtocolCommandsTest, CodesThatDoNotFitTheirFieldAreRefused) {
    ASSERT_EQ(m.setVoltageProtocolStructure(0, 1, 1, volts(0.0)), Success); // one sweep: steps go unchecked
    bench.amp.clearMessages();

    EXPECT_EQ(m.setVoltageProtocolStructure(1, 3, 1, volts(1.0e6)), ErrorValueOutOfRange);
    EXPECT_EQ(m.setCurrentProtocolStructure(1, 3, 1, amps(-1.0)), ErrorValueOutOfRange);
    EXPECT_EQ(step(0.0, 1.0e6, 0.01, 0.0, 0, 0), ErrorValueOutOfRange);
    EXPECT_EQ(step(0.0, 0.0, 0.01, 1.0e6, 0, 0), ErrorValueOutOfRange);
    EXPECT_EQ(m.currStepTimeStep(amps(0.0), amps(-1.0), secs(0.01), secs(0.0), 0, 0, 1, 0), ErrorValueOutOfRange);
    EXPECT_EQ(m.setDigitalTriggerOutput(0, false, true, 0, secs(1.0e6)), ErrorValueOutOfRange);
    EXPECT_EQ(bench.amp.messageCount(), 0u);

    // Neither the refused structures nor the refused items changed the description.
    EXPECT_EQ(step(0.0, 0.0, 0.01, 0.0, 1, 0), ErrorValueOutOfRange); // still one item
    EXPECT_EQ(step(0.0, 0.0, 0.01, 0.0, 0, 2), ErrorBadlyFormedProtocolLoop); // counter 1 only now
}

TEST_F(ProtocolCommandsTest, StartWithTheSecondaryDeviceSwitch) {
    ASSERT_EQ(m.startProtocol(), Success);
    std::vector<ftdisim::HostMessage> log = drain();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].type, MsgStartProtocol);
    EXPECT_TRUE(log[0].payload.empty());
}

TEST(ProtocolStart, WithoutTheSecondaryDeviceSwitchNothingIsSent) {
    TransportDispatcher d;
    EXPECT_EQ(d.startProtocol(), ErrorFeatureNotImplemented);
    EXPECT_TRUE(d.pendingHostMessages().empty());
}

} // namespace
