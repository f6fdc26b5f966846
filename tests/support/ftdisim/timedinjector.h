#ifndef FTDISIM_TIMEDINJECTOR_H
#define FTDISIM_TIMEDINJECTOR_H

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ftdisimbackend.h"

namespace ftdisim {

// A worker that puts byte blocks on a channel's receive side at chosen times, so
// that a simulated peer can answer late without sleeping in the write hook.
// Blocks due at the same time keep their order.
class TimedInjector {
public:
    using Clock = std::chrono::steady_clock;

    TimedInjector(SimBackend& backend, std::string channel);
    ~TimedInjector(); // blocks not yet due are dropped

    void schedule(Clock::time_point due, std::vector<uint8_t> bytes);

private:
    void run();

    SimBackend& backend;
    const std::string channel;
    std::mutex mutex;
    std::condition_variable changed;
    std::multimap<Clock::time_point, std::vector<uint8_t>> queue;
    bool stopping = false;
    std::thread worker;
};

} // namespace ftdisim

#endif
