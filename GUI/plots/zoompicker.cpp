#include "zoompicker.h"

#include <qwt_picker_machine.h>

#include <QPainter>

ZoomPicker::ZoomPicker(QWidget* canvas) :
    QwtPlotPicker(canvas) {
}

QRect ZoomPicker::oneAxisBand() const {
    const QPolygon points = selection();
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
    return QRegion(band.adjusted(-pw, -pw, pw, pw)) - QRegion(band.adjusted(pw, pw, -pw, -pw));
}
