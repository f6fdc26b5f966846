// The single-channel demo device: no USB, protocols streamed in real time into
// the receive ring and decoded as a real device's data.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "commlib.h"
#include "support/demodevicetest.h"
#include "wireframe.h"

using namespace dvkCommLib;
using Messages = QueuedMessages;

namespace {

// Prefix passed with the "A" unit whenever pA builds a current measurement.
const int32_t Pico = 1;

Measurement pA(double i) {
    return Measurement{i, Pico, "A"};
}

// The fixture holds a single-channel probe d. voltageStep, decodeToTail, waitQueued and hasTail
// come from DemoDeviceTest.
class FakeDravikTest : public DemoDeviceTest<FakeDravikProbe> {};

TEST(FakeDravikFrontEnd, ConnectsByDemoNameWithoutAnyUsbCall) {
    expectConnectsWithoutUsb("Dravik Demo", "DravikRowan", [](CommLib& lib) {
        // Once the demo has connected, a second connect by the same name is refused.
        EXPECT_EQ(lib.connect("Dravik Demo"), ErrorDeviceAlreadyConnected);
    });
}

TEST(FakeDravikCapabilities, DemoTablesOverTheRowanBoard) {
    FakeDravikProbe d;
    std::vector<Measurement> nominal, real;
    ASSERT_EQ(d.getSamplingRates(nominal), Success);
    ASSERT_EQ(d.getRealSamplingRates(real), Success);
    // Both tables hold four rates. The real ones run from 1.25 to 20.0 in the unit the table
    // reports.
    ASSERT_EQ(nominal.size(), 4u);
    ASSERT_EQ(real.size(), 4u);
    EXPECT_DOUBLE_EQ(real[0].value, 1.25);
    EXPECT_DOUBLE_EQ(real[3].value, 20.0);
    unsigned int items = 0;
    EXPECT_EQ(d.getMaxProtocolItems(items), Success);
    EXPECT_EQ(items, 1000000u);
    EXPECT_EQ(d.hasProtocolSin(), Success);
    EXPECT_EQ(d.hasVoltageHoldTuner(), Success);
    EXPECT_EQ(d.hasCurrentHoldTuner(), Success);
    // 7 is a sentinel: the call has to overwrite it with zero.
    unsigned short leds = 7;
    EXPECT_EQ(d.getLedsNumber(leds), Success);
    EXPECT_EQ(leds, 0);
}

TEST_F(FakeDravikTest, StepStreamsTenMillisecondBlocksOfTheStep) {
    voltageStep(5, 50.0, 25.0);
    ASSERT_TRUE(d.waitQueued(hasTail));
    Messages q = d.queued();
    // One header, three data blocks of 10, 10 and 5 ms, and one tail for the 25 ms step.
    ASSERT_EQ(q.size(), 5u);
    EXPECT_EQ(q[0].type, MsgDevProtocolHeader);
    // The header's first word is the protocol id given to voltageStep.
    EXPECT_EQ(q[0].words, (std::vector<uint16_t>{5, 0, 0, 0}));
    const size_t expectedWords[] = {202, 202, 102}; // 100, 100 and 50 samples
    for (size_t k = 0; k < 3; k++) {
        EXPECT_EQ(q[1 + k].type, MsgDevData);
        EXPECT_EQ(q[1 + k].words.size(), expectedWords[k]);
        // Each block starts with two zero words. The rest alternate voltage and current codes per
        // sample, so 202 words carry 100 samples.
        EXPECT_EQ(q[1 + k].words[0], 0);
        EXPECT_EQ(q[1 + k].words[1], 0);
    }
    EXPECT_EQ(q[4].type, MsgDevProtocolTail);
    EXPECT_EQ(q[4].words, (std::vector<uint16_t>{5}));

    std::vector<double> values = decodeToTail();
    // 250 samples times (voltage, current) gives 500 values.
    ASSERT_EQ(values.size(), 500u);
    // Even indices hold voltages and odd indices hold currents.
    for (size_t k = 0; k < values.size(); k += 2) {
        EXPECT_NEAR(values[k], 50.0, 0.034) << k;    // mV, one code step
        EXPECT_NEAR(values[k + 1], 1.0, 0.0001) << k; // nA: 50 mV / 50 MOhm
    }
}

TEST_F(FakeDravikTest, HoldingVoltageAddsItsCurrentButNotItsVoltageWords) {
    voltageStep(1, 50.0, 10.0);
    ASSERT_TRUE(d.waitQueued(hasTail));
    // words[2] is the first voltage code of the plain step's first block.
    const uint16_t plainVoltageWord = d.queued()[1].words[2];
    decodeToTail();

    // A 20 mV hold on channel 0 before the second step. The raw voltage code has to match the
    // plain step's, while the decoded values shift.
    ASSERT_EQ(d.setVoltageHoldTuner(0, mV(20.0)), Success);
    voltageStep(2, 50.0, 10.0);
    ASSERT_TRUE(d.waitQueued(hasTail));
    EXPECT_EQ(d.queued()[1].words[2], plainVoltageWord);
    std::vector<double> values = decodeToTail();
    // A 10 ms step gives 100 samples, so 200 values.
    ASSERT_EQ(values.size(), 200u);
    EXPECT_NEAR(values[0], 70.0, 0.034);  // the decoding adds the holding voltage
    EXPECT_NEAR(values[1], 1.4, 0.0001); // (50 + 20) mV / 50 MOhm
}

TEST_F(FakeDravikTest, TwoSweepsStepTheLevelAndEndWithOneTail) {
    // Level 20 mV for 10 ms, two sweeps. The fifth argument, 10 mV, is the per-sweep rise that
    // codesPerStep checks.
    voltageStep(3, 20.0, 10.0, 2, 10.0);
    ASSERT_TRUE(d.waitQueued(hasTail));
    // The extra 40 ms lets anything queued after the tail arrive before the queue is read, so the
    // count of five also proves nothing follows.
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    Messages q = d.queued();
    // Header, block, header, block, tail. Each sweep gets its own header, whose last word counts
    // the sweep (0, then 1).
    ASSERT_EQ(q.size(), 5u);
    EXPECT_EQ(q[0].words, (std::vector<uint16_t>{3, 0, 0, 0}));
    EXPECT_EQ(q[2].words, (std::vector<uint16_t>{3, 0, 0, 1}));
    EXPECT_EQ(countOf(q, MsgDevProtocolTail), 1u);
    // 10 mV at 0.0335693359375 mV per code is about 297.9 codes.
    const double codesPerStep = 10.0 / 0.0335693359375;
    // The first voltage codes of the two sweeps' blocks must differ by that amount, within one
    // code.
    EXPECT_NEAR(q[3].words[2] - q[1].words[2], codesPerStep, 1.0);
}

TEST_F(FakeDravikTest, NewProtocolReplacesTheRunningOneTailFirst) {
    // A 1000 ms step, so protocol 1 is still running when protocol 2 arrives after two blocks.
    voltageStep(1, 10.0, 1000.0);
    ASSERT_TRUE(d.waitQueued([](const Messages& q) { return countOf(q, MsgDevData) >= 2; }));
    voltageStep(2, 20.0, 10.0);
    ASSERT_TRUE(d.waitQueued([](const Messages& q) { return countOf(q, MsgDevProtocolTail) >= 2; }));
    Messages q = d.queued();
    size_t firstTail = 0;
    // There is no bounds check here. The wait above guarantees two tails are queued.
    while (q[firstTail].type != MsgDevProtocolTail) {
        firstTail++;
    }
    // Protocol 1 is closed by its own tail before protocol 2's header, so none of its blocks
    // follow that header.
    EXPECT_EQ(q[firstTail].words[0], 1);
    ASSERT_LT(firstTail + 3, q.size());
    EXPECT_EQ(q[firstTail + 1].type, MsgDevProtocolHeader);
    EXPECT_EQ(q[firstTail + 1].words[0], 2);
    EXPECT_EQ(q[firstTail + 2].type, MsgDevData);
    EXPECT_EQ(q[firstTail + 3].type, MsgDevProtocolTail);
    EXPECT_EQ(q[firstTail + 3].words[0], 2);
}

TEST_F(FakeDravikTest, ResetStopsTheProtocolWithoutTail) {
    voltageStep(1, 10.0, 1000.0);
    ASSERT_TRUE(d.waitQueued([](const Messages& q) { return countOf(q, MsgDevData) >= 2; }));
    ASSERT_EQ(d.resetFpga(), Success);
    // Well over one 10 ms block, so any block or tail wrongly produced after the reset would be
    // queued by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    Messages q = d.queued();
    size_t reset = 0;
    while (reset < q.size() && q[reset].type != MsgDevFpgaResetDone) {
        reset++;
    }
    ASSERT_LT(reset, q.size());
    EXPECT_TRUE(q[reset].words.empty());
    // Only the block already being produced when the reset arrived may follow the reset message.
    EXPECT_LE(q.size() - reset - 1, 1u) << "at most the block under way follows";
    EXPECT_EQ(countOf(q, MsgDevProtocolTail), 0u);

    RxOutput_t out;
    bool resetDecoded = false;
    // Reads no more messages than were queued, stopping at the reset message. Decoding must yield
    // it with Success.
    for (size_t k = 0; k < q.size() && !resetDecoded; k++) {
        resetDecoded = d.getNextMessage(out) == Success && out.msgTypeId == MsgDevFpgaResetDone;
    }
    EXPECT_TRUE(resetDecoded);
}

TEST_F(FakeDravikTest, OffsetAnswerOnlyForAnExistingChannel) {
    // A single-channel device accepts only channel 0. The rejected call must queue nothing.
    EXPECT_EQ(d.digitalOffsetCompensation(1), ErrorValueOutOfRange);
    EXPECT_TRUE(d.queued().empty());

    ASSERT_EQ(d.digitalOffsetCompensation(0), Success);
    Messages q = d.queued();
    ASSERT_EQ(q.size(), 1u);
    // The answer's words are the channel index and the offset code.
    EXPECT_EQ(q[0].words, (std::vector<uint16_t>{0, 33161}));
    RxOutput_t out;
    ASSERT_EQ(d.getNextMessage(out), Success);
    EXPECT_EQ(out.msgTypeId, MsgDevDigitalOffsetComp);
    EXPECT_EQ(out.channelIdx, 0);
    // (33161 − 32768) × 0.0335693359375 mV = 13.1927490234375, compared exactly.
    EXPECT_EQ(out.data[0], 13.1927490234375);
}

TEST_F(FakeDravikTest, CurrentClampDrivesTheMembrane) {
    ASSERT_EQ(d.setChannelsSources(1, 1), Success);
    ASSERT_EQ(d.setCurrentProtocolStructure(4, 1, 1, pA(0.0)), Success);
    // A 100 pA step lasting 300 ms under protocol 4, one sweep.
    ASSERT_EQ(d.currStepTimeStep(pA(100.0), pA(0.0), ms(300.0), ms(0.0), 0, 0, 1, 0), Success);
    std::vector<double> values = decodeToTail();
    // 300 ms at 100 samples per 10 ms block is 3000 time points, so 6000 values.
    ASSERT_EQ(values.size(), 6000u);
    // The last time point is at the end of the step.
    EXPECT_NEAR(values[values.size() - 2], 19.9, 0.1); // mV, held depolarised
    EXPECT_NEAR(values[values.size() - 1], 100.0, 0.17); // pA, one code step
}

TEST_F(FakeDravikTest, WriterWaitsForWordRoomAndGivesUpOnStop) {
    // Counts the data blocks queued so far.
    auto dataCount = [this] { return countOf(d.queued(), MsgDevData); };
    voltageStep(1, 10.0, 1000.0);
    ASSERT_TRUE(d.waitQueued([](const Messages& q) { return countOf(q, MsgDevData) >= 1; }));

    // Fewer free words than a block holds: no block may be queued over unread words.
    d.limitWordRoom(100);
    // Taken after the limit is set. Over the next 60 ms several 10 ms blocks would be due, yet a
    // 202-word block cannot fit in 100 words.
    const size_t blocked = dataCount();
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(dataCount(), blocked);

    d.releaseWordRoom();
    // Releasing the room must let the stalled generator queue its next block.
    ASSERT_TRUE(d.waitQueued([blocked](const Messages& q) { return countOf(q, MsgDevData) > blocked; }));

    // Waiting for room again: disconnect ends the wait.
    d.limitWordRoom(100);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    // Disconnect runs on another thread, so a hang shows up as the future timing out instead of
    // blocking the test.
    auto stopped = std::async(std::launch::async, [this] { return d.disconnect(); });
    ASSERT_EQ(stopped.wait_for(std::chrono::seconds(3)), std::future_status::ready);
    EXPECT_EQ(stopped.get(), Success);
    // Disconnect must not return before the generator thread has left its wait and been joined.
    EXPECT_TRUE(d.allThreadsJoined());
}

// Nobody drains the ring: the generator waits for room, and must not hold back the
// acknowledgements of setting commands meanwhile.
TEST_F(FakeDravikTest, SettingsAreAcknowledgedWhileTheGeneratorWaitsForRoom) {
    voltageStep(1, 10.0, 1000.0);
    ASSERT_TRUE(d.waitQueued([](const Messages& q) { return countOf(q, MsgDevData) >= 1; }));
    // No free words at all. waitForRoomWaiter returns once the generator is blocked waiting for
    // room, so the settings below are issued while it waits.
    d.limitWordRoom(0);
    ASSERT_TRUE(d.waitForRoomWaiter());

    // Each setting returns Success only if its acknowledgement arrives while the generator is
    // still stalled.
    EXPECT_EQ(d.setSamplingRate(1), Success);
    EXPECT_EQ(d.setVCCurrentRange(0), Success);
    EXPECT_EQ(d.setVoltageProtocolStructure(2, 1, 1, mV(0.0)), Success);

    // Taken before the release, so the wait below proves that the stalled stream resumes.
    const size_t blocked = countOf(d.queued(), MsgDevData);
    d.releaseWordRoom();
    EXPECT_TRUE(d.waitQueued([blocked](const Messages& q) { return countOf(q, MsgDevData) > blocked; }));
}

// A busy machine runs the demo's threads late: here its acknowledgement waits for a lock held
// four times the device's deadline. The command still goes out once, not once per deadline.
TEST_F(FakeDravikTest, AnAcknowledgementLateOnlyForABusyMachineIsWaitedFor) {
    const uint16_t before = d.sentMessages();
    // Fulfilled once the busy thread holds the generator lock, so the command below is issued
    // while the lock is held.
    std::promise<void> held;
    std::thread busy([&] {
        std::lock_guard<std::mutex> lock(d.generatorLock());
        held.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(4 * AckWaitMs));
    });
    held.get_future().wait();
    EXPECT_EQ(d.setVoltageProtocolStructure(2, 1, 1, mV(0.0)), Success);
    busy.join();
    // Exactly one message was sent: the command was not repeated after each expired deadline.
    EXPECT_EQ(d.sentMessages() - before, 1);
}

