#include "analysisplot.h"
#include "spectrumwidget.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEvent>

#include <chrono>
#include <cmath>
#include <random>

namespace {

// The early result of the spectrum: 32000 frames make N = 32768, so 16385 bins.
constexpr int FftSize = 32768;
constexpr int Bins = FftSize / 2 + 1;
constexpr double SamplingRate = 50000.0;

// 1/f noise with scatter, like a recorded current spectrum; `seed` varies the draw so
// consecutive updates differ.
SpectrumResult_t spectrum(unsigned int seed) {
    std::mt19937 generator(seed);
    std::uniform_real_distribution<double> scatter(0.5, 1.5);
    SpectrumResult_t r;
    r.frequencies.resize(Bins);
    r.currentSpectrum.resize(Bins);
    r.voltageSpectrum.resize(Bins);
    for (int i = 0; i < Bins; i++) {
        r.frequencies[i] = SamplingRate * i / FftSize;
        r.currentSpectrum[i] = i == 0 ? 0.0 : scatter(generator) * 1e-3 / (1.0 + r.frequencies[i] / 100.0);
        r.voltageSpectrum[i] = i == 0 ? 0.0 : scatter(generator) * 1e-6 / (1.0 + r.frequencies[i] / 300.0);
    }
    r.currentUnitText = "pA";
    r.voltageUnitText = "mV";
    return r;
}

// Counts the paint events of the widgets it watches.
class PaintCounter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            paints++;
        }
        return QObject::eventFilter(watched, event);
    }
    long paints = 0;
};

// The spectrum view shown at 800 x 600 takes a new early-size result and repaints; the goal is
// one frame at 60 Hz: ms_per_update at most 16.
void BM_SpectrumViewUpdate(benchmark::State& state) {
    SpectrumWidget view(4);
    view.resize(800, 600);
    view.show();
    QCoreApplication::processEvents();
    const SpectrumResult_t results[] = {spectrum(1), spectrum(2)};
    PaintCounter counter;
    for (AnalysisPlot* plot : view.findChildren<AnalysisPlot*>()) {
        plot->canvas()->installEventFilter(&counter);
    }

    double totalMs = 0.0;
    long updates = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        view.showResult(results[updates % 2]);
        QCoreApplication::processEvents();
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        updates++;
    }
    state.counters["ms_per_update"] = totalMs / static_cast<double>(updates);
    state.counters["canvas_paints_per_update"] = static_cast<double>(counter.paints) / static_cast<double>(updates);
}
BENCHMARK(BM_SpectrumViewUpdate)->Name("spectrum_view_update")->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
