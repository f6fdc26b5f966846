// The producer on a scripted source: descriptors, hook entries and signals of every message
// type, the hook table's order and eviction, and the data rate.
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "protocolhook.h"
#include "scriptedsource.h"

namespace {

// A descriptor as a test states it: the end marker's tuple is not compared.
struct Expected {
    uint16_t id;
    int item, rep, sweep;
    std::vector<double> values; // ignored for an end marker
    bool end = false;
};
Expected chunk(uint16_t id, int item, int rep, int sweep, std::vector<double> values) {
    return {id, item, rep, sweep, std::move(values), false};
}
Expected endMarker(uint16_t id) {
    return {id, 0, 0, 0, {}, true};
}

// What the producer emitted, recorded on its own thread and read after it stopped.
struct Signals {
    explicit Signals(DeviceDataProducer& p) {
        QObject::connect(&p, &DeviceDataProducer::protocolEnded, [this] { ended++; });
        QObject::connect(&p, &DeviceDataProducer::enableGuiControls,
                         [this](GlbGuiControlsDisabler_t cause) { enables.push_back(cause); });
        QObject::connect(&p, &DeviceDataProducer::frontEndSaturation,
                         [this](const QVector<int>& channels) { saturated.push_back(channels); });
        QObject::connect(&p, &DeviceDataProducer::offsetCompensated,
                         [this](unsigned short ch, double v) { offsets.emplace_back(ch, v); });
    }
    int ended = 0;
    std::vector<int> enables;
    std::vector<QVector<int>> saturated;
    std::vector<std::pair<int, double>> offsets;
};

struct Case {
    std::string name;
    std::vector<ScriptMessage> script;
    std::vector<Expected> chunks;
    std::vector<std::pair<uint16_t, uint64_t>> hooks; // protocol id, first descriptor
    int ended = 0;
    std::vector<int> enables = {};
    std::vector<QVector<int>> saturated = {};
    std::vector<std::pair<int, double>> offsets = {};
};

TEST(DeviceDataProducer, EveryMessageTypeGivesItsDescriptorsHookEntriesAndSignals) {
    const std::vector<Case> cases = {
        {"data in a protocol",
         {header(5, 1, 2, 3), data({1, 2, 3, 4}), data({5, 6})},
         {chunk(5, 1, 2, 3, {1, 2, 3, 4}), chunk(5, 1, 2, 3, {5, 6})},
         {{5, 0}}},
        {"the same id moves only the tuple",
         {header(5), data({1, 2}), header(5, 1), data({3, 4})},
         {chunk(5, 0, 0, 0, {1, 2}), chunk(5, 1, 0, 0, {3, 4})},
         {{5, 0}}},
        {"a new id while open starts a protocol without an end marker",
         {header(5), data({1, 2}), header(6), data({3, 4})},
         {chunk(5, 0, 0, 0, {1, 2}), chunk(6, 0, 0, 0, {3, 4})},
         {{5, 0}, {6, 1}}},
        {"data out of a protocol is dropped",
         {data({9, 9}), header(5), data({1, 2}), tail(5), data({9, 9})},
         {chunk(5, 0, 0, 0, {1, 2}), endMarker(5)},
         {{5, 0}},
         1},
        {"a zero-length block gives an empty descriptor",
         {header(5), data({}), data({1, 2})},
         {chunk(5, 0, 0, 0, {}), chunk(5, 0, 0, 0, {1, 2})},
         {{5, 0}}},
        {"an end without an open protocol still marks and signals",
         {tail(9)},
         {endMarker(9)},
         {},
         1},
        {"an end takes its id from the end message",
         {header(5), data({1, 2}), tail(4)},
         {chunk(5, 0, 0, 0, {1, 2}), endMarker(4)},
         {{5, 0}},
         1},
        {"reset done ends the open protocol",
         {header(7), data({1, 2}), resetDone(), data({9, 9})},
         {chunk(7, 0, 0, 0, {1, 2}), endMarker(7)},
         {{7, 0}},
         0,
         {DisablerFwReset}},
        {"reset done before any header marks protocol 0",
         {resetDone()},
         {endMarker(0)},
         {},
         0,
         {DisablerFwReset}},
        {"a header after an end opens a new entry of the same id",
         {header(5), tail(5), header(5), data({1, 2})},
         {endMarker(5), chunk(5, 0, 0, 0, {1, 2})},
         {{5, 0}},
         1},
        // Five channels (three current, two voltage): bit 5 and word 1 lie beyond them.
        {"saturation bits beyond the channel count are ignored",
         {saturation({0b111001, 0x0001}), saturation({0b100000, 0x8000})},
         {},
         {},
         0,
         {},
         {QVector<int>{0, 3, 4}}},
        {"offset result",
         {offsetResult(2, -1.5)},
         {},
         {},
         0,
         {},
         {},
         {{2, -1.5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedProducer run(1024, 1 << 16, 3, 2);
        Signals seen(run.producer);
        run.runToEnd(c.script);

        ASSERT_EQ(run.rings.chunksWritten(), c.chunks.size());
        for (size_t k = 0; k < c.chunks.size(); k++) {
            SCOPED_TRACE(k);
            const DataChunk_t d = run.rings.loadChunk(k);
            const Expected& e = c.chunks[k];
            EXPECT_EQ(d.protocolId, e.id);
            if (e.end) {
                EXPECT_EQ(d.samplesNum, EndMarkerSamplesNum);
                continue;
            }
            EXPECT_EQ(d.itemIdx, e.item);
            EXPECT_EQ(d.repsIdx, e.rep);
            EXPECT_EQ(d.sweepIdx, e.sweep);
            ASSERT_EQ(d.samplesNum, e.values.size());
            std::vector<double> values(d.samplesNum);
            run.rings.copySamples(d.firstSample, d.samplesNum, values.data());
            EXPECT_EQ(values, e.values);
        }
        for (const auto& h : c.hooks) {
            std::unique_ptr<ProtocolHook> hook(run.producer.getProtocolHook(h.first));
            ASSERT_NE(hook, nullptr) << "protocol " << h.first;
            EXPECT_EQ(hook->getReadIndex(), h.second);
        }
        EXPECT_EQ(seen.ended, c.ended);
        EXPECT_EQ(seen.enables, c.enables);
        EXPECT_EQ(seen.saturated, c.saturated);
        EXPECT_EQ(seen.offsets, c.offsets);
    }
}

TEST(DeviceDataProducer, FirstProtocolLandsInEntryOneAndTheSeventeenthEvictsIt) {
    // Protocol 1 is announced three times while open: it must take one entry only, or the
    // sixteenth protocol would already evict it.
    std::vector<ScriptMessage> script{header(1), header(1, 1), header(1, 2)};
    for (uint16_t id = 2; id <= 16; id++) {
        script.push_back(header(id));
    }
    ScriptedProducer run;
    run.runToEnd(script);
    for (unsigned int id = 1; id <= 16; id++) {
        std::unique_ptr<ProtocolHook> hook(run.producer.getProtocolHook(id));
        EXPECT_NE(hook, nullptr) << id;
    }

    ScriptedProducer again;
    script.push_back(header(17));
    again.runToEnd(script);
    EXPECT_EQ(std::unique_ptr<ProtocolHook>(again.producer.getProtocolHook(1)), nullptr);
    for (unsigned int id = 2; id <= 17; id++) {
        EXPECT_NE(std::unique_ptr<ProtocolHook>(again.producer.getProtocolHook(id)), nullptr) << id;
    }
}

TEST(DeviceDataProducer, UnknownAndUnwrittenIdsGiveNullAfterAboutFiftyMilliseconds) {
    ScriptedProducer run;
    run.runToEnd({header(3)});
    // 0xFFFF is also what an unwritten entry holds.
    for (unsigned int id : {4u, 0xFFFFu, 0x10003u}) {
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(std::unique_ptr<ProtocolHook>(run.producer.getProtocolHook(id)), nullptr) << id;
        EXPECT_GE(clock.elapsed(), 40) << id;
        EXPECT_LT(clock.elapsed(), 1000) << id;
    }
}

TEST(DeviceDataProducer, ProtocolIdAfterTheWrapIsHookedAtItsOwnStart) {
    ScriptedProducer run;
    run.runToEnd({header(0xFFFF), data({1, 2}), header(0), data({3, 4})});
    std::unique_ptr<ProtocolHook> last(run.producer.getProtocolHook(0xFFFF));
    std::unique_ptr<ProtocolHook> first(run.producer.getProtocolHook(0));
    ASSERT_NE(last, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(last->getReadIndex(), 0u);
    EXPECT_EQ(first->getReadIndex(), 1u);
}

TEST(DeviceDataProducer, DataRateCountsEveryValueReceivedSinceTheLastReport) {
    ScriptedProducer run(1024, 1 << 16, 3, 2);
    std::vector<double> rates;
    QObject::connect(&run.producer, &DeviceDataProducer::bitRateComputed, [&](double r) { rates.push_back(r); });
    // Data lengths 3 + 0 + 2 raw words + 1 offset value; header and end count nothing.
    run.runToEnd({header(1), data({1, 2, 3}), data({}), saturation({0, 0}), offsetResult(0, 1.0), tail(1)});
    run.producer.onComputeBitRate();
    run.producer.onComputeBitRate();
    EXPECT_EQ(rates, (std::vector<double>{6.0, 0.0}));
}

TEST(DeviceDataProducer, StopBeforeTheLoopStartsHoldsAndStopAfterItEndsReturns) {
    for (int round = 0; round < 50; round++) {
        ScriptedSource source;
        SampleRings rings(16, 64);
        DeviceDataProducer producer(&source, &rings, nullptr);
        producer.onStopProducing(); // not started: returns at once
        producer.start();
        if (round % 2 == 0) {
            producer.onStopProducing();
        }
        ASSERT_TRUE(producer.wait(5000)) << "the loop ran on after a stop, round " << round;
        producer.onStopProducing();
    }
}

} // namespace
