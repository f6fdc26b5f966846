#ifndef TESTS_DEMOCELL_H
#define TESTS_DEMOCELL_H

// What the demo cell reads in current clamp: its membrane model is stepped at the sampling
// period from rest under a constant current, and the resistance is the voltage it settles at
// (after half a second) over that current.
#include "membranemodel.h"

// The demo cell's resistance in voltage clamp.
constexpr double DemoResistance = 50e6;

inline double demoCellCurrentClampOhms(double currentA, double samplingPeriodS) {
    dvkCommLib::MembraneModel cell;
    cell.rest();
    const double rest = dvkCommLib::MembraneModel::membraneVoltage(cell.v());
    double pulse = rest;
    for (double t = 0.0; t < 0.5; t += samplingPeriodS) {
        pulse = cell.step(currentA, samplingPeriodS);
    }
    return (pulse - rest) / currentA;
}

#endif
