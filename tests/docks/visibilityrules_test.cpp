// Which sections the controls panel shows in each clamp mode.
#include <gtest/gtest.h>

#include "clampingvisibility.h"

namespace {

// shownIn gives the expected visibility for modes 0, 1 and 2, in the order of the field's comment.
struct VisibilityCase {
    ClampedSection_t section;
    bool single;
    bool shownIn[3]; // voltage, zero-current, current clamp
};

// Zap shows only in voltage clamp, whatever single is. The range and stimulus-filter sections show
// in their own clamp mode only when single is false, and in no mode when it is true.
TEST(ClampingVisibility, SectionsByModeAndSingleOption) {
    using S = ClampedSection_t;
    const VisibilityCase cases[] = {
        {S::Zap, false, {true, false, false}},
        {S::Zap, true, {true, false, false}},
        {S::VcCurrentRange, false, {true, false, false}},
        {S::VcCurrentRange, true, {false, false, false}},
        {S::VcStimulusLpf, false, {true, false, false}},
        {S::VcStimulusLpf, true, {false, false, false}},
        {S::CcVoltageRange, false, {false, false, true}},
        {S::CcVoltageRange, true, {false, false, false}},
        {S::CcStimulusLpf, false, {false, false, true}},
        {S::CcStimulusLpf, true, {false, false, false}},
    };
    for (const VisibilityCase& c : cases) {
        for (int mode = 0; mode < 3; mode++) {
            EXPECT_EQ(isSectionVisibleInMode(c.section, mode, c.single), c.shownIn[mode])
                << "section " << static_cast<int>(c.section) << " single " << c.single << " mode " << mode;
        }
        // Mode 3, one past the three known modes, must hide every section.
        EXPECT_FALSE(isSectionVisibleInMode(c.section, 3, c.single)) << "an unknown mode shows nothing";
    }
}

} // namespace
