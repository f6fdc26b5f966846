// Connecting and disconnecting a dispatcher through the handshake.
#include <gtest/gtest.h>

#include <vector>

#include "backendguard.h"
#include "ftdisimbackend.h"
#include "scriptedamplifier.h"
#include "support/twochannelmodel.h"

using namespace dvkCommLib;
using ftdisim::Call;

namespace {

// Fixture for each test: a simulated backend holding device "SIM1" with channels "AB", a guard
// built on that backend, and a scripted amplifier on channel "SIM1B" that records the host's
// messages and answers them.
class HandshakeTest : public ::testing::Test {
protected:
    // Runs after all three members are built, so the device is added after the amplifier is
    // attached to "SIM1B".
    void SetUp() override { sim.addDevice({"SIM1", "AB", {}}); }

    // Lists the recorded host message types in order, without acknowledgements, so tests can check
    // the handshake sequence by position.
    std::vector<uint16_t> hostTypes() const {
        std::vector<uint16_t> types;
        for (const ftdisim::HostMessage& m : amp.messages()) {
            if (m.type != MsgAck) {
                types.push_back(m.type);
            }
        }
        return types;
    }

    // Declaration order matters: guard and amp take sim by reference, so sim is built first and
    // destroyed last.
    ftdisim::SimBackend sim;
    ftdisim::BackendGuard guard{sim};
    ftdisim::ScriptedAmplifier amp{sim, "SIM1B"};
};

TEST_F(HandshakeTest, HappyPathResetsPingsAndPulsesTheChipReset) {
    TwoChannelModel model("SIM1");
    ASSERT_EQ(model.connect(nullptr), Success);
    std::vector<uint16_t> types = hostTypes();
    // Asserted, not expected, so a short log stops the test before types[3] is read past the end.
    ASSERT_GE(types.size(), 4u);
    EXPECT_EQ(types[0], MsgFpgaReset);
    EXPECT_EQ(types[1], MsgPing);
    EXPECT_EQ(types[2], MsgSwitchCtrl);
    EXPECT_EQ(types[3], MsgSwitchCtrl);
    auto messages = amp.messages();
    std::vector<ftdisim::HostMessage> switches;
    for (const auto& m : messages) {
        if (m.type == MsgSwitchCtrl) {
            switches.push_back(m);
        }
    }
    ASSERT_GE(switches.size(), 2u);
    // Bit 0x4000 of the first payload word is checked on the first two switch messages: set in the
    // first, clear in the second, a pulse rather than a level.
    EXPECT_EQ(switches[0].payload[0] & 0x4000, 0x4000) << "chip reset raised";
    EXPECT_EQ(switches[1].payload[0] & 0x4000, 0) << "and lowered";
    // Channel B must come out of connect configured with a 2 ms latency timer and a 4096-byte
    // inbound transfer size.
    EXPECT_EQ(sim.settings("SIM1B").latencyMs, 2);
    EXPECT_EQ(sim.settings("SIM1B").inTransferSize, 4096u);
    EXPECT_EQ(sim.openHandles("SIM1B"), 1u) << "equal letters share one handle";

    // A second connect is refused while connected, and a second disconnect reports not connected;
    // with one shared handle, exactly one Close is expected.
    EXPECT_EQ(model.connect(nullptr), ErrorDeviceAlreadyConnected);
    EXPECT_EQ(model.disconnect(), Success);
    EXPECT_EQ(model.disconnect(), ErrorDeviceNotConnected);
    EXPECT_EQ(sim.openHandles(), 0u);
    EXPECT_EQ(sim.calls(Call::Close), 1u);
}

TEST_F(HandshakeTest, OpenFailureLeavesNothingToClose) {
    sim.removeDevice("SIM1");
    TwoChannelModel model("SIM1");
    // The device was removed before connecting, so opening fails; disconnect still succeeds and
    // closes nothing, because no handle was ever opened.
    EXPECT_EQ(model.connect(nullptr), ErrorDeviceConnectionFailed);
    EXPECT_EQ(model.disconnect(), Success);
    EXPECT_EQ(sim.calls(Call::Close), 0u);
    EXPECT_TRUE(model.transportStopped());
}

TEST_F(HandshakeTest, SetUpFailureClosesTheChannelOnce) {
    // Fails each configuration call in turn, each on a fresh backend so that open-handle and Close
    // counts start from zero.
    for (Call failing : {Call::SetLatencyTimer, Call::SetUSBParameters, Call::Purge}) {
        ftdisim::SimBackend local;
        ftdisim::BackendGuard localGuard{local};
        local.addDevice({"SIM1", "AB", {}});
        local.failNext(failing, 1);
        TwoChannelModel model("SIM1");
        EXPECT_EQ(model.connect(nullptr), ErrorFtdiConfigurationFailed);
        EXPECT_EQ(local.openHandles(), 0u);
        EXPECT_EQ(model.disconnect(), Success);
        EXPECT_EQ(local.calls(Call::Close), 1u) << "closed by the set-up, not again";
    }
}

TEST_F(HandshakeTest, UnacknowledgedChipResetFails) {
    ftdisim::HostRule silent;
    silent.ack = false;
    // The amplifier stops acknowledging switch messages, so the chip-reset pulse of the handshake
    // goes unanswered; connect must fail and still release its handle.
    amp.setRule(MsgSwitchCtrl, silent);
    TwoChannelModel model("SIM1");
    EXPECT_EQ(model.connect(nullptr), ErrorDeviceChipResetFailed);
    EXPECT_EQ(model.disconnect(), Success);
    EXPECT_EQ(sim.openHandles(), 0u);
}

TEST_F(HandshakeTest, FailedCloseKeepsTheDispatcherConnected) {
    TwoChannelModel model("SIM1");
    ASSERT_EQ(model.connect(nullptr), Success);
    // Only the next Close fails: disconnect reports it, yet the transport threads are stopped
    // anyway.
    sim.failNext(Call::Close, 1);
    EXPECT_EQ(model.disconnect(), ErrorDeviceDisconnectionFailed);
    EXPECT_TRUE(model.transportStopped()) << "threads joined all the same";
}

} // namespace
