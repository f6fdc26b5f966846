/*
 * Serves a fixed list of I/V points to a Qwt curve by index, and works out the rectangle spanned
 * by its finite points. The points are set only in the constructor, so a rectangle cached once
 * never goes stale.
 */
#include "ivpointseries.h"

#include <algorithm>
#include <cmath>

IvPointSeries::IvPointSeries(QVector<QPointF> points) :
    points(std::move(points)) {}

size_t IvPointSeries::size() const {
    return static_cast<size_t>(points.size());
}

QPointF IvPointSeries::sample(size_t i) const {
    return points.at(static_cast<int>(i));
}

QRectF IvPointSeries::boundingRect() const {
    // A negative width marks the cache as not yet computed. With no finite point the stored
    // rectangle stays negative, so the scan runs again on each call.
    if (d_boundingRect.width() >= 0.0) {
        return d_boundingRect;
    }
    bool found = false;
    double left = 0.0;
    double right = 0.0;
    double top = 0.0;
    double bottom = 0.0;
    for (const QPointF& p : points) {
        if (!std::isfinite(p.x()) || !std::isfinite(p.y())) {
            continue;
        }
        // The first finite point seeds all four bounds and later ones widen them. For example,
        // (1,2), (NaN,0), (3,-1) give left 1, top -1, width 2, height 3.
        left = found ? std::min(left, p.x()) : p.x();
        right = found ? std::max(right, p.x()) : p.x();
        top = found ? std::min(top, p.y()) : p.y();
        bottom = found ? std::max(bottom, p.y()) : p.y();
        found = true;
    }
    d_boundingRect = found ? QRectF(left, top, right - left, bottom - top) : QRectF(0.0, 0.0, -1.0, -1.0);
    return d_boundingRect;
}
