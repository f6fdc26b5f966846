/*
 * One worker sleeps until the earliest queued block is due and injects it on the channel; schedule
 * adds blocks and wakes it, and the destructor stops and joins it.
 */
#include "timedinjector.h"

namespace ftdisim {

TimedInjector::TimedInjector(SimBackend& backend, std::string channel)
    : backend(backend), channel(std::move(channel)), worker(&TimedInjector::run, this) {}

TimedInjector::~TimedInjector() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    changed.notify_all();
    worker.join();
}

void TimedInjector::schedule(Clock::time_point due, std::vector<uint8_t> bytes) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        queue.emplace(due, std::move(bytes));
    }
    changed.notify_all();
}

void TimedInjector::run() {
    std::unique_lock<std::mutex> lock(mutex);
    while (!stopping) {
        if (queue.empty()) {
            changed.wait(lock);
            continue;
        }
        auto first = queue.begin();
        if (Clock::now() < first->first) {
            // A wake-up from schedule or shutdown loops back to pick the earliest block again,
            // since a new one may come first.
            changed.wait_until(lock, first->first);
            continue;
        }
        std::vector<uint8_t> bytes = std::move(first->second);
        queue.erase(first);
        // Unlocked around inject so callers of schedule never wait on the backend.
        lock.unlock();
        backend.inject(channel, bytes);
        lock.lock();
    }
}

} // namespace ftdisim
