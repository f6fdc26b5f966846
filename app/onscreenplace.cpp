/*
 * Places a stored window rectangle on an available screen area by measuring distances from its
 * centre and clamping it into the nearest area.
 */
#include "onscreenplace.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Distance from the point to the rectangle (0 inside).
double distanceTo(const QRect& rect, const QPoint& p) {
    // For example, a rect spanning x 0..99 and p.x 150 give dx = max(-150, 0, 51) = 51.
    const double dx = std::max({rect.left() - p.x(), 0, p.x() - rect.right()});
    const double dy = std::max({rect.top() - p.y(), 0, p.y() - rect.bottom()});
    return std::hypot(dx, dy);
}

} // namespace

QRect onScreenPlace(const QRect& place, const QList<QRect>& screens) {
    const QRect* nearest = nullptr;
    double nearestDistance = std::numeric_limits<double>::infinity();
    for (const QRect& screen : screens) {
        // Any overlap at all keeps the place unchanged.
        if (screen.intersects(place)) {
            return place;
        }
        const double d = distanceTo(screen, place.center());
        if (d < nearestDistance) {
            nearestDistance = d;
            nearest = &screen;
        }
    }
    // With no screens listed, nothing can be chosen.
    if (nearest == nullptr) {
        return place;
    }
    QRect moved(place.topLeft(), place.size().boundedTo(nearest->size()));
    // The bound is right - width + 1 because QRect's right is inclusive: a screen at 0..1919 and a
    // width of 800 allow a left edge of at most 1120. Shrinking first keeps this bound at or above
    // the screen's left edge, as std::clamp requires.
    moved.moveLeft(std::clamp(moved.left(), nearest->left(), nearest->right() - moved.width() + 1));
    moved.moveTop(std::clamp(moved.top(), nearest->top(), nearest->bottom() - moved.height() + 1));
    return moved;
}
