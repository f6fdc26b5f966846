/*
 * Drives the scripted amplifier from the host side through the FT_ calls. The fixture adds device
 * SIM1 and opens serial SIM1B. It writes host frames built with the family framing, numbered from
 * 40, and polls device frames back through a FrameParser. Received frames pile up in the frames
 * member, so the count given to receive is a running total. The tests check the amplifier's
 * host-message log, its acknowledgement counters, its scripted rules for dropping, delaying and
 * counting acknowledgements, its injected corrupted frames and its data stream. amp is declared
 * after sim and guard, so it is built after them and destroyed before them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "ftdiapi.h"
#include "ftdisimbackend.h"
#include "scriptedamplifier.h"
#include "wireframe.h"

using namespace dvkCommLib;
using namespace std::chrono_literals;

namespace {

class ScriptedAmplifierTest : public ::testing::Test {
protected:
    void SetUp() override {
        sim.addDevice({"SIM1", "AB", {}});
        ASSERT_EQ(FT_OpenEx(const_cast<char*>("SIM1B"), FT_OPEN_BY_SERIAL_NUMBER, &handle), FT_OK);
    }
    void TearDown() override { EXPECT_EQ(FT_Close(handle), FT_OK); }

    void send(uint16_t type, const std::vector<uint16_t>& payload = {}) {
        // hostId++ numbers host frames from 40, so the second frame of a test has id 41.
        std::vector<uint8_t> frame = buildFrame(ftdisim::familyFraming(), hostId++, type, payload);
        uint32_t written = 0;
        ASSERT_EQ(FT_Write(handle, frame.data(), static_cast<uint32_t>(frame.size()), &written), FT_OK);
        ASSERT_EQ(written, frame.size());
    }

    // Reads through the FT_ calls until `count` device frames arrived or `timeout` passed.
    std::vector<ftdisim::ParsedFrame> receive(size_t count, std::chrono::milliseconds timeout = 30000ms) {
        auto deadline = std::chrono::steady_clock::now() + timeout;
        while (frames.size() < count && std::chrono::steady_clock::now() < deadline) {
            uint32_t queued = 0;
            uint8_t bytes[512];
            uint32_t got = 0;
            // Polls every millisecond when nothing is queued or a call fails, and reads at most
            // 512 bytes at a time.
            if (FT_GetQueueStatus(handle, &queued) != FT_OK || queued == 0 ||
                FT_Read(handle, bytes, queued < sizeof(bytes) ? queued : sizeof(bytes), &got) != FT_OK) {
                std::this_thread::sleep_for(1ms);
                continue;
            }
            // The parser keeps a partial frame between reads, so frames split across reads are
            // still parsed.
            parser.feed(bytes, got, [this](const ftdisim::ParsedFrame& f) { frames.push_back(f); });
        }
        return frames;
    }

    ftdisim::SimBackend sim;
    ftdisim::BackendGuard guard{sim};
    FT_HANDLE handle = nullptr;
    ftdisim::ScriptedAmplifier amp{sim, "SIM1B"};
    ftdisim::FrameParser parser{ftdisim::familyFraming()};
    std::vector<ftdisim::ParsedFrame> frames;
    uint16_t hostId = 40;
};

// The reset is answered with MsgDevFpgaResetDone rather than an acknowledgement: only the ping's
// acknowledgement is counted, and the log keeps both host messages in the order sent.
TEST_F(ScriptedAmplifierTest, AcknowledgesAPingAndAnswersTheFpgaReset) {
    send(MsgFpgaReset);
    send(MsgPing);
    ASSERT_TRUE(amp.waitForMessages(MsgPing, 1, 30000ms));
    std::vector<ftdisim::ParsedFrame> got = receive(2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].type, MsgDevFpgaResetDone);
    EXPECT_EQ(got[1].type, MsgDevAck);
    EXPECT_NE(got[0].id, got[1].id);

    std::vector<ftdisim::HostMessage> log = amp.messages();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].type, MsgFpgaReset);
    EXPECT_EQ(log[1].id, 41);
    EXPECT_EQ(amp.acksSent(), 1u);
}

// The first two pings go unanswered and the third is acknowledged. dropAllAcks then suppresses the
// sampling-rate acknowledgement, and a rule without acknowledgement keeps the fourth ping silent
// after dropping is switched off.
TEST_F(ScriptedAmplifierTest, DropsAcksAsScripted) {
    amp.dropNextAcks(2);
    for (int i = 0; i < 3; i++) {
        send(MsgPing);
    }
    send(MsgAck, {7}); // not an acknowledged type: never answered
    ASSERT_TRUE(amp.waitForMessages(4, 30000ms));
    // This is the first read, so the one frame counted is the third ping's acknowledgement.
    EXPECT_EQ(receive(1).size(), 1u);
    EXPECT_EQ(amp.acksSent(), 1u);

    amp.dropAllAcks(true);
    send(MsgSamplingRate, {3});
    ASSERT_TRUE(amp.waitForMessages(MsgSamplingRate, 1, 30000ms));
    EXPECT_EQ(amp.acksSent(), 1u);

    amp.setRule(MsgPing, ftdisim::HostRule{false, {}});
    amp.dropAllAcks(false);
    send(MsgPing);
    ASSERT_TRUE(amp.waitForMessages(MsgPing, 4, 30000ms));
    EXPECT_EQ(amp.acksSent(), 1u) << "the rule keeps the ping unanswered";
}

// Six tries, acknowledged on every third, give acknowledgements on tries 3 and 6.
TEST_F(ScriptedAmplifierTest, AcknowledgesOnlyTheKthTry) {
    amp.ackAfterTries(MsgSwitchCtrl, 3);
    for (int round = 0; round < 2; round++) {
        for (int i = 0; i < 3; i++) {
            send(MsgSwitchCtrl, {1, 2});
        }
    }
    ASSERT_TRUE(amp.waitForMessages(MsgSwitchCtrl, 6, 30000ms));
    EXPECT_EQ(amp.acksSent(), 2u) << "the count starts again after each acknowledgement";
    EXPECT_EQ(receive(2).size(), 2u);
}

// The acknowledgement is delayed by 300 ms, so it is queued only after the write returns, and the
// receive waits it out.
TEST_F(ScriptedAmplifierTest, DelaysAcksOnItsWorker) {
    amp.setAckDelay(300ms);
    auto sent = std::chrono::steady_clock::now();
    send(MsgPing);
    EXPECT_EQ(sim.pendingReceive("SIM1B"), 0u) << "nothing is answered inside the write";
    ASSERT_EQ(receive(1).size(), 1u);
    EXPECT_GE(std::chrono::steady_clock::now() - sent, 300ms);
}

// Both corrupted tail frames reach the host but fail the parser's CRC checks, leaving the ping,
// whose id injectDevicePing returns, as the only frame.
TEST_F(ScriptedAmplifierTest, CorruptedFramesAreRejectedByAParser) {
    amp.injectCorruptedFrame(MsgDevProtocolTail, {5}, ftdisim::Corruption::HeaderCrc);
    amp.injectCorruptedFrame(MsgDevProtocolTail, {5}, ftdisim::Corruption::PayloadCrc);
    uint16_t id = amp.injectDevicePing();
    std::vector<ftdisim::ParsedFrame> got = receive(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].type, MsgDevPing);
    EXPECT_EQ(got[0].id, id);
    EXPECT_EQ(parser.rejectedFrames(), 2u);
}

// 2 channels × 3 time points give 6 codes a frame. With 2 index words and the count word the
// payload is 9 words, and the count word is 2 + 6 = 8.
TEST_F(ScriptedAmplifierTest, StreamsDataFramesWithIndexCodesAndCountWord) {
    ftdisim::DataStreamConfig config;
    config.channels = 2;
    config.timePointsPerFrame = 3;
    config.timePointsPerSecond = 30000.0;
    config.frameLimit = 4;
    amp.startDataStream(config);
    std::vector<ftdisim::ParsedFrame> got = receive(4);
    ASSERT_EQ(got.size(), 4u);
    uint16_t code = 0;
    for (size_t f = 0; f < got.size(); f++) {
        const std::vector<uint16_t>& p = got[f].payload;
        ASSERT_EQ(got[f].type, MsgDevData);
        ASSERT_EQ(p.size(), 9u);
        // The first time point is split into a low word p[0] and a high word p[1], and it advances
        // by 3 each frame.
        EXPECT_EQ(p[0] | (p[1] << 16), static_cast<int>(3 * f)) << "first time point";
        for (size_t w = 2; w < 8; w++) {
            // Codes run on across frames: frame 0 carries 0 to 5, frame 1 carries 6 to 11.
            EXPECT_EQ(p[w], code++);
        }
        EXPECT_EQ(p[8], 8u) << "count word: index words plus codes";
    }
    amp.stopDataStream();
    // frameLimit ends the stream after 4 frames.
    EXPECT_EQ(amp.dataFramesSent(), 4u);
}

} // namespace
