/*
 * Runs each row of a table through interpretEditorItems and compares the returned status and every
 * runtime item with the row's expected list: type, link, repetition count, step flag, visibility
 * and level. Each row also carries the hold level, whether levels are shifted by it, and the
 * device's item limit. Most rows use a limit no sequence reaches. The rows cover plain items, P/N
 * copies, repeats, the holding offset, structural errors and how the item limit ranks against
 * them. For a failing status, the items built before the failing check are compared too.
 */
#include "editorsequence.h"
#include "protocolinterpretation.h"
#include "protocolxrampitem.h"
#include "protocolxsinitem.h"
#include "protocolxsteptstepitem.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace editor;

// One expected runtime item. nextItem is the index walked to next, and at the last item of a run
// it points back to the run's first item. repsNum is the runtime count: repeat(2, 3) gives 3 on
// both covered items, while infiniteRepeat gives 0.
struct Runtime {
    ProtocolItemType_t type;
    int nextItem;
    int repsNum;
    bool applySteps;
    bool visible;
    double x0;
};

// Reads x0 from whichever of the three item classes the item is. The last cast is on a reference,
// so an item of any other class throws std::bad_cast and fails the test instead of yielding a
// level.
double levelOf(const ProtocolItem& item) {
    if (const auto* s = dynamic_cast<const ProtocolXStepTStepItem*>(&item)) {
        return s->x0;
    }
    if (const auto* r = dynamic_cast<const ProtocolXRampItem*>(&item)) {
        return r->x0;
    }
    return dynamic_cast<const ProtocolXSinItem&>(item).x0;
}

// Short names for the item types, to keep the table rows readable.
constexpr ProtocolItemType_t S = ProtocolItemStep;
constexpr ProtocolItemType_t R = ProtocolItemRamp;
constexpr ProtocolItemType_t N = ProtocolItemSin;
// A limit high enough that only rows setting their own limit can trip it.
constexpr unsigned many = 1000000;

// The defaults are a hold of 0, no hold reference and the high limit, so in most rows levels pass
// through unchanged.
struct Case {
    const char* what;
    QVector<EditorItemView> editor;
    ItemsProcStatus_t status;
    std::vector<Runtime> items;
    unsigned maxItems = many;
    double hold = 0;
    bool holdRef = false;
};

