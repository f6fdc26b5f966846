// Renders each plot class with data to PNG files in the folder given as the only argument,
// so that a person can check grid, corner labels, units, curves and markers.
#include "analysisplot.h"
#include "curve.h"
#include "histogramcurve.h"
#include "plot.h"
#include "protocoldataplot.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QTextStream>

#include <cmath>

namespace {

// This is the sample count for every generated wave. With t = i / 1000, the waves run from 0 to
// 1.022 s.
constexpr int Points = 1023;

// Builds a sine of amplitude 1 around `offset`, with one sample per millisecond. For example,
// offset 6 and frequency 2 give y = 6 + sin(4πt).
QVector<QPointF> wave(double offset, double frequency) {
    QVector<QPointF> points;
    points.reserve(Points);
    for (int i = 0; i < Points; i++) {
        const double t = i / 1000.0;
        points.append(QPointF(t, offset + std::sin(2.0 * M_PI * frequency * t)));
    }
    return points;
}

bool save(QWidget& widget, const QString& folder, const QString& name) {
    // Lets pending layout and paint events run first, so the grab shows the widget's current
    // state. That includes the rubber band of a drag that is still open.
    QCoreApplication::processEvents();
    const QString path = folder + "/" + name;
    // grab() renders the widget into a pixmap, and the saved file's format follows the extension
    // of `name`.
    const bool ok = widget.grab().save(path);
    QTextStream(stdout) << (ok ? "saved " : "could not save ") << path << "\n";
    return ok;
}

void mouse(QWidget* canvas, QEvent::Type type, QPoint at, Qt::MouseButton button) {
    // A release reports no buttons held, while a press or a move reports the given button as held,
    // as a real mouse does.
    QMouseEvent event(type, at, canvas->mapToGlobal(at), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button),
                      Qt::NoModifier);
    QCoreApplication::sendEvent(canvas, &event);
}

// A drag left open so the picture shows its rubber band.
void startDrag(Plot& plot, QPoint from, QPoint to) {
    mouse(plot.canvas(), QEvent::MouseButtonPress, from, Qt::LeftButton);
    mouse(plot.canvas(), QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
    mouse(plot.canvas(), QEvent::MouseMove, to, Qt::LeftButton);
}

void endDrag(Plot& plot, QPoint at) {
    mouse(plot.canvas(), QEvent::MouseButtonRelease, at, Qt::LeftButton);
}

} // namespace

int main(int argc, char** argv) {
    // Uses the offscreen platform so the gallery runs without a display. A platform already set in
    // the environment takes precedence.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    // Without an argument, the pictures go to the system's temporary folder.
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    QDir().mkpath(folder);
    bool ok = true;

    Plot curves(nullptr, "All curve types", "V");
    curves.setTitle("All curve types");
    curves.setXUnit("s");
    curves.setYUnit("V");
    // Curve types 0 to 7 are all drawn on one plot. Each one is lifted by 3 V and runs 0.5 Hz
    // faster than the one before, so the curves stay apart. Type 6 gets 1.0 as its second
    // constructor argument; the others get 2.0.
    for (int type = 0; type <= 7; type++) {
        auto* curve = new Curve(type, type == 6 ? 1.0 : 2.0);
        curve->setSamples(wave(3.0 * type, 1.0 + 0.5 * type));
        curve->attach(&curves);
    }
    curves.resize(900, 600);
    curves.show();
    // A zoom-out is requested before the first picture and again before each new drag, so every
    // drag starts from the same scales.
    curves.onZoomOutRequest(false);
    ok &= save(curves, folder, "plot_curves.png");

    // All three drags start at the same origin. They go 300 px across and 10 px down, then 8 px
    // across and 250 px down, then 200 by 150 px. Each picture is taken while its drag is still
    // held.
    const QPoint origin(200, 150);
    startDrag(curves, origin, origin + QPoint(300, 10));
    ok &= save(curves, folder, "plot_drag_x_only.png");
    endDrag(curves, origin + QPoint(300, 10));
    curves.onZoomOutRequest(false);
    startDrag(curves, origin, origin + QPoint(8, 250));
    ok &= save(curves, folder, "plot_drag_y_only.png");
    endDrag(curves, origin + QPoint(8, 250));
    curves.onZoomOutRequest(false);
    startDrag(curves, origin, origin + QPoint(200, 150));
    ok &= save(curves, folder, "plot_drag_rect.png");
    endDrag(curves, origin + QPoint(200, 150));
    // Only the last drag is pictured again after its release, so this picture shows the plot as
    // the rectangle drag left it.
    ok &= save(curves, folder, "plot_zoomed.png");

    AnalysisPlot histogramPlot(nullptr, "Histogram", "pA");
    histogramPlot.setTitle("Histogram");
    histogramPlot.setXUnit("pA");
    histogramPlot.setYUnit("#");
    auto* histogram = new HistogramCurve();
    QVector<int> counts;
    for (int i = 0; i < 40; i++) {
        // A Gaussian with peak 1000 at bin 20 and a width of 6 bins. For example, bin 26 gets
        // int(1000·e^-0.5) = 606.
        counts.append(static_cast<int>(1000.0 * std::exp(-0.5 * std::pow((i - 20) / 6.0, 2))));
    }
    histogram->drawHist(counts.size(), -20.0, 1.0, counts);
    histogram->attach(&histogramPlot);
    histogramPlot.resize(700, 450);
    histogramPlot.show();
    histogramPlot.onZoomOutRequest(false);
    ok &= save(histogramPlot, folder, "histogram.png");

    ProtocolDataPlot live(0, nullptr, "Channel 1", "");
    live.setTitle("Channel 1");
    dvkCommLib::RangedMeasurement_t range;
    range.min = -2.0;
    range.max = 2.0;
    range.step = 0.001;
    range.prefix = 2;
    range.unit = "A";
    // The range is set before any samples are attached.
    live.initializeRange(range);
    live.onDurationUpdated(0.25);
    auto* trace = new Curve(0, 1.0);
    QVector<QPointF> samples;
    for (int i = 0; i < Points; i++) {
        // Spreads the samples over exactly the 0.25 duration set above: the last sample, i = 1022,
        // gives t = 0.25.
        const double t = 0.25 * i / (Points - 1);
        // A 40 Hz sine that starts at amplitude 1.5 and decays with a 0.05 time constant, so it
        // stays inside the ±2 range.
        samples.append(QPointF(t, 1.5 * std::exp(-t / 0.05) * std::sin(2.0 * M_PI * 40.0 * t)));
    }
    trace->setSamples(samples);
    trace->attach(&live);
    live.resize(900, 400);
    live.show();
    // The trigger picker is enabled before the rise trigger request at (0.1, 0.5) is made.
    live.onEnableTriggerPicker();
    live.onRiseTriggerRequest(QPointF(0.1, 0.5), true);
    ok &= save(live, folder, "protocoldataplot.png");

    // Keeps the same samples but sets a duration of 2500 in place of 0.25 before the second
    // picture.
    live.onDurationUpdated(2500.0);
    ok &= save(live, folder, "protocoldataplot_ks.png");
    // Exits with 1 if any picture could not be saved.
    return ok ? 0 : 1;
}
