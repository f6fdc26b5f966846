#include "clampingvisibility.h"

namespace {

constexpr int VoltageClamp = 0;
constexpr int CurrentClamp = 2;

} // namespace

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