const std::vector<Case>& cases() {
    // In the row "P/N appended", A B C at levels 1, 2, 3 and a P/N over 2 items with 4 repetitions
    // append copies of B and C at indices 3 and 4. Both copies have repsNum 4, and the last links
    // back to 3. In "P/N copy of a hold" the hold is -70, the leak -80 and the scale 5. The hold
    // item at -20 lies 50 above the hold; a fifth of that is 10, reversed -10, so its copy sits at
    // -90. The ramp at 10 gives -80 - 16 = -96.
    static const std::vector<Case> table = {
        {"nothing", {}, ItemsProcNoItems, {}},
        {"a lone repeat fails uncounted", {repeat(1, 3)}, ItemsProcNoItems, {}},
        {"plain items link on",
         {step(1), ramp(2, 5), sine(3, 1, 10), hold(4)},
         ItemsProcOk,
         {{S, 1, 1, false, true, 1}, {R, 2, 1, false, true, 2}, {N, 3, 1, false, true, 3}, {S, 4, 1, false, true, 4}}},
        {"other ids create nothing",
         {step(1), stimulus(1118, 9, 9), stimulus(1134, 9, 9)},
         ItemsProcOk,
         {{S, 1, 1, false, true, 1}}},
        {"invisible items stay invisible",
         {step(1, 10, false)},
         ItemsProcOk,
         {{S, 1, 1, false, false, 1}}},

        // The three worked layouts: A B C, then P/N over B and C with 4 repetitions.
        {"P/N appended",
         {step(1), step(2), step(3), pn({2, 4})},
         ItemsProcOk,
         {{S, 1, 1, false, true, 1}, {S, 2, 1, false, true, 2}, {S, 3, 1, false, true, 3},
          {S, 4, 4, false, true, 2}, {S, 3, 4, false, true, 3}}},
        {"P/N preceding",
         {step(1), step(2), step(3), pn({2, 4, 1, 0, 0, true})},
         ItemsProcOk,
         {{S, 1, 1, false, true, 1}, {S, 2, 4, false, true, 2}, {S, 1, 4, false, true, 3},
          {S, 4, 1, false, true, 2}, {S, 5, 1, false, true, 3}}},
        {"P/N alternating",
         {step(1), step(2), step(3), pn({2, 4, 1, 0, 0, false, false, true})},
         ItemsProcOk,
         {{S, 1, 1, false, true, 1}, {S, 2, 1, false, true, 2}, {S, 3, 1, false, true, 3},
          {S, 4, 2, false, true, 2}, {S, 5, 2, false, true, 3}, {S, 6, 2, false, true, -2}, {S, 3, 2, false, true, -3}}},
        {"P/N alternating, odd repetitions round up",
         {step(1), pn({1, 5, 1, 0, 0, false, true, true})},
         ItemsProcOk,
         {{S, 1, 1, false, true, 1}, {S, 2, 3, false, true, -1}, {S, 1, 3, false, true, 1}}},
        {"P/N with a rest copies the rest too",
         {step(1), pn({1, 2, 1, 0, 5})},
         ItemsProcOk,
         {{S, 1, 1, false, true, 1}, {S, 2, 1, false, false, 0}, {S, 3, 2, false, true, 1}, {S, 2, 2, false, false, 0}}},
        {"P/N copy of a hold is a scaled step, of a ramp a ramp",
         {hold(-20), ramp(10, 30), pn({2, 1, 5, -80, 0, false, true})},
         ItemsProcOk,
         {{S, 1, 1, false, true, -20}, {R, 2, 1, false, true, 10}, {S, 3, 1, false, true, -90}, {R, 2, 1, false, true, -96}},
         many, -70, false},
        {"P/N scales from the holding level, not the offset",
         {step(-20), pn({1, 1, 5, -80, 0, false, true})},
         ItemsProcOk,
         {{S, 1, 1, false, true, -90}, {S, 1, 1, false, true, -76}},
         many, -70, true},

        // Repeats.
        {"repeat without rest",
         {step(1), step(2), repeat(2, 3)},
         ItemsProcOk,
         {{S, 1, 3, false, true, 1}, {S, 0, 3, false, true, 2}}},
        {"repeat with a rest adds an invisible item to the run",
         {step(1), step(2), repeat(2, 3, 5, 7)},
         ItemsProcOk,
         {{S, 1, 3, false, true, 1}, {S, 2, 3, false, true, 2}, {S, 0, 3, false, false, 7}}},
        {"repeat with steps",
         {step(1), step(2), step(3), repeatWithSteps(2, 4)},
         ItemsProcOk,
         {{S, 1, 1, false, true, 1}, {S, 2, 4, true, true, 2}, {S, 1, 4, true, true, 3}}},
        {"infinite repeat last",
         {step(1), step(2), infiniteRepeat(1)},
         ItemsProcOk,
         {{S, 1, 1, false, true, 1}, {S, 1, 0, false, true, 2}}},
        {"infinite repeat not last",
         {step(1), infiniteRepeat(1), step(2)},
         ItemsProcMidInfiniteSequence,
         {{S, 1, 1, false, true, 1}}},
        {"the holding offset moves all but the hold item",
         {step(10), hold(-50), ramp(5, 15), sine(2, 3, 10), repeat(1, 2, 4, 1)},
         ItemsProcOk,
         {{S, 1, 1, false, true, -60}, {S, 2, 1, false, true, -50}, {R, 3, 1, false, true, -65},
          {N, 4, 2, false, true, -68}, {S, 3, 2, false, false, -69}},
         many, -70, true},
        {"without the reference nothing moves",
         {step(10), repeat(1, 2, 4, 1)},
         ItemsProcOk,
         {{S, 1, 2, false, true, 10}, {S, 0, 2, false, false, 1}},
         many, -70, false},

        // Structural errors.
        {"not enough items",
         {step(1), repeat(2, 3)},
         ItemsProcNotEnoughItems,
         {{S, 1, 1, false, true, 1}}},
        {"P/N over too many items",
         {step(1), pn({3, 1})},
         ItemsProcNotEnoughItems,
         {{S, 1, 1, false, true, 1}}},
        {"a run's rest counts among the items before: overlap, not shortage",
         {step(1), repeat(1, 2, 5), repeat(2, 2)},
         ItemsProcOverlappingSequences,
         {{S, 1, 2, false, true, 1}, {S, 0, 2, false, false, 0}}},
        {"and beyond them a shortage",
         {step(1), repeat(1, 2, 5), repeat(3, 2)},
         ItemsProcNotEnoughItems,
         {{S, 1, 2, false, true, 1}, {S, 0, 2, false, false, 0}}},
        {"two repeats over the same items",
         {step(1), step(2), repeat(2, 2), repeat(2, 2)},
         ItemsProcOverlappingSequences,
         {{S, 1, 2, false, true, 1}, {S, 0, 2, false, true, 2}}},
        {"a repeat over P/N copies",
         {step(1), pn({1, 2}), repeat(1, 2)},
         ItemsProcOverlappingSequences,
         {{S, 1, 1, false, true, 1}, {S, 1, 2, false, true, 1}}},
        {"the first structural error wins",
         {step(1), repeat(2, 2), step(2), infiniteRepeat(1), step(3)},
         ItemsProcNotEnoughItems,
         {{S, 1, 1, false, true, 1}}},

        // Device limit and its precedence.
        {"four steps over a limit of three",
         {step(1), step(2), step(3), step(4)},
         ItemsProcTooManyItems,
         {{S, 1, 1, false, true, 1}, {S, 2, 1, false, true, 2}, {S, 3, 1, false, true, 3}, {S, 4, 1, false, true, 4}},
         3},
        {"a repeat without rest is not a device item",
         {step(1), step(2), step(3), repeat(3, 2)},
         ItemsProcOk,
         {{S, 1, 2, false, true, 1}, {S, 2, 2, false, true, 2}, {S, 0, 2, false, true, 3}},
         3},
        {"a rest item is a device item",
         {step(1), step(2), repeat(2, 2, 5)},
         ItemsProcTooManyItems,
         {{S, 1, 2, false, true, 1}, {S, 2, 2, false, true, 2}, {S, 0, 2, false, false, 0}},
         2},
        {"P/N copies are device items",
         {step(1), step(2), step(3), pn({3, 1})},
         ItemsProcTooManyItems,
         {{S, 1, 1, false, true, 1}, {S, 2, 1, false, true, 2}, {S, 3, 1, false, true, 3},
          {S, 4, 1, false, true, 1}, {S, 5, 1, false, true, 2}, {S, 3, 1, false, true, 3}},
         3},
        {"P/N copies within the limit",
         {step(1), step(2), step(3), pn({3, 1})},
         ItemsProcOk,
         {{S, 1, 1, false, true, 1}, {S, 2, 1, false, true, 2}, {S, 3, 1, false, true, 3},
          {S, 4, 1, false, true, 1}, {S, 5, 1, false, true, 2}, {S, 3, 1, false, true, 3}},
         6},
        {"too many items before a structural error",
         {step(1), step(2), repeat(3, 2)},
         ItemsProcTooManyItems,
         {{S, 1, 1, false, true, 1}, {S, 2, 1, false, true, 2}},
         1},
        {"editor items after an error still count",
         {repeat(1, 2), step(1), step(2)},
         ItemsProcTooManyItems,
         {},
         1},
        {"no items before a structural error",
         {repeat(1, 2), repeat(2, 2)},
         ItemsProcNotEnoughItems,
         {},
         1},
    };
    // With the hold reference on and a hold of -70, "the holding offset" row adds -70 to every
    // level except the hold item's. Step 10 becomes -60, ramp 5 becomes -65 and rest level 1
    // becomes -69, while hold -50 stays -50. In the limit rows, a repeat without rest adds no
    // item, but a rest item and each P/N copy do. With a limit of 1, too many items wins over a
    // later shortage. Editor items after a structural error still count, though none is built.
    return table;
}

