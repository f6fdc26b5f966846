#ifndef CLAMPINGVISIBILITY_H
#define CLAMPINGVISIBILITY_H

// The sections of the controls panel that only make sense in some clamp modes.
enum class ClampedSection_t {
    Zap,
    VcCurrentRange,
    CcVoltageRange,
    VcStimulusLpf,
    CcStimulusLpf
};

// Whether the section shows in the clamp mode (0 voltage, 1 zero-current, 2 current clamp).
// A single-option section never shows: its one option is applied without asking.
bool isSectionVisibleInMode(ClampedSection_t section, int mode, bool singleOption);

#endif
