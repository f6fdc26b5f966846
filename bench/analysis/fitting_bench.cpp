// Fits per second on the test fixtures, through what a fitter thread's run()
// executes (start values, simplex, model) without the thread start.
#include <benchmark/benchmark.h>

#include <qwt_series_data.h>

#include "boltzmannsigmoiddatafitter.h"
#include "fitfixtures.h"
#include "gaussiandatafitter.h"

namespace {

void BoltzmannFit(benchmark::State& state) {
    QVector<QPointF> points;
    // 25 points with x from -80 to 40 in steps of 5, each paired with its fixture y value.
    for (int i = 0; i < 25; ++i) {
        points.append(QPointF(-80.0 + 5.0 * i, boltzmannFixtureY[i]));
    }
    QwtPointSeriesData data(points);
    BoltzmannSigmoidDataFitter fitter;
    fitter.setData(&data);
    for (auto _ : state) {
        // Each iteration runs a complete fit on the same data, from start values through the
        // simplex to the model.
        BoltzmannSigmoidFitModel m = fitter.computeFit();
        benchmark::DoNotOptimize(m);
    }
    // One item per completed fit, so the reported rate is fits per second.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BoltzmannFit);

void GaussianFit(benchmark::State& state) {
    QVector<QwtIntervalSample> bars;
    // 100 bins of width 0.4 covering 0 to 40, each bin's count taken from the fixture.
    for (int i = 0; i < 100; ++i) {
        bars.append(QwtIntervalSample(gaussianFixtureCounts[i], 0.4 * i, 0.4 * (i + 1)));
    }
    QwtIntervalSeriesData data(bars);
    GaussianDataFitter fitter;
    fitter.setData(&data);
    for (auto _ : state) {
        GaussianFitModel m = fitter.computeFit();
        benchmark::DoNotOptimize(m);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(GaussianFit);

} // namespace
