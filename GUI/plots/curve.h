#ifndef CURVE_H
#define CURVE_H

#include <qwt_plot_curve.h>

#include <QColor>

typedef int CurveType_t;

// Qwt curve with one of a fixed set of looks: 0 blue, 1 dark grey, 2 red dashed, 3 blue,
// 4 blue dotted, 5 blue dashed, 6 blue filled circles without a line.
class Curve : public QwtPlotCurve {
public:
    Curve(CurveType_t type, double width);
    // Qwt items cannot be copied: a fresh curve of the same look takes a copy of the points.
    Curve(const Curve& other);
    Curve& operator=(const Curve&) = delete;

    CurveType_t getCurveType() const;
    double getSize() const;
    QColor getColor() const;

    void setColor(QColor color);
    void setColor(CurveType_t type);

private:
    void applySymbolColor();

    CurveType_t curveType;
    QColor color;
    double penWidth;
};

#endif
