#include "envelopecurve.h"

#include <qwt_clipper.h>
#include <qwt_painter.h>
#include <qwt_point_data.h>
#include <qwt_scale_map.h>

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// To whole pixels as Qwt's own mapping rounds them: halves away from zero. std::floor is a
// library call on the baseline x86-64 this is built for, and this runs for every point;
// pixel positions are far inside a long long.
double roundPixel(double v) {
    const double a = std::abs(v) + 0.5;
    if (!(a < 1e15)) {
        return v >= 0.0 ? std::floor(v + 0.5) : std::ceil(v - 0.5);
    }
    const double r = static_cast<double>(static_cast<long long>(a));
    return v >= 0.0 ? r : -r;
}

// The column being gathered: its first, lowest, highest and last point's value.
struct Column {
    double x = 0.0;
    double firstY = 0.0;
    double lowY = 0.0;
    double highY = 0.0;
    double lastY = 0.0;
    bool lowFirst = false;
};

void appendColumn(QPolygonF& out, const Column& c, const QwtScaleMap& yMap) {
    const auto add = [&](double y) {
        const QPointF p(c.x, roundPixel(yMap.transform(y)));
        if (out.isEmpty() || out.last() != p) {
            out.append(p);
        }
    };
    add(c.firstY);
    add(c.lowFirst ? c.lowY : c.highY);
    add(c.lowFirst ? c.highY : c.lowY);
    add(c.lastY);
}

// `x(i)` and `y(i)` give the values of point i.
template <typename X, typename Y>
void gather(QPolygonF& out, const QwtScaleMap& xMap, const QwtScaleMap& yMap, int from, int to, X x, Y y) {
    Column c;
    c.x = roundPixel(xMap.transform(x(from)));
    c.firstY = c.lowY = c.highY = c.lastY = y(from);
    for (int i = from + 1; i <= to; i++) {
        // Most points fall into the column of the one before.
        const double tx = xMap.transform(x(i));
        const double px = std::abs(tx - c.x) < 0.5 ? c.x : roundPixel(tx);
        const double v = y(i);
        if (px != c.x) {
            appendColumn(out, c, yMap);
            c.x = px;
            c.firstY = c.lowY = c.highY = c.lastY = v;
            c.lowFirst = false;
            continue;
        }
        c.lastY = v;
        if (v < c.lowY) {
            c.lowY = v;
            c.lowFirst = false; // the new low comes after the high
        } else if (v > c.highY) {
            c.highY = v;
            c.lowFirst = true;
        }
    }
    appendColumn(out, c, yMap);
}

// Narrows [from, to] of raw arrays of increasing x to the points within the painter's clip,
// with the whole columns at its edges and one point beyond for the joins.
void clipToPainter(const QPainter* painter, const QwtScaleMap& xMap, const QwtSeriesData<QPointF>& data, int& from,
                   int& to) {
    const auto* raw = dynamic_cast<const QwtCPointerData*>(&data);
    if (!painter->hasClipping() || raw == nullptr || !(raw->xData()[from] <= raw->xData()[to])) {
        return;
    }
    const QRectF clip = painter->clipBoundingRect();
    const double a = xMap.invTransform(clip.left() - 2.0);
    const double b = xMap.invTransform(clip.right() + 2.0);
    const double* xs = raw->xData();
    const double* first = std::lower_bound(xs + from, xs + to + 1, std::min(a, b));
    const double* last = std::upper_bound(first, xs + to + 1, std::max(a, b));
    from = std::max(from, static_cast<int>(first - xs) - 1);
    to = std::min(to, static_cast<int>(last - xs));
}

} // namespace

QPolygonF columnEnvelope(const QwtScaleMap& xMap, const QwtScaleMap& yMap, const QwtSeriesData<QPointF>& data,
                         int from, int to) {
    QPolygonF out;
    if (from > to) {
        return out;
    }
    out.reserve(static_cast<int>(std::min(to - from + 1.0, 4.0 * (std::abs(xMap.pDist()) + 2.0))));
    // The live screens hand over raw arrays; other series go through sample().
    if (const auto* raw = dynamic_cast<const QwtCPointerData*>(&data)) {
        const double* xs = raw->xData();
        const double* ys = raw->yData();
        gather(out, xMap, yMap, from, to, [xs](int i) { return xs[i]; }, [ys](int i) { return ys[i]; });
    } else {
        const auto at = [&data](int i) { return data.sample(static_cast<size_t>(i)); };
        gather(out, xMap, yMap, from, to, [&at](int i) { return at(i).x(); }, [&at](int i) { return at(i).y(); });
    }
    return out;
}

void EnvelopeCurve::drawLines(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                              const QRectF& canvasRect, int from, int to) const {
    // Fitting and filling need every point; so do antialiasing, where overlaps darken, and
    // a painter without pixel alignment.
    const bool plain = !testCurveAttribute(Fitted) && brush().style() == Qt::NoBrush;
    if (!plain || painter->testRenderHint(QPainter::Antialiasing) || !QwtPainter::roundingAlignment(painter) ||
        from > to) {
        Curve::drawLines(painter, xMap, yMap, canvasRect, from, to);
        return;
    }
    clipToPainter(painter, xMap, *data(), from, to);
    QPolygonF line = columnEnvelope(xMap, yMap, *data(), from, to);
    if (testPaintAttribute(ClipPolygons)) {
        const qreal pw = std::max(qreal(1.0), painter->pen().widthF());
        line = QwtClipper::clipPolygonF(canvasRect.adjusted(-pw, -pw, pw, pw), line, false);
    }
    QwtPainter::drawPolyline(painter, line);
}
