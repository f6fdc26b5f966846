/*
 * Makes Qwt curves whose pen, and for type 6 the point symbol, follow a small set of looks chosen
 * by an integer type. The look is fixed when the curve is built, and later color changes keep the
 * pen's width and style.
 */
#include "curve.h"

#include <qwt_symbol.h>

#include <QVector>

namespace {

constexpr CurveType_t PointsType = 6;
constexpr int PointSymbolSize = 9;
constexpr double PointOutlineWidth = 3.0;

// Gives type 1 dark grey, type 2 red and every other type, including unknown ones, blue.
QColor typeColor(CurveType_t type) {
    switch (type) {
    case 1:
        return Qt::darkGray;
    case 2:
        return Qt::red;
    default:
        return Qt::blue;
    }
}

} // namespace

Curve::Curve(CurveType_t type, double width) :
    curveType(type),
    color(typeColor(type)),
    penWidth(width) {
    // Types outside 0 to 6 keep Qwt's default pen, although `color` and `penWidth` are still
    // stored.
    switch (type) {
    case 0:
    case 1:
    case 3:
        setPen(color, width, Qt::SolidLine);
        break;
    case 2:
    case 5:
        setPen(color, width, Qt::DashLine);
        break;
    case 4:
        setPen(color, width, Qt::DotLine);
        break;
    // Draws only the symbols and no connecting line; the pen is still set so that `setColor` has
    // one to recolor.
    case PointsType:
        setPen(color, width, Qt::SolidLine);
        setStyle(QwtPlotCurve::NoCurve);
        applySymbolColor();
        break;
    default:
        break;
    }
}

// Builds the look from the other curve's type and width, so any color set later on the other curve
// is not copied. Points are then read one at a time through sample().
Curve::Curve(const Curve& other) :
    Curve(other.curveType, other.penWidth) {
    QVector<QPointF> points;
    points.reserve(static_cast<int>(other.dataSize()));
    for (size_t i = 0; i < other.dataSize(); i++) {
        points.append(other.sample(static_cast<int>(i)));
    }
    setSamples(points);
}

CurveType_t Curve::getCurveType() const {
    return curveType;
}

double Curve::getSize() const {
    return penWidth;
}

QColor Curve::getColor() const {
    return color;
}

void Curve::setColor(QColor c) {
    color = c;
    QPen p = pen();
    p.setColor(c);
    setPen(p);
    // The symbol has its own brush and pen, so a points curve needs a new symbol in the new color.
    if (curveType == PointsType) {
        applySymbolColor();
    }
}

void Curve::setColor(CurveType_t type) {
    setColor(typeColor(type));
}

// Each call hands the curve a newly allocated symbol, which the curve takes over in place of the
// previous one.
void Curve::applySymbolColor() {
    setSymbol(new QwtSymbol(QwtSymbol::Ellipse, QBrush(color, Qt::SolidPattern),
                            QPen(color, PointOutlineWidth, Qt::SolidLine),
                            QSize(PointSymbolSize, PointSymbolSize)));
}
