// Transport threads against the scripted amplifier.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "backendguard.h"
#include "ftdisimbackend.h"
#include "scriptedamplifier.h"
#include "support/boundedend.h"
#include "support/transportdispatcher.h"

using namespace dvkCommLib;
using namespace std::chrono_literals;

namespace {

// What a test connects, left to a receive thread that never ends (see boundedend.h).
template <class Backend>
struct TransportPartsOn {
    TransportPartsOn() { sim.addDevice(ftdisim::SimDevice{"TEST0001", "AB", {}}); }
    void disconnect() { disconnected = d.disconnect(); }

    Backend sim;
    ftdisim::BackendGuard guard{sim};
    ftdisim::ScriptedAmplifier amp{sim, "TEST0001B"};
    TransportDispatcher d;
    ErrorCodes_t disconnected = ErrorUnknown;
};
using TransportParts = TransportPartsOn<ftdisim::SimBackend>;

class TransportTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(d.openAndStart(), Success); }
    void TearDown() override {
        if (parts.end()) {
            EXPECT_EQ(sim.openHandles(), 0u);
        }
    }

    BoundedParts<TransportParts> parts;
    ftdisim::SimBackend& sim = parts->sim;
    ftdisim::ScriptedAmplifier& amp = parts->amp;
    TransportDispatcher& d = parts->d;
};

TEST_F(TransportTest, LateAcknowledgementCountsForTheResend) {
    // An acknowledgement names no message: one that comes only once the first try's deadline
    // passed and the resend is out counts for the resend.
    amp.ackAfterTries(MsgSamplingRate, 2);
    EXPECT_EQ(d.manageOutgoingMessageLife(MsgSamplingRate, {3}, 1), Success);
    auto sent = amp.messages();
    ASSERT_GE(amp.messageCount(MsgSamplingRate), 2u);
    EXPECT_NE(sent[0].id, sent[1].id);
    EXPECT_EQ(sent[1].payload, std::vector<uint16_t>{3});
}

TEST_F(TransportTest, AnAcknowledgementLateOnlyForABusyMachineIsWaitedFor) {
    // The simulated device is a thread here: one that answers after the device's own
    // deadline, as a busy machine runs it, is still answered once.
    amp.setAckDelay(std::chrono::milliseconds(AckWaitMs * 4));
    EXPECT_EQ(d.manageOutgoingMessageLife(MsgSamplingRate, {3}, 1), Success);
    EXPECT_EQ(amp.messageCount(MsgSamplingRate), 1u);
}

TEST_F(TransportTest, NoAcknowledgementGivesTenFramesAndAnError) {
    amp.dropAllAcks(true);
    EXPECT_EQ(d.manageOutgoingMessageLife(MsgSamplingRate, {1}, 1), ErrorSendMessageFailed);
    EXPECT_TRUE(amp.waitForMessages(MsgSamplingRate, 10, 30000ms));
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(amp.messageCount(MsgSamplingRate), 10u);
}

TEST_F(TransportTest, UnacknowledgedTypesAreSentOnce) {
    EXPECT_EQ(d.manageOutgoingMessageLife(MsgFpgaReset, {}, 0), Success);
    EXPECT_TRUE(amp.waitForMessages(MsgFpgaReset, 1, 30000ms));
    EXPECT_EQ(amp.messageCount(MsgFpgaReset), 1u);
}

TEST_F(TransportTest, ConcurrentAcknowledgedSendersAreSerialised) {
    // The rate message needs three tries; without one send in flight at a time the
    // other sender's acknowledgements would release it after the first.
    amp.ackAfterTries(MsgSamplingRate, 3);
    std::atomic<bool> started{false};
    std::thread other([&] {
        started = true;
        for (int i = 0; i < 5; i++) {
            EXPECT_EQ(d.manageOutgoingMessageLife(MsgFilterRatio, {0}, 1), Success);
        }
    });
    while (!started) {
        std::this_thread::yield();
    }
    EXPECT_EQ(d.manageOutgoingMessageLife(MsgSamplingRate, {2}, 1), Success);
    other.join();
    // Unserialised, the first acknowledgement of the other sender releases it after one try.
    EXPECT_GE(amp.messageCount(MsgSamplingRate), 3u);
    EXPECT_GE(amp.messageCount(MsgFilterRatio), 5u);
}

TEST_F(TransportTest, DevicePingIsAnsweredWithItsId) {
    uint16_t id = amp.injectDevicePing();
    ASSERT_TRUE(amp.waitForMessages(MsgAck, 1, 30000ms));
    EXPECT_EQ(amp.messages().back().payload, std::vector<uint16_t>{id});
}

TEST_F(TransportTest, DataFromTheAmplifierDecodesExactly) {
    d.setResolutions(0.25, 0.5);
    amp.injectFrame(MsgDevData, {7, 0, 32768, 32769, 0x7FFF, 0x8000, 6});
    RxOutput_t out;
    ASSERT_EQ(d.getNextMessage(out), Success);
    EXPECT_EQ(out.msgTypeId, MsgDevData);
    EXPECT_EQ(out.firstSampleOffset, 7u);
    ASSERT_EQ(out.dataLen, 4);
    EXPECT_EQ(out.data[0], 0.0);
    EXPECT_EQ(out.data[1], 0.5);
    EXPECT_EQ(out.data[2], -0.25);
    EXPECT_EQ(out.data[3], 0.0);
}

