/*
 * The constructor starts a worker thread that runs run(). The worker works out how many frames are
 * due from the time elapsed since it began and builds those frames. Each frame holds the first
 * time point in two 16-bit words, then the codes for each time point and channel in order, then a
 * trailing word of codesPerFrame + 2. It delivers the batch with the mutex released, then sleeps
 * until the next frame is due or stop() wakes it. stop sets the flag under the mutex, notifies,
 * and joins.
 */
#include "datastreamer.h"

#include <algorithm>
#include <cmath>

namespace ftdisim {

// A stall longer than this many frames is caught up over several deliveries.
constexpr uint64_t MaxFramesPerDelivery = 256;

DataStreamer::DataStreamer(DataStreamConfig config, Deliver deliver)
    : config(std::move(config)), deliver(std::move(deliver)), worker(&DataStreamer::run, this) {}

DataStreamer::~DataStreamer() {
    stop();
}

void DataStreamer::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    stopRequested.notify_all();
    if (worker.joinable()) {
        worker.join();
    }
}

void DataStreamer::run() {
    using Clock = std::chrono::steady_clock;
    const unsigned codesPerFrame = config.channels * config.timePointsPerFrame;
    const double framesPerSecond = config.timePointsPerSecond / config.timePointsPerFrame;
    // With an unusable config the worker ends at once and never delivers; the limit keeps the
    // trailing word codesPerFrame + 2 within 16 bits.
    if (codesPerFrame == 0 || codesPerFrame + 3 > 0xFFFF || !(framesPerSecond > 0.0)) {
        done = true;
        return;
    }
    const Clock::time_point start = Clock::now();
    std::vector<std::vector<uint16_t>> batch;
    uint64_t frame = 0;
    uint64_t codeCounter = 0;
    std::unique_lock<std::mutex> lock(mutex);
    while (!stopping) {
        double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        // With 200000 time points per second and 100 per frame, framesPerSecond is 2000, so at 0.5
        // s the due count is 1000.
        uint64_t due = static_cast<uint64_t>(elapsed * framesPerSecond);
        if (config.frameLimit > 0) {
            due = std::min(due, config.frameLimit);
        }
        // Never fewer than already built, and at most 256 ahead: with 1000 due and frame 0, this
        // round builds 256.
        due = std::min(std::max(due, frame), frame + MaxFramesPerDelivery);
        batch.resize(static_cast<size_t>(due - frame));
        for (std::vector<uint16_t>& payload : batch) {
            uint64_t timePoint = frame * config.timePointsPerFrame;
            payload.resize(codesPerFrame + 3);
            payload[0] = static_cast<uint16_t>(timePoint & 0xFFFF);
            payload[1] = static_cast<uint16_t>((timePoint >> 16) & 0xFFFF);
            for (unsigned t = 0; t < config.timePointsPerFrame; t++) {
                for (unsigned c = 0; c < config.channels; c++) {
                    // Without a code function, a counter runs on across every channel and frame.
                    uint16_t code = config.code ? config.code(timePoint + t, c) : static_cast<uint16_t>(codeCounter);
                    payload[2 + t * config.channels + c] = code;
                    codeCounter++;
                }
            }
            payload[codesPerFrame + 2] = static_cast<uint16_t>(codesPerFrame + 2);
            frame++;
        }
        if (!batch.empty()) {
            // Releasing the mutex lets stop() set the flag while deliver runs.
            lock.unlock();
            deliver(batch);
            sent = frame;
            lock.lock();
        }
        if (config.frameLimit > 0 && frame >= config.frameLimit) {
            break;
        }
        auto next = start + std::chrono::duration_cast<Clock::duration>(
                                std::chrono::duration<double>((frame + 1) / framesPerSecond));
        // The next frame becomes due once elapsed * framesPerSecond reaches frame + 1; a stop
        // request ends the wait early.
        stopRequested.wait_until(lock, next, [this] { return stopping; });
    }
    done = true;
}

} // namespace ftdisim
