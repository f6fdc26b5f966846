/*
 * Checks the gap-free and episodic total durations computed from editor sequences after they are
 * interpreted into runtime items. Repeats, endless runs, invisible items and stepped times are
 * therefore counted as the runtime items have them.
 */
#include "editorsequence.h"
#include "protocolduration.h"
#include "protocolinterpretation.h"

#include <gtest/gtest.h>

namespace {

using namespace editor;

ProtocolItems interpreted(const QVector<EditorItemView>& sequence) {
    const ProtocolInterpretation result = interpretEditorItems(sequence, 0, false, 1000);
    // Any status other than success, or no items for an empty sequence, fails the row.
    EXPECT_EQ(result.status, sequence.isEmpty() ? ItemsProcNoItems : ItemsProcOk);
    return result.items;
}

EditorItemView steppedStep(double t0, double tStep) {
    EditorItemView item = step(0, t0);
    item.tStep = tStep;
    return item;
}

TEST(ProtocolDurationTest, TotalsCountRunsAndSkipInvisibleItems) {
    struct Case {
        const char* what;
        QVector<EditorItemView> sequence;
        int sweeps; // 0: gap-free
        double expected;
    };
    const Case cases[] = {
        {"no items", {}, 0, 0},
        {"no items, episodic", {}, 3, 0},
        {"gap-free run of 3", {step(0, 10), step(0, 5), step(0, 7), repeat(2, 3)}, 0, 46},
        {"gap-free endless run counts one pass", {step(0, 10), step(0, 5), step(0, 7), infiniteRepeat(2)}, 0, 22},
        {"an invisible rest adds nothing", {step(0, 10), step(0, 5), step(0, 7), repeat(2, 3, 4)}, 0, 46},
        {"an invisible step adds nothing", {step(0, 10), step(0, 5, false), step(0, 7), repeat(2, 3)}, 0, 31},
        {"gap-free run with steps", {steppedStep(10, 2), repeatWithSteps(1, 4)}, 0, 52},
        {"episodic: the longest sweep", {steppedStep(10, 5)}, 4, 25},
        {"episodic: shrinking steps count the first sweep", {steppedStep(10, -5)}, 4, 10},
        {"episodic run of 3", {step(0, 10), step(0, 5), step(0, 7), repeat(2, 3)}, 2, 46},
        {"episodic endless run adds nothing", {step(0, 10), step(0, 5), step(0, 7), infiniteRepeat(2)}, 2, 10},
        {"episodic rest adds nothing", {step(0, 10), repeat(1, 2, 9)}, 1, 20},
    };
    for (const Case& c : cases) {
        const ProtocolItems items = interpreted(c.sequence);
        // Worked totals: the run of 3 is 10 + (5 + 7) × 3 = 46, and one endless pass is 10 + 5 + 7
        // = 22. The run with steps lasts 10, 12, 14 and 16, together 52. An episodic step of 10
        // stepping by 5 over four sweeps counts only the longest sweep, 25.
        const double total = c.sweeps == 0 ? gapfreeTotalDuration(items) : episodicTotalDuration(items, c.sweeps);
        EXPECT_DOUBLE_EQ(total, c.expected) << c.what;
    }
}

} // namespace
