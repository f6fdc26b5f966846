/*
 * Times one digital-filter step per value, in the order the decoder runs it: each voltage row,
 * then each current row, reading each filtered value back, then one ring-index step per frame.
 */
#include <benchmark/benchmark.h>

#include "digitalfilter.h"

using namespace dvkCommLib;

// One filter step (both sections) per value, frames of nV + nI rows as the
// decoder runs them; reported as values per second.
static void BM_DigitalFilterStep(benchmark::State& state) {
    // The argument is the number of channels of each kind.
    const auto channels = static_cast<uint16_t>(state.range(0));
    DigitalFilter filter;
    filter.initializeFilterVariables(channels, channels, 20.0);
    filter.setVoltageFiltered(true);
    filter.setCurrentFiltered(true);
    (void)filter.setDigitalFilter(1.0, true, true);
    double x = 0.0;
    double sink = 0.0;
    for (auto _ : state) {
        for (uint16_t v = 0; v < channels; v++) {
            filter.applyVoltageFilter(v, x);
            sink += filter.getFilteredValue(v);
        }
        for (uint16_t i = 0; i < channels; i++) {
            // Current rows are numbered after the voltage rows: with 4 channels, current 0 is row
            // 4.
            const auto row = static_cast<unsigned short>(channels + i);
            filter.applyCurrentFilter(row, -x);
            sink += filter.getFilteredValue(row);
        }
        // Called once per frame, after all the rows of that frame are filtered.
        filter.moveRingIndexBack();
        // The input ramps from 0 to just over 1 in steps of 0.001, then restarts.
        x = x > 1.0 ? 0.0 : x + 0.001;
    }
    // Keeps the summed outputs alive, so the filter work is not optimised away.
    benchmark::DoNotOptimize(sink);
    // Each iteration filters 2 * channels values.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 2 * channels);
}
BENCHMARK(BM_DigitalFilterStep)->Arg(1)->Arg(4)->Arg(8);
