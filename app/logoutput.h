#ifndef LOGOUTPUT_H
#define LOGOUTPUT_H

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

// The log's lines on a descriptor (standard output), written by a thread of its own, so that no
// thread that logs ever waits on whoever reads them: a reader that stops reading holds only this
// thread. Lines wait in a bounded queue; one that finds it full is dropped and counted, and once
// lines are taken again a line says how many were dropped. A line the descriptor refuses (its
// reader gone) is dropped. Lines keep their order; each is written whole, and together with
// others in writes no larger than a pipe takes at once, so that other writers of the same pipe
// never land inside one.
class LogOutput {
public:
    LogOutput(int fd, std::size_t capacity);
    // Only for an output that can still finish its writes: the thread is joined. The program's own
    // is never destroyed, and the process may end while its thread waits in a write.
    ~LogOutput();

    LogOutput(const LogOutput&) = delete;
    LogOutput& operator=(const LogOutput&) = delete;

    // Queues one line, its line end included; never waits on the descriptor.
    void put(std::string line);
    // Waits until every line queued is written, or until the descriptor took nothing for
    // `stall`: a reader that reads gets every line, one that does not holds this no longer than
    // that. Whether every line was written.
    bool flush(std::chrono::milliseconds stall);
    // As flush, for the end's last chances (the program's own, then exit()'s): once one gave up,
    // a descriptor that took nothing since is not waited for again, so the end waits on a
    // reader that reads nothing once, not once for each.
    bool flushAtEnd(std::chrono::milliseconds stall);

    // The line that says `count` lines were dropped.
    static std::string droppedLine(std::uint64_t count);

private:
    void run();
    // flush's wait, under `locker`.
    bool waitWritten(std::unique_lock<std::mutex>& locker, std::chrono::milliseconds stall);
    // Writes `chunk` whole; false when the descriptor refused it.
    bool writeWhole(const std::string& chunk);
    // Queues the line of the lines dropped, if any were.
    void queueDroppedLine();

    const int fd;
    const std::size_t capacity;
    std::mutex lock;
    std::condition_variable queued;
    std::condition_variable progressed;
    std::deque<std::string> lines;
    std::uint64_t dropped = 0;
    // Lines taken from the queue and not yet written.
    bool writing = false;
    // Each write the descriptor took, even in part.
    std::uint64_t writes = 0;
    // Set once an end's flush gave up: `writes` then.
    bool gaveUp = false;
    std::uint64_t writesWhenGivenUp = 0;
    bool stopping = false;
    std::thread writer;
};

#endif
