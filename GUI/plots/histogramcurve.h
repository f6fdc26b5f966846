#ifndef HISTOGRAMCURVE_H
#define HISTOGRAMCURVE_H

#include <qwt_plot_histogram.h>
#include <qwt_series_data.h>

#include <QVector>

#include <memory>

// Blue outline histogram filled from a vector of bin counts.
class HistogramCurve : public QwtPlotHistogram {
public:
    HistogramCurve();
    ~HistogramCurve() override;

    // `bins` bins of `width` from `start`, each holding its minimum and not its maximum.
    // Only as many bins as `counts` holds are drawn.
    void drawHist(int bins, double start, double width, QVector<int> counts);

private:
    // Ours until the first drawHist hands it to the histogram.
    std::unique_ptr<QwtIntervalSeriesData> pendingData;
    QwtIntervalSeriesData* seriesData;
    QVector<QwtIntervalSample> samples;
};

#endif
