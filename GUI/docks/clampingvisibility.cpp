/*
 * Maps each section to the one clamp mode it belongs to; only zap ignores singleOption, and a
 * value outside the enum falls through to false.
 */
#include "clampingvisibility.h"
#include "clampmodeindex.h"

using namespace ClampModeIndex;

bool isSectionVisibleInMode(ClampedSection_t section, int mode, bool singleOption) {
    switch (section) {
    case ClampedSection_t::Zap:
        return mode == VoltageClamp;
    case ClampedSection_t::VcCurrentRange:
    case ClampedSection_t::VcStimulusLpf:
        return mode == VoltageClamp && !singleOption;
    case ClampedSection_t::CcVoltageRange:
    case ClampedSection_t::CcStimulusLpf:
        return mode == CurrentClamp && !singleOption;
    }
    return false;
}
