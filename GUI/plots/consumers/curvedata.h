#ifndef CURVEDATA_H
#define CURVEDATA_H

#include <qwt_series_data.h>

#include <QPointF>
#include <QVector>

// The points of one episodic sweep of one channel. Only the GUI thread fills and reads them
// (the consumer's thread hands its points over), so there is no lock. Room for a whole sweep
// is reserved at once, so appending never reallocates.
class CurveData : public QwtSeriesData<QPointF> {
public:
    explicit CurveData(int capacity);
    ~CurveData() override = default;

    size_t size() const override;
    QPointF sample(size_t i) const override;
    // Computed once, at the first call that finds points, and kept while points are added:
    // the plot asks for it often and a sweep only grows.
    QRectF boundingRect() const override;

    void append(QPointF point);

private:
    QVector<QPointF> points;
};

#endif
