#include "editorsequence.h"
#include "protocolinterpretation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace {

using namespace editor;

QVector<EditorItemView> randomSequence(std::mt19937& random) {
    auto below = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    const int stimulusIds[] = {EditorItemIds::VStepTStep, EditorItemIds::IStep, EditorItemIds::VTStep,
                               EditorItemIds::IConst, EditorItemIds::VHold, EditorItemIds::IRest,
                               EditorItemIds::VRamp, EditorItemIds::ISin};
    QVector<EditorItemView> sequence;
    const int length = 1 + below(14);
    int fresh = 0; // stimulus items since the last sequence
    for (int i = 0; i < length; ++i) {
        const int kind = i == 0 && below(5) != 0 ? 0 : below(13);
        // Mostly sequences that fit, some that reach too far.
        const int covered = below(5) == 0 ? 1 + below(4) : 1 + below(std::max(fresh, 1));
        fresh = kind < 9 ? fresh + 1 : 0;
        const double rest = below(3) == 0 ? 5.0 : 0.0;
        if (kind < 9) {
            EditorItemView item = stimulus(stimulusIds[below(8)], below(40) - 20, 1 + below(20), below(4) != 0);
            item.freq = 1 + below(100);
            sequence << item;
        } else if (kind == 9) {
            sequence << repeat(covered, 1 + below(5), rest);
        } else if (kind == 10) {
            EditorItemView item = repeatWithSteps(covered, 1 + below(5));
            item.restTime = rest;
            sequence << item;
        } else if (kind == 11) {
            sequence << infiniteRepeat(covered);
        } else {
            sequence << pn({covered, 1 + below(6), 1 + below(10), -80, rest, below(2) == 1, below(2) == 1,
                            below(2) == 1});
        }
    }
    return sequence;
}

// Every run is closed by one backward link, runs neither overlap nor nest, their items share
// repsNum and applySteps, and every other link passes on to the next item.
std::string linkFault(const ProtocolItems& items) {
    int runStart = -1; // first item of the run being walked, -1 outside a run
    int runEnd = -1;
    for (int i = 0; i < items.size(); ++i) {
        if (runStart < 0) {
            // A run starts at the first item whose run end links back to it.
            for (int j = i; j < items.size(); ++j) {
                if (items.at(j)->nextItem <= j) {
                    if (items.at(j)->nextItem < i) {
                        return "run ending at " + std::to_string(j) + " reaches back into covered items";
                    }
                    if (items.at(j)->nextItem == i) {
                        runStart = i;
                        runEnd = j;
                    }
                    break;
                }
            }
        }
        const ProtocolItem& item = *items.at(i);
        if (runStart >= 0) {
            const ProtocolItem& end = *items.at(runEnd);
            if (item.repsNum != end.repsNum || item.applySteps != end.applySteps) {
                return "item " + std::to_string(i) + " differs from its run";
            }
            if (i == runEnd) {
                runStart = -1;
                continue;
            }
        } else if (item.repsNum != 1 || item.applySteps) {
            return "item " + std::to_string(i) + " outside a run carries a run's fields";
        }
        if (item.nextItem != i + 1) {
            return "item " + std::to_string(i) + " does not pass on to the next one";
        }
    }
    return {};
}

TEST(ProtocolInterpretationPropertyTest, RandomSequencesKeepTheLinkInvariantAndTheDeviceLimit) {
    std::mt19937 random(20240611);
    int valid = 0;
    for (int round = 0; round < 4000; ++round) {
        const QVector<EditorItemView> sequence = randomSequence(random);
        const unsigned maxItems = 4 + random() % 60;
        const bool holdRef = random() % 2 == 0;
        const ProtocolInterpretation result = interpretEditorItems(sequence, -70, holdRef, maxItems);
        // Items built before a failing check form a consistent list as well.
        const std::string fault = linkFault(result.items);
        ASSERT_TRUE(fault.empty()) << "round " << round << " status " << result.status << ": " << fault;
        if (result.status == ItemsProcOk) {
            ++valid;
            ASSERT_LE(unsigned(result.items.size()), maxItems) << "round " << round;
        }
    }
    // The generator must reach valid protocols often enough for the test to mean something.
    EXPECT_GT(valid, 1000);
}

} // namespace
