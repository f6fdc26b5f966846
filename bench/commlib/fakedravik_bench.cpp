// Real-time rate of the single-channel demo device: samples delivered per
// second of wall-clock time at 20 kHz over 5 s, and whether the rate drifts
// between the first and the second half of the run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "messagedispatcher_fakedravik.h"
#include "wireframe.h"

using namespace dvkCommLib;

static void BM_FakeDravikStreamRate(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const double seconds = 5.0;
    const double rateHz = 20000.0;
    for (auto _ : state) {
        MessageDispatcher_fakeDravik d("Dravik Demo");
        if (d.connect(nullptr) != Success || d.setSamplingRate(3) != Success ||
            d.setVoltageProtocolStructure(1, 1, 1, Measurement{0.0, 4, "V"}) != Success ||
            d.voltStepTimeStep(Measurement{10.0, 4, "V"}, Measurement{0.0, 4, "V"}, Measurement{60.0, 5, "s"},
                               Measurement{0.0, 5, "s"}, 0, 0, 1, 0) != Success) {
            state.SkipWithError("demo device did not start");
            return;
        }
        auto out = std::make_unique<RxOutput_t>();
        // The clock starts at the first data block; samples are counted by the half
        // of the run in which their block arrived.
        Clock::time_point start;
        bool started = false;
        int64_t halves[2] = {0, 0};
        for (;;) {
            if (d.getNextMessage(*out) != Success || out->msgTypeId != MsgDevData) {
                continue;
            }
            const Clock::time_point now = Clock::now();
            if (!started) {
                start = now;
                started = true;
                continue;
            }
            const double t = std::chrono::duration<double>(now - start).count();
            if (t > seconds) {
                break;
            }
            halves[t <= seconds / 2 ? 0 : 1] += out->dataLen / 2;
        }
        d.disconnect();

        const double total = static_cast<double>(halves[0] + halves[1]);
        state.counters["samples_per_s"] = total / seconds;
        state.counters["rate_error_pct"] = 100.0 * (total / seconds - rateHz) / rateHz;
        state.counters["half_drift_pct"] =
            100.0 * static_cast<double>(halves[1] - halves[0]) / (rateHz * seconds / 2);
    }
}
BENCHMARK(BM_FakeDravikStreamRate)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
