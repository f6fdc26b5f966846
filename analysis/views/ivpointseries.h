#ifndef IVPOINTSERIES_H
#define IVPOINTSERIES_H

#include <QPointF>
#include <QVector>

#include <qwt_series_data.h>

// The points of an I/V series as a curve's data, kept in the analysis's own vector.
class IvPointSeries : public QwtSeriesData<QPointF> {
public:
    explicit IvPointSeries(QVector<QPointF> points);

    size_t size() const override;
    QPointF sample(size_t i) const override;
    // Of the points with finite coordinates: a window without frames gives a NaN point.
    QRectF boundingRect() const override;

private:
    QVector<QPointF> points;
};

#endif
