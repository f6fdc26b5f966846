/*
 * Times formatNiceMeasurement on one fixed measurement; DoNotOptimize keeps each result from being
 * discarded.
 */
#include <benchmark/benchmark.h>

#include "measurement.h"

using namespace dvkCommLib;

static void BM_FormatNiceMeasurement(benchmark::State& state) {
    Measurement m{0.0123456, 4, "A"};
    for (auto _ : state) {
        benchmark::DoNotOptimize(formatNiceMeasurement(m));
    }
}
BENCHMARK(BM_FormatNiceMeasurement);
