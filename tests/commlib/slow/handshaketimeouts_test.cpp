// Handshake failures that take the full retry time (several seconds each).
#include <gtest/gtest.h>

#include "backendguard.h"
#include "ftdisimbackend.h"
#include "scriptedamplifier.h"
#include "support/twochannelmodel.h"

using namespace dvkCommLib;

namespace {

// Pings are never acknowledged: six attempts, each one FPGA reset followed by ten pings (60 in
// all), before connect gives up. The disconnection afterwards still succeeds and leaves no handle
// open.
TEST(HandshakeTimeouts, NoPingAcknowledgementAfterSixAttempts) {
    ftdisim::SimBackend sim;
    ftdisim::BackendGuard guard{sim};
    sim.addDevice({"SIM1", "AB", {}});
    ftdisim::ScriptedAmplifier amp{sim, "SIM1B"};
    ftdisim::HostRule silent;
    silent.ack = false;
    amp.setRule(MsgPing, silent);
    TwoChannelModel model("SIM1");
    EXPECT_EQ(model.connect(nullptr), ErrorDevicePingFailed);
    EXPECT_EQ(amp.messageCount(MsgFpgaReset), 6u);
    EXPECT_EQ(amp.messageCount(MsgPing), 60u);
    EXPECT_EQ(model.disconnect(), Success);
    EXPECT_EQ(sim.openHandles(), 0u);
}

// With the amplifier's rules cleared, connect fails on the reset of its first attempt and never
// sends a ping; disconnecting still succeeds.
TEST(HandshakeTimeouts, NoResetAnswerAfterElevenReads) {
    ftdisim::SimBackend sim;
    ftdisim::BackendGuard guard{sim};
    sim.addDevice({"SIM1", "AB", {}});
    ftdisim::ScriptedAmplifier amp{sim, "SIM1B"};
    amp.clearRules();
    TwoChannelModel model("SIM1");
    EXPECT_EQ(model.connect(nullptr), ErrorDeviceFpgaResetFailed);
    EXPECT_EQ(amp.messageCount(MsgFpgaReset), 1u) << "fails during the first attempt";
    EXPECT_EQ(amp.messageCount(MsgPing), 0u);
    EXPECT_EQ(model.disconnect(), Success);
}

} // namespace
