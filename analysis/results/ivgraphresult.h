#ifndef IVGRAPHRESULT_H
#define IVGRAPHRESULT_H

#include <QPointF>
#include <QString>
#include <QVector>

// The points of a run, one per analysis window in order: x the mean voltage, y the current,
// both in range units. The scales turn a range unit into volts and amperes:
// 1000^(prefix index - 5).
struct IvGraphResult_t {
    QVector<QPointF> points;
    QString voltageUnit;
    QString currentUnit;
    double voltageScale = 1.0;
    double currentScale = 1.0;
};

#endif
