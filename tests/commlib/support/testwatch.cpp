// Ends the program when one test runs past a bound of its own, naming the test: a wait that
// no test bounded itself (a join of a transport thread that never ends) then shows as that
// test, not as the whole program at ctest's limit.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace {

// The longest test takes about ten seconds alone, under a minute under the sanitizers on a
// busy machine; ctest allows the program 900 s.
constexpr std::chrono::seconds TestBound{300};

struct Watch {
    std::mutex mutex;
    std::condition_variable cv;
    std::string running; // empty between tests
    std::chrono::steady_clock::time_point deadline;
};

void watch(const std::shared_ptr<Watch>& w) {
    std::unique_lock<std::mutex> lock(w->mutex);
    for (;;) {
        if (w->running.empty()) {
            w->cv.wait(lock);
            continue;
        }
        const std::string test = w->running;
        const auto deadline = w->deadline;
        if (w->cv.wait_until(lock, deadline, [&] { return w->running != test || w->deadline != deadline; })) {
            continue;
        }
        std::fprintf(stdout, "\n[  FAILED  ] %s did not end within %lld s: a thread it waits for is stuck\n",
                     test.c_str(), static_cast<long long>(TestBound.count()));
        std::fflush(stdout);
        std::fprintf(stderr, "%s did not end within %lld s; the program ends\n", test.c_str(),
                     static_cast<long long>(TestBound.count()));
        std::_Exit(1);
    }
}

class TestWatch : public ::testing::EmptyTestEventListener {
public:
    // The watching thread shares the state and is never joined: it outlives the listener,
    // which gtest deletes at exit.
    TestWatch() : state(std::make_shared<Watch>()) { std::thread([w = state] { watch(w); }).detach(); }

    void OnTestStart(const ::testing::TestInfo& info) override {
        std::lock_guard<std::mutex> lock(state->mutex);
        state->running = std::string(info.test_suite_name()) + "." + info.name();
        state->deadline = std::chrono::steady_clock::now() + TestBound;
        state->cv.notify_all();
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        std::lock_guard<std::mutex> lock(state->mutex);
        state->running.clear();
        state->cv.notify_all();
    }

private:
    std::shared_ptr<Watch> state;
};

const bool watching = (::testing::UnitTest::GetInstance()->listeners().Append(new TestWatch), true);

} // namespace
