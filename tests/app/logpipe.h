#ifndef TESTS_APP_LOGPIPE_H
#define TESTS_APP_LOGPIPE_H

// The log's lines into a pipe whose reader the test plays: gone, reading nothing, or reading
// everything; threads that log into it, and the lines read back.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace logpipe {

// Generous: a busy machine under the sanitizers. What is checked is that the calls return.
constexpr std::chrono::milliseconds Bound{60000};

class Pipe {
public:
    Pipe() { EXPECT_EQ(::pipe(ends), 0); }
    ~Pipe() {
        closeRead();
        closeWrite();
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    void closeRead() { closeEnd(0); }
    void closeWrite() { closeEnd(1); }
    int read() const { return ends[0]; }
    int write() const { return ends[1]; }

    // Fills it up: the next write waits for a reader. The bytes it took, all 'x'.
    std::size_t fill() {
        const int flags = ::fcntl(write(), F_GETFL);
        ::fcntl(write(), F_SETFL, flags | O_NONBLOCK);
        const std::string block(4096, 'x');
        std::size_t taken = 0;
        for (ssize_t n; (n = ::write(write(), block.data(), block.size())) > 0;) {
            taken += std::size_t(n);
        }
        ::fcntl(write(), F_SETFL, flags);
        return taken;
    }

private:
    void closeEnd(int end) {
        if (ends[end] >= 0) {
            ::close(ends[end]);
            ends[end] = -1;
        }
    }
    int ends[2] = {-1, -1};
};

// Reads a pipe on a thread of its own, once started, until every writer closed it or until it
// goes.
class Reading {
public:
    explicit Reading(int fd) : fd(fd) {}
    ~Reading() {
        stop = true;
        if (thread.joinable()) {
            thread.join();
        }
    }
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;

    void start() {
        thread = std::thread([this] { run(); });
    }
    // What was read, once every writer closed the pipe within the bound.
    bool waitForEnd(std::string& text) {
        std::unique_lock<std::mutex> locker(lock);
        const bool done = ended.wait_for(locker, Bound, [this] { return closed; });
        text = read;
        return done;
    }

private:
    void run() {
        char buffer[65536];
        while (!stop) {
            pollfd wait{fd, POLLIN, 0};
            if (::poll(&wait, 1, 10) <= 0) {
                continue;
            }
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            std::lock_guard<std::mutex> locker(lock);
            if (n <= 0) {
                closed = true;
                ended.notify_all();
                return;
            }
            read.append(buffer, std::size_t(n));
        }
    }
    const int fd;
    std::atomic<bool> stop{false};
    std::mutex lock;
    std::condition_variable ended;
    bool closed = false;
    std::string read;
    std::thread thread;
};

inline std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The text of line `i` of thread `t`.
inline std::string threadLine(int t, int i) {
    return "thread " + std::to_string(t) + " line " + std::to_string(i);
}

// Each of `threads` threads logs `perThread` lines with `log(t, i)`.
inline std::vector<std::future<void>> logFromThreads(int threads, int perThread,
                                                     const std::function<void(int, int)>& log) {
    std::vector<std::future<void>> done;
    for (int t = 0; t < threads; ++t) {
        done.push_back(std::async(std::launch::async, [log, t, perThread] {
            for (int i = 0; i < perThread; ++i) {
                log(t, i);
            }
        }));
    }
    return done;
}

// Whether every thread returned within the bound.
inline bool allReturned(std::vector<std::future<void>>& done) {
    const auto until = std::chrono::steady_clock::now() + Bound;
    bool returned = true;
    for (auto& d : done) {
        returned = d.wait_until(until) == std::future_status::ready && returned;
    }
    return returned;
}

// Every line is `prefix` and a thread's line, each thread's numbers rising, or the count of
// dropped lines. The numbers of each thread's lines that came, and the lines said dropped.
inline void readBack(const std::vector<std::string>& lines, const std::string& prefix,
                     std::map<int, std::vector<int>>& came, long& saidDropped) {
    const std::regex threadText(prefix + R"(thread (\d+) line (\d+))");
    const std::regex droppedText(
        R"((\d+) lines? of the log (?:was|were) dropped: standard output did not take (?:it|them))");
    saidDropped = 0;
    for (const std::string& line : lines) {
        std::smatch m;
        if (std::regex_match(line, m, threadText)) {
            std::vector<int>& numbers = came[std::stoi(m[1])];
            EXPECT_TRUE(numbers.empty() || numbers.back() < std::stoi(m[2])) << "out of order: " << line;
            numbers.push_back(std::stoi(m[2]));
        } else if (std::regex_match(line, m, droppedText)) {
            saidDropped += std::stol(m[1]);
        } else {
            ADD_FAILURE() << "not a whole line: " << line;
        }
    }
}

// 0, 1, ... n - 1.
inline std::vector<int> upTo(int n) {
    std::vector<int> all(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        all[static_cast<std::size_t>(i)] = i;
    }
    return all;
}

} // namespace logpipe

#endif
