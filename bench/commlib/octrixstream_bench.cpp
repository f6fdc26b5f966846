// The eight-channel edition streaming at 200 kHz from the scripted amplifier for
// 5 s, through the receive thread and the decoder. The stream numbers its codes,
// so every decoded value proves that no message was dropped or overwritten.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>

#include "messagedispatcher_octrixautoplex.h"
#include "support/connectedbench.h"
#include "wireframe.h"

using namespace dvkCommLib;

namespace {

constexpr unsigned Channels = 8;
constexpr unsigned CodesPerTimePoint = 2 * Channels;
// The largest data payload, 122 words: 2 index words, 7 time points, the count word.
constexpr unsigned TimePointsPerMessage = 7;
constexpr double Rate = 200000.0;
constexpr double Seconds = 5.0;

// Checks one decoded block against the stream's code counter: time point t holds
// codes 16 t ... 16 t + 15 in wire order V0 I0 V1 I1 ..., decoded as V0..V7 I0..I7.
// Returns the time points it held, or -1 when anything is missing or out of place.
int64_t checkBlock(const RxOutput_t& out, uint64_t expectedFirst, double vStep, double iStep) {
    if (out.firstSampleOffset != static_cast<uint32_t>(expectedFirst) || out.dataLen % CodesPerTimePoint != 0) {
        return -1;
    }
    const unsigned timePoints = out.dataLen / CodesPerTimePoint;
    for (unsigned t = 0; t < timePoints; t++) {
        const uint64_t first = (expectedFirst + t) * CodesPerTimePoint;
        const double* values = out.data + t * CodesPerTimePoint;
        for (unsigned k = 0; k < Channels; k++) {
            const long v = std::lround(values[k] / vStep) + 32768;
            const long i = std::lround(values[Channels + k] / iStep) + 32768;
            const long vWire = static_cast<long>((first + 2 * k) & 0xFFFF);
            const long iWire = static_cast<long>((first + 2 * k + 1) & 0xFFFF);
            if (v != vWire || i != iWire) {
                return -1;
            }
        }
    }
    return timePoints;
}

void BM_OctrixStream200kHz(benchmark::State& state) {
    for (auto _ : state) {
        auto bench = std::make_unique<ConnectedBench<MessageDispatcher_OctrixAutoplex>>();
        MessageDispatcher_OctrixAutoplex& model = bench->model;
        if (bench->connected != Success || model.setSamplingRate(6) != Success) {
            state.SkipWithError("connection failed");
            return;
        }
        std::vector<RangedMeasurement_t> vc, ic;
        (void)model.getVCVoltageRanges(vc);
        (void)model.getVCCurrentRanges(ic);

        ftdisim::DataStreamConfig config;
        config.channels = CodesPerTimePoint;
        config.timePointsPerFrame = TimePointsPerMessage;
        config.timePointsPerSecond = Rate;
        config.frameLimit = static_cast<uint64_t>(Rate * Seconds / TimePointsPerMessage);
        const uint64_t total = config.frameLimit * TimePointsPerMessage;

        auto out = std::make_unique<RxOutput_t>();
        uint64_t timePoints = 0;
        uint64_t blocks = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(Seconds + 5.0);
        bench->amp.startDataStream(config);
        while (timePoints < total && std::chrono::steady_clock::now() < deadline) {
            ErrorCodes_t ret = model.getNextMessage(*out);
            if (ret == WarningNoDataAvailable || out->msgTypeId != MsgDevData) {
                continue;
            }
            const int64_t held = checkBlock(*out, timePoints, vc[0].step, ic[0].step);
            if (ret != Success || held < 0) {
                state.SkipWithError(("stream broken after time point " + std::to_string(timePoints)).c_str());
                break;
            }
            timePoints += static_cast<uint64_t>(held);
            blocks++;
        }
        bench->amp.stopDataStream();
        if (timePoints != total) {
            state.SkipWithError("the stream did not arrive whole in time");
        }
        state.counters["values"] = static_cast<double>(timePoints * CodesPerTimePoint);
        state.counters["blocks"] = static_cast<double>(blocks);
        state.counters["messages"] = static_cast<double>(config.frameLimit);
    }
}
BENCHMARK(BM_OctrixStream200kHz)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
