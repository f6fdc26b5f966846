/*
 * Measures how long a sample takes from being due on the simulated amplifier to being painted in
 * the window. attach finds the staircase and calibration plots and filters paint events on the
 * staircase canvas. Each paint reads both curves, turns the staircase values back into the newest
 * time point on screen, and records the delay from that point's due time whenever it advances.
 * report summarises the delays in the log and writes them with their paint times.
 */
#include "latencyprobe.h"

#include <QEvent>
#include <QSaveFile>
#include <QWidget>

#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_curve.h>
#include <qwt_text.h>
#include <qwt_text_label.h>

#include <algorithm>
#include <cmath>

#include "fastmodel.h"

namespace {

// The shown plot whose corner label reads `title`.
QwtPlot* visiblePlot(QWidget* window, const QString& title) {
    // Only shown plots count, since a hidden plot with the same title is not what is being
    // painted.
    for (QwtPlot* plot : window->findChildren<QwtPlot*>()) {
        if (!plot->isVisible()) {
            continue;
        }
        for (const QwtTextLabel* label : plot->findChildren<QwtTextLabel*>()) {
            if (label->text().text() == title) {
                return plot;
            }
        }
    }
    return nullptr;
}

const QwtSeriesData<QPointF>* curveData(const QwtPlot* plot) {
    const QwtPlotItemList curves = plot->itemList(QwtPlotItem::Rtti_PlotCurve);
    // Takes the plot's first curve; a plot with no curve gives null.
    return curves.isEmpty() ? nullptr : static_cast<const QwtPlotCurve*>(curves.first())->data();
}

double percentile(QVector<double> sorted, double p) {
    if (sorted.isEmpty()) {
        return 0.0;
    }
    // Nearest rank: with 10 values, p 0.5 picks index 4 and p 0.99 picks index 9. The clamps keep
    // p 0 and p 1 in range.
    const int at = std::min(sorted.size() - 1, static_cast<int>(std::ceil(p * sorted.size())) - 1);
    return sorted[std::max(0, at)];
}

} // namespace

LatencyProbe::LatencyProbe(const FastModel& model, QString outDir) : model(model), outDir(std::move(outDir)) {}

bool LatencyProbe::attach(QWidget* window) {
    // When already attached, a repeat call keeps the first plots.
    if (staircase != nullptr) {
        return true;
    }
    QwtPlot* stairs = visiblePlot(window, QStringLiteral("Voltage %1").arg(FastModel::StairChannel + 1));
    QwtPlot* scale = visiblePlot(window, QStringLiteral("Voltage %1").arg(FastModel::CalibrationChannel + 1));
    // If either plot is not shown yet, the probe stays unattached and a later call can try again.
    if (stairs == nullptr || scale == nullptr) {
        return false;
    }
    staircase = stairs;
    calibration = scale;
    stairs->canvas()->installEventFilter(this);
    return true;
}

bool LatencyProbe::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && staircase != nullptr && watched == staircase->canvas()) {
        frameShown();
    }
    // Returning false lets the paint go on as usual.
    return false;
}

void LatencyProbe::frameShown() {
    const FastModel::Clock::time_point paintedAt = FastModel::Clock::now();
    const QwtSeriesData<QPointF>* stairs = curveData(staircase);
    const QwtSeriesData<QPointF>* scale = calibration != nullptr ? curveData(calibration) : nullptr;
    if (stairs == nullptr || scale == nullptr || scale->size() == 0 || stairs->size() == 0) {
        return;
    }
    // The constant channel's value, away from a buffer still empty at its start.
    const double unit = scale->sample(scale->size() / 2).y() / FastModel::CalibrationCodes;
    // Also rejects NaN, and keeps the division below finite.
    if (!(std::abs(unit) > 0.0)) {
        return;
    }
    const uint64_t now = model.timePointNow();
    uint64_t newest = 0;
    for (size_t i = 0; i < stairs->size(); i++) {
        const double y = stairs->sample(i).y();
        if (y != 0.0) { // 0 is also what an unwritten point holds
            // Each value, read as codes, names a staircase step, and the newest step end over the
            // curve is taken as the newest sample shown.
            newest = std::max(newest, FastModel::stepEnd(std::lround(y / unit), now));
        }
    }
    // Frames that show nothing newer add no sample, so repaints of the same data are not counted.
    if (newest <= newestShown) {
        return;
    }
    newestShown = newest;
    latenciesMs << std::chrono::duration<double, std::milli>(paintedAt - model.due(newest)).count();
    paintedAtMs << std::chrono::duration_cast<std::chrono::milliseconds>(paintedAt.time_since_epoch()).count();
}

void LatencyProbe::report() const {
    QVector<double> sorted = latenciesMs;
    std::sort(sorted.begin(), sorted.end());
    qInfo("soak: latency sample to screen: p50 %.1f ms, p99 %.1f ms, max %.1f ms over %d frames",
          percentile(sorted, 0.5), percentile(sorted, 0.99), sorted.isEmpty() ? 0.0 : sorted.last(), sorted.size());
    // QSaveFile replaces the file only on commit. If it cannot open, the summary above is still
    // logged but no file is written.
    QSaveFile file(outDir + QStringLiteral("/latency.tsv"));
    if (file.open(QIODevice::WriteOnly)) {
        // One line per frame: paint time in steady-clock milliseconds, a space, then the latency
        // with two decimals.
        for (int k = 0; k < latenciesMs.size(); k++) {
            file.write(QByteArray::number(paintedAtMs[k]) + ' ' + QByteArray::number(latenciesMs[k], 'f', 2) + '\n');
        }
        file.commit();
    }
}