TEST_F(TransportTest, NothingQueuedTimesOut) {
    RxOutput_t out;
    out.dataLen = 77;
    EXPECT_EQ(d.getNextMessage(out), WarningNoDataAvailable);
    EXPECT_EQ(out.dataLen, 77);
}

// Data messages of the longest kept length: 256 of them fill the word ring.
std::vector<uint16_t> longData(uint16_t tag) {
    std::vector<uint16_t> payload(4095 + 1);
    payload[0] = tag;
    payload[1] = 0;
    for (size_t i = 2; i < 4095; i++) {
        payload[i] = static_cast<uint16_t>(tag + i);
    }
    payload[4095] = 4095;
    return payload;
}

TEST_F(TransportTest, FullWordRingHoldsTheReceiveThreadBack) {
    d.setResolutions(1.0, 1.0);
    const uint16_t messages = 300;
    for (uint16_t m = 0; m < messages; m++) {
        amp.injectFrame(MsgDevData, longData(m));
    }
    // The receive thread stops at the ring's room and waits.
    // Polled with room for a busy machine: thirty seconds.
    for (int i = 0; i < 6000 && d.queuedMessages() < 256; i++) {
        std::this_thread::sleep_for(5ms);
    }
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(d.queuedMessages(), 256u);

    RxOutput_t out;
    for (uint16_t m = 0; m < messages; m++) {
        ASSERT_EQ(d.getNextMessage(out), Success) << m;
        ASSERT_EQ(out.firstSampleOffset, m) << "no message lost or overwritten";
        // One frame is one voltage and one current code: word i holds tag + i.
        ASSERT_EQ(out.dataLen, 4092);
        EXPECT_EQ(out.data[0], static_cast<double>(static_cast<uint16_t>(m + 2)) - 32768.0);
        EXPECT_EQ(out.data[4091], static_cast<double>(static_cast<uint16_t>(m + 4093)) - 32768.0);
    }
}

TEST_F(TransportTest, DisconnectReturnsWithFullUndrainedRings) {
    for (uint16_t m = 0; m < 300; m++) {
        amp.injectFrame(MsgDevData, longData(m));
    }
    // Polled with room for a busy machine: thirty seconds.
    for (int i = 0; i < 6000 && d.queuedMessages() < 256; i++) {
        std::this_thread::sleep_for(5ms);
    }
    ASSERT_TRUE(parts.end());
    EXPECT_EQ(parts->disconnected, Success);
    EXPECT_TRUE(d.transportStopped());
}

// The simulated bridge, waiting for acknowledgements as a real one does: its room for a
// busy machine is left out, and a refused message is the one whose waits are checked.
class RealBridgeWait : public ftdisim::SimBackend {
public:
    std::chrono::milliseconds acknowledgementWait(FT_HANDLE handle, uint16_t hostType,
                                                  std::chrono::milliseconds deviceDeadline) override {
        return FtdiBackend::acknowledgementWait(handle, hostType, deviceDeadline);
    }
};

TEST(RealBridgeTransport, ARefusedMessageFailsAfterTenOfTheDevicesDeadlines) {
    // Ten sends 50 ms apart: half a second before the caller hears of it, where twenty
    // seconds would stall the program at every refusal of a real amplifier.
    BoundedParts<TransportPartsOn<RealBridgeWait>> parts;
    ASSERT_EQ(parts->d.openAndStart(), Success);
    parts->amp.dropAllAcks(true);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(parts->d.manageOutgoingMessageLife(MsgSamplingRate, {1}, 1), ErrorSendMessageFailed);
    const auto took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(took, 10 * 50);
    // A busy machine's room, still well short of ten waits of two seconds.
    EXPECT_LT(took, 8000);
    EXPECT_TRUE(parts->amp.waitForMessages(MsgSamplingRate, 10, 30000ms));
}

TEST(TransportLifecycle, NeverConnectedMakesNoFtdiCall) {
    ftdisim::SimBackend sim;
    ftdisim::BackendGuard guard{sim};
    { TransportDispatcher d; }
    for (size_t c = 0; c < ftdisim::CallKinds; c++) {
        EXPECT_EQ(sim.calls(static_cast<ftdisim::Call>(c)), 0u);
    }
}

TEST(TransportLifecycle, ShortWritesAreRetried) {
    BoundedParts<TransportParts> parts;
    ASSERT_EQ(parts->d.openAndStart(), Success);
    parts->sim.shortWriteNext(2, 5);
    EXPECT_EQ(parts->d.manageOutgoingMessageLife(MsgPing, {}, 0), Success);
    EXPECT_EQ(parts->amp.messageCount(MsgPing), 1u) << "the frame was written whole once";
    EXPECT_GE(parts->sim.settings("TEST0001B").txPurges, 2u);
    ASSERT_TRUE(parts.end());
    EXPECT_EQ(parts->disconnected, Success);
}

} // namespace
