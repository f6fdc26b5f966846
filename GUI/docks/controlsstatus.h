#ifndef CONTROLSSTATUS_H
#define CONTROLSSTATUS_H

#include <cstdint>
#include <string>

#include "measurement.h"

// The amplifier settings in force: each option the device last accepted, and its position in
// the device's option list. The controls panel owns it and writes it as the device accepts
// options; the main window writes the clamping modality after a clamp-mode switch.
struct ControlsStatus {
    ControlsStatus();

    int32_t clampingModality;                    // 0 voltage, 1 zero-current, 2 current clamp
    dvkCommLib::RangedMeasurement_t vcCurrentRange;
    dvkCommLib::RangedMeasurement_t ccCurrentRange; // zero-current and current clamp
    dvkCommLib::RangedMeasurement_t vcVoltageRange;
    dvkCommLib::RangedMeasurement_t ccVoltageRange;
    dvkCommLib::Measurement nominalSamplingRate;
    dvkCommLib::Measurement realSamplingRate;
    dvkCommLib::Measurement filterRatio;
    dvkCommLib::Measurement upsamplingRatio;
    std::string vcStimulusLpf;
    std::string ccStimulusLpf;
    int32_t vcCurrentRangeIdx;
    int32_t ccCurrentRangeIdx;
    int32_t vcVoltageRangeIdx;
    int32_t ccVoltageRangeIdx;
    int32_t samplingRateIdx; // also the position in the real sampling rates
    int32_t filterRatioIdx;
    int32_t upsamplingRatioIdx;
    int32_t vcStimulusLpfIdx;
    int32_t ccStimulusLpfIdx;
};

#endif
