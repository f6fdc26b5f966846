// The window steps of the analyses on windows of 10,000 frames of the 8-channel edition (16
// values a frame), counting the window's values. Each must manage the edition's full rate,
// 3.2 million values per second.
#include <benchmark/benchmark.h>

#include <QVector>

#include <algorithm>
#include <random>

#include "histogramconsumer.h"
#include "membranetestconsumer.h"
#include "noisereportconsumer.h"
#include "resistanceestimationconsumer.h"
#include "spectrumconsumer.h"
#include "fastestmodelframes.h"

namespace {

constexpr int WindowValues = WindowFrames * FrameValues;

QVector<double> windowValues(unsigned seed) {
    std::mt19937 generator(seed);
    std::normal_distribution<double> gauss(0.0, 50.0);
    QVector<double> w(WindowValues);
    for (double& v : w) {
        v = gauss(generator);
    }
    return w;
}

// An analysis whose window steps are called directly, on a window copied in as cutting would,
// with the edition's ranges and rate applied.
template <class C>
class StepBench : public C {
public:
    StepBench() : C(nullptr, Currents, Voltages) {
        this->appliedCurrentRange = {-200.0, 200.0, 0.01, 1, "A"};
        this->appliedVoltageRange = {-500.0, 500.0, 0.1, 4, "V"};
        // Half a second in a window, so every window of the noise report and histogram reports.
        this->appliedSamplingRate = 20000.0;
        this->initAnalysis();
    }
    void step(const QVector<double>& values, int role) {
        this->window.resize(values.size());
        std::copy(values.begin(), values.end(), this->window.begin());
        if (role == 1) {
            this->cursor1Reached();
        } else {
            this->cursor3Reached();
        }
    }
};

// One window step a round; with `pulses`, baseline and pulse windows alternate.
template <class C>
void runSteps(benchmark::State& state, bool pulses) {
    const QVector<double> windows[] = {windowValues(1), windowValues(2)};
    StepBench<C> analysis;
    long results = 0;
    QObject::connect(&analysis, &C::result, [&results] { results++; });
    long steps = 0;
    for (auto _ : state) {
        const int role = pulses && steps % 2 == 1 ? 3 : 1;
        analysis.step(windows[steps % 2], role);
        steps++;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * WindowValues);
    state.counters["window_frames"] = WindowFrames;
    state.counters["results"] = static_cast<double>(results);
    if (state.iterations() >= 64 && results == 0) {
        state.SkipWithError("the steps gave no result");
    }
}

void noise_window(benchmark::State& state) {
    runSteps<NoiseReportConsumer>(state, false);
}
void histogram_window(benchmark::State& state) {
    runSteps<HistogramConsumer>(state, false);
}
void spectrum_window(benchmark::State& state) {
    runSteps<SpectrumConsumer>(state, false);
}
void resistance_window(benchmark::State& state) {
    runSteps<ResistanceEstimationConsumer>(state, true);
}
void membrane_window(benchmark::State& state) {
    runSteps<MembraneTestConsumer>(state, true);
}

} // namespace

BENCHMARK(noise_window)->Unit(benchmark::kMicrosecond);
BENCHMARK(histogram_window)->Unit(benchmark::kMicrosecond);
BENCHMARK(spectrum_window)->Unit(benchmark::kMicrosecond);
BENCHMARK(resistance_window)->Unit(benchmark::kMicrosecond);
BENCHMARK(membrane_window)->Unit(benchmark::kMicrosecond);
