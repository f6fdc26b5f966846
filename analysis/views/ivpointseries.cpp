#include "ivpointseries.h"

#include <algorithm>
#include <cmath>

IvPointSeries::IvPointSeries(std::vector<IvGraphPoint_t> points) :
    points(std::move(points)) {}

size_t IvPointSeries::size() const {
    return points.size();
}

QPointF IvPointSeries::sample(size_t i) const {
    return QPointF(points[i].x, points[i].y);
}

QRectF IvPointSeries::boundingRect() const {
    if (d_boundingRect.width() >= 0.0) {
        return d_boundingRect;
    }
    bool found = false;
    double left = 0.0;
    double right = 0.0;
    double top = 0.0;
    double bottom = 0.0;
    for (const IvGraphPoint_t& p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            continue;
        }
        left = found ? std::min(left, p.x) : p.x;
        right = found ? std::max(right, p.x) : p.x;
        top = found ? std::min(top, p.y) : p.y;
        bottom = found ? std::max(bottom, p.y) : p.y;
        found = true;
    }
    d_boundingRect = found ? QRectF(left, top, right - left, bottom - top) : QRectF(0.0, 0.0, -1.0, -1.0);
    return d_boundingRect;
}
