// The rule that turns raised causes and a dock's mask into its enabled state.
#include <gtest/gtest.h>

#include "docktable.h"

namespace {

// A dock goes disabled only if some position is true in both the causes and the mask. For example,
// causes {false, true, false} against mask {true, false, true} share no position, so the dock
// stays enabled. The last three rows show that the Controls mask leaves out the third cause but
// includes the second, and that the Compensations mask includes the third.
TEST(DockTable, ADockIsDisabledOnlyByARaisedCauseOfItsMask) {
    const struct {
        DisablerFlags causes;
        DisablerFlags mask;
        bool enabled;
    } cases[] = {
        {{false, false, false}, {true, true, true}, true},
        {{true, true, true}, {false, false, false}, true},
        {{true, false, false}, {true, false, false}, false},
        {{false, true, false}, {true, false, true}, true},
        {{false, false, true}, DockSpecs::Controls.mask, true},
        {{false, false, true}, DockSpecs::Compensations.mask, false},
        {{false, true, true}, DockSpecs::Controls.mask, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dockEnabled(c.causes, c.mask), c.enabled)
            << c.causes[0] << c.causes[1] << c.causes[2] << " / " << c.mask[0] << c.mask[1] << c.mask[2];
    }
}

// An empty mask means no cause ever disables these docks.
TEST(DockTable, ViewsAndInformationDocksHaveEmptyMasks) {
    const DisablerFlags none{false, false, false};
    for (const DockSpec& spec : DockSpecs::AnalysisViews) {
        EXPECT_EQ(spec.mask, none) << spec.name;
    }
    for (const DockSpec* spec : {&DockSpecs::AcquisitionInfo, &DockSpecs::Timers, &DockSpecs::Labbook}) {
        EXPECT_EQ(spec->mask, none) << spec->name;
    }
}

} // namespace
