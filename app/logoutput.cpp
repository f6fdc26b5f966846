/*
 * Implements LogOutput. put queues lines under one mutex, and the writer thread swaps out the
 * whole queue, packs it into chunks of at most PIPE_BUF and writes each one fully. Flushes watch
 * the writes counter, which grows with every partial write, so a reader that reads slowly keeps
 * them waiting, while a stalled one makes them return after the stall time. The count of dropped
 * lines becomes a queued line as soon as a put finds room or a flush runs.
 */
#include "logoutput.h"

#include <limits.h>
#include <pthread.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

LogOutput::LogOutput(int fd, std::size_t capacity) : fd(fd), capacity(capacity) {
    // The thread is started in the constructor body, so every member it uses is already built.
    writer = std::thread([this] { run(); });
}

LogOutput::~LogOutput() {
    {
        std::lock_guard<std::mutex> locker(lock);
        // stopping is set under the lock so that run's wait sees it; run still writes whatever is
        // queued before it returns.
        stopping = true;
    }
    queued.notify_all();
    writer.join();
}

std::string LogOutput::droppedLine(std::uint64_t count) {
    return count == 1 ? std::string("1 line of the log was dropped: standard output did not take it\n")
                      : std::to_string(count) + " lines of the log were dropped: standard output did not take them\n";
}

void LogOutput::queueDroppedLine() {
    if (dropped > 0) {
        lines.push_back(droppedLine(dropped));
        dropped = 0;
    }
}

void LogOutput::put(std::string line) {
    {
        std::lock_guard<std::mutex> locker(lock);
        // A full queue counts the line instead of waiting. For example, with capacity 1000 and
        // 1000 lines queued, the line is only counted.
        if (lines.size() >= capacity) {
            dropped++;
            return;
        }
        // The line about dropped lines goes ahead of the new line, which keeps the order; it can
        // take the queue one past capacity.
        queueDroppedLine();
        lines.push_back(std::move(line));
    }
    queued.notify_one();
}

bool LogOutput::flush(std::chrono::milliseconds stall) {
    std::unique_lock<std::mutex> locker(lock);
    return waitWritten(locker, stall);
}

bool LogOutput::flushAtEnd(std::chrono::milliseconds stall) {
    std::unique_lock<std::mutex> locker(lock);
    // When an earlier end flush gave up and no write has landed since, this one only queues the
    // dropped-line notice and reports the state without waiting.
    if (gaveUp && writes == writesWhenGivenUp) {
        queueDroppedLine();
        queued.notify_one();
        return lines.empty() && !writing;
    }
    const bool written = waitWritten(locker, stall);
    if (!written) {
        // The write count is kept so that a later flushAtEnd can tell whether the descriptor has
        // taken anything since.
        gaveUp = true;
        writesWhenGivenUp = writes;
    }
    return written;
}

bool LogOutput::waitWritten(std::unique_lock<std::mutex>& locker, std::chrono::milliseconds stall) {
    queueDroppedLine();
    queued.notify_one();
    for (;;) {
        // Done only when the queue is empty and the writer holds no lines it has taken.
        if (lines.empty() && !writing) {
            return true;
        }
        const std::uint64_t before = writes;
        // Each wait ends on any new write, so the stall is counted from the last progress, not
        // from the start. A wait that times out with no write returns false.
        if (!progressed.wait_for(locker, stall, [&] { return writes != before || (lines.empty() && !writing); })) {
            return false;
        }
    }
}

bool LogOutput::writeWhole(const std::string& chunk) {
    const char* at = chunk.data();
    std::size_t left = chunk.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, at, left);
        if (n > 0) {
            at += n;
            left -= std::size_t(n);
            {
                std::lock_guard<std::mutex> locker(lock);
                // The write is counted under the lock and announced, so flushes waiting for
                // progress wake up.
                writes++;
            }
            progressed.notify_all();
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // A descriptor left non-blocking by whoever started the program.
            pollfd wait{fd, POLLOUT, 0};
            ::poll(&wait, 1, -1);
        } else {
            // Any other error, or a write of zero bytes, gives up on the chunk.
            return false;
        }
    }
    return true;
}

void LogOutput::run() {
    // A reader gone must not end the process, whatever its other threads made of SIGPIPE.
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
    // Named for whoever looks at the program's threads.
    pthread_setname_np(pthread_self(), "log-stdout");

    std::deque<std::string> taken;
    std::string chunk;
    for (;;) {
        {
            std::unique_lock<std::mutex> locker(lock);
            // Clearing writing and notifying lets a waiting flush see that the lines it took are
            // written.
            writing = false;
            progressed.notify_all();
            queued.wait(locker, [this] { return stopping || !lines.empty(); });
            // The wait passes with an empty queue only when stopping is set.
            if (lines.empty()) {
                return;
            }
            // Swapping takes every queued line at once, so put is held only briefly and never
            // during a write.
            taken.swap(lines);
            writing = true;
        }
        // Whole lines, at most what a pipe takes at once; a longer line goes alone.
        while (!taken.empty()) {
            // With a PIPE_BUF of 4096, lines of 3000 and 2000 bytes go out in two writes, and a
            // 5000-byte line goes alone.
            chunk.clear();
            do {
                chunk += taken.front();
                taken.pop_front();
            } while (!taken.empty() && chunk.size() + taken.front().size() <= PIPE_BUF);
            // Refused (the reader is gone): these lines are lost, the next are tried.
            (void)writeWhole(chunk);
        }
    }
}
