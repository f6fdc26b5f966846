/*
 * Holds the points of one sweep's curve, which Qwt reads through `size`, `sample` and
 * `boundingRect`.
 */
#include "curvedata.h"

CurveData::CurveData(int capacity) {
    points.reserve(capacity);
}

size_t CurveData::size() const {
    return static_cast<size_t>(points.size());
}

QPointF CurveData::sample(size_t i) const {
    return points[static_cast<int>(i)];
}

QRectF CurveData::boundingRect() const {
    // A negative width marks the cached rectangle as not yet computed. Once it has a valid width,
    // appended points do not update it.
    if (d_boundingRect.width() < 0.0) {
        d_boundingRect = qwtBoundingRect(*this);
    }
    return d_boundingRect;
}

void CurveData::append(QPointF point) {
    points.append(point);
}
