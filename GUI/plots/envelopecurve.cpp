#include "envelopecurve.h"

#include <qwt_clipper.h>
#include <qwt_painter.h>
#include <qwt_point_data.h>
#include <qwt_scale_map.h>

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// To whole pixels as Qwt's own mapping rounds them: halves away from zero.
double roundPixel(double v) {
    return v >= 0.0 ? std::floor(v + 0.5) : std::ceil(v - 0.5);
}

// The column being gathered: its first, lowest, highest and last point, by index.
struct Column {
    double x = 0.0;
    int first = 0;
    int low = 0;
    int high = 0;
    int last = 0;
    double lowY = 0.0;
    double highY = 0.0;
};

// Raw arrays when the series has them (the live screens do), else the sample() calls.
class Samples {
public:
    explicit Samples(const QwtSeriesData<QPointF>& data) : data(data) {
        if (const auto* raw = dynamic_cast<const QwtCPointerData*>(&data)) {
            xs = raw->xData();
            ys = raw->yData();
        }
    }
    double x(int i) const { return xs != nullptr ? xs[i] : data.sample(static_cast<size_t>(i)).x(); }
    double y(int i) const { return ys != nullptr ? ys[i] : data.sample(static_cast<size_t>(i)).y(); }

private:
    const QwtSeriesData<QPointF>& data;
    const double* xs = nullptr;
    const double* ys = nullptr;
};

void appendColumn(QPolygonF& out, const Column& c, const Samples& samples, const QwtScaleMap& yMap) {
    const auto add = [&](double y) {
        const QPointF p(c.x, roundPixel(yMap.transform(y)));
        if (out.isEmpty() || out.last() != p) {
            out.append(p);
        }
    };
    const bool lowFirst = c.low < c.high;
    add(samples.y(c.first));
    add(lowFirst ? c.lowY : c.highY);
    add(lowFirst ? c.highY : c.lowY);
    add(samples.y(c.last));
}

} // namespace

QPolygonF columnEnvelope(const QwtScaleMap& xMap, const QwtScaleMap& yMap, const QwtSeriesData<QPointF>& data,
                         int from, int to) {
    QPolygonF out;
    if (from > to) {
        return out;
    }
    const Samples samples(data);
    out.reserve(static_cast<int>(std::min(to - from + 1.0, 4.0 * (std::abs(xMap.pDist()) + 2.0))));
    Column c;
    for (int i = from; i <= to; i++) {
        const double x = roundPixel(xMap.transform(samples.x(i)));
        const double y = samples.y(i);
        if (i == from || x != c.x) {
            if (i != from) {
                appendColumn(out, c, samples, yMap);
            }
            c = {x, i, i, i, i, y, y};
            continue;
        }
        c.last = i;
        if (y < c.lowY) {
            c.low = i;
            c.lowY = y;
        } else if (y > c.highY) {
            c.high = i;
            c.highY = y;
        }
    }
    appendColumn(out, c, samples, yMap);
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
    QPolygonF line = columnEnvelope(xMap, yMap, *data(), from, to);
    if (testPaintAttribute(ClipPolygons)) {
        const qreal pw = std::max(qreal(1.0), painter->pen().widthF());
        line = QwtClipper::clipPolygonF(canvasRect.adjusted(-pw, -pw, pw, pw), line, false);
    }
    QwtPainter::drawPolyline(painter, line);
}
