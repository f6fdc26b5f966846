#include "curve.h"
#include "envelopecurve.h"
#include "protocoldataplot.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>

#include <cmath>

namespace {

constexpr int LivePoints = 1023;

enum Shape_t {
    // Seven full-height periods: long steep segments, the costly case for the rasteriser.
    SteepSine = 0,
    // A decaying ringing response, closer to a recorded current.
    DecayingTrace = 1
};

QVector<QPointF> livePoints(Shape_t shape) {
    QVector<QPointF> points;
    points.reserve(LivePoints);
    for (int i = 0; i < LivePoints; i++) {
        const double t = static_cast<double>(i) / (LivePoints - 1);
        const double y = shape == SteepSine ? 1.5 * std::sin(2.0 * M_PI * 7.0 * t)
                                            : 1.5 * std::exp(-t / 0.2) * std::sin(2.0 * M_PI * 10.0 * t);
        points.append(QPointF(t, y));
    }
    return points;
}

// A live plot of -2 to 2 (prefix index 2) A over one second.
void setUpLivePlot(ProtocolDataPlot& plot) {
    dvkCommLib::RangedMeasurement_t range;
    range.min = -2.0;
    range.max = 2.0;
    range.prefix = 2;
    range.unit = "A";
    plot.initializeRange(range);
    plot.onDurationUpdated(1.0);
}

// Canvas draws of an 800 x 400 live plot holding one 1023-point curve (grid and trigger
// markers included); the goal is at least 1000 draws per second (items_per_second).
void BM_LivePlotCanvasDraw(benchmark::State& state) {
    ProtocolDataPlot plot(0, nullptr, "Channel 1", "");
    setUpLivePlot(plot);
    plot.onEnableTriggerMarker(0.25, 0.5);
    auto* curve = new Curve(static_cast<CurveType_t>(state.range(0)), 1.0);
    curve->setSamples(livePoints(static_cast<Shape_t>(state.range(1))));
    curve->attach(&plot);
    plot.resize(800, 400);
    plot.show();
    QCoreApplication::processEvents();

    QImage image(plot.canvas()->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        plot.drawCanvas(&painter);
    }
    state.SetItemsProcessed(state.iterations());
}

// A gap-free live screen: 8192 points of a noisy square wave, one plot's worth of a
// 16-channel screen, drawn on a canvas `width` pixels wide by every point (0) or by the
// column envelope the live plots use (1), whole or (strip 1) only a strip of a tenth of the
// width, as a frame of new data draws it.
void BM_LiveScreenCanvasDraw(benchmark::State& state) {
    constexpr int ScreenPoints = 8192;
    const bool envelope = state.range(0) != 0;
    const int width = static_cast<int>(state.range(1));
    const bool strip = state.range(2) != 0;
    static double x[ScreenPoints];
    static double y[ScreenPoints];
    unsigned int seed = 1;
    for (int i = 0; i < ScreenPoints; i++) {
        seed = seed * 1103515245u + 12345u;
        x[i] = i / 8192.0;
        y[i] = ((i / 400) % 2 == 0 ? -1.0 : 1.0) + ((seed >> 16) % 100) / 500.0;
    }
    ProtocolDataPlot plot(0, nullptr, "Current 1", "");
    setUpLivePlot(plot);
    Curve* curve = envelope ? new EnvelopeCurve(0, 1.0) : new Curve(0, 1.0);
    curve->setRawSamples(x, y, ScreenPoints);
    curve->attach(&plot);
    plot.resize(width, 250);
    plot.show();
    QCoreApplication::processEvents();

    QImage image(plot.canvas()->size(), QImage::Format_RGB32);
    const QRect clip = strip ? QRect(image.width() / 2, 0, image.width() / 10, image.height()) : image.rect();
    for (auto _ : state) {
        QPainter painter(&image);
        painter.setClipRect(clip);
        painter.fillRect(clip, Qt::white);
        plot.drawCanvas(&painter);
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(BM_LiveScreenCanvasDraw)
    ->ArgNames({"envelope", "width", "strip"})
    ->Args({0, 400, 0})
    ->Args({1, 400, 0})
    ->Args({1, 400, 1})
    ->Args({0, 1500, 0})
    ->Args({1, 1500, 0})
    ->Args({1, 1500, 1})
    ->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_LivePlotCanvasDraw)
    ->ArgNames({"curveType", "shape"})
    ->Args({0, SteepSine})
    ->Args({0, DecayingTrace})
    ->Args({6, SteepSine})
    ->Unit(benchmark::kMicrosecond);
