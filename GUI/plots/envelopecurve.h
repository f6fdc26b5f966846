#ifndef ENVELOPECURVE_H
#define ENVELOPECURVE_H

#include "curve.h"

#include <QPolygonF>

class QwtScaleMap;
template <typename T> class QwtSeriesData;

// Points [from, to] of `data` in whole pixels, with the points of each pixel column cut to
// its first, lowest, highest and last, in the order they came. Drawn as a line with
// whole-pixel alignment this lights exactly the pixels of the full line, whatever number
// of points fall into a column.
QPolygonF columnEnvelope(const QwtScaleMap& xMap, const QwtScaleMap& yMap, const QwtSeriesData<QPointF>& data,
                         int from, int to);

// A trace curve of many more points than its plot has pixel columns (a live screen of
// 8192 points in a few hundred columns): on a raster painter it maps and strokes only each
// column's envelope, for the same picture at a fraction of the cost. Other painters (print,
// vector export) get every point. Its x must not decrease (a time axis): given raw arrays,
// it draws only the points within the painter's clip, so a strip costs a strip.
class EnvelopeCurve : public Curve {
public:
    using Curve::Curve;

protected:
    void drawLines(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap, const QRectF& canvasRect,
                   int from, int to) const override;
};

#endif
