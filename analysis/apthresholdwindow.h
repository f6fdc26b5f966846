#ifndef APTHRESHOLDWINDOW_H
#define APTHRESHOLDWINDOW_H

#include <QVector>

#include "apthresholdresult.h"

// One window of whole frames of `nCh` values, the voltage at `voltageOffset` and the current
// at `currentOffset`: the trace (k * dt, voltage), whether a voltage lay strictly above
// `threshold`, and the first of the highest voltages with the current of its frame. A window
// without frames keeps the previous maximum's time and current, its voltage the lowest double.
// The pass index is left to the caller.
void apThresholdWindow(const QVector<double>& window, int nCh, int voltageOffset, int currentOffset,
                       double threshold, double dt, ApThresholdResult_t& result);

#endif
