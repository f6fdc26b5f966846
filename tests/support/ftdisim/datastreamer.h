#ifndef FTDISIM_DATASTREAMER_H
#define FTDISIM_DATASTREAMER_H

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace ftdisim {

struct DataStreamConfig {
    unsigned channels = 2;            // codes per time point
    unsigned timePointsPerFrame = 59; // 2 index words + 118 codes + count word = 121 payload words
    double timePointsPerSecond = 10000.0;
    uint64_t frameLimit = 0;          // 0: until stopped
    // Code of a channel at a time point; empty: the stream's code counter, a ramp
    // that lets a reader prove it lost nothing.
    std::function<uint16_t(uint64_t timePoint, unsigned channel)> code;
};

// Thread that emits sample-data payloads at a steady rate: first time point (two
// words, low first), the codes time point after time point, then the count word
// (number of words before it). The number due is derived from the elapsed time
// since the start, so the rate never drifts however late a wake-up comes.
class DataStreamer {
public:
    // `deliver` gets one or more payloads that fell due together.
    using Deliver = std::function<void(const std::vector<std::vector<uint16_t>>& payloads)>;

    DataStreamer(DataStreamConfig config, Deliver deliver);
    ~DataStreamer();
    void stop(); // stops and joins; the counts are final after it

    uint64_t framesSent() const { return sent.load(); }
    bool finished() const { return done.load(); }

private:
    void run();

    const DataStreamConfig config;
    const Deliver deliver;
    std::atomic<uint64_t> sent{0};
    std::atomic<bool> done{false};
    std::mutex mutex;
    std::condition_variable stopRequested;
    bool stopping = false;
    std::thread worker;
};

} // namespace ftdisim

#endif
