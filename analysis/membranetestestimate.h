#ifndef MEMBRANETESTESTIMATE_H
#define MEMBRANETESTESTIMATE_H

#include <QVector>

#include "membranetestresult.h"

// The steady-state current of a pulse: the mean of the last fifth of its current trace.
double membraneTestSteadyState(const QVector<double>& pulseCurrent);

// Total, access and membrane resistance and membrane capacitance of an averaged test pulse,
// from the baseline means, the pulse voltage mean (volts, amperes) and the pulse current trace
// (amperes) sampled at `samplingRate` hertz. The transient is the first four fifths of the
// trace above the steady state; its decay ratio is taken from the sample pairs after its last
// extreme (peak for a positive step, trough for a negative one). Values follow IEEE
// arithmetic: a trace too short for a decay ratio gives NaN for all but the total resistance.
MembraneTestResult_t membraneTestEstimate(double baselineVoltage, double baselineCurrent, double pulseVoltage,
                                          const QVector<double>& pulseCurrent, double samplingRate);

#endif
