// The log's lines on a pipe: a reader gone, a reader that reads nothing, lines from several
// threads. No thread that logs waits on the reader, none dies of it, and the lines come whole
// and in order, with the count of those dropped.
#include <gtest/gtest.h>

#include <future>

#include "logoutput.h"
#include "logpipe.h"

// Named: the unity build shares one unit with other tests.
namespace logoutputtest {

using namespace logpipe;
using namespace std::chrono_literals;

std::vector<std::future<void>> putFromThreads(LogOutput& output, int threads, int perThread) {
    return logFromThreads(threads, perThread, [&output](int t, int i) { output.put(threadLine(t, i) + "\n"); });
}

TEST(LogOutput, AGoneReaderLosesTheLinesAndNothingElse) {
    Pipe pipe;
    pipe.closeRead();
    LogOutput output(pipe.write(), 100);
    auto logging = putFromThreads(output, 2, 50);
    ASSERT_TRUE(allReturned(logging));
    // Refused lines are done with: nothing is left waiting.
    EXPECT_TRUE(output.flush(Bound));
}

TEST(LogOutput, AReaderThatReadsNothingHoldsNoThreadThatLogs) {
    Pipe pipe;
    const std::size_t filler = pipe.fill();
    constexpr int Threads = 4;
    constexpr int PerThread = 200;
    std::string read;
    {
        // Stops reading only once the output is gone.
        Reading reader(pipe.read());
        LogOutput output(pipe.write(), 8);
        auto logging = putFromThreads(output, Threads, PerThread);
        const bool returned = allReturned(logging);
        // The end's wait gives up on a reader that reads nothing.
        const bool flushed = output.flush(50ms);

        // The reader reads again: what waited comes, then what is logged from now on.
        reader.start();
        ASSERT_TRUE(returned) << "a thread that logs waits on the reader";
        EXPECT_FALSE(flushed);
        ASSERT_TRUE(output.flush(Bound));
        output.put(threadLine(0, 100000) + "\n");
        ASSERT_TRUE(output.flush(Bound));
        pipe.closeWrite();
        ASSERT_TRUE(reader.waitForEnd(read));
    }
    ASSERT_GE(read.size(), filler);
    EXPECT_EQ(read.substr(0, filler), std::string(filler, 'x'));
    const std::vector<std::string> lines = linesOf(read.substr(filler));
    std::map<int, std::vector<int>> came;
    long saidDropped = 0;
    readBack(lines, "", came, saidDropped);
    long cameCount = 0;
    for (const auto& thread : came) {
        cameCount += long(thread.second.size());
    }
    // Every line put either came or is counted among those dropped; the last came last.
    EXPECT_EQ(cameCount + saidDropped, long(Threads) * PerThread + 1);
    EXPECT_GT(saidDropped, 0);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), threadLine(0, 100000));
}

// The end gives standard output its last chance more than once (the program's end, then
// exit()'s hook): a reader that reads nothing costs the first its wait and the next none, while
// lines taken since the first gave up earn the next its wait again.
TEST(LogOutput, TheEndWaitsOnceOnAReaderThatReadsNothing) {
    Pipe pipe;
    const std::size_t filler = pipe.fill();
    std::string read;
    {
        Reading reader(pipe.read());
        LogOutput output(pipe.write(), 8);
        output.put("before\n");
        const bool first = output.flushAtEnd(50ms);
        // Were it to wait again, it would wait a day.
        auto second = std::async(std::launch::async, [&output] { return output.flushAtEnd(24h); });
        const bool secondReturned = second.wait_for(Bound) == std::future_status::ready;
        // The reader reads again: a second that waits ends too.
        reader.start();
        EXPECT_FALSE(first);
        ASSERT_TRUE(secondReturned) << "the end's second last chance waited again on a reader that reads nothing";
        EXPECT_FALSE(second.get());
        output.put("after\n");
        // Lines were taken since it gave up: waited for.
        ASSERT_TRUE(output.flush(Bound));
        EXPECT_TRUE(output.flushAtEnd(Bound));
        pipe.closeWrite();
        ASSERT_TRUE(reader.waitForEnd(read));
    }
    EXPECT_EQ(read.substr(filler), "before\nafter\n");
}

TEST(LogOutput, LinesOfSeveralThreadsComeWholeAndInOrder) {
    Pipe pipe;
    constexpr int Threads = 3;
    constexpr int PerThread = 2000;
    Reading reader(pipe.read());
    reader.start();
    {
        // Room for every line: none is dropped.
        LogOutput output(pipe.write(), Threads * PerThread);
        auto logging = putFromThreads(output, Threads, PerThread);
        ASSERT_TRUE(allReturned(logging));
        ASSERT_TRUE(output.flush(Bound));
    }
    pipe.closeWrite();
    std::string read;
    ASSERT_TRUE(reader.waitForEnd(read));
    std::map<int, std::vector<int>> came;
    long saidDropped = 0;
    readBack(linesOf(read), "", came, saidDropped);
    EXPECT_EQ(saidDropped, 0);
    ASSERT_EQ(came.size(), std::size_t(Threads));
    for (const auto& thread : came) {
        EXPECT_EQ(thread.second, upTo(PerThread)) << "thread " << thread.first;
    }
}

} // namespace logoutputtest
