// Protocol hand-over and walk of the demo devices' generator.
#include <gtest/gtest.h>

#include <vector>

#include "generatorprotocol.h"

using namespace dvkCommLib;

namespace {

GeneratorItem_t item(uint16_t idx, uint16_t next, uint16_t reps, bool applySteps = false) {
    GeneratorItem_t it;
    it.itemIdx = idx;
    it.nextItem = next;
    it.repsNum = reps;
    it.applySteps = applySteps;
    it.p0 = idx; // tells items apart
    return it;
}

void structure(GeneratorProtocolBuilder& b, uint16_t id, uint16_t items, uint16_t sweeps) {
    std::vector<uint16_t> words{id, items, sweeps, 0, 0};
    b.startStructure(PayloadView_t{words.data(), 0, ~0u, 5});
}

GeneratorProtocol_t protocol(std::vector<GeneratorItem_t> items, uint16_t sweeps) {
    GeneratorProtocol_t p;
    p.protocolId = 9;
    p.itemsNum = static_cast<uint16_t>(items.size());
    p.sweepsNum = sweeps;
    p.items = std::move(items);
    return p;
}

// (item, reps, sweep) of every pass until the walk ends or `limit` passes.
std::vector<std::vector<uint32_t>> passes(const GeneratorProtocol_t& p, size_t limit = 100) {
    std::vector<std::vector<uint32_t>> out;
    ProtocolWalk_t w;
    do {
        out.push_back({w.item, w.reps, w.sweep});
    } while (advanceWalk(w, p) && out.size() < limit);
    return out;
}

TEST(GeneratorProtocolBuilder, HandsOverWhenTheLastItemArrives) {
    GeneratorProtocolBuilder b;
    structure(b, 7, 2, 1);
    EXPECT_FALSE(b.storeItem(item(0, 0, 1)));
    EXPECT_FALSE(b.ready());
    EXPECT_TRUE(b.storeItem(item(1, 1, 1)));
    ASSERT_TRUE(b.ready());

    // A new structure empties the list being built but leaves the pending protocol.
    structure(b, 8, 3, 1);
    b.storeItem(item(0, 0, 1));
    GeneratorProtocol_t running;
    b.takePending(running);
    EXPECT_FALSE(b.ready());
    EXPECT_EQ(running.protocolId, 7);
    ASSERT_EQ(running.items.size(), 2u);
    EXPECT_EQ(running.items[1].p0, 1.0);
}

TEST(GeneratorProtocolBuilder, OutOfOrderItemsCutOrAppend) {
    GeneratorProtocolBuilder b;
    structure(b, 1, 3, 1);
    b.storeItem(item(0, 0, 1));
    b.storeItem(item(1, 1, 1));
    b.storeItem(item(0, 0, 1)); // cuts the list to nothing, then lands at 0
    EXPECT_FALSE(b.ready());
    b.storeItem(item(5, 1, 1)); // beyond the length: appended as the second
    EXPECT_TRUE(b.storeItem(item(2, 2, 1)));
    GeneratorProtocol_t running;
    b.takePending(running);
    ASSERT_EQ(running.items.size(), 3u);
    EXPECT_EQ(running.items[1].itemIdx, 5);

    // Storing the last item again makes the same protocol ready again.
    structure(b, 1, 1, 1);
    EXPECT_TRUE(b.storeItem(item(0, 0, 1)));
    EXPECT_TRUE(b.storeItem(item(0, 0, 1)));
    EXPECT_TRUE(b.ready());
}

TEST(GeneratorProtocolBuilder, ZeroItemsNeverBecomesReady) {
    GeneratorProtocolBuilder b;
    structure(b, 1, 0, 1);
    EXPECT_FALSE(b.storeItem(item(0, 0, 1)));
    EXPECT_FALSE(b.ready());
}

TEST(ProtocolWalk, RepeatsALoopAndStepsOnRepetitions) {
    GeneratorProtocol_t p = protocol({item(0, 0, 3, true), item(1, 1, 1)}, 1);
    std::vector<std::vector<uint32_t>> expected{{0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {1, 0, 0}};
    EXPECT_EQ(passes(p), expected);

    ProtocolWalk_t w{0, 2, 1};
    EXPECT_EQ(passStepIndex(w, p.items[0]), 3);
    EXPECT_EQ(passStepIndex(w, p.items[1]), 1);
}

TEST(ProtocolWalk, SweepsWalkEveryItemAgain) {
    GeneratorProtocol_t p = protocol({item(0, 0, 1), item(1, 1, 1)}, 2);
    std::vector<std::vector<uint32_t>> expected{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}};
    EXPECT_EQ(passes(p), expected);
}

TEST(ProtocolWalk, NextItemAheadIsFollowedByTheNextOne) {
    GeneratorProtocol_t p = protocol({item(0, 2, 1), item(1, 1, 1), item(2, 2, 1)}, 1);
    std::vector<std::vector<uint32_t>> expected{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    EXPECT_EQ(passes(p), expected);
}

TEST(ProtocolWalk, ZeroRepetitionsBackToTheStartRunsForEver) {
    GeneratorProtocol_t p = protocol({item(0, 0, 1), item(1, 0, 0)}, 1);
    std::vector<std::vector<uint32_t>> walk = passes(p, 7);
    ASSERT_EQ(walk.size(), 7u);
    // The one repetition counter is cleared whenever the first item's own loop is left.
    for (size_t k = 0; k < walk.size(); k++) {
        const uint32_t idx = static_cast<uint32_t>(k % 2);
        EXPECT_EQ(walk[k], (std::vector<uint32_t>{idx, k >= 2 && idx == 0 ? 1u : 0u, 0})) << k;
    }
}

} // namespace
