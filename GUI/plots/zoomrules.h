#ifndef ZOOMRULES_H
#define ZOOMRULES_H

#include <QRectF>

// Decisions of the plot's mouse zooming that need no widget.
namespace ZoomRules {

enum DragMode_t {
    DragRect = 0,
    DragXOnly = 1,
    DragYOnly = 2
};

// Turns a drag's width/height ratio in plot units into its ratio on screen.
double pixelRatioFactor(double xWidth, double yWidth, int canvasWidth, int canvasHeight);

// Mode of a drag from its origin to `p`: strictly beyond 10:1 on screen x only, strictly
// below 1:10 y only, anything else (not-a-number included) a rectangle.
DragMode_t dragMode(const QPointF& origin, const QPointF& p, double pixelRatio);

// The rectangle a drag of `mode` zooms to: a one-axis drag keeps the other axis of `view`.
QRectF applyDragMode(const QRectF& selected, DragMode_t mode, const QRectF& view);

// `rect` with its x range taken from `view`, or its y range.
QRectF withXRangeOf(const QRectF& rect, const QRectF& view);
QRectF withYRangeOf(const QRectF& rect, const QRectF& view);

// Vertical shift of one wheel step over a y interval `yWidth` wide.
double wheelShift(int delta, double yWidth);

// Maximum number of major ticks for an axis `pixels` long.
int tickCount(int pixels);

} // namespace ZoomRules

#endif
