#ifndef TESTS_BOUNDEDEND_H
#define TESTS_BOUNDEDEND_H

// Waits with a bound of their own for work that may never end: a transport thread stuck in
// a parser loop makes a disconnection's join wait for ever, and a test that hangs shows only
// as its program at ctest's limit. Past the bound the test fails by name instead, and what
// the stuck thread uses is left to it, never freed under it.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace boundedend {

// A stuck thread keeps a core busy, and the later tests would stick the same way, each
// leaving one more: the program ends after the test that left one, the rest reported as
// skipped. Set after that test, as gtest puts its flags back after each test.
inline std::atomic<bool> threadLeftRunning{false};

class StopAfterAStuckThread : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override {
        if (threadLeftRunning) {
            GTEST_FLAG_SET(fail_fast, true);
        }
    }
};

inline const bool listening =
    (::testing::UnitTest::GetInstance()->listeners().Append(new StopAfterAStuckThread), true);

} // namespace boundedend

// Generous: a disconnection or a replay takes well under a second, even under the
// sanitizers on a busy machine.
constexpr std::chrono::seconds EndBound{30};

// Runs `work` on a thread of its own and waits at most `bound` for it. True when it ended;
// false when the bound passed, and the thread then runs on with `work`, which must share
// whatever it uses.
inline bool endsWithin(std::chrono::milliseconds bound, std::function<void()> work) {
    struct Done {
        std::mutex mutex;
        std::condition_variable cv;
        bool done = false;
    };
    auto done = std::make_shared<Done>();
    std::thread worker([done, work = std::move(work)] {
        work();
        std::lock_guard<std::mutex> lock(done->mutex);
        done->done = true;
        done->cv.notify_all();
    });
    std::unique_lock<std::mutex> lock(done->mutex);
    if (done->cv.wait_for(lock, bound, [&] { return done->done; })) {
        lock.unlock();
        worker.join();
        return true;
    }
    worker.detach();
    boundedend::threadLeftRunning = true;
    return false;
}

// Parts a test connects (a simulated bridge, its amplifier, a dispatcher), held so that a
// disconnection that never ends fails the test and leaves them to the stuck thread.
template <class Parts>
class BoundedParts {
public:
    template <class... Args>
    explicit BoundedParts(Args&&... args) : parts(std::make_shared<Parts>(std::forward<Args>(args)...)) {}
    ~BoundedParts() { end(); }
    BoundedParts(const BoundedParts&) = delete;
    BoundedParts& operator=(const BoundedParts&) = delete;

    Parts& operator*() const { return *parts; }
    Parts* operator->() const { return parts.get(); }

    // Disconnects them (Parts::disconnect) within EndBound, once; false, and a failure of the
    // running test, when that did not end. They stay for the test to look at either way.
    bool end() {
        if (tried) {
            return ended;
        }
        tried = true;
        ended = endsWithin(EndBound, [held = parts] { held->disconnect(); });
        if (!ended) {
            ADD_FAILURE() << "disconnecting did not end within " << EndBound.count()
                          << " s: a transport thread is stuck, and the later tests are skipped";
        }
        return ended;
    }

private:
    std::shared_ptr<Parts> parts;
    bool tried = false;
    bool ended = false;
};

#endif
