// Real-time rate of the single-channel demo device: samples delivered per
// second of wall-clock time at 20 kHz over 5 s, and how late the last block
// comes against a schedule counted from the first (a drifting stream lags).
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
        // From the first data block on: samples delivered and when the last block came.
        // Block k is due 10 ms * k after the first, so its lateness is the drift.
        Clock::time_point first;
        Clock::time_point last;
        bool started = false;
        int64_t samples = 0;
        for (;;) {
            if (d.getNextMessage(*out) != Success || out->msgTypeId != MsgDevData) {
                continue;
            }
            const Clock::time_point now = Clock::now();
            if (!started) {
                first = now;
                started = true;
                continue;
            }
            if (std::chrono::duration<double>(now - first).count() > seconds) {
                break;
            }
            samples += out->dataLen / 2;
            last = now;
        }
        (void)d.disconnect(); // teardown: nothing left to check

        const double elapsed = std::chrono::duration<double>(last - first).count();
        const double rate = static_cast<double>(samples) / elapsed;
        const double scheduled = static_cast<double>(samples) / rateHz; // 200 samples per 10 ms
        state.counters["samples_per_s"] = rate;
        state.counters["rate_error_pct"] = 100.0 * (rate - rateHz) / rateHz;
        state.counters["last_block_late_ms"] = 1000.0 * (elapsed - scheduled);
    }
}
BENCHMARK(BM_FakeDravikStreamRate)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
