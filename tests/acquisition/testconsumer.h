/*
 * TestConsumer records what a DeviceDataConsumer run delivers, so tests can inspect it from
 * another thread. onProtocolStarted stops any earlier run, reads the protocol information, clears
 * the records, and then consumes the new protocol. startConsuming notes the hooked id,
 * consumeChunk files values by tuple, sweepChanged logs sweeps, and endConsuming marks the end. A
 * single mutex guards the records. The test thread reads copies through the take and id getters,
 * and blocks in waitFor on the condition variable that chunks and the end signal.
 */
#ifndef TESTCONSUMER_H
#define TESTCONSUMER_H

// A consumer that keeps what its runs read: the values of each shown tuple, the tuples in
// the order met, the protocol ids announced and hooked, and whether the run has ended. The
// test thread waits on it.

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <tuple>
#include <vector>

#include "devicedataconsumer.h"
#include "protocolhook.h"
#include "startedprotocol.h"

class TestConsumer : public DeviceDataConsumer {
public:
    using Tuple = std::tuple<int, int, int>;

    explicit TestConsumer(DeviceDataProducer* producer) : DeviceDataConsumer(producer) {}
    // Stops consumption before the members go away.
    ~TestConsumer() override { onStopConsuming(); }

    void onProtocolStarted(unsigned int protId, StartedProtocol* protocol) override {
        // The previous run is stopped before the records are cleared, and the new protocol is
        // consumed only after they are reset.
        onStopConsuming();
        getProtocolInfo(protocol);
        {
            std::lock_guard<std::mutex> lock(mutex);
            values.clear();
            tuples.clear();
            sweeps.clear();
            valuesNum = 0;
            ended = false;
            // startedId is the id announced here. hookId is set later in startConsuming from the
            // hook, so a test can compare the two.
            startedId = protId;
        }
        onConsumeProtocol(protId);
    }
    void onSamplingRateChanged(dvkCommLib::Measurement rate) override { samplingRate = rate.getNoPrefixValue(); }
    void onCurrentRangeChanged(dvkCommLib::RangedMeasurement_t range) override { currentRange = range; }
    void onVoltageRangeChanged(dvkCommLib::RangedMeasurement_t range) override { voltageRange = range; }

    // Waits until the run has read at least `n` values, or has ended when n < 0.
    bool waitFor(long n, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        std::unique_lock<std::mutex> lock(mutex);
        // A negative n waits for endConsuming, and any other n waits for that many values. For
        // example, waitFor(-1) returns true once the run ended. Either way, the answer is false on
        // timeout.
        return cv.wait_for(lock, timeout, [&] { return n < 0 ? ended : valuesNum >= n; });
    }

    // Returns a copy made under the lock; the records stay as they are.
    std::map<Tuple, std::vector<double>> takeValues() {
        std::lock_guard<std::mutex> lock(mutex);
        return values;
    }
    std::vector<Tuple> takeTuples() {
        std::lock_guard<std::mutex> lock(mutex);
        return tuples;
    }
    std::vector<int> takeSweeps() {
        std::lock_guard<std::mutex> lock(mutex);
        return sweeps;
    }
    unsigned int announcedId() {
        std::lock_guard<std::mutex> lock(mutex);
        return startedId;
    }
    unsigned int hookedId() {
        std::lock_guard<std::mutex> lock(mutex);
        return hookId;
    }

protected:
    void startConsuming() override {
        std::lock_guard<std::mutex> lock(mutex);
        hookId = hook->getProtocolId();
    }
    void consumeChunk(const QVector<double>& chunk, const WalkPosition& at) override {
        std::lock_guard<std::mutex> lock(mutex);
        const Tuple t{at.item, at.repetition, at.sweep};
        // A tuple is appended only when it differs from the last one, so chunks at (1,0,0),
        // (1,0,0), (2,0,0) give [(1,0,0), (2,0,0)]. Coming back to an earlier tuple after another
        // one appends it again.
        if (tuples.empty() || tuples.back() != t) {
            tuples.push_back(t);
        }
        // Values build up per tuple across chunks, and valuesNum counts all of them for waitFor.
        values[t].insert(values[t].end(), chunk.begin(), chunk.end());
        valuesNum += chunk.size();
        cv.notify_all();
    }
    void sweepChanged(int sweep) override {
        std::lock_guard<std::mutex> lock(mutex);
        sweeps.push_back(sweep);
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
    std::vector<Tuple> tuples;
    std::vector<int> sweeps;
    long valuesNum = 0;
    bool ended = false;
    // Stays 0xFFFFFFFF until a protocol is announced.
    unsigned int startedId = 0xFFFFFFFF;
    // Stays 0xFFFFFFFF until startConsuming reads the hook's id.
    unsigned int hookId = 0xFFFFFFFF;
};

#endif
