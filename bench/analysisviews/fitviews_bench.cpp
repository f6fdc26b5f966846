#include "analysisplot.h"
#include "histogramwidget.h"
#include "ivgraphwidget.h"

#include <benchmark/benchmark.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>

#include <chrono>
#include <cmath>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

HistogramResult_t histogram(double shift) {
    HistogramResult_t r;
    r.bins = 100;
    r.currentMinimum = -100.0;
    r.currentBinWidth = 2.0;
    r.voltageMinimum = -200.0;
    r.voltageBinWidth = 4.0;
    for (int i = 0; i < 100; ++i) {
        const double c = (i - 40.0 - shift) / 8.0;
        const double v = (i - 60.0 + shift) / 5.0;
        r.currentCounts.push_back(static_cast<int>(5000.0 * std::exp(-0.5 * c * c)));
        r.voltageCounts.push_back(static_cast<int>(9000.0 * std::exp(-0.5 * v * v)));
    }
    r.currentUnitText = "pA";
    r.currentPrefix = 1;
    r.voltageUnitText = "mV";
    r.voltagePrefix = 4;
    return r;
}

void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
    }
}

// The histogram view shown at 800 x 600, with both Gaussian fits drawn, takes a new result:
// both histograms redrawn, fits, formulas and fit values cleared, both plots repainted. The
// goal is one frame at 60 Hz: ms_per_update at most 16.
void BM_HistogramViewUpdate(benchmark::State& state) {
    HistogramWidget view(4);
    view.resize(800, 600);
    view.show();
    settle();
    const HistogramResult_t results[] = {histogram(0.0), histogram(3.0)};
    int fits = 0;
    QObject::connect(&view, &AnalysisWidget::fitPerformed, [&fits] { fits++; });
    double totalMs = 0.0;
    long updates = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const int before = fits;
        view.onGaussianFit();
        while (fits < before + 2) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        settle();
        state.ResumeTiming();
        const auto start = Clock::now();
        view.showResult(results[updates % 2]);
        QCoreApplication::processEvents();
        totalMs += msSince(start);
        updates++;
    }
    state.counters["ms_per_update"] = totalMs / static_cast<double>(updates);
}
BENCHMARK(BM_HistogramViewUpdate)->Name("histogram_view_update")->Unit(benchmark::kMillisecond)->UseRealTime();

IvGraphResult_t ivPoints(int n) {
    IvGraphResult_t r;
    r.points.reserve(n);
    for (int i = 0; i < n; ++i) {
        const double v = -100.0 + 0.075 * i;
        r.points.push_back({v, 2.0 * v + 20.0 + std::sin(i * 0.37)});
    }
    r.voltageUnit = "mV";
    r.currentUnit = "pA";
    r.voltageScale = 1e-3;
    r.currentScale = 1e-12;
    return r;
}

// An I/V view shown at 800 x 600 with three appended series of 2000, 2000 and 1950 points
// takes an update that brings the third to 2000: 50 new points and their table rows, the plot
// repainted. The goal is one frame at 60 Hz: ms_per_update at most 16.
void BM_IvViewUpdate(benchmark::State& state) {
    const IvGraphResult_t full = ivPoints(2000);
    const IvGraphResult_t short3 = ivPoints(1950);
    double totalMs = 0.0;
    long updates = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto view = std::make_unique<IvGraphWidget>(4);
        IvGraphResult_t result;
        view->setResultSource([&result] { return result; });
        view->findChildren<QComboBox*>().at(1)->setCurrentIndex(1);
        for (const IvGraphResult_t* run : {&full, &full, &short3}) {
            result = *run;
            view->onAnalyzing(true);
            view->onUpdatePlot();
        }
        view->resize(800, 600);
        view->show();
        settle();
        result = full;
        state.ResumeTiming();
        const auto start = Clock::now();
        view->onUpdatePlot();
        QCoreApplication::processEvents();
        totalMs += msSince(start);
        updates++;
        state.PauseTiming();
        view.reset();
        state.ResumeTiming();
    }
    state.counters["ms_per_update"] = totalMs / static_cast<double>(updates);
}
BENCHMARK(BM_IvViewUpdate)->Name("iv_view_update")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30);

} // namespace
