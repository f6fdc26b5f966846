#include "devicecallrecorder.h"

#include <mutex>
#include <utility>

#include "commlib.h"

namespace {

std::mutex recorderMutex;
DeviceCallRecorder* active = nullptr;

} // namespace

DeviceCallRecorder::DeviceCallRecorder() {
    std::lock_guard<std::mutex> lock(recorderMutex);
    active = this;
}

DeviceCallRecorder::~DeviceCallRecorder() {
    std::lock_guard<std::mutex> lock(recorderMutex);
    if (active == this) {
        active = nullptr;
    }
}

std::vector<std::string> DeviceCallRecorder::take() {
    std::lock_guard<std::mutex> lock(recorderMutex);
    return std::exchange(calls, {});
}

void DeviceCallRecorder::refuse(std::string call, dvkCommLib::ErrorCodes_t code) {
    std::lock_guard<std::mutex> lock(recorderMutex);
    refused = std::move(call);
    refusal = code;
}

dvkCommLib::ErrorCodes_t DeviceCallRecorder::note(std::string call) {
    std::lock_guard<std::mutex> lock(recorderMutex);
    if (active == nullptr) {
        return dvkCommLib::Success;
    }
    const dvkCommLib::ErrorCodes_t answer =
        !active->refused.empty() && call == active->refused ? active->refusal : dvkCommLib::Success;
    active->calls.push_back(std::move(call));
    return answer;
}

// Each wrapped operation: its real body under "__real_" + symbol, this stand-in under
// "__wrap_" + symbol, which the linker puts in the place of every call to the symbol.
using dvkCommLib::CommLib;
using dvkCommLib::ErrorCodes_t;
using dvkCommLib::Measurement;

// `params` in parentheses, the library first: a member function takes its object as a hidden
// first argument, so a free function with it in front has the member's calling convention.
// The arguments after them, as passed on.
// A stand-in is aligned as member functions are: a pointer to a member takes the place's lowest
// bit to mean "virtual", and an unoptimised build may put a free function at an odd address.
#define RECORDED(name, symbol, params, ...)                                                                            \
    ErrorCodes_t real_##name params asm("__real_" symbol);                                                             \
    ErrorCodes_t wrap_##name params asm("__wrap_" symbol);                                                             \
    __attribute__((aligned(16))) ErrorCodes_t wrap_##name params {                                                     \
        const ErrorCodes_t refusal = DeviceCallRecorder::note(DeviceCall::text(#name, __VA_ARGS__));                   \
        return refusal != dvkCommLib::Success ? refusal : real_##name(library, __VA_ARGS__);                          \
    }

RECORDED(turnVoltageStimulusOn, "_ZN10dvkCommLib7CommLib21turnVoltageStimulusOnEb", (CommLib * library, bool on), on)
RECORDED(turnCurrentStimulusOn, "_ZN10dvkCommLib7CommLib21turnCurrentStimulusOnEb", (CommLib * library, bool on), on)
RECORDED(turnVoltageReaderOn, "_ZN10dvkCommLib7CommLib19turnVoltageReaderOnEb", (CommLib * library, bool on), on)
RECORDED(turnCurrentReaderOn, "_ZN10dvkCommLib7CommLib19turnCurrentReaderOnEb", (CommLib * library, bool on), on)
RECORDED(setVCCurrentRange, "_ZN10dvkCommLib7CommLib17setVCCurrentRangeEt", (CommLib * library, unsigned short index),
         index)
RECORDED(setChannelsSources, "_ZN10dvkCommLib7CommLib18setChannelsSourcesEss",
         (CommLib * library, short voltageSource, short currentSource), voltageSource, currentSource)
RECORDED(setVoltageHoldTuner, "_ZN10dvkCommLib7CommLib19setVoltageHoldTunerEtNS_11MeasurementE",
         (CommLib * library, unsigned short channel, Measurement value), channel, value)
RECORDED(setCurrentHoldTuner, "_ZN10dvkCommLib7CommLib19setCurrentHoldTunerEtNS_11MeasurementE",
         (CommLib * library, unsigned short channel, Measurement value), channel, value)
