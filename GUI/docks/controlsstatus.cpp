/*
 * Starts the record at index 0 of every option list, with clamping modality 0, and with the four
 * Measurement fields empty: value 0, no prefix, no unit.
 */
#include "controlsstatus.h"

namespace {

dvkCommLib::Measurement noValue() {
    return dvkCommLib::Measurement{0.0, dvkCommLib::UnitPfxNone, ""};
}

} // namespace

ControlsStatus::ControlsStatus() :
    clampingModality(0),
    nominalSamplingRate(noValue()),
    realSamplingRate(noValue()),
    filterRatio(noValue()),
    upsamplingRatio(noValue()),
    vcCurrentRangeIdx(0),
    ccCurrentRangeIdx(0),
    vcVoltageRangeIdx(0),
    ccVoltageRangeIdx(0),
    samplingRateIdx(0),
    filterRatioIdx(0),
    upsamplingRatioIdx(0),
    vcStimulusLpfIdx(0),
    ccStimulusLpfIdx(0) {
}
