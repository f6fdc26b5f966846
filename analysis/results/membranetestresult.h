#ifndef MEMBRANETESTRESULT_H
#define MEMBRANETESTRESULT_H

#include <QMetaType>

// Estimates of one averaged test pulse, in plain units. Values follow IEEE arithmetic without
// checks: they may be infinite or NaN, and the views judge them.
struct MembraneTestResult_t {
    double totalResistance;     // ohm
    double accessResistance;    // ohm
    double membraneResistance;  // ohm
    double membraneCapacitance; // farad
};

Q_DECLARE_METATYPE(MembraneTestResult_t)

#endif
