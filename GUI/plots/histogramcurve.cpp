/*
 * Fills a Qwt outline histogram from bin counts. The series object is created with the item and
 * reached through a raw pointer, so every drawHist call updates the same data in place.
 */
#include "histogramcurve.h"

#include <QBrush>
#include <QPen>

// `seriesData` points at the same object as `pendingData`, and stays valid after release() passes
// ownership to the histogram.
HistogramCurve::HistogramCurve() :
    pendingData(std::make_unique<QwtIntervalSeriesData>()),
    seriesData(pendingData.get()) {
    setStyle(QwtPlotHistogram::Outline);
    setSymbol(nullptr);
    setPen(QPen(QBrush(Qt::blue, Qt::SolidPattern), 0.0, Qt::SolidLine, Qt::SquareCap,
                Qt::BevelJoin));
    setBrush(QBrush(Qt::blue, Qt::SolidPattern));
}

HistogramCurve::~HistogramCurve() = default;

void HistogramCurve::drawHist(int bins, double start, double width, QVector<int> counts) {
    // Negative `bins` give no bins, and bins beyond the end of `counts` are dropped.
    const int n = qBound(0, bins, counts.size());
    samples.resize(n);
    double binStart = start;
    for (int i = 0; i < n; i++) {
        samples[i] = QwtIntervalSample(counts[i], QwtInterval(binStart, binStart + width,
                                                              QwtInterval::ExcludeMaximum));
        binStart += width;
    }
    seriesData->setSamples(samples);
    // Only the first call hands the data over; later calls have already changed it through
    // `seriesData`.
    if (pendingData) {
        setData(pendingData.release());
    }
}
