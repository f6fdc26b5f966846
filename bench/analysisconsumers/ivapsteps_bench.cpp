// The window steps of the I/V graph, voltage tracking, AP threshold and AP statistics on
// windows of 10,000 frames of the 8-channel edition (16 values a frame), counting the window's
// values. Each must manage the edition's full rate, 3.2 million values per second.
#include <benchmark/benchmark.h>

#include <QPointF>
#include <QVector>

#include <cmath>
#include <random>

#include "apstatisticswindow.h"
#include "apthresholdwindow.h"
#include "ivwindow.h"
#include "voltagetrackingpid.h"
#include "fastestmodelframes.h"

namespace {

constexpr int VoltageOffset = 3;
constexpr int CurrentOffset = Voltages + 3;

// A membrane at -65 mV firing an action potential every 500 frames, with noise; currents of a
// step response.
QVector<double> firingWindow() {
    std::mt19937 generator(7);
    std::normal_distribution<double> noise(0.0, 0.5);
    QVector<double> w(WindowFrames * FrameValues);
    for (int k = 0; k < WindowFrames; k++) {
        const int phase = k % 500;
        const double spike = phase < 40 ? 100.0 * std::sin(M_PI * phase / 40.0) : (phase < 120 ? -10.0 : 0.0);
        for (int ch = 0; ch < FrameValues; ch++) {
            const double base = ch < Voltages ? -65.0 + spike : 200.0 * std::exp(-k / 2000.0);
            w[k * FrameValues + ch] = base + noise(generator);
        }
    }
    return w;
}

void countValues(benchmark::State& state) {
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * WindowFrames * FrameValues);
}

void iv_window(benchmark::State& state) {
    const QVector<double> w = firingWindow();
    const int mode = static_cast<int>(state.range(0));
    QPointF point;
    for (auto _ : state) {
        ivWindowPoint(w, FrameValues, VoltageOffset, CurrentOffset, mode, point);
        benchmark::DoNotOptimize(point);
    }
    countValues(state);
}
BENCHMARK(iv_window)->DenseRange(IvAverage, IvPeak)->ArgName("mode");

void tracking_window(benchmark::State& state) {
    const QVector<double> w = firingWindow();
    VoltageTrackingPid pid;
    for (auto _ : state) {
        VoltageTrackingStep_t s = pid.step(w, FrameValues, VoltageOffset, -70.0, Rate);
        benchmark::DoNotOptimize(s);
    }
    countValues(state);
}
BENCHMARK(tracking_window);

void ap_threshold_window(benchmark::State& state) {
    const QVector<double> w = firingWindow();
    ApThresholdResult_t result;
    for (auto _ : state) {
        apThresholdWindow(w, FrameValues, VoltageOffset, CurrentOffset, 0.0, 1.0 / Rate, result);
        benchmark::DoNotOptimize(result.maximum);
    }
    countValues(state);
}
BENCHMARK(ap_threshold_window);

void ap_statistics_window(benchmark::State& state) {
    const QVector<double> w = firingWindow();
    ApStatisticsResult_t result;
    for (auto _ : state) {
        apStatisticsWindow(w, FrameValues, VoltageOffset, 0.0, -50.0, 1.0 / Rate, result);
        benchmark::DoNotOptimize(result.peaks.size());
    }
    if (result.peaks.size() != WindowFrames / 500) {
        state.SkipWithError("the fixture's action potentials were not all found");
    }
    countValues(state);
}
BENCHMARK(ap_statistics_window);

} // namespace