TEST_F(FakeDravikTest, DisconnectJoinsEveryThreadAndWakesTheReader) {
    std::promise<ErrorCodes_t> read;
    // Polls until it gets something other than no-data, so the reader is inside getNextMessage
    // when disconnect happens.
    std::thread reader([&] {
        RxOutput_t out;
        ErrorCodes_t r;
        do {
            r = d.getNextMessage(out);
        } while (r == WarningNoDataAvailable);
        read.set_value(r);
    });
    // Gives the reader time to enter its polling loop before the disconnect.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(d.disconnect(), Success);
    EXPECT_TRUE(d.allThreadsJoined());
    auto result = read.get_future();
    ASSERT_EQ(result.wait_for(std::chrono::seconds(3)), std::future_status::ready);
    // The woken reader reports not connected rather than staying in its loop.
    EXPECT_EQ(result.get(), ErrorDeviceNotConnected);
    reader.join();
    RxOutput_t out;
    // After disconnect, both reading and a second disconnect report not connected.
    EXPECT_EQ(d.getNextMessage(out), ErrorDeviceNotConnected);
    EXPECT_EQ(d.disconnect(), ErrorDeviceNotConnected);
}

// The generator computes blocks while other threads change what it reads; run in
// a -DMORVANE_TSAN=ON build as well, where an unguarded parameter is a reported race. The
// changes start once the stream has begun, and the stream goes on after them.
TEST_F(FakeDravikTest, SettingsChangeWhileTheGeneratorStreams) {
    ASSERT_EQ(d.setCurrentProtocolStructure(1, 1, 1, pA(0.0)), Success);
    // An endless sine current: it keeps the generator streaming for the whole test.
    ASSERT_EQ(d.currSin(pA(0.0), pA(50.0), Measurement{20.0, 5, "Hz"}, 0, 0, 0, 0), Success);
    std::mutex mutex;
    std::condition_variable counted;
    int blocks = 0;
    bool stop = false;
    // Drains the ring so the generator never waits for room, and counts data blocks. The stop flag
    // is read under the mutex on each pass.
    std::thread producer([&] {
        RxOutput_t out;
        for (;;) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (stop) {
                    return;
                }
            }
            // getNextMessage is called without the mutex held, so the main thread's waits never
            // block on the reader.
            if (d.getNextMessage(out) == Success && out.msgTypeId == MsgDevData) {
                std::lock_guard<std::mutex> lock(mutex);
                blocks++;
                counted.notify_all();
            }
        }
    });
    // The endless sine streams a block every few milliseconds; a busy machine may take longer.
    const auto blocksReach = [&](int count) {
        // Waits up to 20 s for the count to reach count. It returns false on timeout, which fails
        // the expectation.
        std::unique_lock<std::mutex> lock(mutex);
        return counted.wait_for(lock, std::chrono::seconds(20), [&] { return blocks >= count; });
    };
    EXPECT_TRUE(blocksReach(1)) << "the stream began";
    // Twelve rounds cycle the rate and VC range through 0..3, the CC range through 0..1, and the
    // holds through 0..11, all while blocks are being generated.
    for (int i = 0; i < 12; i++) {
        EXPECT_EQ(d.setSamplingRate(static_cast<uint16_t>(i % 4)), Success);
        EXPECT_EQ(d.setVCCurrentRange(static_cast<uint16_t>(i % 4)), Success);
        EXPECT_EQ(d.setCCCurrentRange(static_cast<uint16_t>(i % 2)), Success);
        // (i / 2) % 2 changes the second source every two rounds, so rounds 0..3 cover all four
        // source pairs.
        EXPECT_EQ(d.setChannelsSources(static_cast<int16_t>(i % 2), static_cast<int16_t>((i / 2) % 2)), Success);
        EXPECT_EQ(d.setVoltageHoldTuner(0, mV(i)), Success);
        EXPECT_EQ(d.setCurrentHoldTuner(0, pA(i)), Success);
    }
    int before = 0;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Count after the changes: at least one more block must follow.
        before = blocks;
    }
    EXPECT_TRUE(blocksReach(before + 1)) << "the stream goes on after the changes";
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Set under the mutex, so the producer sees it at its next check and returns.
        stop = true;
    }
    producer.join();
}

} // namespace

