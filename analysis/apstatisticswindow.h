#ifndef APSTATISTICSWINDOW_H
#define APSTATISTICSWINDOW_H

#include <QVector>

#include "apstatisticsresult.h"

// The action potentials of one window of whole frames of `nCh` values, the voltage at
// `voltageOffset`: one starts when the voltage rises above `detection`, its rising phase
// (the peak) ends when it falls below `activation`, and it is complete once 11 samples after
// its lowest point stayed at or above it. The sample that crosses a threshold is never itself
// a peak or a trough, and equal values never replace one. An action potential that is not
// complete at the window's end is dropped. Fills the trace, peaks and troughs of `result`;
// the pass index is left to the caller.
void apStatisticsWindow(const QVector<double>& window, int nCh, int voltageOffset, double detection,
                        double activation, double dt, ApStatisticsResult_t& result);

#endif
