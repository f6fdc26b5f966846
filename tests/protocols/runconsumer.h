/*
 * Records the samples of one run for a test, keyed by (item, repetition, sweep) from each chunk's
 * walk position, and signals when the run has ended. onProtocolStarted stops any earlier
 * consumption, resets the kept values, the end flag and the announced id, then starts consuming
 * the new id. The chunk and end callbacks fill what the test thread reads through waitForEnd,
 * takeValues and the id getters, so every field is guarded by the one mutex.
 */
#ifndef RUNCONSUMER_H
#define RUNCONSUMER_H

// A consumer that keeps the frames each shown tuple of its run read, and whether the run has
// ended; the test thread waits on it.

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <tuple>
#include <vector>

#include "devicedataconsumer.h"
#include "protocolhook.h"
#include "startedprotocol.h"

class RunConsumer : public DeviceDataConsumer {
public:
    using Tuple = std::tuple<int, int, int>;

    explicit RunConsumer(DeviceDataProducer* producer) : DeviceDataConsumer(producer) {}
    ~RunConsumer() override { onStopConsuming(); }

    void onProtocolStarted(unsigned int protId, StartedProtocol* protocol) override {
        // Stopped first so that no chunk of the previous run lands in the values cleared next.
        onStopConsuming();
        getProtocolInfo(protocol);
        {
            std::lock_guard<std::mutex> lock(mutex);
            values.clear();
            ended = false;
            startedId = protId;
        }
        onConsumeProtocol(protId);
    }
    void onSamplingRateChanged(dvkCommLib::Measurement) override {}
    void onCurrentRangeChanged(dvkCommLib::RangedMeasurement_t) override {}
    void onVoltageRangeChanged(dvkCommLib::RangedMeasurement_t) override {}

    bool waitForEnd(std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        std::unique_lock<std::mutex> lock(mutex);
        // The predicate returns at once if the end already came, ignores spurious wakeups, and
        // gives false when the timeout passes first.
        return cv.wait_for(lock, timeout, [this] { return ended; });
    }
    std::map<Tuple, std::vector<double>> takeValues() {
        std::lock_guard<std::mutex> lock(mutex);
        // Returns a copy made under the lock, so the caller can read it while chunks keep
        // arriving.
        return values;
    }
    unsigned int hookedId() {
        std::lock_guard<std::mutex> lock(mutex);
        return hookId;
    }
    unsigned int announcedId() {
        std::lock_guard<std::mutex> lock(mutex);
        return startedId;
    }

protected:
    void startConsuming() override {
        std::lock_guard<std::mutex> lock(mutex);
        // The hook's id is taken when consuming starts; until then it, like startedId, holds
        // 0xFFFFFFFF.
        hookId = hook->getProtocolId();
    }
    void consumeChunk(const QVector<double>& chunk, const WalkPosition& at) override {
        std::lock_guard<std::mutex> lock(mutex);
        // operator[] makes an empty vector for a tuple's first chunk; later chunks of that sweep
        // are appended in the order they arrive.
        auto& kept = values[Tuple{at.item, at.repetition, at.sweep}];
        kept.insert(kept.end(), chunk.begin(), chunk.end());
    }
    void endConsuming() override {
        std::lock_guard<std::mutex> lock(mutex);
        ended = true;
        cv.notify_all();
    }

private:
    std::mutex mutex;
    std::condition_variable cv;
    std::map<Tuple, std::vector<double>> values;
    bool ended = false;
    unsigned int hookId = 0xFFFFFFFF;
    unsigned int startedId = 0xFFFFFFFF;
};

#endif