namespace {

TEST(FakeDravikRates, BlocksHoldTheRoundedHundredthOfTheRate) {
    struct Case {
        int rateIdx; // -1: the rate the board starts with, 1.220703125 kHz
        std::vector<size_t> samples;
    };
    // 20 ms steps: 24.4 samples at the starting rate, 25 at 1.25 kHz.
    const Case cases[] = {{-1, {12, 12}}, {0, {13, 12}}};
    for (const Case& c : cases) {
        // A fresh probe per case, so each starts at the board's starting rate unless the case sets
        // one.
        FakeDravikProbe d;
        ASSERT_EQ(d.connect(nullptr), Success);
        if (c.rateIdx >= 0) {
            ASSERT_EQ(d.setSamplingRate(static_cast<uint16_t>(c.rateIdx)), Success);
        }
        ASSERT_EQ(d.setVoltageProtocolStructure(1, 1, 1, mV(0.0)), Success);
        ASSERT_EQ(d.voltStepTimeStep(mV(10.0), mV(0.0), ms(20.0), ms(0.0), 0, 0, 1, 0), Success);
        ASSERT_TRUE(d.waitQueued(hasTail));
        std::vector<size_t> samples;
        for (const auto& m : d.queued()) {
            if (m.type == MsgDevData) {
                // A block's sample count is its word count minus the two leading words, halved.
                samples.push_back((m.words.size() - 2) / 2);
            }
        }
        // At the starting rate, 12.2 samples per 10 ms block rounds to 12, giving 12 and 12. At
        // 1.25 kHz, 12.5 rounds up to 13, and the blocks hold 13 and 12 of the 25 samples.
        EXPECT_EQ(samples, c.samples) << c.rateIdx;
    }
}

} // namespace
