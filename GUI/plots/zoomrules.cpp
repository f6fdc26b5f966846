/*
 * Widget-free rules for mouse zooming: each function classifies a drag, clips a zoom rectangle to
 * one axis, or sizes wheel steps and ticks from plain numbers.
 */
#include "zoomrules.h"

#include <cmath>

namespace ZoomRules {

double pixelRatioFactor(double xWidth, double yWidth, int canvasWidth, int canvasHeight) {
    // A view 100 by 10 units on a 500 by 250 pixel canvas gives (10*500)/(100*250) = 0.2.
    return (yWidth * canvasWidth) / (xWidth * canvasHeight);
}

DragMode_t dragMode(const QPointF& origin, const QPointF& p, double pixelRatio) {
    // With ratio 0.2, a drag of equal dx and dy gives r = 0.2, a rectangle. A dx of 0 gives 0, y
    // only; a dy of 0 gives infinity, x only; 0/0 gives NaN, which fails both tests.
    const double r = std::fabs((origin.x() - p.x()) / (origin.y() - p.y())) * pixelRatio;
    if (r < 0.1) {
        return DragYOnly;
    }
    if (r > 10.0) {
        return DragXOnly;
    }
    return DragRect;
}

QRectF applyDragMode(const QRectF& selected, DragMode_t mode, const QRectF& view) {
    switch (mode) {
    case DragYOnly:
        return withXRangeOf(selected, view);
    case DragXOnly:
        return withYRangeOf(selected, view);
    case DragRect:
        break;
    }
    return selected;
}

QRectF withXRangeOf(const QRectF& rect, const QRectF& view) {
    return QRectF(view.left(), rect.top(), view.width(), rect.height());
}

QRectF withYRangeOf(const QRectF& rect, const QRectF& view) {
    return QRectF(rect.left(), view.top(), rect.width(), view.height());
}

double wheelShift(int delta, double yWidth) {
    const double step = 0.05 * yWidth;
    return delta < 0 ? step : -step;
}

int tickCount(int pixels) {
    return pixels / 40;
}

} // namespace ZoomRules
