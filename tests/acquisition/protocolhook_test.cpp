// Chunk reading through a hook: the answer codes and whether they repeat, ids across the
// wrap, overruns of small rings, bounded answers and wakes.
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "protocolhook.h"
#include "samplerings.h"
#include "scriptedsource.h"

namespace {

// One expected getDataChunk call: the item, rep and sweep asked for, the code it must return and
// the whole contents the chunk must hold afterwards, where an empty list means the call delivered
// nothing new.
struct Call {
    int item, rep, sweep;
    int code;
    std::vector<double> values;
};

// The script is played in full before the hook is made, so every read sees finished rings; calls
// run in order on one hook and one chunk.
struct HookCase {
    std::string name;
    std::vector<ScriptMessage> script;
    unsigned int protocolId;
    std::vector<Call> calls;
};

// Copies the chunk so EXPECT_EQ can compare it directly with the brace lists in Call.
std::vector<double> asVector(const QVector<double>& chunk) {
    return std::vector<double>(chunk.begin(), chunk.end());
}

// Most cases end by asking again after a final code: the same code must come back with an empty
// chunk. HookOlderProtocol is answered once, after which the next read carries on to the newer
// data, here {3, 4} and HookProtocolEnded.
TEST(ProtocolHook, CodesOneTwoFourFiveRepeatAndThreeStepsOver) {
    const std::vector<HookCase> cases = {
        {"next tuple, then the end marker",
         {header(7), data({1, 2}), header(7, 1), data({3, 4}), data({5, 6}), tail(7)},
         7,
         {{0, 0, 0, HookNextTuple, {1, 2}},
          {0, 0, 0, HookNextTuple, {}},
          {1, 0, 0, HookProtocolEnded, {3, 4, 5, 6}},
          {1, 0, 0, HookProtocolEnded, {}}}},
        {"an empty descriptor is read past",
         {header(7), data({}), data({1, 2}), tail(7)},
         7,
         {{0, 0, 0, HookProtocolEnded, {1, 2}}}},
        {"a newer protocol",
         {header(7), data({1, 2}), header(8), data({3, 4})},
         7,
         {{0, 0, 0, HookNewerProtocol, {1, 2}}, {0, 0, 0, HookNewerProtocol, {}}}},
        {"the id after the wrap is newer",
         {header(0xFFFF), data({1, 2}), header(0), data({3, 4})},
         0xFFFF,
         {{0, 0, 0, HookNewerProtocol, {1, 2}}, {0, 0, 0, HookNewerProtocol, {}}}},
        {"a stale end of an older protocol is stepped over once",
         {header(8), data({1, 2}), tail(7), header(8), data({3, 4}), tail(8)},
         8,
         {{0, 0, 0, HookOlderProtocol, {1, 2}}, {0, 0, 0, HookProtocolEnded, {3, 4}}}},
        {"reset done ends the protocol for its readers",
         {header(9), data({1, 2}), resetDone()},
         9,
         {{0, 0, 0, HookProtocolEnded, {1, 2}}, {0, 0, 0, HookProtocolEnded, {}}}},
    };
    for (const HookCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedProducer run;
        run.runToEnd(c.script);
        // The hook is owned here; a null result stops the case before any read.
        std::unique_ptr<ProtocolHook> hook(run.producer.getProtocolHook(c.protocolId));
        ASSERT_NE(hook, nullptr);
        QVector<double> chunk;
        // The chunk is reused, so an expected {} after {1, 2} shows each call replaces the
        // contents rather than appending.
        for (size_t k = 0; k < c.calls.size(); k++) {
            SCOPED_TRACE(k);
            const Call& call = c.calls[k];
            EXPECT_EQ(hook->getDataChunk(chunk, call.item, call.rep, call.sweep), call.code);
            EXPECT_EQ(asVector(chunk), call.values);
        }
    }
}

// With d the hook's id and h a header's id, d counts as older when h lies ahead of d within half
// of the 16-bit range. For example, 0xFFFF before 0 is one step and counts as older. From 0,
// 0x7FFF is still ahead, but 0x8001 is behind. Equal ids are never older.
TEST(ProtocolHook, IdsAreOrderedInSixteenBitSerialArithmetic) {
    struct Order {
        unsigned int d, h;
        bool older;
    };
    for (const Order& o : {Order{5, 6, true}, Order{6, 5, false}, Order{5, 5, false}, Order{0xFFFF, 0, true},
                           Order{0, 0xFFFF, false}, Order{0xFFF0, 3, true}, Order{3, 0xFFF0, false},
                           Order{0, 0x7FFF, true}, Order{0, 0x8001, false}}) {
        EXPECT_EQ(isOlderProtocolId(o.d, o.h), o.older) << o.d << " against " << o.h;
    }
}

TEST(ProtocolHook, SmallRingsOverrunInDescriptorsAndInSamples) {
    struct Overrun {
        std::string name;
        uint32_t chunkSlots, sampleSlots;
        int blocks;
    };
    // Eight descriptor slots hold seven readable descriptors; 16 sample slots, eight blocks
    // of two values.
    for (const Overrun& o : {Overrun{"descriptors", 8, 1024, 8}, Overrun{"samples", 64, 16, 9}}) {
        SCOPED_TRACE(o.name);
        ScriptedProducer run(o.chunkSlots, o.sampleSlots);
        std::vector<ScriptMessage> script{header(1)};
        for (int k = 0; k < o.blocks; k++) {
            script.push_back(data({double(k), double(k)}));
        }
        run.runToEnd(script);
        std::unique_ptr<ProtocolHook> hook(run.producer.getProtocolHook(1));
        ASSERT_NE(hook, nullptr);
        // Starting with 42.0 lets the isEmpty check show that an overrun clears the buffer.
        QVector<double> chunk{42.0};
        EXPECT_EQ(hook->getDataChunk(chunk, 0, 0, 0), HookOverrun);
        EXPECT_TRUE(chunk.isEmpty());
        // An overrun is not consumed by reporting it: the second read gives the same code.
        EXPECT_EQ(hook->getDataChunk(chunk, 0, 0, 0), HookOverrun);
    }
    // Just full rings read whole: seven descriptors (six blocks and the end) in eight
    // slots, sixteen values in sixteen slots.
    for (const Overrun& o : {Overrun{"descriptors full", 8, 1024, 6}, Overrun{"samples full", 64, 16, 8}}) {
        SCOPED_TRACE(o.name);
        ScriptedProducer run(o.chunkSlots, o.sampleSlots);
        std::vector<ScriptMessage> script{header(1)};
        for (int k = 0; k < o.blocks; k++) {
            script.push_back(data({double(k), double(k)}));
        }
        // With the tail, six blocks make seven descriptors in eight slots, and eight blocks make
        // exactly sixteen values, so both read whole: 12 and 16 values.
        script.push_back(tail(1));
        run.runToEnd(script);
        std::unique_ptr<ProtocolHook> hook(run.producer.getProtocolHook(1));
        ASSERT_NE(hook, nullptr);
        QVector<double> chunk;
        EXPECT_EQ(hook->getDataChunk(chunk, 0, 0, 0), HookProtocolEnded);
        EXPECT_EQ(chunk.size(), 2 * o.blocks);
    }
}

TEST(SampleRings, SlotsCountAsOverwrittenFromTheMomentTheWriterBeginsThem) {
    // Four descriptor slots and sixteen sample slots. The first two writes fill all sixteen sample
    // slots, so values 0..7 are still intact. The seventeenth value begins slot 0 again, which
    // spoils 0..7 but leaves 8..15.
    SampleRings rings(4, 16);
    const DataChunk_t tuple;
    const double values[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    rings.writeData(tuple, values, 8);
    rings.writeData(tuple, values, 8);
    EXPECT_TRUE(rings.samplesIntact(0, 8)); // exactly one ring behind
    rings.writeData(tuple, values, 1);
    EXPECT_FALSE(rings.samplesIntact(0, 8));
    EXPECT_TRUE(rings.samplesIntact(8, 8));
    // Three descriptors published: the writer may already be filling slot 3, not slot 0.
    EXPECT_TRUE(rings.chunkIntact(0));
    // The end marker is the fourth descriptor, so the writer may now be filling slot 4, which is
    // slot 0 again; descriptor 0 is lost while 1 survives.
    rings.writeEndMarker(1);
    EXPECT_FALSE(rings.chunkIntact(0));
    EXPECT_TRUE(rings.chunkIntact(1));
    // Positions from before a reset are never read as current.
    rings.reset();
    EXPECT_FALSE(rings.chunkIntact(1));
    EXPECT_FALSE(rings.samplesIntact(8, 8));
}

// Readers wake per batch: within the notify interval only the first block wakes them; the
// rest wait for the next block after the interval, an end marker or the writer's flush.
TEST(SampleRings, BlocksWithinTheNotifyIntervalWakeReadersOnce) {
    // A one-hour interval means only the first block wakes readers by time. flushReaders counts a
    // wake only when blocks arrived since the last one. The end marker always wakes readers. So
    // the counts go 1, 1, 1, 2, 2, 2, 3.
    SampleRings rings(16, 64, std::chrono::hours(1));
    DataChunk_t tuple;
    tuple.protocolId = 1;
    const double values[2] = {1.0, 2.0};
    struct Step {
        std::function<void()> act;
        uint64_t notifications;
    };
    const std::vector<Step> steps = {
        {[&] { rings.writeData(tuple, values, 2); }, 1},
        {[&] { rings.writeData(tuple, values, 2); }, 1},
        {[&] { rings.writeData(tuple, values, 2); }, 1},
        {[&] { rings.flushReaders(); }, 2},
        {[&] { rings.flushReaders(); }, 2}, // nothing new since
        {[&] { rings.writeData(tuple, values, 2); }, 2},
        {[&] { rings.writeEndMarker(1); }, 3},
    };
    for (size_t k = 0; k < steps.size(); k++) {
        steps[k].act();
        EXPECT_EQ(rings.notifications(), steps[k].notifications) << "step " << k;
    }

    // With a zero interval, each block wakes readers, giving three wakes for three blocks.
    SampleRings everyBlock(16, 64, std::chrono::steady_clock::duration::zero());
    for (int k = 0; k < 3; k++) {
        everyBlock.writeData(tuple, values, 2);
    }
    EXPECT_EQ(everyBlock.notifications(), 3u);
}

TEST(ProtocolHook, LongTupleComesInBoundedAnswersIntoTheSameBuffer) {
    const int blocks = 40; // 40 x 4096 values: more than two answers' worth
    // 40 × 4096 = 163840 values fit in the 1 << 18 = 262144 sample slots, and 42 descriptors fit
    // in 1024 slots, so nothing is overrun. Only the answer size limits each read.
    ScriptedProducer run(1024, 1 << 18);
    std::vector<ScriptMessage> script{header(3)};
    for (int k = 0; k < blocks; k++) {
        script.push_back(data(std::vector<double>(4096, double(k))));
    }
    script.push_back(tail(3));
    run.runToEnd(script);
    std::unique_ptr<ProtocolHook> hook(run.producer.getProtocolHook(3));
    ASSERT_NE(hook, nullptr);

    QVector<double> chunk;
    std::vector<double> all;
    int code = HookCaughtUp;
    int answers = 0;
    int capacity = -1;
    // HookCaughtUp means more may follow, so reading repeats until another code comes back; the
    // cap of 100 answers keeps a looping hook from hanging the test.
    while (code == HookCaughtUp && answers < 100) {
        code = hook->getDataChunk(chunk, 0, 0, 0);
        answers++;
        EXPECT_LE(chunk.size(), ProtocolHook::MaxValuesPerCall);
        if (capacity < 0) {
            capacity = chunk.capacity();
        }
        // The capacity seen on the first answer must hold for all later ones, so the hook refills
        // the same allocation rather than growing or replacing it.
        EXPECT_EQ(chunk.capacity(), capacity) << "answer " << answers;
        all.insert(all.end(), chunk.begin(), chunk.end());
    }
    EXPECT_EQ(code, HookProtocolEnded);
    EXPECT_GE(answers, 3);
    ASSERT_EQ(all.size(), size_t(blocks) * 4096);
    // The first value of each block equals its index, which checks order and completeness at every
    // block boundary.
    for (int k = 0; k < blocks; k++) {
        EXPECT_EQ(all[size_t(k) * 4096], double(k));
    }
}

TEST(ProtocolHook, WaitingReaderReturnsEarlyWhenWoken) {
    ScriptedProducer run;
    run.runToEnd({header(4), data({1, 2})});
    std::unique_ptr<ProtocolHook> hook(run.producer.getProtocolHook(4));
    ASSERT_NE(hook, nullptr);
    QVector<double> chunk;
    ASSERT_EQ(hook->getDataChunk(chunk, 0, 0, 0), HookCaughtUp);

    // Whether the wake comes before or during the wait, the reader does not sit out 1000 ms.
    QElapsedTimer clock;
    clock.start();
    // code is written on the reader thread and read only after join, which makes the write
    // visible.
    int code = -1;
    std::thread reader([&] { code = hook->getDataChunk(chunk, 0, 0, 0); });
    // The wake may land before the reader starts waiting or while it waits. The timing check
    // passes only if both cases end the wait early.
    run.producer.wakeReaders();
    reader.join();
    EXPECT_EQ(code, HookCaughtUp);
    EXPECT_TRUE(chunk.isEmpty());
    // An early return still reports HookCaughtUp with an empty chunk, since no data was added.
    EXPECT_LT(clock.elapsed(), 500);
}

} // namespace
