/*
 * Draws the x-only or y-only band of a Qwt rubber-band drag across the whole pick area, and
 * repaints only that band's outline. oneAxisBand turns the first and last selected points into the
 * band. drawRubberBand and rubberBandMask both fall back to QwtPlotPicker when the band is null,
 * and trackerTextF chooses which coordinate to label.
 */
#include "zoompicker.h"

#include <QPainter>

ZoomPicker::ZoomPicker(QWidget* canvas) :
    QwtPlotPicker(canvas) {
}

QRect ZoomPicker::oneAxisBand() const {
    const QPolygon points = selection();
    // An inactive picker, a selection of fewer than two points or an invisible pen gives no band,
    // so the base class draws as usual.
    if (!isActive() || points.size() < 2 || rubberBandPen().style() == Qt::NoPen) {
        return QRect();
    }
    const QRect area = pickArea().boundingRect().toRect();
    const QRect drag = QRect(points.first(), points.last()).normalized();
    switch (rubberBand()) {
    case HLineRubberBand:
        return QRect(drag.left(), area.top(), drag.width(), area.height());
    case VLineRubberBand:
        return QRect(area.left(), drag.top(), area.width(), drag.height());
    default:
        return QRect();
    }
}

void ZoomPicker::drawRubberBand(QPainter* painter) const {
    const QRect band = oneAxisBand();
    if (band.isNull()) {
        QwtPlotPicker::drawRubberBand(painter);
        return;
    }
    painter->drawRect(band);
}

QRegion ZoomPicker::rubberBandMask() const {
    const QRect band = oneAxisBand();
    if (band.isNull()) {
        return QwtPlotPicker::rubberBandMask();
    }
    const int pw = qMax(1, rubberBandPen().width());
    // The mask is a frame pw pixels thick on each side of the band's edge, so repaints cover the
    // drawn outline.
    return QRegion(band.adjusted(-pw, -pw, pw, pw)) - QRegion(band.adjusted(pw, pw, -pw, -pw));
}

QwtText ZoomPicker::trackerTextF(const QPointF& pos) const {
    // Qwt shows y for a horizontal-line band and x for a vertical one; an x-only drag uses the
    // horizontal band, so the coordinates swap.
    switch (rubberBand()) {
    case HLineRubberBand:
        return QwtText(QString::number(pos.x(), 'f', 4));
    case VLineRubberBand:
        return QwtText(QString::number(pos.y(), 'f', 4));
    default:
        return QwtPlotPicker::trackerTextF(pos);
    }
}
