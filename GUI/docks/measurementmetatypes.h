#ifndef MEASUREMENTMETATYPES_H
#define MEASUREMENTMETATYPES_H

#include <QMetaType>

#include "measurement.h"

// The device library's value types travel in the panels' signals.
Q_DECLARE_METATYPE(dvkCommLib::Measurement)
Q_DECLARE_METATYPE(dvkCommLib::RangedMeasurement_t)

#endif
