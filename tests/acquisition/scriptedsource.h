/*
 * ScriptedSource hands a queue of ScriptMessages to a producer thread through getNextMessage,
 * copying each one into the library's RxOutput_t. The test thread fills the queue with push and
 * blocks in waitDrained until the queue is empty. Both threads share one mutex and condition
 * variable, and notify_all on every push and every pop wakes whichever side is waiting.
 * ScriptedProducer wires that source and its own SampleRings into a DeviceDataProducer. Its
 * runToEnd pushes the script, starts the producer, waits for the queue to drain, asks the producer
 * to stop and then joins it. The inline builders make one message of each type the tests use.
 */
#ifndef SCRIPTEDSOURCE_H
#define SCRIPTEDSOURCE_H

// A message source that hands out queued device messages, and a producer on it with rings
// of its own, run until the script is drained.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

#include "devicedataproducer.h"
#include "messagesource.h"
#include "samplerings.h"
#include "wireframe.h"

// `data` carries the values of data and offset messages, and `raw` carries saturation words.
// getNextMessage takes dataLen from whichever of the two the type uses.
struct ScriptMessage {
    uint16_t type = 0;
    uint16_t channel = 0;
    uint16_t protocolId = 0;
    uint16_t item = 0;
    uint16_t rep = 0;
    uint16_t sweep = 0;
    std::vector<double> data;
    std::vector<uint16_t> raw;
};

// Each builder sets only the fields its message type uses and leaves the rest 0.
inline ScriptMessage header(uint16_t id, uint16_t item = 0, uint16_t rep = 0, uint16_t sweep = 0) {
    return {dvkCommLib::MsgDevProtocolHeader, 0, id, item, rep, sweep, {}, {}};
}
inline ScriptMessage data(std::vector<double> values) {
    return {dvkCommLib::MsgDevData, 0, 0, 0, 0, 0, std::move(values), {}};
}
inline ScriptMessage tail(uint16_t id) {
    return {dvkCommLib::MsgDevProtocolTail, 0, id, 0, 0, 0, {}, {}};
}
inline ScriptMessage resetDone() {
    return {dvkCommLib::MsgDevFpgaResetDone, 0, 0, 0, 0, 0, {}, {}};
}
inline ScriptMessage saturation(std::vector<uint16_t> words) {
    return {dvkCommLib::MsgDevSaturation, 0, 0, 0, 0, 0, {}, std::move(words)};
}
// The offset result travels as a single data value on the given channel.
inline ScriptMessage offsetResult(uint16_t channel, double value) {
    return {dvkCommLib::MsgDevDigitalOffsetComp, channel, 0, 0, 0, 0, {value}, {}};
}

class ScriptedSource : public MessageSource {
public:
    ScriptedSource(unsigned int currents = 1, unsigned int voltages = 1) : currents(currents), voltages(voltages) {}

    void push(const std::vector<ScriptMessage>& script) {
        std::lock_guard<std::mutex> lock(mutex);
        queue.insert(queue.end(), script.begin(), script.end());
        // Wakes a getNextMessage that is waiting for the queue to fill.
        cv.notify_all();
    }

    // True once every message was handed out within `timeout`.
    bool waitDrained(std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        std::unique_lock<std::mutex> lock(mutex);
        // Returns false if messages are still queued when the timeout expires. An empty queue
        // means every message was handed out, not that the producer has finished with it.
        return cv.wait_for(lock, timeout, [this] { return queue.empty(); });
    }

    dvkCommLib::ErrorCodes_t getNextMessage(dvkCommLib::RxOutput_t& out) override {
        std::unique_lock<std::mutex> lock(mutex);
        // Like the library, wait a little for a message; shorter, so stops are quick.
        if (!cv.wait_for(lock, std::chrono::milliseconds(2), [this] { return !queue.empty(); })) {
            return dvkCommLib::WarningNoDataAvailable;
        }
        const ScriptMessage m = queue.front();
        queue.pop_front();
        // Wakes waitDrained, which waits for the queue to become empty.
        cv.notify_all();
        // The lock is released before copying into `out`, so push and waitDrained are not held up
        // by the copy.
        lock.unlock();
        out.msgTypeId = m.type;
        out.channelIdx = m.channel;
        out.protocolId = m.protocolId;
        out.protocolItemIdx = m.item;
        out.protocolRepsIdx = m.rep;
        out.protocolSweepIdx = m.sweep;
        // For example, saturation({1, 2}) gives dataLen 2 from raw, while data({0.5}) gives 1 from
        // data.
        out.dataLen = static_cast<uint16_t>(m.type == dvkCommLib::MsgDevSaturation ? m.raw.size() : m.data.size());
        std::copy(m.data.begin(), m.data.end(), out.data);
        // rawData is zeroed first, so every word past the message's raw words reads 0.
        std::fill(std::begin(out.rawData), std::end(out.rawData), 0);
        std::copy(m.raw.begin(), m.raw.end(), out.rawData);
        return dvkCommLib::Success;
    }

    dvkCommLib::ErrorCodes_t getChannelsNumber(unsigned int& currentChannels, unsigned int& voltageChannels) override {
        currentChannels = currents;
        voltageChannels = voltages;
        return dvkCommLib::Success;
    }

private:
    unsigned int currents;
    unsigned int voltages;
    std::mutex mutex;
    std::condition_variable cv;
    std::deque<ScriptMessage> queue;
};

// A producer on a scripted source and small rings of its own.
struct ScriptedProducer {
    // The rings are sized by chunkSlots and sampleSlots. The producer gets pointers to the source
    // and rings, and nullptr as its third argument.
    explicit ScriptedProducer(uint32_t chunkSlots = 1024, uint32_t sampleSlots = 1 << 16, unsigned int currents = 1,
                              unsigned int voltages = 1)
        : source(currents, voltages), rings(chunkSlots, sampleSlots), producer(&source, &rings, nullptr) {}

    // Runs the script through the producer thread and stops it.
    void runToEnd(const std::vector<ScriptMessage>& script) {
        source.push(script);
        producer.start();
        // Fails the test if the queue has not emptied within waitDrained's default 10 seconds.
        ASSERT_TRUE(source.waitDrained());
        producer.onStopProducing(); // the message in hand is finished first
        // Joins the producer thread once it has stopped.
        producer.wait();
    }

    ScriptedSource source;
    SampleRings rings;
    DeviceDataProducer producer;
};

#endif
