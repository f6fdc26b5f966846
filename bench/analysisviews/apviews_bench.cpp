#include "apstatisticswidget.h"
#include "apthresholdwidget.h"

#include "../../tests/analysisviews/apfixtures.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <chrono>

namespace {

// A view shown offscreen at its minimum size.
template <class View>
void showAtMinimum(View& view) {
    view.resize(view.minimumSize());
    view.show();
    QCoreApplication::processEvents();
}

// The 20th step of a run of 10,000-point traces arrives while all steps are shown; the goal is
// one frame at 60 Hz: ms_per_update at most 16.
void BM_ApThresholdViewUpdate(benchmark::State& state) {
    constexpr int Frames = 10000;
    constexpr int Steps = 20;
    ApThresholdWidget view(1);
    showAtMinimum(view);
    QVector<ApThresholdResult_t> run;
    for (int step = 0; step < Steps; ++step) {
        run.append(currentStep(step, Frames, 1e-4, 10.0 * step, 1.5 * step, step / 5));
    }

    double totalMs = 0.0;
    long updates = 0;
    for (auto _ : state) {
        for (int step = 0; step < Steps - 1; ++step) {
            view.onResult(run[step]);
        }
        QCoreApplication::processEvents();
        const auto start = std::chrono::steady_clock::now();
        view.onResult(run[Steps - 1]);
        QCoreApplication::processEvents();
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        updates++;
    }
    state.counters["ms_per_update"] = totalMs / static_cast<double>(updates);
}
BENCHMARK(BM_ApThresholdViewUpdate)->Name("ap_threshold_view_update")->Unit(benchmark::kMillisecond);

// A 20,000-point trace with 20 action potentials: statistics, drawings, table and repaint.
void BM_ApStatisticsViewUpdate(benchmark::State& state) {
    ApStatisticsWidget view(1);
    showAtMinimum(view);
    const ApStatisticsResult_t result = shapedSpikes(20000, 20, 5e-5, 0);

    double totalMs = 0.0;
    long updates = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        view.onResult(result);
        QCoreApplication::processEvents();
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        updates++;
    }
    state.counters["ms_per_update"] = totalMs / static_cast<double>(updates);
}
BENCHMARK(BM_ApStatisticsViewUpdate)->Name("ap_statistics_view_update")->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
