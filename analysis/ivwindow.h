#ifndef IVWINDOW_H
#define IVWINDOW_H

#include <QPointF>
#include <QVector>

// How the I/V graph takes the current of a window.
enum IvCurrentMode_t { IvAverage = 0, IvMaximum = 1, IvMinimum = 2, IvPeak = 3 };

// One I/V point of a window of whole frames of `nCh` values: x the mean of the value at
// `voltageOffset`, y the value at `currentOffset` taken as `mode` says (the first of equal
// extremes; the peak is the value farthest from the window's mean). False, and no point, for
// an unknown mode. A window without frames gives x NaN and y the start value of the mode.
bool ivWindowPoint(const QVector<double>& window, int nCh, int voltageOffset, int currentOffset, int mode,
                   QPointF& point);

#endif