// All rows run in one test. c.what names the row in every failure message, and the index names the
// item.
TEST(ProtocolInterpretationTest, EditorSequencesGiveTheirRuntimeItemsAndStatus) {
    for (const Case& c : cases()) {
        const ProtocolInterpretation result = interpretEditorItems(c.editor, c.hold, c.holdRef, c.maxItems);
        EXPECT_EQ(result.status, c.status) << c.what;
        // ASSERT rather than EXPECT, because c.items.at(i) below would run past the expected list
        // if the sizes differed.
        ASSERT_EQ(result.items.size(), int(c.items.size())) << c.what;
        for (int i = 0; i < result.items.size(); ++i) {
            const ProtocolItem& got = *result.items.at(i);
            const Runtime& want = c.items.at(i);
            EXPECT_EQ(got.type, want.type) << c.what << ", item " << i;
            EXPECT_EQ(got.nextItem, want.nextItem) << c.what << ", item " << i;
            EXPECT_EQ(got.repsNum, want.repsNum) << c.what << ", item " << i;
            EXPECT_EQ(got.applySteps, want.applySteps) << c.what << ", item " << i;
            EXPECT_EQ(got.visible, want.visible) << c.what << ", item " << i;
            // Invisible rest items are steps, so levelOf also reads their rest level.
            EXPECT_DOUBLE_EQ(levelOf(got), want.x0) << c.what << ", item " << i;
        }
    }
}

} // namespace
