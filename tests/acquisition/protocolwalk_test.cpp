// The walk through the runtime items as the device runs them.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "fakeprotocol.h"
#include "protocolwalk.h"

namespace {

using Tuple = std::tuple<int, int, int>;

// Holds one walk's record. tuples[i] is the position before the i-th call to advanceWalk, and
// steps[i] is what that call answered, so both vectors always have the same length.
struct Walked {
    std::vector<Tuple> tuples;
    std::vector<WalkStep_t> steps;
};

// Every tuple from (0, 0, 0) until the walk is done or `limit` tuples.
Walked walk(const ProtocolItems& items, int sweeps, size_t limit = 100) {
    Walked w;
    // A default WalkPosition is the start of every walk. Every case below expects {0, 0, 0} as its
    // first tuple.
    WalkPosition at;
    for (;;) {
        // The position is recorded before advancing, so the last tuple is the one on which
        // advanceWalk answered WalkDone, or the one on which the limit was reached.
        w.tuples.emplace_back(at.item, at.repetition, at.sweep);
        const WalkStep_t step = advanceWalk(at, items, sweeps);
        w.steps.push_back(step);
        // The limit stops walks that never end. In the "run without end" case, a limit of 6
        // returns after six tuples, and the last step is not WalkDone.
        if (step == WalkDone || w.tuples.size() >= limit) {
            return w;
        }
    }
}

// `done` says whether the walk must answer WalkDone exactly on the last listed tuple, or must
// still be going when the limit cuts it.
struct WalkCase {
    std::string name;
    ProtocolItems items;
    int sweeps;
    std::vector<Tuple> tuples;
    bool done;
};

TEST(ProtocolWalk, VisitsTheTuplesTheDeviceRuns) {
    // In the second case, item 3 leads back to item 2. Items 2 and 3 therefore run with
    // repetitions 0, 1 and 2 before item 4 follows.
    const std::vector<WalkCase> cases = {
        {"one item", {step(1)}, 1, {{0, 0, 0}}, true},
        {"a run of items 2 to 3 with three passes, then item 4",
         {step(1), step(2), step(3, 3), step(2, 3), step(5)},
         1,
         {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {2, 1, 0}, {3, 1, 0}, {2, 2, 0}, {3, 2, 0}, {4, 0, 0}},
         true},
        {"a one-item run closing on itself", {step(0, 3)}, 1, {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}}, true},
        {"a run without end never finishes",
         {step(1), step(1, 0)},
         1,
         {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 2, 0}, {1, 3, 0}, {1, 4, 0}},
         false},
        {"five sweeps end after the last item of sweep 4",
         {step(1), step(2)},
         5,
         {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}, {0, 0, 2}, {1, 0, 2}, {0, 0, 3}, {1, 0, 3}, {0, 0, 4}, {1, 0, 4}},
         true},
        {"a run in every sweep starts again from its first pass",
         {step(0, 2), step(2)},
         2,
         {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 1}, {1, 0, 1}},
         true},
        {"no items", {}, 3, {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}}, true},
        {"a link past the items ends the sweep", {step(7)}, 1, {{0, 0, 0}}, true},
    };
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The limit is the expected length. A walk that runs longer is cut to that length, and one
        // that ends sooner gives fewer tuples and fails the comparison.
        const Walked w = walk(c.items, c.sweeps, c.tuples.size());
        EXPECT_EQ(w.tuples, c.tuples);
        EXPECT_EQ(w.steps.back() == WalkDone, c.done);
    }
}

TEST(ProtocolWalk, ReportsEachNewSweepAndLeavesTheLastPositionWhenDone) {
    const ProtocolItems items{step(1), step(2)};
    const Walked w = walk(items, 3);
    // With two items and three sweeps, the six advances alternate between moving to item 1 and
    // opening the next sweep, and the last one answers WalkDone.
    EXPECT_EQ(w.steps, (std::vector<WalkStep_t>{WalkNextItem, WalkNextSweep, WalkNextItem, WalkNextSweep,
                                                WalkNextItem, WalkDone}));
    // This is the last tuple of the last of three sweeps: item 1, repetition 0, sweep 2.
    WalkPosition last{1, 0, 2};
    EXPECT_EQ(advanceWalk(last, items, 3), WalkDone);
    // A WalkDone answer leaves the position where it was.
    EXPECT_EQ(last, (WalkPosition{1, 0, 2}));
}

} // namespace
