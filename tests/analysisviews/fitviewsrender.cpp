// Draws the histogram and I/V graph views with fits, their formula and fit-value areas, and the
// voltage tracking view to PNG files for a person to look at: fitviews_render [folder].
#include "histogramwidget.h"
#include "ivgraphwidget.h"
#include "voltagetrackingwidget.h"

#include <qwt_mathml_text_engine.h>
#include <qwt_text.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <cstdio>

namespace {

// Resizes, shows and processes events so that the layout has settled before the grab. A failed
// write is only reported on stderr, so the remaining pictures are still drawn.
void save(QWidget& widget, const QSize& size, const QString& path) {
    widget.resize(size);
    widget.show();
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
    }
    if (!widget.grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    }
}

void waitForFits(AnalysisWidget& view, void (AnalysisWidget::*click)(), int fits) {
    // The spy exists before the click so that fits finishing quickly on their threads are not
    // missed.
    QSignalSpy notes(&view, &AnalysisWidget::fitPerformed);
    (view.*click)();
    // This stops once the expected number of fit notes has arrived, or when a wait passes 10 s
    // with none, so a hung fit cannot block the run forever.
    while (notes.count() < fits && notes.wait(10000)) {
    }
}

void clickTool(AnalysisWidget& view, const char* tooltip) {
    // Every tool button with that tooltip is clicked, not just the first.
    for (QToolButton* button : view.findChildren<QToolButton*>()) {
        if (button->toolTip() == tooltip) {
            button->click();
        }
    }
}

std::vector<int> gaussianCounts(double minimum, double width, double mean, double sigma, double area) {
    std::vector<int> counts(100);
    for (int i = 0; i < 100; ++i) {
        // The bin centre is minimum + (i + 0.5) * width. For the current histogram below, bin 32
        // sits at -100 + 32.5 * 2 = -35, the mean.
        const double d = (minimum + (i + 0.5) * width - mean) / sigma;
        // An 8% sine ripple keeps the bars from being a perfect Gaussian, so the drawn fit is
        // visibly distinct from the bars.
        const double noise = 1.0 + 0.08 * std::sin(i * 2.7);
        // The Gaussian density times the bin width times area gives roughly area samples in all,
        // truncated to whole counts.
        counts[i] = static_cast<int>(area * width / (sigma * 2.5066) * std::exp(-0.5 * d * d) * noise);
    }
    return counts;
}

HistogramResult_t histogram() {
    HistogramResult_t r;
    r.bins = 100;
    r.currentMinimum = -100.0;
    r.currentBinWidth = 2.0;
    r.currentCounts = gaussianCounts(-100.0, 2.0, -35.0, 9.0, 40000.0);
    r.currentUnitText = "pA";
    r.currentPrefix = 1;
    r.voltageMinimum = -200.0;
    r.voltageBinWidth = 4.0;
    r.voltageCounts = gaussianCounts(-200.0, 4.0, -62.0, 6.0, 40000.0);
    r.voltageUnitText = "mV";
    r.voltagePrefix = 4;
    return r;
}

IvGraphResult_t ivPoints(double gain, double shift) {
    IvGraphResult_t r;
    for (int i = 0; i < 15; ++i) {
        const double v = -100.0 + 10.0 * i;
        // The sigmoid has a height of 800 and its half point at -20 + shift mV. With shift 0 it is
        // 400 at -20 mV, so the point there is gain * 360 plus the ripple.
        const double sigmoid = 800.0 / (1.0 + std::exp((-20.0 + shift - v) / 9.0));
        r.points.push_back({v, gain * (sigmoid - 40.0) + 6.0 * std::sin(i * 1.3)});
    }
    r.voltageUnit = "mV";
    r.currentUnit = "pA";
    r.voltageScale = 1e-3;
    r.currentScale = 1e-12;
    return r;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The MathML engine is registered before any widget exists, so that QwtText can render
    // MathML-formatted text.
    QwtText::setTextEngine(QwtText::MathMLText, new QwtMathMLTextEngine());
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp");
    QDir().mkpath(folder);

    HistogramWidget hist(2);
    hist.setResultSource(histogram);
    hist.onResult();
    // Two fits are expected, one for the current histogram and one for the voltage histogram.
    waitForFits(hist, &AnalysisWidget::onGaussianFit, 2);
    save(hist, QSize(640, 560), folder + "/histogram_fits.png");
    clickTool(hist, "View fit formulae");
    save(hist, QSize(640, 560), folder + "/histogram_formulae.png");
    clickTool(hist, "View fit values");
    save(hist, QSize(640, 560), folder + "/histogram_fit_values.png");

    IvGraphWidget iv(2);
    IvGraphResult_t result;
    // The source reads result by reference, so each call returns whatever run last stored.
    iv.setResultSource([&result] { return result; });
    auto* timer = iv.findChild<QTimer*>();
    const auto run = [&](const IvGraphResult_t& r) {
        result = r;
        iv.onAnalyzing(true);
        iv.onResult();
        // Firing the view's timer directly delivers the result at once instead of waiting for the
        // interval.
        QMetaObject::invokeMethod(timer, "timeout");
    };
    run(ivPoints(1.0, 0.0));
    waitForFits(iv, &AnalysisWidget::onLinearFit, 1);
    waitForFits(iv, &AnalysisWidget::onBoltzmannSigmoidFit, 1);
    // The second combo box is switched to its second entry before the second run, so the second
    // series goes through the other mode.
    iv.findChildren<QComboBox*>().at(1)->setCurrentIndex(1);
    run(ivPoints(0.6, 15.0));
    waitForFits(iv, &AnalysisWidget::onLinearFit, 1);
    waitForFits(iv, &AnalysisWidget::onBoltzmannSigmoidFit, 1);
    save(iv, QSize(700, 560), folder + "/iv_graph_fits.png");
    clickTool(iv, "View fit formulae");
    save(iv, QSize(700, 560), folder + "/iv_graph_formulae.png");
    clickTool(iv, "View fit values");
    save(iv, QSize(700, 560), folder + "/iv_graph_fit_values.png");
    clickTool(iv, "View analysis data");
    save(iv, QSize(700, 560), folder + "/iv_graph_data.png");

    VoltageTrackingWidget tracking(2);
    // The tracking view is drawn with no data, showing only its initial state.
    save(tracking, QSize(320, 90), folder + "/voltage_tracking.png");
    return 0;
}
