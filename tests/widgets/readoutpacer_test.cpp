// The read-out pacer on a fake clock: how often a stream of changes shows, and that the last
// change always shows.
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "readoutpacer.h"

namespace {

struct PacedReadout {
    qint64 nowMs = 1000;
    ReadoutPacer pacer{nullptr, 100, [this] { return nowMs; }};
    int shown = -1;
    int shows = 0;

    void change(int value) {
        pacer.change([this, value] {
            shown = value;
            shows++;
        });
    }
};

} // namespace

TEST(ReadoutPacer, ChangesPerItemShowTenTimesASecondAndTheLastOneShows) {
    struct Case {
        int stepMs;
        int changes;
        int maxShows;
    };
    // 10 s of changes every 10 ms, every 1 ms, and every 250 ms (slower than the pace: all show).
    for (const Case& c : {Case{10, 1000, 101}, Case{1, 10000, 101}, Case{250, 40, 40}}) {
        SCOPED_TRACE(c.stepMs);
        PacedReadout readout;
        readout.change(0);
        EXPECT_EQ(readout.shown, 0) << "the first change shows at once";
        for (int i = 1; i < c.changes; i++) {
            readout.nowMs += c.stepMs;
            readout.change(i);
        }
        EXPECT_LE(readout.shows, c.maxShows);
        EXPECT_GE(readout.shows, c.maxShows - 1) << "a steady stream still shows at the pace";
        EXPECT_TRUE(QTest::qWaitFor([&] { return readout.shown == c.changes - 1; }, 15000))
            << "the last change shows when its interval is over, shown " << readout.shown;
    }
}

TEST(ReadoutPacer, AChangeAfterAQuietIntervalShowsAtOnceAndFlushShowsAKeptOne) {
    PacedReadout readout;
    readout.change(1);
    readout.nowMs += 30;
    readout.change(2);
    EXPECT_EQ(readout.shown, 1) << "kept while the interval runs";
    readout.pacer.flush();
    EXPECT_EQ(readout.shown, 2);
    readout.nowMs += 100;
    readout.change(3);
    EXPECT_EQ(readout.shown, 3);
    readout.pacer.flush();
    EXPECT_EQ(readout.shows, 3) << "nothing kept, nothing shown again";
}
